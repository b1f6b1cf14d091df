#include "reports/VisitStatus.h"

#include <QDate>

#include "controls/HCDate.h"
#include "core/NumberRules.h"
#include "core/muVBFunc.h"
#include "platform/Units.h"
#include "reports/ReportSql.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

constexpr int kFirstDayCol = 3;  // day d in column d + 2
constexpr int kLastDayCol = 33;
constexpr int kTotalCol = 34;

// Weekend days stand out in both header rows, as on a wall calendar.
constexpr long kSundayColor = 255;         // red
constexpr long kSaturdayColor = 16711680;  // blue

// "YYYY-MM" naming a real month.
QDate MonthStart(const QString& month) {
    return QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

FrmRpt_4::FrmRpt_4()
    : RptFrame(
          {QStringLiteral("FrmRpt_4"), U("방문현황"), RptFilter::Month, RptCustomer::None, 2}) {
    spList->SetMaxCols(kTotalCol);
    spList->SetColHeaderRows(2);
    spList->SetColHidden(0, true);
    spList->SetColWidth(0, 3);
    const int top = platform::kSpreadHeader, second = platform::kSpreadHeader + 1;
    spList->SetText(1, top, U("코드"));
    spList->SetText(2, top, U("업체명"));
    spList->SetText(kTotalCol, top, U("계"));
    for (int col : {1, 2, kTotalCol}) spList->AddCellSpan(col, top, 1, 2);
    spList->SetColWidth(1, 6.5);
    spList->SetColWidth(2, 30.62);
    spList->SetColWidth(kTotalCol, 3);
    for (int col = kFirstDayCol; col <= kLastDayCol; ++col) {
        spList->SetText(col, second, QString::number(col - 2));
        spList->SetColWidth(col, 2.5);
    }
}

void FrmRpt_4::InitColumns() {
    for (int col = kFirstDayCol; col <= spList->MaxCols(); ++col)
        shell::SetCellTypeNum(spList, col, 0, false, -1, true);
    DispDayHeader();
    spList->SetFormula(platform::Target::Col(kTotalCol),
                       QStringLiteral("SUM(RC%1:RC%2)").arg(kFirstDayCol).arg(kLastDayCol));
}

void FrmRpt_4::DispDayHeader() {
    const QString month = hdMonth->Text();
    if (month == headerMonth_) return;
    headerMonth_ = month;
    const int days = core::GetLastDay(month.left(4), month.mid(5, 2));
    const QDate first = MonthStart(month);
    const int top = platform::kSpreadHeader, second = platform::kSpreadHeader + 1;
    for (int day = 1; day <= 31; ++day) {
        const int col = day + 2;
        long color = 0;
        if (day <= days) {
            const QDate d = first.addDays(day - 1);
            spList->SetText(col, top, core::GetWeekdayName(d, true));
            if (d.dayOfWeek() == Qt::Sunday) color = kSundayColor;
            if (d.dayOfWeek() == Qt::Saturday) color = kSaturdayColor;
        } else {
            spList->SetText(col, top, QStringLiteral("X"));
        }
        spList->SetForeColor(platform::Target(col, top), color);
        spList->SetForeColor(platform::Target(col, second), color);
    }
}

bool FrmRpt_4::BeforeQuery() {
    // Without a whole month in the box the command does nothing at all.
    if (!MonthStart(hdMonth->Text()).isValid()) return false;
    DispDayHeader();
    return true;
}

QString FrmRpt_4::QuerySql() { return VisitStatusSql(hdMonth->Text()); }

void FrmRpt_4::FillRows(core::Recordset& rs) {
    const int fCode = rs.FieldIndex(QStringLiteral("code"));
    const int fAlias = rs.FieldIndex(QStringLiteral("compalias"));
    const int fDate = rs.FieldIndex(QStringLiteral("dealdate"));
    const int fCnt = rs.FieldIndex(QStringLiteral("cnt"));
    int row = 0;
    QString prev;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString code = rs.Value(fCode);
        if (row == 0 || code != prev) {
            prev = code;
            ++row;
            spList->SetText(1, row, code);
            spList->SetText(2, row, rs.Value(fAlias));
        }
        const int day = rs.Value(fDate).right(2).toInt();
        if (day >= 1 && day <= 31) spList->SetValue(day + 2, row, core::Val(rs.Value(fCnt)));
    }
    // One row per customer: the rows the customer-day records left over go.
    spList->SetMaxRows(row);
}

QList<int> FrmRpt_4::SumCols() const {
    QList<int> cols;
    for (int col = kFirstDayCol; col <= kLastDayCol; ++col) cols << col;
    return cols;
}

}  // namespace reports
