#pragma once
// The tax-invoice summary tables: per partner the number of invoices, their
// supply value and VAT over a period, of the received purchase invoices
// (FrmTax_3_1, per supplier) or of the issued sales invoices (FrmTax_3_2, per
// sales customer). The row numbers are shown, the total row's included.
#include "reports/RptFrame.h"

namespace reports {

class TaxSummary : public RptFrame {
    Q_OBJECT
  protected:
    // `part`: taxlist.part of the invoices summed (0 purchase, 1 sales).
    TaxSummary(const RptDesign& design, int part);
    void SetDefaultFilter() override;
    void InitColumns() override;
    QString QuerySql() override;
    void FillRows(const core::Recordset& rs) override;
    QList<int> SumCols() const override { return {5, 6, 7}; }

  private:
    int part_;
};

class FrmTax_3_1 : public TaxSummary {
    Q_OBJECT
  public:
    FrmTax_3_1();
};

class FrmTax_3_2 : public TaxSummary {
    Q_OBJECT
  public:
    FrmTax_3_2();
};

// The calendar quarter holding `day`: its first and last day.
void QuarterOf(const QDate& day, QString& first, QString& last);

}  // namespace reports
