#pragma once
// The sales tax-invoice register ("매출 세금계산서 관리"): for the calendar
// quarter of a date and one tax type, every sales customer in three month
// rows with the month's net sales and the month's (last) invoice. A total
// typed into a month row is stored at once, dated the month's last day; the
// automatic split proposes the three months from one quarter amount; marked
// invoices print onto pre-printed paper, one job each.
#include <functional>

#include "slips/TaxRegister.h"

class QCheckBox;
class QPaintDevice;
class QPushButton;

namespace slips {

class FrmTax_2 : public TaxRegister {
    Q_OBJECT
  public:
    FrmTax_2();

    // Grid columns.
    enum Col {
        colCode = 1,
        colName = 2,
        colMonth = 3,
        colMonthSale = 4,
        colTotal = 5,
        colSupply = 6,
        colVat = 7,
        colMark = 8,
        colKey = 9,
        colDate = 10,
    };

    // The statements of a query for the quarter from..to and a tax type.
    static QString CustomerSql();
    static QString MonthSaleSql(const QString& from, const QString& to);
    static QString InvoiceSql(const QString& from, const QString& to, int taxtype);

    // The job that prints one invoice (the tax invoice paper by default).
    using PrintJob = std::function<void(platform::fpSpread& grid, int row, int vatListIndex)>;
    static PrintJob& PrintOneInvoice();

    // Commands (the buttons and keys run these).
    void CmdAutoCalc();
    void CmdPrint();
    void CmdPrintOption();
    void CmdSelectAll();
    // The data rows the print command takes: marked, a total that is not 0
    // and a stored invoice.
    QList<int> RowsToPrint() const;

    QCheckBox* chkAll = nullptr;
    platform::ChameleonButton* btnAutoCalc = nullptr;
    platform::ChameleonButton* btnPrint = nullptr;
    QPushButton* btnPrintOption = nullptr;

  protected:
    void Window_Load() override;
    void DispList() override;
    QString NewIssueDate(int row) const override;
    void AfterInsert(int row, const QString& issuedate) override;
    void DateChanged() override;
    bool RegisterKey(int keyCode) override;

  private:
    // The statements and rows of DispList; false when a statement failed.
    bool Fill();
    void InitList();
    void OnKeyDown(int& keyCode, int shift);
    void MoveDown();
    bool moveDownAfterEdit_ = false;
};

}  // namespace slips
