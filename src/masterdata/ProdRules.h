#pragma once
// Product rules that several product windows and the product lookup share:
// the derived prices, the pick record of a product, the exact-barcode rule,
// and the statements of the product register (list queries, save, rename,
// delete). Windows hold no SQL of their own for products.
//
// Every text placed between quotes passes through SQLEsc once (code, barcodes,
// keywords, remark and supplier code included); numbers are written with
// SqlNumber from the numeric value, never from typed text.
#include <QString>
#include <QStringList>
#include <array>

#include "masterdata/PickRec.h"

namespace masterdata {

// --- Prices -------------------------------------------------------------

// The number a price or quantity box holds: its text read as a number
// (separators and a trailing minus allowed); anything else, "" included, is 0.
double BoxNumber(const QString& text);
// The text a derived number is written into a box with: plain decimal.
QString BoxText(double value);

// The next price step: the value times 1.1 in double precision, rounded to a
// whole number with halves to the even neighbour in the current rounding
// mode (15 -> 16.5 -> 16, 55 -> 60.50000000000001 -> 61).
double Times11(double value);

// The record dialog's fields by box index (0 .. 13), texts as the boxes give them.
using ProdFields = std::array<QString, 14>;

// Box indexes of the dialog.
enum ProdField : int {
    pfCode = 0,
    pfBarcodeEa = 1,
    pfName = 2,
    pfBarcodeBx = 3,
    pfBuyEa = 4,
    pfSaleEa1 = 5,
    pfSaleEa2 = 6,
    pfKeyword1 = 7,
    pfKeyword2 = 8,
    pfBigo = 9,
    pfPackQnt = 10,
    pfBuyBx = 11,
    pfSaleBx1 = 12,
    pfSaleBx2 = 13,
};

// Enter in price box `index` after its text changed: fills the prices that
// follow from it (the ×1.1 steps and the box price of a piece price). Returns
// the indexes of the boxes it wrote.
QList<int> PriceFillOnEnter(int index, ProdFields& f);
// Before saving: each box price that is 0 while its piece price is not becomes
// piece price × pieces per box (unrounded), when pieces per box is not 0.
QList<int> DeriveBoxPricesForSave(ProdFields& f);

// --- Pick record ----------------------------------------------------------

// The product pick record: code, name, pieces per box, the six prices (box
// purchase, piece purchase, box wholesale, piece wholesale, box retail, piece
// retail), the box-barcode flag and the piece-barcode flag.
QString MakeProdPickRec(const QStringList& nineFields, const QString& flagBx,
                        const QString& flagEa);
// From the dialog's boxes (both flags empty).
QString ProdPickRecFromFields(const ProdFields& f);

// The exact-barcode rule of a single hit: the word equal (case-sensitive,
// whole text) to the box barcode sets flagBx "1", failing that equal to the
// piece barcode sets flagEa "1". True when a flag was set.
bool ExactBarcodeHit(const QString& word, const QString& barcodeBx, const QString& barcodeEa,
                     QString& flagBx, QString& flagEa);

// --- Statements -----------------------------------------------------------

// The suppliers of the supplier filter list.
QString SupplierListSql();
// The supplier condition of a filter code: " " no main supplier, "" all.
QString SupplierCond(const QString& classcode);
// The pick list's product query. wordCond: the chooser's condition ("" for
// none); targetedCond: a MakeFindCond result ("" for none); limitSql: the
// row-limit clause.
QString ProdPickListSql(const QString& classcode, const QString& wordCond,
                        const QString& targetedCond, const QString& limitSql);
// The list window's product query.
QString ProdAdminListSql(const QString& ccode, bool showHidden, const QString& findCond,
                         const QString& limitSql);

// The INSERT (new) or UPDATE (edit) of one product. regdate "YYYY-MM-DD".
QString ProdSaveSql(bool newMode, const ProdFields& f, const QString& ccode, int hidden,
                    const QString& regdate);
// The rename of a product's slip lines in `table` ("buy_d" or "sale_d").
QString ProdRenameSql(const QString& table, const QString& name, const QString& code);
// The load query of one product.
QString ProdLoadSql(const QString& code);
// The delete statement of one product.
QString ProdDeleteSql(const QString& code);

// Refuses (with the in-use message) a product that a sales or purchase slip
// line names, then deletes it; true only when a row was deleted. A failure is
// reported to the user.
bool DelProdRec(const QString& code);

}  // namespace masterdata
