#pragma once
// The visit status of a month (FrmRpt_4): one row per sales customer with
// slips in the month, one column per day holding the number of that
// customer's sales slips of the day, under two header rows (weekday, day
// number), a row total and a total row.
#include "reports/RptFrame.h"

namespace reports {

class FrmRpt_4 : public RptFrame {
    Q_OBJECT
  public:
    FrmRpt_4();

    // The month whose weekdays header row 0 shows ("" until written).
    const QString& HeaderMonth() const { return headerMonth_; }

  protected:
    void InitColumns() override;
    bool BeforeQuery() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override;

  private:
    // Writes the weekday row for the month in the box, unless it shows it already.
    void DispDayHeader();
    QString headerMonth_;
};

}  // namespace reports
