/*
 * Loads qtbase_ko from Qt's translations folder into a translator parented to the application; if
 * loading or installing fails, the translator is deleted and null is returned.
 */
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QTranslator* InstallQtTranslations() {
    auto* tr = new QTranslator(QCoreApplication::instance());
    if (!tr->load(QStringLiteral("qtbase_ko"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(tr)) {
        delete tr;
        return nullptr;
    }
    return tr;
}

}  // namespace platform
