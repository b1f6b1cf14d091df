#pragma once
// The purchase tax-invoice register ("매입 세금계산서 관리"): for the month of
// the issue date and one tax type, every supplier's block of received
// invoices with the month's net purchases beside it, and an entry row for the
// date box's day. A total typed into a row is stored at once.
#include "slips/TaxRegister.h"

class QLabel;

namespace slips {

class FrmTax_1 : public TaxRegister {
    Q_OBJECT
  public:
    FrmTax_1();

    // Grid columns.
    enum Col {
        colCode = 1,
        colName = 2,
        colMonthBuy = 3,
        colTotal = 4,
        colSupply = 5,
        colVat = 6,
        colDay = 7,
        colKey = 8,
    };

    QLabel* lblWeek = nullptr;

    // The statements of a query for month M ("YYYY-MM") and tax type.
    static QString SupplierSql();
    static QString MonthBuySql(const QString& month);
    static QString InvoiceSql(const QString& month, int taxtype);

  protected:
    void Window_Load() override;
    void DispList() override;
    QString NewIssueDate(int row) const override;
    void DateChanged() override;

  private:
    // The statements and rows of DispList; false when a statement failed.
    bool Fill();
    void InitList();
};

}  // namespace slips
