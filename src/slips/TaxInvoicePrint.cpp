/*
 * Draws one row of the sales register onto the pre-printed tax invoice sheet. PrintTax wraps
 * PrintTaxSheet in a paper job, and PrintTaxSheet does the drawing. PrintTaxSheet reads the row's
 * cells once, then draws the same texts twice: at offset 0 and at kLowerCopy. The supply value and
 * the VAT are drawn one character per digit box, and the amounts are drawn again, formatted, lower
 * on the sheet.
 */
#include "slips/TaxInvoicePrint.h"

#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/grid/fpSpread.h"
#include "printing/modPrint.h"
#include "shell/muSpread60.h"
#include "slips/PaperJob.h"

namespace slips {

namespace {

using core::U;

constexpr double kLowerCopy = 147.0;  // the second form on the sheet
// Step between neighbouring digit boxes: character k of a value goes to boxX + (blanks + k) *
// kBoxWidth, so the last character always lands in the rightmost box. For example, a 7-character
// supply value has 11 - 7 = 4 blanks, so it starts at 65 + 4 * 4.3 = 82.2 and ends at 65 + 10 *
// 4.3 = 108.
constexpr double kBoxWidth = 4.3;
constexpr double kSupplyBoxX = 65.0;
constexpr double kVatBoxX = 112.0;

// The cell text is read as a number and rewritten with the display's decimals for amounts.
QString Amount(const QString& cellText) {
    return core::FormatDecNum(core::Val(cellText), core::gDisplay().gDecAmt, true, false);
}

}  // namespace

void PrintTax(platform::fpSpread& spList, int row, int vatListIndex, QPaintDevice* target) {
    // The lambda captures the arguments by reference, so it must run inside RunPaperJob's call,
    // not afterwards.
    RunPaperJob(printing::PrnTaxInvoice, target, QStringLiteral("PrintTax"),
                QStringLiteral("FrmTax_2"), [&] { PrintTaxSheet(spList, row, vatListIndex); });
}

void PrintTaxSheet(platform::fpSpread& spList, int row, int vatListIndex) {
    using printing::PrintText;
    const CustomerFields c = ReadCustomerFields(shell::GetSpreadText(&spList, 1, row));
    const QString total = shell::GetSpreadText(&spList, 5, row);
    const QString supply = shell::GetSpreadText(&spList, 6, row);
    const QString vat = shell::GetSpreadText(&spList, 7, row);
    const QString date = shell::GetSpreadText(&spList, 10, row);

    // The digits stand right-aligned in the boxes; the boxes left of them stay
    // empty and their count is printed. A value longer than its boxes places
    // its first characters left of the boxes and counts no blank box.
    const int supplyBlanks = kSupplyBoxes - static_cast<int>(supply.size());
    const int vatBlanks = kVatBoxes - static_cast<int>(vat.size());
    const QString address = c.addr1 + " " + c.addr2;
    // The joined address goes on one line when it fits 35 bytes; otherwise its two parts go on
    // separate lines at 37 and 41.
    const bool oneLineAddress = core::LenByte(address) <= 35;

    for (const double off : {0.0, kLowerCopy}) {
        PrintText(133, 22 + off, c.compsn, 0, 14, true);
        PrintText(133, 31 + off, c.compname, 0, 12, true);
        PrintText(175, 31 + off, c.ceoname, 0, 10, false);
        if (oneLineAddress) {
            PrintText(133, 39.5 + off, address);
        } else {
            PrintText(133, 37 + off, c.addr1);
            PrintText(133, 41 + off, c.addr2);
        }
        PrintText(133, 48 + off, c.status);
        PrintText(164, 48 + off, c.item);

        // The date is "YYYY-MM-DD": left(4) is the year, mid(5, 2) the month and right(2) the day.
        PrintText(26, 65 + off, date.left(4));
        PrintText(36.5, 65 + off, date.mid(5, 2));
        PrintText(45, 65 + off, date.right(2));
        // A negative blank count (value longer than its boxes) is printed as 0, while the digit
        // loop still uses the negative count and starts left of the first box.
        PrintText(56, 65 + off, QString::number(qMax(0, supplyBlanks)));
        for (int k = 0; k < supply.size(); ++k)
            PrintText(kSupplyBoxX + (supplyBlanks + k) * kBoxWidth, 65 + off, supply.mid(k, 1));
        // Only the taxable kind gets VAT digits; the formatted VAT amount lower down is printed
        // for both kinds.
        if (vatListIndex == 0) {
            for (int k = 0; k < vat.size(); ++k)
                PrintText(kVatBoxX + (vatBlanks + k) * kBoxWidth, 65 + off, vat.mid(k, 1));
        }

        // mid(5) keeps "MM-DD".
        PrintText(25, 78 + off, date.mid(5));
        PrintText(38, 78 + off, U("식잡외"));
        PrintText(166, 78 + off, Amount(supply), 0, 0, false, QString(), 2);
        PrintText(196, 78 + off, Amount(vat), 0, 0, false, QString(), 2);
        PrintText(49, 125 + off, Amount(total), 0, 0, false, QString(), 2);
    }
}

}  // namespace slips
