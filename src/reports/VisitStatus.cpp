#include "reports/VisitStatus.h"

#include <QDate>
#include <array>
#include <string_view>
#include <vector>

#include "controls/HCDate.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Units.h"
#include "reports/ReportSql.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

using core::U;

constexpr int kFirstDayCol = 3;  // day d in column d + 2
constexpr int kLastDayCol = 33;
constexpr int kTotalCol = 34;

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
    // Only the texts change: every day's header keeps the grid's header colours.
    for (int day = 1; day <= 31; ++day) {
        spList->SetText(
            day + 2, platform::kSpreadHeader,
            day <= days ? core::GetWeekdayName(first.addDays(day - 1), true) : QStringLiteral("X"));
    }
}

bool FrmRpt_4::BeforeQuery() {
    // Without a whole month in the box the command does nothing at all.
    if (!MonthStart(hdMonth->Text()).isValid()) return false;
    DispDayHeader();
    return true;
}

QString FrmRpt_4::QuerySql() { return VisitStatusSql(hdMonth->Text()); }

namespace {

// The customer-day records packed into one grid row per customer: the
// customer's first record names it, each day's record gives that day's count.
class CustomerDays : public platform::fpSpread::BlockSource {
  public:
    explicit CustomerDays(const core::Recordset& rs)
        : rs_(rs),
          code_(Field(rs, "code")),
          alias_(Field(rs, "compalias")),
          cnt_(Field(rs, "cnt")) {
        const int date = Field(rs, "dealdate");
        for (int i = 0; i < rs.TotalRows(); ++i) {
            if (rows_.empty() || rs.CellView(i, code_) != rs.CellView(rows_.back().first, code_)) {
                rows_.push_back({i, {}});
                rows_.back().day.fill(-1);
            }
            const std::string_view d = rs.CellView(i, date);
            const int day = QString::fromLatin1(d.substr(d.size() < 2 ? 0 : d.size() - 2)).toInt();
            // A later record of the same day takes the cell, as writing it again would.
            if (day >= 1 && day <= 31) rows_.back().day[static_cast<size_t>(day - 1)] = i;
        }
    }
    int Rows() const { return static_cast<int>(rows_.size()); }
    // The grid columns the load writes: code, short name, the 31 days.
    static std::vector<int> Columns() {
        std::vector<int> cols = {1, 2};
        for (int col = kFirstDayCol; col <= kLastDayCol; ++col) cols.push_back(col);
        return cols;
    }
    void ReadRow(int index, std::string_view* cells) const override {
        const Row& r = rows_[static_cast<size_t>(index)];
        cells[0] = rs_.CellView(r.first, code_);
        cells[1] = rs_.CellView(r.first, alias_);
        for (size_t d = 0; d < r.day.size(); ++d)
            cells[2 + d] = r.day[d] < 0 ? std::string_view() : rs_.CellView(r.day[d], cnt_);
    }

  private:
    static int Field(const core::Recordset& rs, const char* name) {
        const int f = rs.FieldIndex(QString::fromLatin1(name));
        if (f < 0) rs.Fields(f);  // fails as reading the missing field would
        return f;
    }
    struct Row {
        int first;                // the customer's first record
        std::array<int, 31> day;  // the record of each day, -1 for none
    };
    const core::Recordset& rs_;
    const int code_, alias_, cnt_;
    std::vector<Row> rows_;
};

}  // namespace

void FrmRpt_4::FillRows(const core::Recordset& rs) {
    const CustomerDays days(rs);
    if (days.Rows() > 0) spList->LoadBlock(1, days.Rows(), CustomerDays::Columns(), days);
    // One row per customer: the rows the customer-day records left over go.
    spList->SetMaxRows(days.Rows());
}

QList<int> FrmRpt_4::SumCols() const {
    QList<int> cols;
    for (int col = kFirstDayCol; col <= kLastDayCol; ++col) cols << col;
    return cols;
}

}  // namespace reports
