#pragma once
// The day's settlement and the purchase reports: per customer with slips on
// one day, the number of slips, the net sales, the margin and its share of
// the sales (FrmRpt_2); per supplier with purchase slips on one day
// (FrmRpt_7_1) or over a period (FrmRpt_7_2), the number of slips and the net
// purchases.
#include "reports/RptFrame.h"

namespace reports {

// The statements, shared with the report benchmark. A blank start date
// leaves the period open at its start; a blank end date finds nothing.
QString SettlementSql(const QString& date);
QString PurchaseDaySql(const QString& date);
QString PurchasePeriodSql(const QString& date1, const QString& date2);

class FrmRpt_2 : public RptFrame {
    Q_OBJECT
  public:
    FrmRpt_2();

  protected:
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    // The margin is summed too, so that the total's percentage is the true one.
    QList<int> SumCols() const override { return {4, 5}; }
};

// The purchases per supplier; FrmRpt_7_1 for a day, FrmRpt_7_2 for a period.
class PurchaseReport : public RptFrame {
    Q_OBJECT
  protected:
    explicit PurchaseReport(const RptDesign& design);
    void InitColumns() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override { return {4}; }
};

class FrmRpt_7_1 : public PurchaseReport {
    Q_OBJECT
  public:
    FrmRpt_7_1();

  protected:
    QString QuerySql() override;
};

class FrmRpt_7_2 : public PurchaseReport {
    Q_OBJECT
  public:
    FrmRpt_7_2();

  protected:
    QString QuerySql() override;
};

}  // namespace reports
