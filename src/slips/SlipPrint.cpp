// The transaction statement "거래명세표" of a sales slip, printed onto
// pre-printed paper: only the variable texts, in both copies of the sheet (the
// lower copy 147 mm below the upper one), 15 lines a page, the header on every
// page, the total amount on the first and the footer on the last.
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/grid/fpSpread.h"
#include "printing/modPrint.h"
#include "shell/muSpread60.h"
#include "slips/FrmSlip_sale.h"

namespace slips {

namespace {

// Each text is issued twice, at y and at y + 147 mm, once for each copy of the sheet.
constexpr double kLowerCopy = 147.0;
constexpr int kLinesPerPage = 15;
constexpr int kLeft = 0, kRight = 2;

// One text in the engine's font, black.
void Put(double x, double y, const QString& text, int16_t size = 0, bool bold = false,
         int align = kLeft) {
    printing::PrintText(x, y, text, 0, size, bold, QString(), align);
}

}  // namespace

void FrmSlip_sale::PrintSlip(QPaintDevice* target) {
    RunPaperJob(printing::PrnStatement, target, QStringLiteral("PrintSlip"), objectName(), [&] {
        const CustomerFields cust = ReadCustomerFields(fbCust->CODE());
        const int rows = spList->MaxRows() - 1;  // the entry row is not printed
        // With MaxRows 31 (30 lines) this is 29 / 15 + 1 = 2 pages, and with 32 (31 lines) it is
        // 3. With no lines, −1 / 15 truncates to 0, giving 1.
        prnPageCount_ = (spList->MaxRows() - 2) / kLinesPerPage + 1;
        PrintSlipHead(cust, QStringLiteral("FIRST"));
        int n = 0;
        for (int row = 1; row <= rows; ++row) {
            // The page break comes before the 16th line, and the header is redrawn without FIRST
            // so the total amount stays on page one only.
            if (n == kLinesPerPage) {
                n = 0;
                printing::PrnNewPage();
                PrintSlipHead(cust, QString());
            }
            ++n;
            PrintSlipLine(row, n);
        }
        PrintSlipFoot();
    });
}

void FrmSlip_sale::PrintSlipHead(const CustomerFields& cust, const QString& sMode) {
    if (sMode == QLatin1String("FIRST")) {
        for (const double off : {0.0, kLowerCopy})
            Put(150, 44 + off, lblTot[0]->text(), 15, true, kRight);
    }
    // value() yields an empty string for a missing part, so a short date prints blanks instead of
    // failing.
    const QStringList date = hdDeal->Text().split('-');
    // The code, the sale number padded to three digits, then the page count and the current page
    // number.
    const QString reference = fbCust->CODE() + "-" + core::Format(htSaleNo->Text(), "000") + "(" +
                              QString::number(prnPageCount_) + "/" +
                              QString::number(printing::GetPrnPage()) + ")";
    for (const double off : {0.0, kLowerCopy}) {
        Put(50, 18 + off, date.value(0), 10);
        Put(65, 18 + off, date.value(1));
        Put(77, 18 + off, date.value(2));
        Put(170, 18 + off, reference);
        Put(135, 26 + off, cust.compsn);
        Put(135, 30 + off, cust.compname, 11, true);
        Put(181, 30 + off, cust.ceoname, 10);
        Put(135, 34 + off, cust.addr1 + " " + cust.addr2);
        Put(135, 38 + off, cust.status);
        Put(168, 38 + off, cust.item);
        Put(165, 44 + off, cust.telno1);
    }
}

void FrmSlip_sale::PrintSlipLine(int row, int n) {
    // Line n of a page sits 4.25 mm below the previous one, so the 15th lands at 119.5 mm, above
    // the footer at 124.
    const double y = 60 + (n - 1) * 4.25;
    auto cell = [&](int col) { return shell::GetSpreadText(spList, col, row); };
    // The product name is cut to 35 bytes by LeftByte.
    const QString name = core::LeftByte(cell(colPName), 35, false);
    const QString qtyBx = cell(colQntBx);
    const QString qtyEa = cell(colQntEa);
    for (const double off : {0.0, kLowerCopy}) {
        Put(25, y + off, QString::number(row) + ".", 0, false, kRight);
        Put(26, y + off, name);
        Put(100, y + off, core::Format(cell(colPackQnt), "#,##0"), 0, false, kRight);
        // Quantities are raised half a millimetre and printed bold.
        Put(115, y - 0.5 + off, core::Format(qtyBx, "#,###"), 12, true, kRight);
        Put(130, y - 0.5 + off, core::Format(qtyEa, "#,###"), 0, true, kRight);
        // A unit price is printed only when its quantity is non-zero.
        if (core::Val(qtyBx) != 0)
            Put(151, y + off, core::Format(cell(colPriceBx), "#,##0"), 10, false, kRight);
        if (core::Val(qtyEa) != 0)
            Put(171, y + off, core::Format(cell(colPriceEa), "#,##0"), 10, false, kRight);
        Put(203, y + off, core::Format(cell(colTotal), "#,##0"), 10, false, kRight);
    }
}

void FrmSlip_sale::PrintSlipFoot() {
    for (const double off : {0.0, kLowerCopy}) {
        for (int i = 0; i < 3; ++i) {
            const QString bigo = txtBigo[i]->text();
            // Up to three notes go at 124, 128 and 132 mm. Totals lblTot(1) to lblTot(3) are
            // printed at the same heights only when non-zero.
            if (!bigo.isEmpty()) Put(25, 124 + 4 * i + off, bigo);
        }
        for (int i = 1; i <= 3; ++i) {
            const QString amount = lblTot[i]->text();
            if (core::Val(amount) != 0) Put(204, 124 + 4 * (i - 1) + off, amount, 0, false, kRight);
        }
    }
}

}  // namespace slips
