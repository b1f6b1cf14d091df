#pragma once
// The product ledgers of one customer over a period: every slip line with the
// slip's total beside its last line (FrmRpt_1_2 sales, FrmRpt_6_2 purchases),
// and the sales summed per product name and pack size (FrmRpt_1_3).
#include "reports/ReportSql.h"
#include "reports/RptFrame.h"

namespace reports {

class DetailLedger : public RptFrame {
    Q_OBJECT
  protected:
    DetailLedger(const RptDesign& design, SlipSide side);
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override { return {4, 5, 8}; }

  private:
    SlipSide side_;
};

class FrmRpt_1_2 : public DetailLedger {
    Q_OBJECT
  public:
    FrmRpt_1_2();
};

class FrmRpt_6_2 : public DetailLedger {
    Q_OBJECT
  public:
    FrmRpt_6_2();
};

class FrmRpt_1_3 : public RptFrame {
    Q_OBJECT
  public:
    FrmRpt_1_3();

  protected:
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override { return {3, 4, 7}; }
};

}  // namespace reports
