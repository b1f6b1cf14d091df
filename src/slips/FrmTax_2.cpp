/*
 * Shows the sales tax-invoice register by quarter. Each customer gets a block of three rows, one
 * per month of the quarter holding the grid date, with that month's sales, its invoice and a print
 * mark. Fill runs the customer, monthly-sales and invoice statements and places every value by
 * month inside its block. The auto-calculation dialog returns three monthly totals, each written
 * and saved through SaveTaxRow. NewIssueDate dates a row on the last day of its month, and
 * AfterInsert keeps the given date in the hidden date column. Enter moves down the grid, and
 * printing sends each marked, stored invoice to PrintOneInvoice as its own job.
 */
#include "slips/FrmTax_2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "printing/FrmSlip_sale_prnoption.h"
#include "shell/Controls.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"
#include "slips/FrmTax_2_sub1.h"
#include "slips/TaxInvoicePrint.h"

namespace slips {

using platform::fpSpread;
using platform::Target;

namespace {

constexpr long kEntryColour = 0xC0FFC0;  // light green: the columns a user types into
constexpr int kKeyEnter = 13;

using core::U;

}  // namespace

// One job object is shared by every call, and by default it calls PrintTax. Because a reference is
// returned, assigning to it changes what CmdPrint runs for each row.
FrmTax_2::PrintJob& FrmTax_2::PrintOneInvoice() {
    static PrintJob job = [](fpSpread& grid, int row, int vatListIndex) {
        PrintTax(grid, row, vatListIndex);
    };
    return job;
}

FrmTax_2::FrmTax_2()
    : TaxRegister("FrmTax_2", U("매출 세금계산서 관리"), kTaxPartSales,
                  TaxCols{colCode, colName, colTotal, colSupply, colVat, colKey}) {
    BuildPanels();
    shell::Controls top(pnlTop1);
    const shell::FontLook gulim12{U("굴림"), 12};
    pnlLabel[2] = top.Add<platform::SSPanel>("pnlLabel(2)", U("발행분기"), {60, 105, 1080, 390});
    hdDeal = top.Add<controls::HCDate>("hdDeal", "", {1170, 105, 1680, 390}, gulim12);
    pnlLabel[0] = top.Add<platform::SSPanel>("pnlLabel(0)", U("세율"), {2940, 105, 780, 390});
    cmbVat = top.Add<QComboBox>("cmbVat", "", {3750, 105, 1500, 390}, {U("굴림"), 11});
    chkAll =
        top.Add<QCheckBox>("chkAll", U("전체선택(&A)"), {5400, 150, 1560, 300}, {U("굴림"), 11});
    btnAutoCalc = top.Add<platform::ChameleonButton>("btnAutoCalc", U("자동계산 F2"),
                                                     {7020, 60, 1320, 480}, gulim12);
    btnQuery = top.Add<platform::ChameleonButton>("btnQuery", U("조회 F5"), {8370, 60, 1260, 480},
                                                  gulim12);
    btnPrint = top.Add<platform::ChameleonButton>("btnPrint", U("인쇄 F9"), {9660, 60, 1260, 480},
                                                  gulim12);
    btnPrintOption = top.Add<QPushButton>("btnPrintOption", U("인쇄설정"), {10950, 60, 1140, 480},
                                          {U("굴림"), 11});
    btnClose = top.Add<platform::ChameleonButton>("btnClose", U("닫기 &C"), {12120, 60, 1260, 480},
                                                  gulim12);
    // These buttons take focus only when clicked, so tabbing skips them.
    for (QWidget* b :
         std::initializer_list<QWidget*>{btnAutoCalc, btnQuery, btnPrint, btnPrintOption, btnClose})
        b->setFocusPolicy(Qt::ClickFocus);
    WireFrame();
    connect(btnAutoCalc, &QPushButton::clicked, this, [this] { CmdAutoCalc(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { CmdPrint(); });
    connect(btnPrintOption, &QPushButton::clicked, this, [this] { CmdPrintOption(); });
    connect(chkAll, &QCheckBox::clicked, this, [this] { CmdSelectAll(); });
    connect(spList, &fpSpread::KeyDown, this,
            [this](int& keyCode, int shift) { OnKeyDown(keyCode, shift); });
    connect(spList, &fpSpread::EditMode, this, [this](int, int, int mode, bool) {
        // Only the editor-closing notice (mode 0) counts, and only after Enter set the flag; the
        // flag is cleared first, so one Enter moves just once.
        if (mode != 0 || !moveDownAfterEdit_) return;
        moveDownAfterEdit_ = false;
        // Once the grid has finished closing its editor.
        QMetaObject::invokeMethod(
            this, [this] { MoveDown(); }, Qt::QueuedConnection);
    });
}

void FrmTax_2::Window_Load() {
    TaxRegister::Window_Load();
    InitList();
}

void FrmTax_2::InitList() {
    shell::CommonSpreadDesign(spList, {.list = false, .sortOnHeaderClick = false});
    spList->SetMaxCols(colDate);
    const char* heads[] = {"No",       "코드",     "업체명", "발행월", "월매출액", "합계금액",
                           "공급가액", "부가세액", "인쇄",   "rowkey", "발행일"};
    for (int c = 0; c <= colDate; ++c) spList->SetText(c, 0, U(heads[c]));
    spList->SetColWidth(0, 3.37);
    spList->SetColWidth(colName, 35);
    spList->SetColWidth(colMonth, 6.75);
    for (int c : {colMonthSale, colTotal, colSupply, colVat}) spList->SetColWidth(c, 12);
    spList->SetColWidth(colMark, 5.62);
    spList->SetColWidth(colDate, 13.33);
    spList->SetColHidden(colKey, true);
    spList->SetColHidden(colDate, true);
    // The check boxes of colMark are read and written elsewhere as the texts "1" and "0".
    spList->SetCellType(Target::Col(colMark), fpSpread::CellTypeCheckBox);

    const int dec = core::gDisplay().gDecAmt;
    for (int c : {colMonthSale, colTotal, colSupply, colVat})
        shell::SetCellTypeNum(spList, c, dec, false, -1, true);
    shell::SetCellTypeNum(spList, colMonth, 0, false, -1, true);
    spList->SetColMerge(colCode, fpSpread::MergeAlways);
    spList->SetColMerge(colName, fpSpread::MergeAlways);
    // colTotal and colMark are left out of SetColLock, and those two get the entry colour.
    for (int c : {colCode, colName, colMonthSale, colSupply, colVat, colMonth, colKey, colDate})
        shell::SetColLock(spList, c, false, true);
    spList->SetBackColor(Target::Col(colTotal), kEntryColour);
    spList->SetBackColor(Target::Col(colMark), kEntryColour);
}

void FrmTax_2::DateChanged() { EmptyGrid(); }

QString FrmTax_2::CustomerSql() {
    return QStringLiteral("SELECT code, compalias FROM customer WHERE part = 1 ORDER BY code");
}

QString FrmTax_2::MonthSaleSql(const QString& from, const QString& to) {
    // Ordered by customer: the fill walks each customer's months together.
    return QStringLiteral(
               "SELECT m.ccode, mid(m.dealdate,6,2) AS dtmon, SUM(d.total) AS sumsale FROM "
               "sale_m AS m, sale_d AS d WHERE m.idx = d.idx1 AND m.dealdate BETWEEN '") +
           core::SQLEsc(from) + QStringLiteral("' AND '") + core::SQLEsc(to) +
           QStringLiteral("' GROUP BY m.ccode, mid(m.dealdate,6,2) ORDER BY m.ccode");
}

// BETWEEN takes both bounds. part = 1 is the same value CustomerSql selects, and the order gives
// each customer's invoices by issue date, which is why a later invoice overwrites an earlier one
// of its month.
QString FrmTax_2::InvoiceSql(const QString& from, const QString& to, int taxtype) {
    return QStringLiteral(
               "SELECT t.idx, t.ccode, t.amount, t.tax, t.issuedate FROM taxlist t WHERE "
               "t.issuedate BETWEEN '") +
           core::SQLEsc(from) + QStringLiteral("' AND '") + core::SQLEsc(to) +
           QStringLiteral("' AND t.part = 1 AND t.taxtype = ") + core::SqlNumber(taxtype) +
           QStringLiteral(" ORDER BY ccode, issuedate");
}

void FrmTax_2::DispList() {
    QueryGrid([this] { return Fill(); });
}

bool FrmTax_2::Fill() {
    chkAll->setChecked(false);
    QString from, to;
    int firstMonth = 1;
    // Fill uses from and to as the bounds of both statements and firstMonth as the month of each
    // block's first row; a month maps to row offset month - firstMonth, 0 to 2.
    QuarterRange(GridDate(), &from, &to, &firstMonth);

    core::RecordsetPtr cust, sales, tax;
    const int nCust = core::OpenRS(cust, CustomerSql());
    // A failed statement has been reported; the grid stays empty, without a total row.
    bool failed = nCust < 0;
    if (!failed && nCust > 0) {
        failed = core::OpenRS(sales, MonthSaleSql(from, to)) < 0 ||
                 core::OpenRS(tax, InvoiceSql(from, to, GridTaxType())) < 0;
    }
    if (failed) return false;
    if (nCust > 0) {
        // Each customer takes exactly three rows, so the grid is sized before filling.
        spList->SetMaxRows(3 * nCust);
        const auto salesOf = RowsByCode(sales.get());
        const auto invoicesOf = RowsByCode(tax.get());
        // These lookups run only when nCust > 0, where both other statements have opened without
        // failing.
        const int fMon = sales->FieldIndex(QStringLiteral("dtmon"));
        const int fSum = sales->FieldIndex(QStringLiteral("sumsale"));
        const int fIdx = tax->FieldIndex(QStringLiteral("idx"));
        const int fAmount = tax->FieldIndex(QStringLiteral("amount"));
        const int fTax = tax->FieldIndex(QStringLiteral("tax"));
        const int fDate = tax->FieldIndex(QStringLiteral("issuedate"));
        for (int c = 0; c < nCust; ++c) {
            const QString code = cust->Cell(c, 0), name = cust->Cell(c, 1);
            // Customer c starts at row 3c+1: customer 0 fills rows 1 to 3, customer 2 rows 7 to 9.
            const int b = 3 * c + 1;  // the block's first row
            for (int i = 0; i < 3; ++i) {
                spList->SetText(colCode, b + i, code);
                spList->SetText(colName, b + i, name);
                // The month number stored here, firstMonth to firstMonth+2, is what NewIssueDate
                // reads back.
                spList->SetValue(colMonth, b + i, firstMonth + i);
            }
            const QString key = CodeKey(code);
            if (const auto s = salesOf.constFind(key); s != salesOf.constEnd()) {
                for (int r : *s) {
                    // A "05" row with firstMonth 4 gives offset 1, the block's second row; months
                    // outside 0 to 2 are skipped.
                    const int m = sales->Cell(r, fMon).toInt() - firstMonth;
                    if (m >= 0 && m < 3)
                        spList->SetValue(colMonthSale, b + m, core::Val(sales->Cell(r, fSum)));
                }
            }
            if (const auto t = invoicesOf.constFind(key); t != invoicesOf.constEnd()) {
                // A later invoice of the same month takes the row.
                for (int r : *t) {
                    const QString issued = tax->Cell(r, fDate);
                    // Characters 5 and 6 of a YYYY-MM-DD issue date are its month.
                    const int m = issued.mid(5, 2).toInt() - firstMonth;
                    if (m < 0 || m >= 3) continue;
                    const double amount = core::Val(tax->Cell(r, fAmount));
                    const double vat = core::Val(tax->Cell(r, fTax));
                    spList->SetValue(colTotal, b + m, amount + vat);
                    spList->SetValue(colSupply, b + m, amount);
                    spList->SetValue(colVat, b + m, vat);
                    // colKey and colDate hold the id and issue date of the invoice shown in the
                    // row.
                    spList->SetText(colKey, b + m, tax->Cell(r, fIdx));
                    spList->SetText(colDate, b + m, issued);
                }
            }
        }
        spList->SetActiveCell(colTotal, 1);
    }
    return true;
}

QString FrmTax_2::NewIssueDate(int row) const {
    const int month = static_cast<int>(spList->Value(colMonth, row));
    // The year comes from GridDate and the month from the row, so a row showing 5 gets the last
    // date of month 5 of that year.
    return MonthLastDate(GridDate().left(4).toInt(), month);
}

void FrmTax_2::AfterInsert(int row, const QString& issuedate) {
    spList->SetText(colDate, row, issuedate);
}

// F2 and F9 are handled here and reported as taken; any other key returns false.
bool FrmTax_2::RegisterKey(int keyCode) {
    if (keyCode == platform::vbKeyF2) {
        CmdAutoCalc();
        return true;
    }
    if (keyCode == platform::vbKeyF9) {
        CmdPrint();
        return true;
    }
    return false;
}

void FrmTax_2::OnKeyDown(int& keyCode, int shift) {
    // Enter ends the edit and moves to the cell below, so a customer's three
    // months are typed one under the other. With an editor open the grid
    // ends the edit itself (its save runs) and the move follows it.
    if (keyCode != kKeyEnter || shift != 0) return;
    // With an editor open the grid closes it itself; the EditMode handler in the constructor then
    // does the move.
    if (OpenEditor()) {
        moveDownAfterEdit_ = true;
        return;
    }
    // Without an editor the key is consumed by setting it to 0, and the move happens at once.
    keyCode = 0;
    MoveDown();
}

void FrmTax_2::MoveDown() {
    const int row = spList->ActiveRow();
    // A move happens only from rows 1 to MaxRows()-1 and keeps the column; on the last row nothing
    // happens.
    if (row >= 1 && row < spList->MaxRows()) spList->SetActiveCell(spList->ActiveCol(), row + 1);
}

void FrmTax_2::CmdSelectAll() {
    CommitEdit();
    const QString v = chkAll->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // The marks are set on rows 1 to MaxRows()-1, the same range CmdAutoCalc and RowsToPrint
    // accept.
    for (int r = 1; r < spList->MaxRows(); ++r) spList->SetText(colMark, r, v);
    spList->setFocus();
}

void FrmTax_2::CmdAutoCalc() {
    CommitEdit();
    const int a = spList->ActiveRow();
    // Outside that range a message is shown and no dialog opens.
    if (a < 1 || a >= spList->MaxRows()) {
        core::MyMsg(U("먼저 계산 할 거래처를 선택하세요."), QString());
        return;
    }
    // b is the first row of the active row's block: row 8 gives 8 - (7 % 3) = 7, the first of rows
    // 7 to 9.
    const int b = a - (a - 1) % 3;
    double quarterSales = 0;
    for (int i = 0; i < 3; ++i) quarterSales += spList->Value(colMonthSale, b + i);
    // The month of the grid date gives the quarter, and the captions below read months 3q-2 to 3q,
    // e.g. 4, 5 and 6 for quarter 2.
    const int quarter = QuarterOf(GridDate().mid(5, 2).toInt());

    auto* dlg = platform::Load<FrmTax_2_sub1>();
    dlg->lblCustName->setText(shell::GetSpreadText(spList, colName, a));
    dlg->lblSumSale->setText(core::Format(quarterSales, QStringLiteral("#,##0")));
    dlg->lblQMon->setText(GridDate().left(4) + QStringLiteral("-") + QString::number(quarter) +
                          U("분기"));
    for (int i = 0; i < 3; ++i)
        dlg->pnlMonth[i]->SetCaption(QString::number(3 * quarter - 2 + i) + U("월"));
    // The dialog's fourth field receives the quarter's sales as a plain number, while the label
    // shows it with thousands separators.
    dlg->htField[3]->setText(core::SqlNumber(quarterSales));
    shell::ShowFormModal(dlg, this);
    if (dlg->OK()) {
        // Every month is written, changed or not: 0 deletes a stored invoice.
        for (int i = 0; i < 3; ++i) {
            // Rows b to b+2 take the dialog's three totals in month order, and each row is saved
            // right after it is written.
            spList->SetText(colTotal, b + i, dlg->htField[i]->Text());
            SaveTaxRow(b + i);
        }
    }
    // The dialog is unloaded only if it is still loaded.
    if (dlg->IsLoaded()) dlg->Unload();
}

QList<int> FrmTax_2::RowsToPrint() const {
    QList<int> rows;
    for (int r = 1; r < spList->MaxRows(); ++r) {
        // Only stored invoices print: a row whose save failed names none.
        if (shell::GetSpreadText(spList, colMark, r) == QStringLiteral("1") &&
            spList->Value(colTotal, r) != 0 && !shell::GetSpreadText(spList, colKey, r).isEmpty())
            rows << r;
    }
    return rows;
}

void FrmTax_2::CmdPrint() {
    CommitEdit();
    const QList<int> rows = RowsToPrint();
    if (rows.isEmpty()) {
        core::MyMsg(U("먼저 인쇄할 자료를 선택해 주세요."), QString());
        return;
    }
    // Nothing prints unless the answer is yes.
    if (core::MyYesNo(U("정말 인쇄할까요?"), QString(), true) != platform::vbYes) return;
    // One job per invoice.
    for (int r : rows) PrintOneInvoice()(*spList, r, GridTaxType() - 1);
    core::MyMsg(U("인쇄가 완료되었습니다."), QString());
}

void FrmTax_2::CmdPrintOption() {
    CommitEdit();
    printing::ShowPrintOptions(0, this);
}

}  // namespace slips
