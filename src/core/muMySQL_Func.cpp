#include "core/muMySQL_Func.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <memory>
#include <vector>

#include "core/Codecs.h"
#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/StoredTables.h"
#include "core/muString.h"
#include "platform/Places.h"
#include "platform/SafeFile.h"
#include "platform/Seams.h"

namespace core {
namespace {

const QString kModule = QStringLiteral("modMySQL_Func");

std::unique_ptr<cuMySQL> gDBConn[2];
int gReadConnIdx = 0;
// The SQL log's failure is shown once, not at every statement; it is shown again
// after the log could be written once more.
bool gLogFailureShown = false;

cuMySQL& Slot(int i) {
    if (!gDBConn[i])
        throw AppError(errObjectNotSet, "Object variable or With block variable not set");
    return *gDBConn[i];
}
cuMySQL& ReadSlot() { return Slot(gReadConnIdx); }

// Runs a query for a helper that hands back a value: a failed statement (its box
// was shown already) becomes an error for the caller.
RecordsetPtr QueryOrThrow(const QString& sql) {
    cuMySQL& c = ReadSlot();
    RecordsetPtr rs = c.query(sql);
    if (c.LastFailed()) throw AppError::Shown(c.LastErrNo(), c.LastErrDescription());
    return rs;
}

QString FirstValue(const QString& sql) {
    RecordsetPtr rs = QueryOrThrow(sql);
    if (!rs || rs->FieldCount() == 0 || rs->Eof()) return QString();
    return rs->Fields(0).Value();
}

QString WherePart(const QString& keyword, const QString& where) {
    return where.isEmpty() ? QString() : keyword + where;
}

// A whole number read the way a conversion to Long would: rounding half to even, a
// text that is no number a type mismatch.
long long ToLong(const QString& text) {
    bool ok = false;
    const QString t = text.trimmed();
    const long long v = t.toLongLong(&ok);
    if (ok) return v;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d)) throw AppError(errTypeMismatch, "Type mismatch");
    return static_cast<long long>(std::nearbyint(d));
}

int ToInt32(long long v) {
    if (v < INT32_MIN || v > INT32_MAX) throw AppError(errOverflow, "Overflow");
    return static_cast<int>(v);
}

// The log is created readable by its owner only: it holds every statement, the
// workstation's data with it. A line that does not fit whole is taken back.
bool AppendPrivate(const QString& path, const QByteArray& bytes) {
    return platform::AppendRecord(path, bytes, S_IRUSR | S_IWUSR, nullptr);
}

void WriteSQLLog(const QString& statement) {
    const QDateTime now = platform::Now();
    const QString path = platform::ProgramFolder() + "/" + SQLLogFileName(now.date());
    const QString line = now.toString("yyMMddHHmmss") + "\t" + MaskPasswords(statement) + ";";
    const QByteArray bytes = EncodeHexText(line).toLatin1() + "\r\n";
    if (AppendPrivate(path, bytes)) {
        gLogFailureShown = false;
        return;
    }
    // Shown here, once until a line is written again, not raised: the statement has run,
    // and a caller taking the failure for the statement's would report a stored save as lost.
    if (gLogFailureShown) return;
    gLogFailureShown = true;
    const QString description =
        QString("Path/File access error: %1").arg(QDir::toNativeSeparators(path));
    const QString text = ErrorBoxText(errFileAccess, description, InModule("ExecSQL", kModule));
    if (!HeldDbBoxes::Hold({errFileAccess, description, QString(), text}))
        platform::SysMsgBox(text, platform::vbOKOnly, gSession().gAppName);
}

}  // namespace

// ---- password masking of the SQL log -------------------------------------

namespace {

struct SqlToken {
    enum Kind { Word, String, Punct } kind;
    qsizetype begin, end;  // [begin, end) in the statement
    QString text;          // upper case for words (backquotes removed), the character for Punct
};

// Splits a statement into words, quoted texts and single punctuation characters.
std::vector<SqlToken> Tokenize(const QString& s) {
    std::vector<SqlToken> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype b = i++;
            while (i < n) {
                if (s[i] == u'\\' && i + 1 < n) {
                    i += 2;
                } else if (s[i] == c && i + 1 < n && s[i + 1] == c) {
                    i += 2;
                } else if (s[i] == c) {
                    ++i;
                    break;
                } else {
                    ++i;
                }
            }
            out.push_back({SqlToken::String, b, i, QString()});
        } else if (c == u'`') {
            const qsizetype b = i++;
            while (i < n && s[i] != u'`') ++i;
            const QString name = s.mid(b + 1, i - b - 1).toUpper();
            if (i < n) ++i;
            out.push_back({SqlToken::Word, b, i, name});
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'@') {
            const qsizetype b = i;
            while (i < n &&
                   (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$' || s[i] == u'@'))
                ++i;
            out.push_back({SqlToken::Word, b, i, s.mid(b, i - b).toUpper()});
        } else {
            out.push_back({SqlToken::Punct, i, i + 1, QString(c)});
            ++i;
        }
    }
    return out;
}

bool IsPunct(const SqlToken& t, char c) {
    return t.kind == SqlToken::Punct && t.text[0] == QLatin1Char(c);
}

// A column reference to the password, also written with its table ("u.loginpwd").
bool IsPasswordColumn(const std::vector<SqlToken>& t, size_t i) {
    return t[i].kind == SqlToken::Word && t[i].text == "LOGINPWD";
}

// Marks every quoted text of the expression that starts at `from`, up to a comma or a
// closing parenthesis of the same depth, or a keyword that ends an expression.
void MarkExpression(const std::vector<SqlToken>& t, size_t from, std::vector<bool>& mask) {
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        if (IsPunct(t[i], '(')) {
            ++depth;
        } else if (IsPunct(t[i], ')')) {
            if (--depth < 0) return;
        } else if (depth == 0 && (IsPunct(t[i], ',') || IsPunct(t[i], ';'))) {
            return;
        } else if (depth == 0 && t[i].kind == SqlToken::Word &&
                   (t[i].text == "WHERE" || t[i].text == "AND" || t[i].text == "OR" ||
                    t[i].text == "ORDER" || t[i].text == "LIMIT" || t[i].text == "ON")) {
            return;
        } else if (t[i].kind == SqlToken::String) {
            mask[i] = true;
        }
    }
}

}  // namespace

QString MaskPasswords(const QString& sql) {
    if (!sql.contains("loginpwd", Qt::CaseInsensitive) &&
        !sql.contains("local_user", Qt::CaseInsensitive))
        return sql;
    const std::vector<SqlToken> t = Tokenize(sql);
    std::vector<bool> mask(t.size(), false);
    bool found = false;

    // loginpwd = '...' (SET of an UPDATE or an INSERT, and conditions).
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!IsPasswordColumn(t, i)) continue;
        size_t j = i + 1;
        if (IsPunct(t[j], '<') || IsPunct(t[j], '!') || IsPunct(t[j], ':')) ++j;  // <=>, !=, :=
        if (j < t.size() && IsPunct(t[j], '=')) {
            found = true;
            size_t k = j + 1;
            if (k < t.size() && IsPunct(t[k], '>')) ++k;
            MarkExpression(t, k, mask);
        }
    }

    // INSERT / REPLACE with a column list: the password's place in every row of values.
    const bool insert = !t.empty() && t[0].kind == SqlToken::Word &&
                        (t[0].text == "INSERT" || t[0].text == "REPLACE");
    int column = -1;
    bool columnList = false;
    if (insert) {
        size_t i = 0;
        while (i < t.size() && !IsPunct(t[i], '(') &&
               !(t[i].kind == SqlToken::Word && (t[i].text == "VALUES" || t[i].text == "VALUE" ||
                                                 t[i].text == "SELECT" || t[i].text == "SET")))
            ++i;
        if (i < t.size() && IsPunct(t[i], '(')) {
            columnList = true;
            int index = 0;
            for (++i; i < t.size() && !IsPunct(t[i], ')'); ++i) {
                if (IsPunct(t[i], ','))
                    ++index;
                else if (IsPasswordColumn(t, i))
                    column = index;
            }
            ++i;
        }
        if (column >= 0) {
            found = true;
            // Each row of values: the expression at the password's place.
            for (; i < t.size(); ++i) {
                if (!IsPunct(t[i], '(')) continue;
                int index = 0, depth = 0;
                size_t j = i + 1;
                if (column == 0) MarkExpression(t, j, mask);
                for (; j < t.size(); ++j) {
                    if (IsPunct(t[j], '('))
                        ++depth;
                    else if (IsPunct(t[j], ')') && depth-- == 0)
                        break;
                    else if (depth == 0 && IsPunct(t[j], ',') && ++index == column)
                        MarkExpression(t, j + 1, mask);
                }
                i = j;
            }
        }
    }

    // A password whose place cannot be told, or a row of the user table written
    // without a column list: every text goes.
    bool mentionsPassword = false, userTable = false;
    for (size_t i = 0; i < t.size(); ++i) {
        mentionsPassword |= IsPasswordColumn(t, i);
        userTable |= t[i].kind == SqlToken::Word && t[i].text == "LOCAL_USER";
    }
    if (!found && (mentionsPassword || (insert && !columnList && userTable))) {
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i].kind == SqlToken::String) mask[i] = true;
    }

    QString out;
    qsizetype at = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!mask[i]) continue;
        out += sql.mid(at, t[i].begin - at) + "'****'";
        at = t[i].end;
    }
    return out + sql.mid(at);
}

cuMySQL* DBConn(int slot) { return slot == 0 || slot == 1 ? gDBConn[slot].get() : nullptr; }
int ReadConnIdx() { return gReadConnIdx; }

QString SQLLogFileName(const QDate& day) { return "SQLLog_" + day.toString("yyMMdd") + ".dat"; }

bool DBInit(const QString& host, const QString& user, const QString& passwd, const QString& db,
            const QString& host2, bool bSQLLog) {
    return Guarded(InModule("DBInit", kModule), [&] {
        gReadConnIdx = 0;
        gSession().gSQLLog = bSQLLog;
        gLogFailureShown = false;
        gDBConn[0].reset();
        gDBConn[1].reset();
        gDBConn[0] = std::make_unique<cuMySQL>();
        bool ok = gDBConn[0]->real_connect(host, user, passwd, db, 3306, QString(), 0, false);
        // The tables as the server has them, before any statement of business
        // (the login's too): their character set decides the session's.
        if (ok)
            LearnStoredTables();
        else
            ForgetStoredTables();
        gDBConn[0]->ExchangeBytes(ok && StoredTables::BytesSession());
        if (!host2.isEmpty() && host2 != host) {
            gReadConnIdx = 1;
            gDBConn[1] = std::make_unique<cuMySQL>();
            gDBConn[1]->ExchangeBytes(gDBConn[0]->ExchangesBytes());
            ok = gDBConn[1]->real_connect(host2, user, passwd, db, 3306, QString(), 0, false);
        }
        return ok;
    });
}

void DBClose() {
    ForgetStoredTables();
    for (auto& slot : gDBConn) {
        if (!slot) continue;
        slot->free_result();
        slot.reset();
    }
    if (gSession().gSQLLog) DeleteOldSQLLogs();
}

void DeleteOldSQLLogs() {
    const QDate today = platform::Now().date();
    const QString keep1 = SQLLogFileName(today);
    const QString keep2 = SQLLogFileName(today.addDays(-1));
    QDir dir(platform::ProgramFolder());
    const QFileInfoList files =
        dir.entryInfoList(QStringList{"SQLLog_*"}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& fi : files) {
        if (!fi.fileName().startsWith("SQLLog_", Qt::CaseInsensitive)) continue;
        if (fi.fileName() == keep1 || fi.fileName() == keep2) continue;
        if (!QFile::remove(fi.absoluteFilePath()))
            throw AppError(errFileAccess,
                           QString("Path/File access error: %1")
                               .arg(QDir::toNativeSeparators(fi.absoluteFilePath())));
    }
}

namespace {
int OpenOn(cuMySQL& c, RecordsetPtr& rs, const QString& sql) {
    rs = c.query(sql);
    if (c.LastFailed()) {
        rs.reset();
        return -1;
    }
    return c.affected_rows();
}
}  // namespace

int OpenRS(RecordsetPtr& rs, const QString& sql) { return OpenOn(ReadSlot(), rs, sql); }

int OpenRSForWrite(RecordsetPtr& rs, const QString& sql) {
    const int n = OpenOn(Slot(0), rs, sql);
    if (gSession().gSQLLog) WriteSQLLog(sql);
    return n;
}

int OpenRSOnWriteConn(RecordsetPtr& rs, const QString& sql) { return OpenOn(Slot(0), rs, sql); }

void RollbackQuietly() {
    // The log shows how the transaction it shows begun ended.
    if (gDBConn[0] && gDBConn[0]->RollbackQuietly() && gSession().gSQLLog)
        WriteSQLLog(QStringLiteral("ROLLBACK"));
}

bool EndLostSession() { return !gDBConn[0] || gDBConn[0]->EndLostSession(); }

void CloseRS(RecordsetPtr& rs) {
    if (!rs) return;
    if (rs->State() == adStateOpen) rs->Close();
    rs.reset();
}

QString GetSQLValue(const QString& sql) { return FirstValue(sql); }

int ExecSQL(const QString& sql, bool bSlientUniqError, const QString& logText) {
    cuMySQL& c = Slot(0);
    RecordsetPtr rs = c.query(sql, bSlientUniqError);
    // A failed statement is -1 whatever the library's counter says (after a failed
    // reconnect it would read 0 from the fresh connection).
    const int result = c.LastFailed() ? -1 : c.affected_rows();
    rs.reset();
    if (gSession().gSQLLog) WriteSQLLog(logText.isEmpty() ? sql : logText);
    return result;
}

int GetRecCount(const QString& table, const QString& where) {
    return ToInt32(
        ToLong(FirstValue("SELECT COUNT(*) FROM " + table + WherePart(" WHERE ", where))));
}

int GetMaxNum(const QString& table, const QString& field, const QString& where) {
    const QString v =
        FirstValue("SELECT MAX(" + field + ") FROM " + table + WherePart(" WHERE ", where));
    return v.isEmpty() ? 0 : ToInt32(ToLong(v));
}

int GetNextNum(const QString& table, const QString& field, const QString& where) {
    return ToInt32(static_cast<long long>(GetMaxNum(table, field, where)) + 1);
}

QString GetNextCode(const QString& table, const QString& field, int width, const QString& prefix,
                    const QString& where) {
    const int n = width - static_cast<int>(prefix.size());
    if (n <= 0) return prefix;
    const QString zeros(n, '0'), nines(n, '9');
    QString sql = "SELECT MAX(" + field + ") FROM " + table + " WHERE ";
    if (!prefix.isEmpty()) {
        // The typed prefix is matched literally: LIKE's own wildcards and escape are
        // escaped before the text is made fit for the quotes.
        QString like = prefix;
        like.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
        sql += field + " LIKE '" + SQLEsc(like) + "%'" + " AND RIGHT(" + field + "," +
               QString::number(n) + ")" + " BETWEEN '" + zeros + "' AND '" + nines + "'";
    } else {
        sql += field + " BETWEEN '" + zeros + "'" + " AND '" + nines + "'" + " AND LENGTH(" +
               field + ") = " + QString::number(n) + " AND " + field + " NOT REGEXP '[A-Z]|-'";
    }
    sql += WherePart(" AND ", where);

    const QString max = FirstValue(sql);
    long long tail = 1;
    if (!max.isEmpty()) {
        bool ok = false;
        const QString digits = max.right(n).trimmed();
        tail = digits.toLongLong(&ok);
        if (!ok) throw AppError(errTypeMismatch, "Type mismatch");
        ++tail;
    }
    const QString candidate = prefix + QString::number(tail).rightJustified(n, '0');
    if (candidate.size() > width) {
        platform::SysMsgBox(U("해당 순번이 최대값을 넘어 자동으로 값을 구할 수가 없습니다."),
                            platform::vbInformation, gSession().gAppName);
        return QString();
    }
    return candidate;
}

bool ChkDupValue(const QString& table, const QString& field, const QString& value,
                 const QString& where, bool bAsk, const QString& label, const QString& dispValue) {
    const QString cond = field + "='" + SQLEsc(value) + "'" + WherePart(" AND ", where);
    if (GetRecCount(table, cond) == 0) return false;
    if (!bAsk) return true;
    const QString shown = dispValue.isEmpty() ? value : dispValue;
    const platform::MsgAnswer answer = MyYesNo(U("『") + shown + U("』는 이미 등록된 ") + label +
                                                   U("입니다.\r\n\r\n그래도, 등록하시겠습니까?"),
                                               U("동일 ") + label + U(" 발견"), false);
    return answer == platform::vbNo;
}

bool ExistsNumValue(const QString& table, const QString& field, int num, const QString& where) {
    return GetRecCount(table, field + "=" + QString::number(num) + WherePart(" AND ", where)) != 0;
}

// One pass over the text: nearly every text has nothing to escape and is taken
// as it is, and a statement builds many of them.
QString SQLEsc(const QString& text) {
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && p[i] != u'\'' && p[i] != u'\\' && !p[i].isNull()) ++i;
    if (i == n) return text;
    QString s;
    s.reserve(n + 8);
    s.append(p, i);
    // A NUL ends the text, as it would end it for the server.
    for (; i < n && !p[i].isNull(); ++i) {
        if (p[i] == u'\'')
            s += QLatin1String("''");
        else if (p[i] == u'\\')
            s += QLatin1String("\\\\");
        else
            s += p[i];
    }
    return s;
}

QString SQLQuote(const QString& text) {
    const QString escaped = SQLEsc(text);
    QString q;
    q.reserve(escaped.size() + 2);
    q += u'\'';
    q += escaped;
    q += u'\'';
    return q;
}

int GetInsertID() { return Slot(0).insert_id(); }
// The last statement's own failure when it failed: one refused before it was sent
// leaves the client library's counter at 0.
int GetDBErrNo() {
    cuMySQL& c = Slot(0);
    return c.LastFailed() ? c.LastErrNo() : c.err_no();
}

int GetCntProcess(const QString& user, const QString& db) {
    // Every step reports its own failure and the next one runs. A list that cannot be
    // read is reported once, with the library's own failure: there is nothing to count.
    const ErrorSite site = InModule("GetCntProcess", kModule);
    auto step = [&site](auto&& fn) { GuardStep(site, fn); };
    RecordsetPtr rs;
    int count = 0;
    step([&] {
        cuMySQL& c = Slot(0);
        rs = c.list_processes();
        if (c.LastFailed()) throw AppError(c.LastErrNo(), c.LastErrDescription());
    });
    if (!rs) return 0;
    if (!user.isEmpty()) {
        QString u = user;
        step([&] { rs->Filter("user = '" + u.replace("'", "''") + "'"); });
    }
    step([&] {
        Recordset& r = *rs;
        for (; !r.Eof(); r.MoveNext()) {
            if (r.Fields("Command").Value().toLower() == "killed") continue;
            if (db.isEmpty() || db.compare(r.Fields("db").Value(), Qt::CaseInsensitive) == 0)
                ++count;
        }
    });
    step([&] { rs->Filter(""); });
    CloseRS(rs);
    return count;
}

}  // namespace core
