/*
 * Provides the slip line grid's design and the helpers that fill and total it. InitSheet sets up
 * ten columns under two header rows, hides idx2, the product code and the dirty mark, and sets a
 * formula that derives each line total from its prices and quantities. A product record is parsed,
 * priced by business mode and price type, and placed by DispProd on the row FindUnsavedLine picks
 * or on a new one. CalcTotals then splits the line totals into gross and returns.
 */
#include "slips/SlipLines.h"

#include <QRegularExpression>
#include <QStringList>

#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Units.h"
#include "shell/muSpread60.h"

namespace slips {

using platform::fpSpread;
using platform::Target;

namespace {

using core::U;

}  // namespace

void InitSheet(fpSpread* grid) {
    const core::DisplayValues& d = core::gDisplay();
    // The design: ten columns under two header rows.
    grid->SetMaxCols(kSlipCols);
    grid->SetColHeaderRows(2);
    const int h0 = platform::kSpreadHeader, h1 = platform::kSpreadHeader + 1;
    grid->SetText(colPName, h0, U("상품명"));
    grid->SetText(colPackQnt, h0, U("박스입수"));
    grid->SetText(colPriceBx, h0, U("단가"));
    grid->SetText(colPriceBx, h1, U("박스"));
    grid->SetText(colPriceEa, h1, U("낱개"));
    grid->SetText(colQntBx, h0, U("수량"));
    grid->SetText(colQntBx, h1, U("박스"));
    grid->SetText(colQntEa, h1, U("낱개"));
    grid->SetText(colTotal, h0, U("금액"));
    grid->SetText(colIdx2, h0, "idx2");
    grid->SetText(colPCode, h0, U("상품코드"));
    grid->SetText(colDirty, h0, "DirtyRow");
    // Single-caption columns span both header rows; price and quantity span two columns on the top
    // row, with 박스 and 낱개 beneath.
    for (int c : {int(colPName), int(colPackQnt), int(colTotal), int(colIdx2), int(colPCode),
                  int(colDirty)})
        grid->AddCellSpan(c, h0, 1, 2);
    grid->AddCellSpan(colPriceBx, h0, 2, 1);
    grid->AddCellSpan(colQntBx, h0, 2, 1);
    grid->SetColWidth(0, 3.37);
    grid->SetColWidth(colPName, 50.25);
    // Wide enough for its header in the fonts the program ships.
    grid->SetColWidth(colPackQnt, 6.25);
    grid->SetColWidth(colPriceBx, 12);
    grid->SetColWidth(colPriceEa, 12);
    grid->SetColWidth(colTotal, 12);
    // These hidden columns carry the saved-line key, the product code and the dirty mark that
    // FindUnsavedLine and DispProd use.
    for (int c : {int(colIdx2), int(colPCode), int(colDirty)}) grid->SetColHidden(c, true);

    shell::CommonSpreadDesign(grid, {.list = false, .sortOnHeaderClick = false});
    shell::SetCellTypeNum(grid, colPackQnt, 0, true);
    shell::SetCellTypeNum(grid, colPriceBx, d.gDecPrice, true);
    shell::SetCellTypeNum(grid, colPriceEa, d.gDecPrice, true);
    shell::SetCellTypeNum(grid, colQntBx, d.gDecQty, true);
    shell::SetCellTypeNum(grid, colQntEa, d.gDecQty, true);
    shell::SetCellTypeNum(grid, colTotal, d.gDecAmt, false);
    shell::SetColLock(grid, colPackQnt, true, true);
    shell::SetColLock(grid, colTotal, true, true);
    grid->SetBackColor(Target::Col(colQntBx), platform::RGBNum(192, 255, 192));
    grid->SetBackColor(Target::Col(colQntEa), platform::RGBNum(192, 255, 192));
    // For example, a box price of 12,000 × 2 boxes plus a piece price of 1,000 × 3 pieces gives a
    // total of 27,000.
    grid->SetFormula(
        Target::Col(colTotal),
        QString("RC%1*RC%2+RC%3*RC%4").arg(colPriceBx).arg(colQntBx).arg(colPriceEa).arg(colQntEa));
}

void AddRow(fpSpread* grid) { grid->SetMaxRows(grid->MaxRows() + 1); }

ProdRecord ProdRecord::Parse(const QString& record) {
    // Fields beyond the record's end read as 0 or empty. A hit flag is true only for exactly "1".
    const QStringList f = record.split(QChar(0));
    auto num = [&](int i) { return i < f.size() ? core::Val(f[i]) : 0.0; };
    auto text = [&](int i) { return i < f.size() ? f[i] : QString(); };
    ProdRecord r;
    r.name = text(0);
    r.packqnt = num(1);
    r.buyBx = num(2);
    r.buyEa = num(3);
    r.saleBx1 = num(4);
    r.saleEa1 = num(5);
    r.saleBx2 = num(6);
    r.saleEa2 = num(7);
    r.boxHit = text(8) == QLatin1String("1");
    r.pieceHit = text(9) == QLatin1String("1");
    return r;
}

void LinePrices(const ProdRecord& rec, int busimode, int priceType, double& bx, double& ea) {
    // Any mode other than sales takes the buy prices whatever the price type.
    if (busimode != busiSales) {
        bx = rec.buyBx;
        ea = rec.buyEa;
    } else if (priceType == 0) {
        bx = rec.saleBx1;
        ea = rec.saleEa1;
    } else {
        bx = rec.saleBx2;
        ea = rec.saleEa2;
    }
}

int FindUnsavedLine(fpSpread* grid, const QString& code) {
    // The search stops before the last row, the entry row. A line with an idx2 is saved and is
    // never reused.
    for (int row = 1; row <= grid->MaxRows() - 1; ++row) {
        if (grid->Text(colPCode, row) == code && grid->Text(colIdx2, row).isEmpty()) return row;
    }
    return 0;
}

int DispProd(fpSpread* grid, const QString& code, const QString& record, int row, bool bReuse,
             int busimode, int priceType) {
    const ProdRecord rec = ProdRecord::Parse(record);
    // On reuse, the name, prices and code already on the row stay as they are; only the quantity
    // changes.
    if (!bReuse) {
        double bx = 0, ea = 0;
        LinePrices(rec, busimode, priceType, bx, ea);
        grid->SetText(colPName, row, rec.name);
        grid->SetValue(colPackQnt, row, rec.packqnt);
        grid->SetValue(colPriceBx, row, bx);
        grid->SetValue(colPriceEa, row, ea);
        grid->SetText(colPCode, row, code);
    }
    int col = colQntBx;
    // A box hit takes precedence over a piece hit. With neither, no quantity changes and the
    // cursor goes to the box column.
    if (rec.boxHit) {
        grid->SetValue(colQntBx, row, CellNum(grid, colQntBx, row) + 1);
    } else if (rec.pieceHit) {
        grid->SetValue(colQntEa, row, CellNum(grid, colQntEa, row) + 1);
        col = colQntEa;
    }
    grid->SetText(colDirty, row, "1");
    return col;
}

bool IsQtyText(const QString& text, double* value) {
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    // "12", "-5", "1.5", ".5" and "1." are accepted; "1000" is too long and "1e2" does not match.
    if (t.isEmpty() || t.size() > 3 || !re.match(t).hasMatch()) return false;
    if (value) *value = t.toDouble();
    return true;
}

double QtyForCell(double qty) { return core::RoundOff(qty, core::gDisplay().gDecQty); }

SlipTotals CalcTotals(fpSpread* grid) {
    SlipTotals t;
    // Every row is summed, the entry row included; a total of 0 counts as gross. Totals 10,000,
    // −3,000 and 0 give gross 10,000, returns −3,000 and net 7,000.
    for (int row = 1; row <= grid->MaxRows(); ++row) {
        const double v = CellNum(grid, colTotal, row);
        if (v >= 0)
            t.gross += v;
        else
            t.returns += v;
    }
    return t;
}

}  // namespace slips
