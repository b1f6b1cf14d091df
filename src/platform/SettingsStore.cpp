#include "platform/SettingsStore.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include "platform/Places.h"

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
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

QString Unescape(const QString& v) {
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            QChar n = v[++i];
            if (n == 'n') out += '\n';
            else if (n == 'r') out += '\r';
            else out += n;
        } else {
            out += v[i];
        }
    }
    return out;
}

QList<Section> Load(const QString& path) {
    QList<Section> secs;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return secs;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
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

void Store(const QString& path, const QList<Section>& secs) {
    QString text;
    for (const Section& s : secs) {
        if (s.entries.isEmpty()) continue;
        text += '[' + s.name + "]\n";
        for (const Entry& e : s.entries) text += e.key + '=' + Escape(e.value) + '\n';
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    f.write(text.toUtf8());
    f.commit();
}

}  // namespace

QString SettingsFilePath(const QString& app) {
    QString safe = app;
    safe.replace('/', '_');
    return ConfigFolder() + "/" + safe + ".ini";
}

std::optional<QString> FindSetting(const QString& app, const QString& section, const QString& key) {
    for (const Section& s : Load(SettingsFilePath(app))) {
        if (s.name != section) continue;
        for (const Entry& e : s.entries)
            if (e.key == key) return e.value;
    }
    return std::nullopt;
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& def) {
    return FindSetting(app, section, key).value_or(def);
}

void SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value) {
    const QString path = SettingsFilePath(app);
    QList<Section> secs = Load(path);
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
            Store(path, secs);
            return;
        }
    }
    target->entries.append({key, value});
    Store(path, secs);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key) {
    const QString path = SettingsFilePath(app);
    QList<Section> secs = Load(path);
    for (Section& s : secs)
        if (s.name == section)
            s.entries.removeIf([&](const Entry& e) { return e.key == key; });
    Store(path, secs);
}

void DeleteSection(const QString& app, const QString& section) {
    const QString path = SettingsFilePath(app);
    QList<Section> secs = Load(path);
    secs.removeIf([&](const Section& s) { return s.name == section; });
    Store(path, secs);
}

}  // namespace platform
