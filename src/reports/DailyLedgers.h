#pragma once
// The daily ledgers: per slip date of a period the gross, returned and net
// amount of the slips of one sales customer (FrmRpt_1_1), of one supplier
// (FrmRpt_6_1) or of every sales customer together (FrmRpt_3).
#include "reports/ReportSql.h"
#include "reports/RptFrame.h"

namespace reports {

class DailyLedger : public RptFrame {
    Q_OBJECT
  protected:
    DailyLedger(const RptDesign& design, SlipSide side);
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override { return {2, 3, 4}; }

  private:
    SlipSide side_;
};

class FrmRpt_1_1 : public DailyLedger {
    Q_OBJECT
  public:
    FrmRpt_1_1();
};

class FrmRpt_6_1 : public DailyLedger {
    Q_OBJECT
  public:
    FrmRpt_6_1();
};

class FrmRpt_3 : public DailyLedger {
    Q_OBJECT
  public:
    FrmRpt_3();
};

}  // namespace reports
