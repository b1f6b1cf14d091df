/*
 * Provides small shared queries built on the connection helpers. GetOption reads an option or
 * creates it with its default, and SetOption updates or inserts one. The name readers and
 * IsCodeInUse read or count rows by code. MakeFindCond builds a search condition from
 * MakeLikeCond, whose patterns LikeLiteral escapes before SQLEsc. Failures are either reported
 * through the guards with the shared failure text or left to the caller as an AppError.
 */
#include "core/modMainSQL.h"

#include <QComboBox>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Seams.h"

namespace core {
namespace {

const char* const kModule = "modMain_SQL";

QString FailureText() { return U("프로그램 수행도중 오류가 발생했습니다."); }

// A failed read leaves no recordset; its error is the statement's own, as the
// read connection kept it: the client library's counter says nothing of a
// statement refused before it was sent.
AppError ReadFailure() {
    // The read connection is looked up without throwing; when it is absent the error is the
    // object-not-set one that a missing slot also gives.
    if (cuMySQL* c = DBConn(ReadConnIdx()))
        return AppError::Shown(c->LastErrNo(), c->LastErrDescription());
    return AppError(errObjectNotSet,
                    QStringLiteral("Object variable or With block variable not set"));
}

// The search word as LIKE pattern text: its own "\", "%" and "_" match literally.
QString LikeLiteral(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        // Example: "50%_a" becomes "50\%\_a"; SQLEsc later doubles each backslash for the quoted
        // literal.
        if (c == u'\\' || c == u'%' || c == u'_') out += u'\\';
        out += c;
    }
    return out;
}

}  // namespace

QString GetOption(const QString& optname, const QString& defValue) {
    return GuardedOr(ErrMsgReportUnlessShown(FailureText()), defValue, [&] {
        // Released before the report when a step fails.
        RecordsetPtr rs;
        const int n =
            OpenRS(rs, "SELECT optvalue FROM options WHERE optname = " + SQLQuote(optname));
        // -1 marks a failed read; it is raised with the statement's own error so the guard reports
        // it once.
        if (n < 0) throw ReadFailure();
        QString result;
        if (n != 0) {
            result = rs->Value(0);
        } else {
            // A missing option is inserted with its default, so the next read finds it; a failed
            // insert still returns the default.
            ExecSQL("INSERT INTO options (optname, optvalue) VALUES (" + SQLQuote(optname) + "," +
                    SQLQuote(defValue) + ")");
            result = defValue;
        }
        CloseRS(rs);
        return result;
    });
}

bool SetOption(const QString& optname, const QString& value) {
    return Guarded(ErrMsgReportUnlessShown(FailureText()), [&] {
        const QString where = "optname = " + SQLQuote(optname);
        // Update when a row exists, else insert; a failed count throws out of GetRecCount, which
        // the guard turns into false.
        const QString sql =
            GetRecCount("options", where) != 0
                ? "UPDATE options SET optvalue = " + SQLQuote(value) + " WHERE " + where
                : "INSERT INTO options (optname, optvalue) VALUES (" + SQLQuote(optname) + "," +
                      SQLQuote(value) + ")";
        // A failed statement has shown its box; it must not count as stored.
        return ExecSQL(sql) >= 0;
    });
}

QString GetName_Cust(const QString& code, bool bAlias) {
    // bAlias only picks the column; either way the first value of the first row is returned, ""
    // when there is no row.
    return GetSQLValue(QStringLiteral("SELECT ") + (bAlias ? "compalias" : "compname") +
                       " FROM customer WHERE code = " + SQLQuote(code));
}

QString GetName_Prod(const QString& code) {
    RecordsetPtr rs;
    QString name;
    GuardStep(InModule("GetName_Prod", kModule), [&] {
        // Only a positive row count reads the name; an error inside the step is reported by
        // GuardStep and leaves name empty.
        if (OpenRS(rs, "SELECT name FROM products WHERE code = " + SQLQuote(code)) > 0)
            name = rs->Value("name");
    });
    // Closed after the guard, so it runs whether or not the step threw.
    CloseRS(rs);
    return name;
}

QString GetName_LUser(const QString& code) {
    return GetSQLValue("SELECT name FROM local_user WHERE code = " + SQLQuote(code));
}

bool IsCodeInUse(const QString& table, const QString& field, const QVariant& value, bool bQuote,
                 const QString& label, bool bMsg, const QString& extraWhere) {
    QString literal;
    double number = 0;
    const QString text = value.toString();
    // Example: with bQuote false, an int QVariant 7 gives 7, the text "12.50" goes through
    // SqlNumber as 12.5, and "A1" is quoted.
    if (bQuote) {
        literal = SQLQuote(text);
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
               value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
        literal = QString::number(value.toLongLong());
    } else if (IsNumeric(text, &number)) {
        literal = SqlNumber(number);
    } else {
        literal = SQLQuote(text);  // never paste a typed text unquoted
    }
    QString where = field + " = " + literal;
    // extraWhere is pasted as it stands.
    if (!extraWhere.isEmpty()) where += " AND " + extraWhere;
    if (!(GetRecCount(table, where) > 0)) return false;
    if (bMsg)
        MyMsg(U("해당 데이터가 「") + label + U("」에서 사용중이기 때문에 삭제할 수 없습니다."));
    return true;
}

QString MakeLikeCond(const QString& mode, const QString& value) {
    // "=" compares against the plain quoted value, with no LIKE escaping.
    if (mode == u"=") return " = " + SQLQuote(value);
    const QString v = SQLEsc(LikeLiteral(value));
    if (mode == u"*s*") return " LIKE '%" + v + "%'";
    if (mode == u"s*") return " LIKE '" + v + "%'";
    if (mode == u"*s") return " LIKE '%" + v + "'";
    platform::SysMsgBox(QStringLiteral("fixme"), platform::vbOKOnly, gSession().gAppName);
    return QString();
}

QString MakeFindCond(const QString& fields, const QString& value, const QString& mode) {
    // Example: "s* : 검색어로 시작" gives "s* " and then "s*"; " = " gives "=".
    QString m = mode.left(3);
    while (m.startsWith(u' ')) m.remove(0, 1);
    while (m.endsWith(u' ')) m.chop(1);
    const QString cond = MakeLikeCond(m, value);
    // Example: fields "a,b", mode "s*" and value "x" give "(a LIKE 'x%' OR b LIKE 'x%')"; blanks
    // beside the commas are kept.
    if (!fields.contains(u',')) return fields + cond;
    const QStringList list = fields.split(u',');
    QString out = "(" + list.first() + cond;
    for (qsizetype i = 1; i < list.size(); ++i) out += " OR " + list[i] + cond;
    return out + ")";
}

QStringList CustPartItems(bool bAddBlank) {
    QStringList items;
    // The blank entry moves the two kinds to indexes 1 and 2.
    if (bAddBlank) items << QString();
    items << U("매입처") << U("매출처");
    return items;
}

void SetCustPartCombo(QComboBox* combo, bool bAddBlank) {
    combo->clear();
    combo->addItems(CustPartItems(bAddBlank));
    // Index 0 is the blank entry when one was added.
    combo->setCurrentIndex(0);
}

}  // namespace core
