#pragma once
// The customer rankings over a period: every customer with sales lines in the
// period, ranked by net sales (FrmRpt_5_1), by returns (FrmRpt_5_2) or by
// margin (FrmRpt_5_3), with the returns' share of gross sales and the
// margin's share of net sales.
#include "reports/RptFrame.h"

namespace reports {

enum class RankBy { Sales, Returns, Margin };

// The statement, shared with the report benchmark. A blank start date leaves
// the period open at its start; a blank end date finds nothing. Equal sums
// stand in code order.
QString RankingSql(RankBy by, const QString& date1, const QString& date2);

class Ranking : public RptFrame {
    Q_OBJECT
  protected:
    Ranking(const RptDesign& design, RankBy by);
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    int TotalLabelCol() const override { return 2; }
    // The margin is summed too, so that the total's percentage is the true one.
    QList<int> SumCols() const override { return {4, 5, 7}; }

  private:
    RankBy by_;
};

class FrmRpt_5_1 : public Ranking {
    Q_OBJECT
  public:
    FrmRpt_5_1();
};

class FrmRpt_5_2 : public Ranking {
    Q_OBJECT
  public:
    FrmRpt_5_2();
};

class FrmRpt_5_3 : public Ranking {
    Q_OBJECT
  public:
    FrmRpt_5_3();
};

}  // namespace reports
