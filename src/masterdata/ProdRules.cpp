/*
 * Derives the dialog's price boxes from one another, builds the product pick record, applies the
 * exact-barcode rule and writes every product statement as text. PriceFillOnEnter works on the
 * dialog's ProdFields while the user types, and DeriveBoxPricesForSave runs on them once more
 * before ProdSaveSql turns them into an INSERT or UPDATE. Every number is read through BoxNumber
 * and written back through BoxText or SqlNumber, so text that does not parse counts as 0. The list
 * queries share SupplierCond, and DelProdRec deletes a product only after the check against the
 * slip lines.
 */
#include "masterdata/ProdRules.h"

#include <cmath>

#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/RecordDelete.h"

namespace masterdata {

namespace {

// The piece box and the box box of the three price kinds.
struct PricePair {
    int piece;
    int box;
};
// Each box index is its piece index plus 7 (4→11, 5→12, 6→13), which is the offset BoxStep relies
// on.
constexpr PricePair kPricePairs[] = {
    {pfBuyEa, pfBuyBx}, {pfSaleEa1, pfSaleBx1}, {pfSaleEa2, pfSaleBx2}};

// Box price of the same kind from the piece price, when it is still 0.
bool BoxStep(int piece, ProdFields& f) {
    // Relies on the piece/box offset of 7 shown in kPricePairs.
    const int box = piece + 7;
    const double pack = BoxNumber(f[pfPackQnt]);
    // A box price already typed, or pieces per box of 0, is left alone; false tells the caller
    // that nothing was written.
    if (BoxNumber(f[box]) != 0 || pack == 0) return false;
    // Unrounded product: piece 1200 with 12 per box gives 14400.
    f[box] = BoxText(BoxNumber(f[piece]) * pack);
    return true;
}

}  // namespace

double BoxNumber(const QString& text) {
    double v = 0;
    return core::IsNumeric(text, &v) ? v : 0;
}

QString BoxText(double value) { return core::SqlNumber(value); }

// Example: 15 → 16.5 → 16, and that 16 → 17.6 → 18 on the next step.
double Times11(double value) { return std::nearbyint(value * 1.1); }

// Each `set` writes a box and records its index; BoxStep writes without recording, so each caller
// appends the box index itself when BoxStep returns true.
QList<int> PriceFillOnEnter(int index, ProdFields& f) {
    QList<int> written;
    auto set = [&](int i, double v) {
        f[i] = BoxText(v);
        written << i;
    };
    switch (index) {
        case pfBuyBx:
            // A wholesale box price already present stops the whole chain, so retail is not
            // recomputed either.
            if (BoxNumber(f[pfSaleBx1]) != 0) break;
            set(pfSaleBx1, Times11(BoxNumber(f[pfBuyBx])));
            set(pfSaleBx2, Times11(BoxNumber(f[pfSaleBx1])));
            break;
        case pfBuyEa:
            if (BoxNumber(f[pfSaleEa1]) != 0) break;
            set(pfSaleEa1, Times11(BoxNumber(f[pfBuyEa])));
            set(pfSaleEa2, Times11(BoxNumber(f[pfSaleEa1])));
            // Only the purchase box price is derived here; the sale box prices follow only from
            // Enter in their own piece boxes.
            if (BoxStep(pfBuyEa, f)) written << pfBuyBx;
            break;
        // Unlike the purchase cases, this overwrites the retail price even when it is already set.
        case pfSaleBx1:
            set(pfSaleBx2, Times11(BoxNumber(f[pfSaleBx1])));
            break;
        case pfSaleEa1:
            set(pfSaleEa2, Times11(BoxNumber(f[pfSaleEa1])));
            if (BoxStep(pfSaleEa1, f)) written << pfSaleBx1;
            break;
        case pfSaleEa2:
            if (BoxStep(pfSaleEa2, f)) written << pfSaleBx2;
            break;
        default:
            break;
    }
    return written;
}

// Returns nothing when pieces per box is 0; each of the three pairs is then checked independently.
QList<int> DeriveBoxPricesForSave(ProdFields& f) {
    QList<int> written;
    const double pack = BoxNumber(f[pfPackQnt]);
    if (pack == 0) return written;
    for (const PricePair& p : kPricePairs) {
        const double piece = BoxNumber(f[p.piece]);
        if (BoxNumber(f[p.box]) == 0 && piece != 0) {
            f[p.box] = BoxText(piece * pack);
            written << p.box;
        }
    }
    return written;
}

// Pads with empty fields or truncates to exactly nine before the two flags, so the record always
// has 11 fields.
QString MakeProdPickRec(const QStringList& nineFields, const QString& flagBx,
                        const QString& flagEa) {
    QStringList all = nineFields;
    while (all.size() < 9) all << QString();
    all = all.mid(0, 9);
    all << flagBx << flagEa;
    return JoinPickFields(all);
}

QString ProdPickRecFromFields(const ProdFields& f) {
    return MakeProdPickRec({f[pfCode], f[pfName], f[pfPackQnt], f[pfBuyBx], f[pfBuyEa],
                            f[pfSaleBx1], f[pfSaleEa1], f[pfSaleBx2], f[pfSaleEa2]},
                           QString(), QString());
}

// The box barcode is tested first, so a word equal to both sets only flagBx. Neither flag is
// cleared when nothing matches.
bool ExactBarcodeHit(const QString& word, const QString& barcodeBx, const QString& barcodeEa,
                     QString& flagBx, QString& flagEa) {
    if (word == barcodeBx) {
        flagBx = QStringLiteral("1");
        return true;
    }
    if (word == barcodeEa) {
        flagEa = QStringLiteral("1");
        return true;
    }
    return false;
}

QString SupplierListSql() {
    return QStringLiteral(
        "SELECT code, compalias FROM customer WHERE part = 0 AND hidden = 0 ORDER BY compalias, "
        "code");
}

// A single space selects products with no supplier code, an empty code adds no condition, and any
// other code is escaped.
QString SupplierCond(const QString& classcode) {
    if (classcode == u" ") return QStringLiteral(" AND ccode = ''");
    if (classcode.isEmpty()) return QString();
    return " AND ccode = '" + core::SQLEsc(classcode) + "'";
}

QString ProdPickListSql(const QString& classcode, const QString& wordCond,
                        const QString& targetedCond, const QString& limitSql) {
    QString sql = QStringLiteral("SELECT p.* FROM products AS  p WHERE hidden = 0");
    sql += SupplierCond(classcode);
    // Parenthesised so that an OR inside the chooser's condition cannot get past `hidden = 0`;
    // targetedCond is appended as given.
    if (!wordCond.isEmpty()) sql += " AND (" + wordCond + ")";
    if (!targetedCond.isEmpty()) sql += " AND " + targetedCond;
    sql += QStringLiteral(" ORDER BY p.name, p.code");
    return sql + limitSql;
}

QString ProdAdminListSql(const QString& ccode, bool showHidden, const QString& findCond,
                         const QString& limitSql) {
    QString sql = QStringLiteral("SELECT p.* FROM products AS p");
    // With showHidden, hidden rows are listed as well and only code '000000' is left out.
    sql += showHidden ? QStringLiteral(" WHERE p.code <> '000000'")
                      : QStringLiteral(" WHERE p.hidden = 0");
    sql += SupplierCond(ccode);
    if (!findCond.isEmpty()) sql += " AND " + findCond;
    sql += QStringLiteral(" ORDER BY p.name, p.code");
    return sql + limitSql;
}

QString ProdSaveSql(bool newMode, const ProdFields& f, const QString& ccode, int hidden,
                    const QString& regdate) {
    // Typed text is re-read as a number, so "1,200" is written as 1200 and text that does not
    // parse is written as 0.
    auto num = [&](int i) { return core::SqlNumber(BoxNumber(f[i])); };
    const QString hid = QString::number(hidden);
    QString sql;
    if (newMode) {
        sql = QStringLiteral(
            "INSERT INTO products (code, barcode_bx1, barcode_ea1, name, packqnt, regdate, bigo, "
            "ccode, hidden, buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1, "
            "saleprice_bx2, saleprice_ea2, keyword1, keyword2) VALUES (");
        sql += " '" + core::SQLEsc(f[pfCode]) + "'";
        sql += ",'" + core::SQLEsc(f[pfBarcodeBx]) + "'";
        sql += ",'" + core::SQLEsc(f[pfBarcodeEa]) + "'";
        sql += ",'" + core::SQLEsc(f[pfName]) + "'";
        sql += ", " + num(pfPackQnt);
        sql += ",'" + core::SQLEsc(regdate) + "'";
        sql += ",'" + core::SQLEsc(f[pfBigo]) + "'";
        sql += ",'" + core::SQLEsc(ccode) + "'";
        sql += ", " + hid;
        // Same order as buyprice_bx1 .. saleprice_ea2 in the column list above.
        for (int i : {pfBuyBx, pfBuyEa, pfSaleBx1, pfSaleEa1, pfSaleBx2, pfSaleEa2})
            sql += ", " + num(i);
        sql += ",'" + core::SQLEsc(f[pfKeyword1]) + "'";
        sql += ",'" + core::SQLEsc(f[pfKeyword2]) + "'";
        sql += " )";
        return sql;
    }
    // Code and regdate are not updated; code only selects the row.
    sql = QStringLiteral("UPDATE products SET");
    sql += " barcode_bx1 = '" + core::SQLEsc(f[pfBarcodeBx]) + "'";
    sql += ",barcode_ea1 = '" + core::SQLEsc(f[pfBarcodeEa]) + "'";
    sql += ",name = '" + core::SQLEsc(f[pfName]) + "'";
    sql += ",packqnt = " + num(pfPackQnt);
    sql += ",bigo = '" + core::SQLEsc(f[pfBigo]) + "'";
    sql += ",ccode = '" + core::SQLEsc(ccode) + "'";
    sql += ",hidden = " + hid;
    sql += ",buyprice_bx1 = " + num(pfBuyBx);
    sql += ",buyprice_ea1 = " + num(pfBuyEa);
    sql += ",saleprice_bx1 = " + num(pfSaleBx1);
    sql += ",saleprice_ea1 = " + num(pfSaleEa1);
    sql += ",saleprice_bx2 = " + num(pfSaleBx2);
    sql += ",saleprice_ea2 = " + num(pfSaleEa2);
    sql += ",keyword1 = '" + core::SQLEsc(f[pfKeyword1]) + "'";
    sql += ",keyword2 = '" + core::SQLEsc(f[pfKeyword2]) + "'";
    sql += " WHERE code = '" + core::SQLEsc(f[pfCode]) + "'";
    return sql;
}

QString ProdRenameSql(const QString& table, const QString& name, const QString& code) {
    // `table` goes into the statement unescaped, so only a fixed table name may be passed.
    return "UPDATE " + table + " SET pname = '" + core::SQLEsc(name) + "' WHERE pcode = '" +
           core::SQLEsc(code) + "'";
}

QString ProdLoadSql(const QString& code) {
    return "SELECT * FROM products AS m WHERE code = '" + core::SQLEsc(code) + "'";
}

QString ProdDeleteSql(const QString& code) {
    return "DELETE FROM products WHERE code = '" + core::SQLEsc(code) + "'";
}

bool DelProdRec(const QString& code) {
    // Each entry names a table, its product-code column and the slip name shown when that table
    // still refers to the code.
    return DeleteUnlessInUse(code,
                             {{"sale_d", "pcode", "매출전표"}, {"buy_d", "pcode", "매입전표"}},
                             ProdDeleteSql(code));
}

}  // namespace masterdata
