#pragma once
// The interface is Korean whatever the desktop's language: Qt's own texts
// (the buttons of the message boxes, the colour, font, file and print
// dialogs) come from Qt's Korean translations, qtbase_ko.qm of the Qt
// translations folder (Debian: qt6-translations-l10n).
class QTranslator;

namespace platform {

// Installs Qt's Korean translations on the application; call once at
// start-up, after the application object exists. The translator installed
// (owned by the application), or nullptr when the file is missing.
QTranslator* InstallQtTranslations();

}  // namespace platform
