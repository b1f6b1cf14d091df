/*
 * Builds the two tax-invoice summary reports on RptFrame. TaxSummary does the shared work: its
 * constructor lays out a seven-column grid, the default filter is the current calendar quarter,
 * columns 5 to 7 become number cells, and the statement comes from the invoice part and the
 * period. Each partner's row is filled from named result fields. FrmTax_3_1 and FrmTax_3_2 differ
 * only in name, caption and the part they pass, 0 or 1.
 */
#include "reports/TaxSummaries.h"

#include <QDate>

#include "controls/HCTerm.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Seams.h"
#include "reports/ReportSql.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

using core::U;

}  // namespace

void QuarterOf(const QDate& day, QString& first, QString& last) {
    // q is the zero-based quarter. For August, (8 - 1) / 3 = 2, so the quarter starts in month 7,
    // and the last day is 1 October minus one day, 30 September.
    const int q = (day.month() - 1) / 3;
    const QDate start(day.year(), q * 3 + 1, 1);
    first = start.toString(QStringLiteral("yyyy-MM-dd"));
    last = start.addMonths(3).addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
}

TaxSummary::TaxSummary(const RptDesign& design, int part) : RptFrame(design), part_(part) {
    spList->SetMaxCols(7);
    // Column 0 is the row-number column, which stays narrow.
    spList->SetColWidth(0, 3);
    const struct {
        const char* header;
        double width;  // 0: the grid's default
    } cols[] = {{"코드", 0},    {"업체명", 42.6}, {"성명", 12.33}, {"등록번호", 17.87},
                {"매수", 7.37}, {"공급가액", 12}, {"세액", 12}};
    // Data columns are numbered from 1 because of the pre-increment; a width of 0 leaves the code
    // column at the grid's default.
    int c = 0;
    for (const auto& col : cols) {
        spList->SetText(++c, 0, U(col.header));
        if (col.width > 0) spList->SetColWidth(c, col.width);
    }
}

void TaxSummary::SetDefaultFilter() {
    // The quarter of today, to its last day even when that is still ahead:
    // invoices are summed by quarter.
    QString first, last;
    QuarterOf(platform::Now().date(), first, last);
    hmDate->setText1(first);
    hmDate->setText2(last);
}

void TaxSummary::InitColumns() {
    // The invoice count in column 5 has no decimals; the two sums use the amount decimals from the
    // display settings.
    shell::SetCellTypeNum(spList, 5, 0, false, -1, true);
    for (int col : {6, 7})
        shell::SetCellTypeNum(spList, col, core::gDisplay().gDecAmt, false, -1, true);
}

QString TaxSummary::QuerySql() { return TaxSummarySql(part_, hmDate->Text1(), hmDate->Text2()); }

void TaxSummary::FillRows(const core::Recordset& rs) {
    // The number cells of columns 5 to 7 read the counts and sums as numbers.
    shell::FillSpreadFromRS(spList, &rs,
                            {{1, "ccode"},
                             {2, "compalias"},
                             {3, "ceoname"},
                             {4, "compsn"},
                             {5, "cnt"},
                             {6, "sumamt"},
                             {7, "sumtax"}});
}

// Positional design: portrait printing, btnQuery in the tab order and the wide grid; part 0 sums
// purchase invoices.
FrmTax_3_1::FrmTax_3_1()
    : TaxSummary({QStringLiteral("FrmTax_3_1"), U("매입처별 합계표"), RptFilter::Period,
                  RptCustomer::None, 1, true, true},
                 0) {}

FrmTax_3_2::FrmTax_3_2()
    : TaxSummary({QStringLiteral("FrmTax_3_2"), U("매출처별 합계표"), RptFilter::Period,
                  RptCustomer::None, 1, true, true},
                 1) {}

}  // namespace reports
