/*
 * Shows the purchase tax-invoice register on the TaxRegister frame. The constructor places the
 * date, tax-rate and button controls on the top panel, Window_Load shapes the grid, and DispList
 * hands Fill to QueryGrid. Fill runs three statements for the month of the grid date: the
 * suppliers, each supplier's purchase total for the month, and that month's invoices of the chosen
 * tax type. It lays out one block of rows per supplier, with one row per invoice plus an entry row
 * for the date's day when no invoice carries that day. A valid new date empties the grid.
 */
#include "slips/FrmTax_1.h"

#include <QComboBox>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <vector>

#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/muSpread60.h"

namespace slips {

using platform::fpSpread;
using platform::Target;

namespace {

constexpr long kEntryColour = 0xC0FFC0;  // light green: the column a user types into

using core::U;

}  // namespace

FrmTax_1::FrmTax_1()
    : TaxRegister("FrmTax_1", U("매입 세금계산서 관리"), kTaxPartPurchase,
                  TaxCols{colCode, colName, colTotal, colSupply, colVat, colKey}) {
    BuildPanels();
    shell::Controls top(pnlTop1);
    pnlLabel[2] = top.Add<platform::SSPanel>("pnlLabel(2)", U("발행일자"), {60, 105, 1080, 390});
    hdDeal = top.Add<controls::HCDate>("hdDeal", "", {1170, 105, 1680, 390}, {U("굴림"), 12});
    lblWeek = top.Add<QLabel>("lblWeek", "(Wk)", {2910, 150, 600, 300}, {U("굴림"), 11});
    pnlLabel[0] = top.Add<platform::SSPanel>("pnlLabel(0)", U("세율"), {3660, 105, 780, 390});
    cmbVat = top.Add<QComboBox>("cmbVat", "", {4470, 105, 1500, 390}, {U("굴림"), 11});
    btnQuery = top.Add<platform::ChameleonButton>("btnQuery", U("조회 F5"), {10800, 60, 1380, 480},
                                                  {U("굴림"), 12});
    btnClose = top.Add<platform::ChameleonButton>("btnClose", U("닫기 &C"), {12180, 60, 1380, 480},
                                                  {U("굴림"), 12});
    // Both buttons take focus only when clicked, so tabbing through the form skips them.
    for (QWidget* b : {static_cast<QWidget*>(btnQuery), static_cast<QWidget*>(btnClose)})
        b->setFocusPolicy(Qt::ClickFocus);
    WireFrame();
}

void FrmTax_1::Window_Load() {
    TaxRegister::Window_Load();
    InitList();
}

void FrmTax_1::InitList() {
    shell::CommonSpreadDesign(spList, {.list = false, .sortOnHeaderClick = false});
    // colKey is the last column, so the nine headings fill columns 0 to colKey.
    spList->SetMaxCols(colKey);
    const char* heads[] = {"No",       "코드",     "업체명", "월매입액", "합계금액",
                           "공급가액", "부가세액", "일",     "rowkey"};
    for (int c = 0; c <= colKey; ++c) spList->SetText(c, 0, U(heads[c]));
    spList->SetColWidth(0, 3.37);
    spList->SetColWidth(colName, 44.6);
    for (int c : {colMonthBuy, colTotal, colSupply, colVat}) spList->SetColWidth(c, 12);
    spList->SetColWidth(colDay, 4.12);
    spList->SetColHidden(colKey, true);

    const int dec = core::gDisplay().gDecAmt;
    for (int c : {colMonthBuy, colTotal, colSupply, colVat})
        shell::SetCellTypeNum(spList, c, dec, false, -1, true);
    shell::SetCellTypeNum(spList, colDay, 0, false, -1, true);
    // Fill writes the code and name on every row of a supplier's block; merging shows them once
    // per block.
    spList->SetColMerge(colCode, fpSpread::MergeAlways);
    spList->SetColMerge(colName, fpSpread::MergeAlways);
    // colTotal and the row-number column are the only ones not passed to SetColLock, and colTotal
    // alone gets the entry colour.
    for (int c : {colCode, colName, colMonthBuy, colSupply, colVat, colDay, colKey})
        shell::SetColLock(spList, c, false, true);
    spList->SetBackColor(Target::Col(colTotal), kEntryColour);
}

void FrmTax_1::DateChanged() {
    // The weekday label is refreshed even for a partly typed date.
    lblWeek->setText(controls::WeekdayLabel(hdDeal->Text()));
    const QDate d = QDate::fromString(hdDeal->Text(), QStringLiteral("yyyy-MM-dd"));
    // A partly typed date changes nothing else; the box keeps the focus until it is whole.
    if (!d.isValid()) return;
    QPalette p = lblWeek->palette();
    // The weekday shows in blue when the date is today, otherwise in black.
    p.setColor(QPalette::WindowText, d == platform::Now().date() ? Qt::blue : Qt::black);
    lblWeek->setPalette(p);
    // The rows on screen were laid out for the previous date, so the grid is emptied.
    EmptyGrid();
}

QString FrmTax_1::SupplierSql() {
    return QStringLiteral("SELECT code, compalias FROM customer WHERE part = 0 ORDER BY code");
}

// The dealdate prefix match with a "YYYY-MM" month takes every day of that month; the sum covers
// all detail lines of each supplier's slips.
QString FrmTax_1::MonthBuySql(const QString& month) {
    return QStringLiteral(
               "SELECT m.ccode, SUM(d.total) AS sumbuy FROM buy_m AS m, buy_d AS d WHERE m.idx = "
               "d.idx1 AND m.dealdate LIKE '") +
           core::SQLEsc(month) + QStringLiteral("%' GROUP BY m.ccode");
}

// part = 0 is the same value SupplierSql selects, and ordering by code, then issue date, gives
// each supplier's invoices in date order.
QString FrmTax_1::InvoiceSql(const QString& month, int taxtype) {
    return QStringLiteral(
               "SELECT t.idx, t.ccode, t.amount, t.tax, t.issuedate FROM taxlist t WHERE "
               "t.issuedate LIKE '") +
           core::SQLEsc(month) + QStringLiteral("%' AND t.part = 0 AND t.taxtype = ") +
           core::SqlNumber(taxtype) + QStringLiteral(" ORDER BY ccode, issuedate");
}

// Every new invoice of this grid is dated with the date box's date, whatever the row.
QString FrmTax_1::NewIssueDate(int row) const {
    Q_UNUSED(row)
    return GridDate();
}

void FrmTax_1::DispList() {
    QueryGrid([this] { return Fill(); });
}

bool FrmTax_1::Fill() {
    // The last two characters are the day and the first seven the month prefix: a date ending in
    // "-05-09" gives day "09" and month "YYYY-05".
    const QString date = GridDate();
    const QString day = date.right(2);
    const QString month = date.left(7);

    core::RecordsetPtr sup, buy, tax;
    const int nSup = core::OpenRS(sup, SupplierSql());
    // A failed statement has been reported; the grid stays empty, without a total row.
    bool failed = nSup < 0;
    // With no suppliers the other two statements are not run, so buy and tax stay null; the code
    // below checks them before use.
    if (!failed && nSup > 0) {
        failed = core::OpenRS(buy, MonthBuySql(month)) < 0 ||
                 core::OpenRS(tax, InvoiceSql(month, GridTaxType())) < 0;
    }
    if (failed) return false;
    // An empty result still returns true, after a brief floating notice when the window is
    // visible.
    if (nSup == 0 && isVisible()) shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    // Month purchases by supplier (the first row of a code counts), the
    // invoices of each supplier in issue-date order.
    QHash<QString, int> buyRow;
    if (buy) {
        const int c = buy->FieldIndex(QStringLiteral("ccode"));
        // Walking backwards leaves the smallest row of each code in the hash, because each later
        // insert replaces the earlier one: for a code at rows 2 and 5, row 5 goes in first and row
        // 2 replaces it.
        for (int r = buy->TotalRows() - 1; r >= 0; --r) buyRow.insert(CodeKey(buy->Cell(r, c)), r);
    }
    const QHash<QString, std::vector<int>> invoices = RowsByCode(tax.get());
    const int fIdx = tax ? tax->FieldIndex(QStringLiteral("idx")) : -1;
    const int fAmount = tax ? tax->FieldIndex(QStringLiteral("amount")) : -1;
    const int fTax = tax ? tax->FieldIndex(QStringLiteral("tax")) : -1;
    const int fDate = tax ? tax->FieldIndex(QStringLiteral("issuedate")) : -1;
    const int fSum = buy ? buy->FieldIndex(QStringLiteral("sumbuy")) : -1;

    // The rows of every block first, so the grid is sized once.
    int rows = 0;
    for (int s = 0; s < nSup; ++s) {
        const auto it = invoices.constFind(CodeKey(sup->Cell(s, 0)));
        bool dayTaken = false;
        if (it != invoices.constEnd()) {
            rows += static_cast<int>(it->size());
            for (int r : *it) dayTaken = dayTaken || tax->Cell(r, fDate).right(2) == day;
        }
        if (!dayTaken) ++rows;
    }
    spList->SetMaxRows(rows);

    int r = 0;
    for (int s = 0; s < nSup; ++s) {
        const QString code = sup->Cell(s, 0), name = sup->Cell(s, 1);
        const QString key = CodeKey(code);
        // Only the block's first row carries the month's purchase total, 0 when the supplier has
        // none that month.
        ++r;
        spList->SetText(colCode, r, code);
        spList->SetText(colName, r, name);
        const auto b = buyRow.constFind(key);
        spList->SetValue(colMonthBuy, r,
                         b == buyRow.constEnd() ? 0.0 : core::Val(buy->Cell(*b, fSum)));
        const auto it = invoices.constFind(key);
        bool dayTaken = false;
        if (it != invoices.constEnd()) {
            bool first = true;
            for (int t : *it) {
                // Each further invoice opens a new row that repeats the code and name.
                if (!first) {
                    ++r;
                    spList->SetText(colCode, r, code);
                    spList->SetText(colName, r, name);
                }
                first = false;
                const double amount = core::Val(tax->Cell(t, fAmount));
                const double vat = core::Val(tax->Cell(t, fTax));
                const QString tday = tax->Cell(t, fDate).right(2);
                spList->SetValue(colTotal, r, amount + vat);
                spList->SetValue(colSupply, r, amount);
                spList->SetValue(colVat, r, vat);
                spList->SetText(colDay, r, tday);
                spList->SetText(colKey, r, tax->Cell(t, fIdx));
                dayTaken = dayTaken || tday == day;
            }
            if (!dayTaken) {
                ++r;
                spList->SetText(colCode, r, code);
                spList->SetText(colName, r, name);
            }
        }
        // Row r is either the appended entry row or, for a supplier without invoices, the block's
        // only row; it gets the day but no key.
        if (!dayTaken) spList->SetText(colDay, r, day);
    }
    // When there are rows, the cursor starts on the first total cell.
    if (spList->MaxRows() > 0) spList->SetActiveCell(colTotal, 1);
    return true;
}

}  // namespace slips
