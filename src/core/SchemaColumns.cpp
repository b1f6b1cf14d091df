/*
 * Reads the compiled-in schema once and answers the declared length of a CHAR or VARCHAR column,
 * keyed by lowercase "table.column". The first call to ColumnLength builds the map. A failed read
 * or an empty map is kept as it is, so every later call throws the same file-access error instead
 * of trying again. A name the map lacks throws an invalid-call error.
 */
#include "core/SchemaColumns.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <optional>

#include "core/Errors.h"

namespace core {

namespace {

const QString kSchema = QStringLiteral(":/salvenor/schema.sql");

// "table.column" -> length, from every CREATE TABLE of the schema; nothing
// when the schema cannot be read or holds no text column.
std::optional<QHash<QString, int>> ReadLengths() {
    QHash<QString, int> lengths;
    QFile f(kSchema);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString schema = QString::fromUtf8(f.readAll());
    static const QRegularExpression table(QStringLiteral(R"(CREATE\s+TABLE\s+(\w+)\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(
        QStringLiteral(R"(^\s*(\w+)\s+(?:VAR)?CHAR\s*\(\s*(\d+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // A table's columns stand between its CREATE TABLE and the next one.
    QList<QRegularExpressionMatch> tables;
    for (auto t = table.globalMatch(schema); t.hasNext();) tables << t.next();
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const qsizetype from = tables[i].capturedEnd();
        // The last table's columns run to the end of the schema.
        const qsizetype to = i + 1 < tables.size() ? tables[i + 1].capturedStart() : schema.size();
        const QString name = tables[i].captured(1).toLower();
        for (auto c = column.globalMatch(schema.mid(from, to - from)); c.hasNext();) {
            const QRegularExpressionMatch col = c.next();
            // For example, the line "  code VARCHAR(20)," under CREATE TABLE Customer stores
            // "customer.code" -> 20. A repeated name replaces the earlier length.
            lengths.insert(name + '.' + col.captured(1).toLower(), col.captured(2).toInt());
        }
    }
    if (lengths.isEmpty()) return std::nullopt;
    return lengths;
}

}  // namespace

int ColumnLength(const QString& table, const QString& column) {
    // This is built on the first call only. A missing map stays missing for the life of the
    // program.
    static const std::optional<QHash<QString, int>> lengths = ReadLengths();
    if (!lengths) throw AppError(errFileAccess, "Path/File access error: " + kSchema);
    const QString name = table.toLower() + '.' + column.toLower();
    const auto found = lengths->constFind(name);
    if (found == lengths->cend())
        throw AppError(errInvalidCall, "Invalid procedure call or argument: no text column " +
                                           name + " in " + kSchema);
    return found.value();
}

}  // namespace core
