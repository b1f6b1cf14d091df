#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "platform/Cp949.h"
#include "platform/SafeFile.h"
#include "platform/TextEntry.h"
#include "platform/TextLiteral.h"

namespace platform {
namespace {

// The lines of the file: none when it is missing; nothing when it is refused (too
// large, a line too long, unreadable), which a write must then leave alone.
std::optional<QStringList> ReadLines(const QString& file, bool* exists, QString* why = nullptr) {
    const SmallFile f = ReadSmallFile(file);
    *exists = f.exists;
    if (!f.refused.isEmpty()) {
        if (why) *why = f.refused;
        return std::nullopt;
    }
    QString text = FromCp949(f.bytes);
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

bool WriteLines(const QString& file, const QStringList& lines) {
    QDir().mkpath(QFileInfo(file).path());
    QByteArray out;
    for (const QString& l : lines) out += ToCp949(l) + "\r\n";
    return ReplaceFile(file, out, nullptr);
}

// "[name]" -> name; otherwise null.
QString SectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith('[')) {
        const qsizetype end = t.indexOf(']');
        if (end > 0) return t.mid(1, end - 1).trimmed();
    }
    return QString();
}

bool IsSectionLine(const QString& line) { return line.trimmed().startsWith('['); }

// Key of a "key=value" line (trimmed), or null.
QString KeyOf(const QString& line) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) return QString();
    const QString k = line.left(eq).trimmed();
    if (k.startsWith(';')) return QString();
    return k;
}

// Index range [begin, end) of the lines of a section (excluding its header); begin = -1 when
// missing.
void FindSection(const QStringList& lines, const QString& section, qsizetype* header,
                 qsizetype* end) {
    *header = -1;
    *end = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (*header < 0) {
            if (IsSectionLine(lines[i]) &&
                SectionName(lines[i]).compare(section, Qt::CaseInsensitive) == 0)
                *header = i;
        } else if (IsSectionLine(lines[i])) {
            *end = i;
            return;
        }
    }
}

// The line of `key` among the lines (header, end) of a section; -1 when it has none.
qsizetype FindKey(const QStringList& lines, qsizetype header, qsizetype end, const QString& key) {
    for (qsizetype i = header + 1; i < end; ++i) {
        const QString k = KeyOf(lines[i]);
        if (!k.isEmpty() && k.compare(key, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// A delete within `section` of `file`: `edit` changes the section's lines
// (header, end) and says whether it changed any, which are then written. A
// missing file or section leaves nothing to delete (true); a refused file false.
bool DeleteInSection(
    const QString& file, const QString& section,
    const std::function<bool(QStringList& lines, qsizetype header, qsizetype end)>& edit) {
    bool exists = false;
    const std::optional<QStringList> read = ReadLines(file, &exists);
    if (!exists) return true;
    if (!read) return false;
    QStringList lines = *read;
    qsizetype header, end;
    FindSection(lines, section, &header, &end);
    if (header < 0 || !edit(lines, header, end)) return true;
    return WriteLines(file, lines);
}

}  // namespace

QString IniRefusal(const QString& section, const QString& key, const QString& value) {
    // A line break would start lines of its own (a "[B]" in a value a section).
    const std::pair<const QString*, const char*> parts[] = {
        {&section, "섹션 이름"}, {&key, "키 이름"}, {&value, "값"}};
    for (const auto& [text, name] : parts)
        if (text->contains('\r') || text->contains('\n'))
            return U("%1에 줄바꿈 문자가 있습니다.").arg(U(name));
    // A name the reader takes apart would never be found, so every write would add another.
    if (section.contains(']')) return U("섹션 이름에 \"]\" 문자가 있습니다.");
    if (section != section.trimmed()) return U("섹션 이름의 앞이나 뒤에 공백이 있습니다.");
    if (key.isEmpty()) return U("키 이름이 비어 있습니다.");
    if (key.contains('=')) return U("키 이름에 \"=\" 문자가 있습니다.");
    if (key.startsWith(';') || key.startsWith('['))  // read as a comment, or a section
        return U("키 이름이 \"%1\" 문자로 시작합니다.").arg(key.at(0));
    if (key != key.trimmed()) return U("키 이름의 앞이나 뒤에 공백이 있습니다.");
    // The file is code page 949: a character it lacks would be written as "?", and what is
    // read back (a password, a tag) would differ from what was written without a word.
    for (const auto& [text, name] : parts)
        if (const QStringList lacked = Cp949Lacks(*text); !lacked.isEmpty())
            return U("%1에 저장할 수 없는 문자가 있습니다: %2 (한글 완성형 코드(CP949)에 없는 "
                     "문자는 사용할 수 없습니다.)")
                .arg(U(name), NamedChars(lacked));
    // A line the reader refuses would leave the whole file unread: the key's line, and the
    // section's, which a write adds when the file lacks the section. A file that has it
    // already has a line at least as long and was read, so the section's line is judged
    // whatever the file holds.
    for (const QString& line : {"[" + section + "]", key + "=" + value})
        if (const QString why = SmallFileRefusal(ToCp949(line) + "\r\n"); !why.isEmpty())
            return why;
    return QString();
}

QString ReadIni(const QString& file, const QString& section, const QString& key, const QString& def,
                int bufferSize) {
    bool exists = false;
    QString why;
    const std::optional<QStringList> read = ReadLines(file, &exists, &why);
    if (read)
        ReadAccepted(file);
    else
        ReportRefusedRead(file, why);
    const QStringList lines = read.value_or(QStringList());
    QString value = def.trimmed();
    qsizetype header, end;
    FindSection(lines, section, &header, &end);
    const qsizetype at = header >= 0 ? FindKey(lines, header, end, key) : -1;
    if (at >= 0) {
        value = lines[at].mid(lines[at].indexOf('=') + 1).trimmed();
        if (value.size() >= 2 && ((value.startsWith('"') && value.endsWith('"')) ||
                                  (value.startsWith('\'') && value.endsWith('\''))))
            value = value.mid(1, value.size() - 2);
    }
    if (bufferSize > 0 && value.size() > bufferSize - 1) value.truncate(bufferSize - 1);
    return value;
}

bool WriteIni(const QString& file, const QString& section, const QString& key,
              const QString& value) {
    if (!IniRefusal(section, key, value).isEmpty()) return false;
    bool exists = false;
    const std::optional<QStringList> read = ReadLines(file, &exists);
    if (!read) return false;
    QStringList lines = *read;
    qsizetype header, end;
    FindSection(lines, section, &header, &end);
    const QString newLine = key + "=" + value;
    if (header < 0) {
        lines.append("[" + section + "]");
        lines.append(newLine);
        return WriteLines(file, lines);
    }
    const qsizetype at = FindKey(lines, header, end, key);
    if (at >= 0) {
        lines[at] = newLine;
        return WriteLines(file, lines);
    }
    qsizetype lastEntry = header;
    for (qsizetype i = header + 1; i < end; ++i)
        if (!lines[i].trimmed().isEmpty()) lastEntry = i;
    lines.insert(lastEntry + 1, newLine);
    return WriteLines(file, lines);
}

bool DeleteIniKey(const QString& file, const QString& section, const QString& key) {
    return DeleteInSection(file, section, [&](QStringList& lines, qsizetype header, qsizetype end) {
        const qsizetype at = FindKey(lines, header, end, key);
        if (at >= 0) lines.removeAt(at);
        return at >= 0;
    });
}

bool DeleteIniSection(const QString& file, const QString& section) {
    return DeleteInSection(file, section, [](QStringList& lines, qsizetype header, qsizetype end) {
        lines.remove(header, end - header);
        return true;
    });
}

}  // namespace platform
