/*
 * Keeps a process-wide map from window names to factories and hands out one instance per name
 * through the platform's default-instance slots.
 */
#include "shell/WindowRegistry.h"

#include <QMap>

namespace shell {
namespace {

struct Entry {
    QString name;
    FormFactory factory;
};

// Keyed by the lower-case name.
QMap<QString, Entry>& Registry() {
    static QMap<QString, Entry> map;
    return map;
}

}  // namespace

void RegisterWindow(const QString& name, FormFactory factory) {
    // Registering a name again, in any letter case, replaces the earlier factory and the stored
    // spelling.
    Registry()[name.toLower()] = Entry{name, std::move(factory)};
}

void UnregisterWindow(const QString& name) { Registry().remove(name.toLower()); }

bool IsWindowRegistered(const QString& name) { return Registry().contains(name.toLower()); }

QStringList RegisteredWindows() {
    QStringList out;
    // Names come out in the map's order, which is the order of their lower-case keys.
    for (const Entry& e : Registry()) out << e.name;
    return out;
}

platform::Form* WindowInstance(const QString& name) {
    const auto it = Registry().constFind(name.toLower());
    if (it == Registry().constEnd()) return nullptr;
    // A form the platform already finds wins. Otherwise a default instance that was made but never
    // loaded is reused, and one that was loaded before is released before a new one is made.
    if (platform::Form* f = platform::FindForm(name)) return f;
    if (platform::Form* f = platform::DefaultInstance(name)) {
        if (!f->HasBeenLoaded()) return f;  // made earlier, not loaded yet
        platform::ReleaseForm(f);
    }
    platform::Form* f = it->factory();
    // When the factory returns null, no default instance is set.
    if (!f) return nullptr;
    // Stored under the registered spelling, not the caller's.
    platform::SetDefaultInstance(it->name, f);
    return f;
}

platform::Form* LoadWindow(const QString& name) {
    platform::Form* f = WindowInstance(name);
    if (f && !f->IsLoaded()) platform::LoadForm(f);
    return f;
}

}  // namespace shell
