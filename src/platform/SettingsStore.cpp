#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include "platform/Places.h"
#include "platform/SafeFile.h"
#include "platform/Seams.h"
#include "platform/TextLiteral.h"

namespace platform {
namespace {

struct Entry {
    QString key, value;
};
struct Section {
    QString name;
    QList<Entry> entries;
};

QString Escape(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

QString Unescape(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            QChar n = v[++i];
            if (n == 'n')
                out += '\n';
            else if (n == 'r')
                out += '\r';
            else
                out += n;
        } else {
            out += v[i];
        }
    }
    return out;
}

// The sections of a file; nothing when the file exists but cannot be read or is
// refused as damaged (a write must then leave it alone rather than replace it
// with one key).
std::optional<QList<Section>> Read(const QString& path, QString* why = nullptr) {
    QList<Section> secs;
    const SmallFile file = ReadSmallFile(path);
    if (!file.refused.isEmpty()) {
        if (why) *why = file.refused;
        return std::nullopt;
    }
    const QStringList lines = QString::fromUtf8(file.bytes).split('\n');
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.startsWith('[') && line.endsWith(']')) {
            secs.append({line.mid(1, line.size() - 2), {}});
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0 || secs.isEmpty()) continue;
        secs.last().entries.append({line.left(eq), Unescape(line.mid(eq + 1))});
    }
    return secs;
}

// What a reader sees: the sections, or none when the file is refused, which the
// user is told of once; the program goes on with every key's default.
QList<Section> ReadForLookup(const QString& path) {
    QString why;
    std::optional<QList<Section>> secs = Read(path, &why);
    if (!secs) {
        ReportRefusedRead(path, why);
        return {};
    }
    ReadAccepted(path);
    return *secs;
}

QString& LastError() {
    static QString e;
    return e;
}

// Files whose failure the user has been told of, until a write succeeds again.
QSet<QString>& Told() {
    static QSet<QString> told;
    return told;
}

// Shown here, once per file until a write succeeds, and answered false, not
// raised: a preference that cannot be saved must not stop the work it belongs to.
bool Failed(const QString& path, const QString& why) {
    LastError() = why.isEmpty() ? QStringLiteral("Unknown error") : why;
    if (!Told().contains(path)) {
        Told().insert(path);
        SysMsgBox(U("설정을 저장할 수 없습니다.\r\n\r\n") + QDir::toNativeSeparators(path) +
                      "\r\n" + LastError() +
                      U("\r\n\r\n폴더와 파일에 쓰기 권한이 있는지, 디스크에 빈 공간이 "
                        "있는지 확인하세요."),
                  vbOKOnly + vbExclamation, QCoreApplication::applicationName());
    }
    return false;
}

bool Succeeded(const QString& path) {
    LastError().clear();
    Told().remove(path);
    return true;
}

// A value the file cannot take: said every time, as it is the value, not the
// file or the disk, that fails; the file is left as it was.
bool Refused(const QString& path, const QString& what, const QString& why) {
    LastError() = why;
    SysMsgBox(U("설정을 저장하지 않았습니다.\r\n\r\n") + QDir::toNativeSeparators(path) + "\r\n" +
                  what + ": " + why +
                  U("\r\n\r\n값이 너무 길어 저장하면 이 설정 파일을 읽을 수 없게 됩니다. "
                    "파일은 그대로 두었습니다."),
              vbOKOnly + vbExclamation, QCoreApplication::applicationName());
    return false;
}

// `what` names the value being stored ("[section] key").
bool Store(const QString& path, const QList<Section>& secs, const QString& what) {
    QString text;
    for (const Section& s : secs) {
        if (s.entries.isEmpty()) continue;
        text += '[' + s.name + "]\n";
        for (const Entry& e : s.entries) text += e.key + '=' + Escape(e.value) + '\n';
    }
    const QByteArray bytes = text.toUtf8();
    if (const QString refused = SmallFileRefusal(bytes); !refused.isEmpty())
        return Refused(path, what, refused);
    QString why;
    if (!ReplaceFile(path, bytes, &why, 0600)) return Failed(path, why);
    return Succeeded(path);
}

// Reads the file, lets `change` edit its sections and writes it back.
template <class Fn>
bool Rewrite(const QString& path, const QString& what, Fn change) {
    QString why;
    std::optional<QList<Section>> secs = Read(path, &why);
    if (!secs) return Failed(path, why);
    change(*secs);
    return Store(path, *secs, what);
}

QString Named(const QString& section, const QString& key) { return '[' + section + "] " + key; }

}  // namespace

QString SettingsFilePath(const QString& app) {
    QString safe = app;
    safe.replace('/', '_');
    return ConfigFolder() + "/" + safe + ".ini";
}

std::optional<QString> FindSetting(const QString& app, const QString& section, const QString& key) {
    for (const Section& s : ReadForLookup(SettingsFilePath(app))) {
        if (s.name != section) continue;
        for (const Entry& e : s.entries)
            if (e.key == key) return e.value;
    }
    return std::nullopt;
}

QHash<QString, QString> GetAllSettings(const QString& app, const QString& section) {
    QHash<QString, QString> out;
    for (const Section& s : ReadForLookup(SettingsFilePath(app))) {
        if (s.name != section) continue;
        for (const Entry& e : s.entries)
            if (!out.contains(e.key)) out.insert(e.key, e.value);
    }
    return out;
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def) {
    return FindSetting(app, section, key).value_or(def);
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
    return Rewrite(SettingsFilePath(app), Named(section, key), [&](QList<Section>& secs) {
        Section* target = nullptr;
        for (Section& s : secs)
            if (s.name == section) target = &s;
        if (!target) {
            secs.append({section, {}});
            target = &secs.last();
        }
        for (Entry& e : target->entries) {
            if (e.key == key) {
                e.value = value;
                return;
            }
        }
        target->entries.append({key, value});
    });
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
    return Rewrite(SettingsFilePath(app), Named(section, key), [&](QList<Section>& secs) {
        for (Section& s : secs)
            if (s.name == section) s.entries.removeIf([&](const Entry& e) { return e.key == key; });
    });
}

bool DeleteSection(const QString& app, const QString& section) {
    return Rewrite(SettingsFilePath(app), '[' + section + ']', [&](QList<Section>& secs) {
        secs.removeIf([&](const Section& s) { return s.name == section; });
    });
}

QString LastSettingsError() { return LastError(); }

}  // namespace platform
