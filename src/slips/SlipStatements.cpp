#include "slips/SlipStatements.h"

#include <QLocale>
#include <charconv>
#include <cmath>

#include "core/NumberRules.h"
#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"
#include "platform/PlainDecimal.h"

namespace slips {

namespace {

// Whole numbers below this have an exact, short decimal form of their own.
constexpr double kPlainWhole = 1e15;

bool PlainWhole(double v) { return std::fabs(v) < kPlainWhole && v == std::trunc(v); }

// Appends a number as a literal that the server reads as the very same double: a
// whole number's digits, else the SQL form when that is exact and short (every
// value this window writes is, but a decimal of hundreds of digits is no literal
// the server reads exactly), else the shortest exponent form, which the server
// reads as a double. Appended, as statements carry many of them.
void AppendExactNumber(QString& sql, double v) {
    if (PlainWhole(v)) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(v)).ptr;
        sql += QLatin1String(digits, static_cast<qsizetype>(end - digits));
        return;
    }
    constexpr int kShortDecimal = 20;
    const QString decimal = core::SqlNumber(v);
    if (decimal.size() <= kShortDecimal && decimal.toDouble() == v)
        sql += decimal;
    else
        sql += QString::number(v, 'e', QLocale::FloatingPointShortest);
}

// A stored text compared with `value` exactly: byte for byte, as the column's
// collation ignores case and trailing blanks. The literal travels in the
// connection's code page (or as the code page's bytes), which is what a
// CodePage, Bytes or Binary column holds; a Unicode column holds the same
// characters in its own set, so the literal is converted to that set first.
void AppendSameText(QString& sql, const char* name, const QString& value, core::TextSet set,
                    const QString& charset) {
    sql += QLatin1String("BINARY ");
    sql += QLatin1String(name);
    sql += QLatin1String(" = BINARY ");
    if (set != core::TextSet::Unicode) {
        sql += core::SQLQuote(value);
        return;
    }
    sql += QLatin1String("CONVERT(");
    sql += core::SQLQuote(value);
    sql += QLatin1String(" USING ");
    sql += charset;
    sql += u')';
}

int NumberCount(bool sales) { return sales ? kNumbersCompared + 1 : kNumbersCompared; }

// Where a reading of LineFields() holds the bytes of the texts a blank ends,
// and the NULL bits of the compared values (LineValues::nulls).
constexpr int kFirstHex = SlipStatements::kFirstNumber + kNumbersCompared;
constexpr int kNullBits = kFirstHex + kTextCount;

}  // namespace

QString IntText(long long v) { return core::SqlNumber(static_cast<qint64>(v)); }

bool LineValues::operator==(const LineValues& other) const {
    if (nulls != other.nulls) return false;
    for (const TextField& f : kTexts)
        if (this->*f.value != other.*f.value) return false;
    for (int i = 0; i < kNumbersCompared; ++i)
        if (this->*kNumbers[i].value != other.*kNumbers[i].value) return false;
    return true;
}

SlipStatements::SlipStatements(const QString& tableM, const QString& tableD, bool sales)
    : tableM_(tableM), tableD_(tableD), sales_(sales) {}

SlipStatements::SlipStatements(const QString& tableM, const QString& tableD, bool sales,
                               const TableShape& shape)
    : tableM_(tableM), tableD_(tableD), sales_(sales), fixed_(shape) {}

QString SlipStatements::MasterInsert(const QString& dealdate, const QString& ccode, long seq,
                                     const QString (&bigo)[3], const QString& userCode) const {
    return "INSERT INTO " + tableM_ + " (" +
           "dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3, regucode" + ") VALUES (" + " " +
           core::SQLQuote(dealdate) + "," + core::SQLQuote(ccode) + ", " + IntText(seq) + ", " +
           core::SQLQuote(bigo[0]) + ", " + core::SQLQuote(bigo[1]) + ", " +
           core::SQLQuote(bigo[2]) + ", " + core::SQLQuote(userCode) + " )";
}

QString SlipStatements::LineInsert(long long idx, const LineValues& v, long idx2) const {
    QString names = QStringLiteral("idx1, idx2"), values = IntText(idx) + ", " + IntText(idx2);
    for (const TextField& f : kTexts) {
        names += QLatin1String(", ");
        names += QLatin1String(f.name);
        values += QLatin1String(", ");
        values += core::SQLQuote(v.*f.value);
    }
    for (int i = 0; i < NumberCount(sales_); ++i) {
        names += QLatin1String(", ");
        names += QLatin1String(kNumbers[i].name);
        values += QLatin1String(", ");
        AppendExactNumber(values, v.*kNumbers[i].value);
    }
    // Only under a header that exists, looked at (and locked) by the insert
    // itself: a slip another workstation deleted gets no line from this save.
    QString sql = "INSERT INTO " + tableD_ + " (" + names + ") SELECT " + values + " FROM " +
                  tableM_ + " WHERE idx = " + IntText(idx);
    // Without the line key nothing refuses a second row under the number (an
    // insert whose reply was lost, sent again): the insert looks itself, and
    // 0 rows is then a number taken or a header gone.
    if (!LineKeyed())
        sql += " AND NOT EXISTS (SELECT 1 FROM " + tableD_ + LineWhere(idx, idx2) + ")";
    return sql;
}

// Only under a header that exists, looked at by the update itself: a slip
// another workstation deleted gets no line from this save. The header's row
// is locked before the line's (the whole-slip delete locks them in that order
// too, so neither waits for the other in turn).
QString SlipStatements::LineUpdate(long long idx, const LineValues& v, long idx2,
                                   const LineStates& was) const {
    QString sql = "UPDATE " + tableD_ + " SET ";
    sql.reserve(512);
    for (const TextField& f : kTexts) {
        if (&f != kTexts) sql += QLatin1String(", ");
        sql += QLatin1String(f.name);
        sql += QLatin1String(" = ");
        sql += core::SQLQuote(v.*f.value);
    }
    for (int i = 0; i < NumberCount(sales_); ++i) {
        sql += QLatin1String(", ");
        sql += QLatin1String(kNumbers[i].name);
        sql += QLatin1String(" = ");
        AppendExactNumber(sql, v.*kNumbers[i].value);
    }
    sql += LineWhere(idx, idx2) + " AND " + Holds(was) + " AND EXISTS (SELECT 1 FROM " + tableM_ +
           " WHERE idx = " + IntText(idx) + ")";
    // Without the line key two rows may share the number: one line is one row.
    if (!LineKeyed()) sql += QLatin1String(" LIMIT 1");
    return sql;
}

QString SlipStatements::LineDelete(long long idx, long idx2, const LineStates& was) const {
    QString sql = "DELETE FROM " + tableD_ + LineWhere(idx, idx2) + " AND " + Holds(was);
    if (!LineKeyed()) sql += QLatin1String(" LIMIT 1");
    return sql;
}

QString SlipStatements::LineWhere(long long idx, long idx2) const {
    return " WHERE idx1 = " + IntText(idx) + " AND idx2 = " + IntText(idx2);
}

// FALSE for no state (a number nothing is known of has no record: no row is
// taken for it). Texts are compared exactly (AppendSameText), numbers as the
// doubles they are, and a value loaded as NULL as NULL (which no comparison
// with "=" meets).
QString SlipStatements::Holds(const LineStates& states) const {
    if (states.isEmpty()) return QStringLiteral("FALSE");
    const TableShape shape = Shape();
    // Built by appending: every line a save changes or removes has one.
    QString any;
    any.reserve(256 * states.size());
    const bool several = states.size() > 1;
    if (several) any += u'(';
    for (const LineValues& v : states) {
        if (&v != states.cbegin()) any += QLatin1String(" OR ");
        any += u'(';
        unsigned bit = 1;
        for (const TextField& f : kTexts) {
            if (&f != kTexts) any += QLatin1String(" AND ");
            if (v.nulls & bit) {
                any += QLatin1String(f.name);
                any += QLatin1String(" IS NULL");
            } else {
                AppendSameText(any, f.name, v.*f.value, shape.sets[&f - kTexts],
                               shape.charsets[&f - kTexts]);
            }
            bit <<= 1;
        }
        for (int i = 0; i < kNumbersCompared; ++i) {
            any += QLatin1String(" AND ");
            any += QLatin1String(kNumbers[i].name);
            if (v.nulls & bit) {
                any += QLatin1String(" IS NULL");
            } else {
                any += QLatin1String(" = ");
                AppendExactNumber(any, v.*kNumbers[i].value);
            }
            bit <<= 1;
        }
        any += u')';
    }
    if (several) any += u')';
    return any;
}

// idx2, the texts, the compared numbers, the bytes of the texts a blank ends,
// then the NULL bits of the compared values. A Unicode column's bytes are not
// the code page's: its text is converted to the code page (the connection's
// own set, whose characters are the ones the window takes) before its bytes
// are read.
const QString& SlipStatements::LineFields() const {
    const auto sets = Shape().sets;
    if (!lineFields_.isEmpty() && sets == lineFieldSets_) return lineFields_;
    QString f = QStringLiteral("idx2");
    for (const TextField& t : kTexts) f += QLatin1String(", ") + t.name;
    for (int i = 0; i < kNumbersCompared; ++i) f += QLatin1String(", ") + kNumbers[i].name;
    for (const TextField& t : kTexts) {
        const QLatin1String name(t.name);
        const QString bytes = sets[&t - kTexts] == core::TextSet::Unicode
                                  ? QString("CONVERT(%1 USING euckr)").arg(name)
                                  : QString(name);
        f += QString(", IF(CHAR_LENGTH(%1) = CHAR_LENGTH(TRIM(%1)), '', HEX(%2))").arg(name, bytes);
    }
    unsigned bit = 1;
    QString nullBits;
    const auto add = [&](const char* name) {
        if (!nullBits.isEmpty()) nullBits += QLatin1String(" + ");
        nullBits += QString("%1 * (%2 IS NULL)").arg(bit).arg(QLatin1String(name));
        bit <<= 1;
    };
    for (const TextField& t : kTexts) add(t.name);
    for (int i = 0; i < kNumbersCompared; ++i) add(kNumbers[i].name);
    lineFields_ = f + QLatin1String(", ") + nullBits;
    lineFieldSets_ = sets;
    return lineFields_;
}

// The line table's columns bear names the header table has none of. Unless
// `sorted`, no ORDER BY: with the header one row (its key), the lines come by
// the line key, in line number order, and a sort asked for would be done all
// the same (in a temporary table: an outer join's inner rows).
QString SlipStatements::ReadStored(const QString& which, bool sorted) const {
    QString sql = "SELECT m.idx, m.prnbigo1, m.prnbigo2, m.prnbigo3, " + LineFields() + " FROM " +
                  tableM_ + " AS m LEFT JOIN " + tableD_ + " AS d ON d.idx1 = m.idx WHERE " + which;
    if (sorted) sql += QLatin1String(" ORDER BY idx2");
    return sql;
}

bool SlipStatements::LineKeyed() const {
    return fixed_ ? fixed_->lineKey : core::StoredTables::HasLineKey(tableD_);
}

bool SlipStatements::NumberKeyed() const {
    return fixed_ ? fixed_->numberKey : core::StoredTables::HasSlipNumberKey(tableM_);
}

// A locking read: it waits for a header of the number that another
// workstation is storing at this moment, and then sees it.
QString SlipStatements::NumberHolder(long long idx) const {
    return "SELECT m.seq, MIN(o.idx) FROM " + tableM_ + " AS m JOIN " + tableM_ +
           " AS o ON o.dealdate = m.dealdate AND o.ccode = m.ccode AND o.seq = m.seq"
           " WHERE m.idx = " +
           IntText(idx) + " GROUP BY m.seq LOCK IN SHARE MODE";
}

QString SlipStatements::HeaderDelete(long long idx) const {
    return "DELETE FROM " + tableM_ + " WHERE idx = " + IntText(idx);
}

TableShape TableShape::Stored(const QString& tableM, const QString& tableD) {
    TableShape shape;
    for (int i = 0; i < kTextCount; ++i) {
        const QLatin1String name(kTexts[i].name);
        shape.sets[i] = core::StoredTables::SetOf(tableD, name);
        if (shape.sets[i] == core::TextSet::Unicode) {
            shape.charsets[i] = core::StoredTables::CharsetOf(tableD, name);
            if (shape.charsets[i].isEmpty()) shape.charsets[i] = QStringLiteral("utf8mb4");
        }
    }
    shape.lineKey = core::StoredTables::HasLineKey(tableD);
    shape.numberKey = core::StoredTables::HasSlipNumberKey(tableM);
    return shape;
}

TableShape SlipStatements::Shape() const {
    return fixed_ ? *fixed_ : TableShape::Stored(tableM_, tableD_);
}

// The recordset trims blanks and reads NULL as "", so a text with a blank at
// either end comes as its bytes, and one more field tells the NULLs apart; the
// others (nearly all) are taken as read.
LineValues SlipStatements::StoredLine(const core::Recordset& rs, int r, int first) const {
    LineValues v;
    for (int i = 0; i < kTextCount; ++i) {
        const std::string_view hex = rs.CellView(r, first + kFirstHex + i);
        v.*kTexts[i].value = hex.empty()
                                 ? rs.Cell(r, first + 1 + i)
                                 : platform::FromCp949(QByteArray::fromHex(QByteArray::fromRawData(
                                       hex.data(), static_cast<int>(hex.size()))));
    }
    for (int i = 0; i < kNumbersCompared; ++i) {
        const int field = first + kFirstNumber + i;
        double& number = v.*kNumbers[i].value;
        // Nearly always the server's plain decimal, read in place.
        if (!platform::ParsePlainDecimal(rs.CellView(r, field), number))
            number = rs.Cell(r, field).toDouble();
    }
    const std::string_view nulls = rs.CellView(r, first + kNullBits);
    std::from_chars(nulls.data(), nulls.data() + nulls.size(), v.nulls);
    return v;
}

}  // namespace slips
