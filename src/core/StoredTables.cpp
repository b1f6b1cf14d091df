#include "core/StoredTables.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <vector>

#include "core/MsgBoxes.h"
#include "core/SchemaColumns.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Cp949.h"

namespace core {
namespace {

const char* const kTables[] = {"customer", "products", "local_user", "office",
                               "sale_m",   "sale_d",   "buy_m",      "buy_d",
                               "taxlist",  "options",  "dbversion"};
// The tables the program's statements insert rows into: a NOT NULL column
// they do not name needs a value of the server's.
const char* const kInserted[] = {"customer", "products", "local_user", "office",  "sale_m",
                                 "sale_d",   "buy_m",    "buy_d",      "taxlist", "options"};
const char* const kSlipTables[] = {"sale_m", "sale_d", "buy_m", "buy_d"};

QString TableList() {
    QStringList quoted;
    for (const char* t : kTables) quoted << QStringLiteral("'%1'").arg(QLatin1String(t));
    return quoted.join(QStringLiteral(", "));
}

// A unique key (the primary key too), its columns in order.
struct UniqueKey {
    QString name;
    QStringList columns;
    bool prefix = false;  // a column of it is indexed by a prefix only
};

struct Table {
    QString engine;
    bool transactional = true;
    std::vector<StoredColumn> columns;  // as the server orders them
    QHash<QString, size_t> at;          // name -> index in columns
    QList<UniqueKey> keys;
    bool hasPrimary = false;
};

struct Known {
    bool learned = false;
    bool bytes = false;
    QHash<QString, Table> tables;
    // DATA_TYPE and COLUMN_TYPE per "table.column", for the statements the
    // warning proposes and the text types' byte limits.
    QHash<QString, QString> dataTypes, columnTypes;
    QHash<QString, int> maxBytes;
};

Known& State() {
    static Known known;
    return known;
}

QString Key(const QString& table, const QString& column) {
    return table.toLower() + u'.' + column.toLower();
}

TextSet SetOfCharset(const QString& charset) {
    const QString c = charset.toLower();
    if (c.isEmpty() || c == u"binary") return TextSet::Binary;
    if (c == u"euckr") return TextSet::CodePage;
    if (c == u"latin1") return TextSet::Bytes;
    static const QStringList unicode = {"utf8",  "utf8mb3", "utf8mb4", "ucs2",
                                        "utf16", "utf16le", "utf32"};
    return unicode.contains(c) ? TextSet::Unicode : TextSet::Unserved;
}

bool IsTextType(const QString& dataType) {
    static const QStringList types = {"char",       "varchar",  "tinytext",   "text",
                                      "mediumtext", "longtext", "binary",     "varbinary",
                                      "tinyblob",   "blob",     "mediumblob", "longblob"};
    return types.contains(dataType.toLower());
}

// The columns db/schema.sql gives each table, with their definitions, in order.
struct SchemaColumn {
    QString name, definition;
};
const QHash<QString, QList<SchemaColumn>>& SchemaTables() {
    static const QHash<QString, QList<SchemaColumn>> tables = [] {
        QHash<QString, QList<SchemaColumn>> out;
        QFile f(QStringLiteral(":/salvenor/schema.sql"));
        if (!f.open(QIODevice::ReadOnly)) return out;
        const QString schema = QString::fromUtf8(f.readAll());
        static const QRegularExpression table(QStringLiteral(R"(CREATE\s+TABLE\s+(\w+)\s*\()"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression column(
            QStringLiteral(R"(^\s*(\w+)\s+(\w+.*?),?\s*$)"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
        QList<QRegularExpressionMatch> heads;
        for (auto t = table.globalMatch(schema); t.hasNext();) heads << t.next();
        for (qsizetype i = 0; i < heads.size(); ++i) {
            const qsizetype from = heads[i].capturedEnd();
            qsizetype to = schema.indexOf(QStringLiteral("\n)"), from);
            if (to < 0) to = schema.size();
            QList<SchemaColumn>& cols = out[heads[i].captured(1).toLower()];
            for (auto c = column.globalMatch(schema.mid(from, to - from)); c.hasNext();) {
                const QRegularExpressionMatch m = c.next();
                const QString name = m.captured(1).toLower();
                if (name == u"primary" || name == u"unique" || name == u"key" || name == u"index" ||
                    name == u"constraint")
                    continue;
                cols << SchemaColumn{name, m.captured(2).simplified()};
            }
        }
        return out;
    }();
    return tables;
}

// The byte length of `text` in a set whose TEXT types count bytes.
int BytesIn(const QString& charset, const QString& text) {
    const QString c = charset.toLower();
    if (c.startsWith(u"utf8")) return static_cast<int>(text.toUtf8().size());
    if (c == u"ucs2" || c.startsWith(u"utf16")) return static_cast<int>(text.size() * 2);
    if (c == u"utf32") return static_cast<int>(text.size() * 4);
    return platform::Cp949Len(text);
}

const Table* TableOf(const QString& table) {
    const Known& k = State();
    if (!k.learned) return nullptr;
    const auto t = k.tables.constFind(table.toLower());
    return t == k.tables.cend() ? nullptr : &t.value();
}

bool HasUniqueOn(const QString& table, QStringList wanted) {
    const Known& k = State();
    if (!k.learned) return true;
    const Table* t = TableOf(table);
    if (!t) return true;  // no table: its statements fail with the server's own words
    wanted.sort();
    for (const UniqueKey& key : t->keys) {
        if (key.prefix) continue;
        QStringList cols = key.columns;
        cols.sort();
        if (cols == wanted) return true;
    }
    return false;
}

// A column's value that an insert not naming it can take, for the statement
// that gives it a default.
QString DefaultFor(const QString& dataType) {
    static const QStringList numbers = {"tinyint", "smallint", "mediumint", "int",   "integer",
                                        "bigint",  "decimal",  "numeric",   "float", "double",
                                        "real",    "bit",      "year"};
    const QString t = dataType.toLower();
    if (numbers.contains(t)) return QStringLiteral("0");
    if (IsTextType(t) || t == u"enum" || t == u"set") return QStringLiteral("''");
    return QString();
}

}  // namespace

const StoredColumn* StoredTables::Column(const QString& table, const QString& column) {
    const Table* t = TableOf(table);
    if (!t) return nullptr;
    const auto at = t->at.constFind(column.toLower());
    return at == t->at.cend() ? nullptr : &t->columns[at.value()];
}

TextSet StoredTables::SetOf(const QString& table, const QString& column) {
    const StoredColumn* c = Column(table, column);
    return c && c->text ? c->set : TextSet::CodePage;
}

QString StoredTables::CharsetOf(const QString& table, const QString& column) {
    const StoredColumn* c = Column(table, column);
    return c ? c->charset : QString();
}

bool StoredTables::HasLineKey(const QString& lineTable) {
    return HasUniqueOn(lineTable, {QStringLiteral("idx1"), QStringLiteral("idx2")});
}

bool StoredTables::HasSlipNumberKey(const QString& headerTable) {
    return HasUniqueOn(
        headerTable, {QStringLiteral("dealdate"), QStringLiteral("ccode"), QStringLiteral("seq")});
}

bool StoredTables::BytesSession() { return State().learned && State().bytes; }

bool FitsColumn(const QString& table, const QString& column, const QString& text, int* used,
                int* length) {
    const StoredColumn* c = StoredTables::Column(table, column);
    int n = 0, max = 0;
    if (!c || !c->text) {
        max = ColumnLength(table, column);
        n = static_cast<int>(text.size());
    } else {
        const Known& k = State();
        const QString key = Key(table, column);
        const QString type = k.dataTypes.value(key).toLower();
        if (type.endsWith(u"text") || type.endsWith(u"blob")) {
            // The TEXT and BLOB types hold a number of bytes, whatever their set.
            max = k.maxBytes.value(key);
            n = BytesIn(c->charset, text);
        } else if (c->set == TextSet::Bytes || c->set == TextSet::Binary) {
            max = c->maxChars;
            n = platform::Cp949Len(text);
        } else {
            max = c->maxChars;
            n = static_cast<int>(text.toUcs4().size());
        }
    }
    if (used) *used = n;
    if (length) *length = max;
    return n <= max;
}

void ForgetStoredTables() { State() = Known(); }

void LearnStoredTables() {
    Known& k = State();
    k = Known();
    if (!DBConn(0)) return;
    const QString tables = TableList();
    Known learned;
    RecordsetPtr rs;
    // The columns. A column without a default reads NULL in COLUMN_DEFAULT,
    // one whose default is NULL reads the text NULL (MariaDB) or NULL with the
    // column nullable (MySQL): a nullable column takes NULL either way.
    if (OpenRSOnWriteConn(rs,
                          "SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_SET_NAME, "
                          "CHARACTER_MAXIMUM_LENGTH, CHARACTER_OCTET_LENGTH, IS_NULLABLE, "
                          "COLUMN_DEFAULT IS NOT NULL, EXTRA, COLUMN_TYPE "
                          "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME IN (" +
                              tables + ") ORDER BY TABLE_NAME, ORDINAL_POSITION") < 0)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString table = rs->Value(0).toLower();
        StoredColumn c;
        c.name = rs->Value(1).toLower();
        const QString type = rs->Value(2).toLower();
        c.text = IsTextType(type);
        c.charset = c.text ? rs->Value(3).toLower() : QString();
        if (c.text && c.charset.isEmpty()) c.charset = QStringLiteral("binary");
        c.set = c.text ? SetOfCharset(c.charset) : TextSet::CodePage;
        c.maxChars = rs->Value(4).toInt();
        c.nullable = rs->Value(6).compare(u"YES", Qt::CaseInsensitive) == 0;
        const QString extra = rs->Value(8).toLower();
        c.hasDefault = c.nullable || rs->Value(7) == u"1" || extra.contains(u"auto_increment") ||
                       extra.contains(u"generated") || extra.contains(u"virtual") ||
                       extra.contains(u"persistent") || extra.contains(u"stored");
        const QString key = Key(table, c.name);
        learned.dataTypes.insert(key, type);
        learned.columnTypes.insert(key, rs->Value(9));
        learned.maxBytes.insert(key, rs->Value(5).toInt());
        Table& t = learned.tables[table];
        t.at.insert(c.name, t.columns.size());
        t.columns.push_back(c);
    }
    CloseRS(rs);
    // The unique keys of the slip tables, which a slip's numbering and a
    // retried save rely on.
    if (OpenRSOnWriteConn(rs,
                          "SELECT TABLE_NAME, INDEX_NAME, COLUMN_NAME, SUB_PART "
                          "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                          "AND TABLE_NAME IN ('sale_m', 'sale_d', 'buy_m', 'buy_d') "
                          "AND NON_UNIQUE = 0 ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX") < 0)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        Table& t = learned.tables[rs->Value(0).toLower()];
        const QString name = rs->Value(1);
        if (t.keys.isEmpty() || t.keys.last().name != name) t.keys << UniqueKey{name, {}, false};
        t.keys.last().columns << rs->Value(2).toLower();
        if (!rs->Value(3).isEmpty()) t.keys.last().prefix = true;
        if (name.compare(u"PRIMARY", Qt::CaseInsensitive) == 0) t.hasPrimary = true;
    }
    CloseRS(rs);
    // The engines: whether each keeps transactions.
    if (OpenRSOnWriteConn(rs,
                          "SELECT t.TABLE_NAME, t.ENGINE, COALESCE(e.TRANSACTIONS, 'NO') "
                          "FROM information_schema.TABLES AS t "
                          "LEFT JOIN information_schema.ENGINES AS e ON e.ENGINE = t.ENGINE "
                          "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_NAME IN (" +
                              tables + ")") < 0)
        return;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Value(0).toLower();
        // A table the columns' read did not see was made meanwhile: left out.
        if (!learned.tables.contains(name)) continue;
        Table& t = learned.tables[name];
        t.engine = rs->Value(1);
        // A view has no engine and stores in the tables it reads.
        t.transactional = t.engine.isEmpty() ||
                          t.engine.compare(u"InnoDB", Qt::CaseInsensitive) == 0 ||
                          rs->Value(2).compare(u"YES", Qt::CaseInsensitive) == 0;
    }
    CloseRS(rs);
    // Tables a key read named that the columns' read did not see.
    for (auto it = learned.tables.begin(); it != learned.tables.end();)
        it = it->columns.empty() ? learned.tables.erase(it) : std::next(it);

    // One connection exchanges texts either as they are (latin1 columns
    // holding the code page's bytes) or in euckr (euckr and Unicode columns,
    // which the server converts): the way most of the text columns need.
    // Binary columns take the bytes either way.
    int asBytes = 0, converted = 0;
    for (const Table& t : std::as_const(learned.tables))
        for (const StoredColumn& c : t.columns) {
            if (!c.text) continue;
            if (c.set == TextSet::Bytes) ++asBytes;
            if (c.set == TextSet::CodePage || c.set == TextSet::Unicode) ++converted;
        }
    learned.bytes = asBytes > converted;
    learned.learned = true;
    k = std::move(learned);
}

namespace {

QString Lines(std::initializer_list<const char*> lines) {
    QStringList l;
    for (const char* s : lines) l << U(s);
    return l.join(QStringLiteral("\r\n"));
}

bool LosesRowsAtRestart(const QString& engine) {
    return engine.compare(u"MEMORY", Qt::CaseInsensitive) == 0 ||
           engine.compare(u"HEAP", Qt::CaseInsensitive) == 0 ||
           engine.compare(u"BLACKHOLE", Qt::CaseInsensitive) == 0;
}

bool IsSlipTable(const QString& table) {
    return std::any_of(std::begin(kSlipTables), std::end(kSlipTables),
                       [&](const char* t) { return table == QLatin1String(t); });
}

// The whole-slip delete relies on a transaction: its locking reads keep
// another workstation's new line out of the slip until its header is deleted,
// and a failure rolls it back. An engine without transactions (an older
// installation's MyISAM; Aria, MEMORY) takes these statements without an
// error and keeps neither, so the program cannot notice it while working: it
// is told once per start. A table is transactional when its engine is InnoDB
// or the server lists the engine with transactions. MEMORY keeps its rows in
// the server's memory only, BLACKHOLE keeps none: a restart loses them all,
// which the warning says instead of "the program can still be used".
// The slip tables without transactions and every table that loses its rows
// when the server restarts, in the words of the engine warning.
QString EngineFindings(const Known& k) {
    QStringList engines, alters, lost;
    bool lostSlips = false, lostOther = false;
    for (const char* name : kTables) {
        const QString table = QString::fromLatin1(name);
        const auto t = k.tables.constFind(table);
        if (t == k.tables.cend()) continue;
        const bool slip = IsSlipTable(table);
        const bool loses = LosesRowsAtRestart(t->engine);
        const QString named = table + "(" + t->engine + ")";
        if (slip && !t->transactional) engines << named;
        if (loses) {
            lost << named;
            (slip ? lostSlips : lostOther) = true;
        }
        if ((slip && !t->transactional) || loses)
            alters << "ALTER TABLE " + table + " ENGINE=InnoDB;";
    }
    if (engines.isEmpty() && lost.isEmpty()) return QString();
    QString text;
    if (!engines.isEmpty())
        text = U("전표 테이블 중 트랜잭션을 지원하지 않는 형식으로 된 것이 있습니다: ") +
               engines.join(QStringLiteral(", ")) + "\r\n\r\n" +
               Lines({"이대로는 다음이 보호되지 않습니다.",
                      "- 전표 전체를 삭제하는 동안 다른 작업장에서 저장한 품목이 삭제된 전표에 "
                      "남을 수 있습니다.",
                      "- 전표 삭제가 도중에 실패하면 되돌려지지 않아, 삭제되지 않았다는 안내와 "
                      "달리 삭제되어 있을 수 있습니다."}) +
               "\r\n\r\n";
    if (lost.isEmpty())
        return text +
               Lines({"프로그램은 계속 쓸 수 있습니다. 데이터베이스 관리자가 모든 작업장의 "
                      "프로그램을 닫은 다음 아래 문장으로 InnoDB로 바꾸십시오(README의 "
                      "\"Database server\" 참고)."}) +
               "\r\n" + alters.join(QStringLiteral("\r\n"));
    const QString what = lostSlips && !lostOther   ? U("전표가")
                         : lostOther && !lostSlips ? U("자료가")
                                                   : U("전표와 자료가");
    return text + U("서버를 다시 시작하면 다음 테이블에 저장된 ") + what + U(" 모두 없어집니다: ") +
           lost.join(QStringLiteral(", ")) + "\r\n\r\n" +
           Lines({"이대로 쓰지 마십시오. 데이터베이스 관리자가 모든 작업장의 프로그램을 닫은 다음 "
                  "아래 문장으로 InnoDB로 바꾸십시오(README의 \"Database server\" 참고)."}) +
           "\r\n" + alters.join(QStringLiteral("\r\n"));
}

// Columns of a set the program cannot serve, and, where latin1 columns stand
// beside columns the server converts, the ones the connection does not serve.
QString CharsetFindings(const Known& k) {
    QStringList unserved, odd;
    for (const char* name : kTables) {
        const auto t = k.tables.constFind(QString::fromLatin1(name));
        if (t == k.tables.cend()) continue;
        for (const StoredColumn& c : t->columns) {
            if (!c.text) continue;
            const QString named = QString::fromLatin1(name) + "." + c.name + "(" + c.charset + ")";
            if (c.set == TextSet::Unserved)
                unserved << named;
            else if (k.bytes ? (c.set == TextSet::CodePage || c.set == TextSet::Unicode)
                             : c.set == TextSet::Bytes)
                odd << named;
        }
    }
    QStringList parts;
    if (!unserved.isEmpty())
        parts << U("프로그램이 쓸 수 없는 문자 집합으로 된 열이 있습니다: ") +
                     unserved.join(QStringLiteral(", ")) + "\r\n" +
                     U("이 열의 한글은 저장하거나 읽을 수 없습니다. euckr 또는 utf8mb4로 "
                       "바꾸십시오.");
    if (!odd.isEmpty())
        parts << (k.bytes ? U("latin1 열과 다른 문자 집합의 열이 섞여 있어, 다음 열의 한글은 "
                              "제대로 저장하거나 읽을 수 없습니다: ")
                          : U("latin1 열이 다른 문자 집합의 열과 섞여 있어, 다음 열의 한글은 "
                              "제대로 저장하거나 읽을 수 없습니다: ")) +
                     odd.join(QStringLiteral(", ")) + "\r\n" +
                     U("한 접속으로는 두 가지를 함께 쓸 수 없습니다. 모든 열을 같은 문자 집합으로 "
                       "바꾸십시오.");
    return parts.join(QStringLiteral("\r\n\r\n"));
}

QString KeyFindings(const Known& k) {
    QStringList parts;
    for (const char* name : kSlipTables) {
        const QString table = QString::fromLatin1(name);
        const auto t = k.tables.constFind(table);
        if (t == k.tables.cend()) continue;
        const bool lines = table.endsWith(u"_d");
        if (lines ? StoredTables::HasLineKey(table) : StoredTables::HasSlipNumberKey(table))
            continue;
        if (lines)
            parts << U("품목 번호가 겹치지 않게 하는 키가 없습니다: ") + table +
                         " (idx1, idx2)\r\nALTER TABLE " + table +
                         (t->hasPrimary ? " ADD UNIQUE KEY ux_" + table + "_line (idx1, idx2);"
                                        : QStringLiteral(" ADD PRIMARY KEY (idx1, idx2);"));
        else
            parts << U("전표 번호가 겹치지 않게 하는 키가 없습니다: ") + table +
                         " (dealdate, ccode, seq)\r\nALTER TABLE " + table + " ADD UNIQUE KEY ux_" +
                         table + "_slip (dealdate, ccode, seq);";
    }
    if (parts.isEmpty()) return QString();
    return parts.join(QStringLiteral("\r\n")) + "\r\n" +
           U("키가 없으면 다시 시도한 저장이 품목을 두 번 저장하거나, 두 전표가 한 번호로 저장될 "
             "수 있습니다. 키를 더하기 전에 같은 번호로 저장된 행을 찾는 문장은 README의 "
             "\"Database server\"에 있습니다.");
}

QString ColumnFindings(const Known& k) {
    QStringList missingTables, missing, adds, unfilled, defaults;
    const auto& schema = SchemaTables();
    for (const char* name : kTables) {
        const QString table = QString::fromLatin1(name);
        const auto t = k.tables.constFind(table);
        if (t == k.tables.cend()) {
            missingTables << table;
            continue;
        }
        const QList<SchemaColumn> expected = schema.value(table);
        for (const SchemaColumn& c : expected) {
            if (t->at.contains(c.name)) continue;
            missing << table + "." + c.name;
            adds << "ALTER TABLE " + table + " ADD COLUMN " + c.name + " " + c.definition + ";";
        }
        const bool inserted = std::any_of(std::begin(kInserted), std::end(kInserted),
                                          [&](const char* n) { return table == QLatin1String(n); });
        if (!inserted) continue;
        for (const StoredColumn& c : t->columns) {
            if (c.hasDefault) continue;
            if (std::any_of(expected.cbegin(), expected.cend(),
                            [&](const SchemaColumn& s) { return s.name == c.name; }))
                continue;
            unfilled << table + "." + c.name;
            const QString key = Key(table, c.name);
            const QString value = DefaultFor(k.dataTypes.value(key));
            defaults << (value.isEmpty() ? "ALTER TABLE " + table + " MODIFY " + c.name + " " +
                                               k.columnTypes.value(key) + " NULL;"
                                         : "ALTER TABLE " + table + " ALTER COLUMN " + c.name +
                                               " SET DEFAULT " + value + ";");
        }
    }
    QStringList parts;
    if (!missingTables.isEmpty())
        parts << U("프로그램이 쓰는 테이블이 없습니다: ") +
                     missingTables.join(QStringLiteral(", "));
    if (!missing.isEmpty())
        parts << U("프로그램이 쓰는 열이 없습니다: ") + missing.join(QStringLiteral(", ")) +
                     "\r\n" + adds.join(QStringLiteral("\r\n"));
    if (!unfilled.isEmpty())
        parts << U("프로그램이 값을 넣지 않는 열에 기본값이 없어 새 행을 저장할 수 없습니다: ") +
                     unfilled.join(QStringLiteral(", ")) + "\r\n" +
                     defaults.join(QStringLiteral("\r\n"));
    return parts.join(QStringLiteral("\r\n\r\n"));
}

}  // namespace

void ChkStoredTables() {
    const Known& k = State();
    // Nothing learned: the catalogue's read failed and said so.
    if (!k.learned) return;
    QStringList findings;
    for (const QString& f :
         {EngineFindings(k), CharsetFindings(k), KeyFindings(k), ColumnFindings(k)})
        if (!f.isEmpty()) findings << f;
    if (findings.isEmpty()) return;
    QString text = findings.join(QStringLiteral("\r\n\r\n"));
    // Every finding's remedy is in README; the ones that do not name it point there at the end.
    if (findings.size() > 1 || !text.contains(QStringLiteral("README")))
        text += "\r\n\r\n" + U("(README의 \"Database server\" 참고)");
    MyWarning(text, QString());
}

}  // namespace core
