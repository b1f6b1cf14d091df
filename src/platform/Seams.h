#pragma once
// Every modal box and every call that leaves the process goes through one
// replaceable function here. The defaults are the real Qt and desktop ones;
// tests replace them (see tests/support/ScriptedSeams.h) to answer dialogs and
// to record what was shown or started.
#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Answers of the system message box.
enum MsgAnswer {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};
// Style numbers: button set + icon + default button.
enum MsgStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

struct PopupItem {
    int id = 0;    // command number returned when chosen; 0 with separator
    QString text;  // caption, "&" marks the mnemonic
    bool separator = false;
    bool checked = false;
    bool enabled = true;
};

// A font with its colour, as the font dialog is preset and answers.
struct FontChoice {
    QFont font;
    QColor color;
};

struct Seams {
    // System message box: text (CR LF line breaks allowed), style number, title -> answer.
    std::function<int(const QString& text, int style, const QString& title)> msgBox;
    // Text input box: prompt, title, default -> typed text, "" on Cancel.
    std::function<QString(const QString& prompt, const QString& title, const QString& def)>
        inputBox;
    // Pop-up menu at a global position -> chosen command number, 0 when dismissed.
    std::function<int(const QList<PopupItem>& items, QPoint globalPos)> popupMenu;
    // Open-file dialog: title, filter ("Pictures (*.jpg *.bmp)"), start folder -> path or "".
    std::function<QString(const QString& title, const QString& filter, const QString& dir)>
        openFileName;
    // Save-file dialog, same arguments.
    std::function<QString(const QString& title, const QString& filter, const QString& dir)>
        saveFileName;
    // Colour dialog: initial colour -> chosen colour or nothing on Cancel.
    std::function<std::optional<QColor>(const QColor& initial, const QString& title)> chooseColor;
    // Runs a window modally until it is hidden or closed. Tests drive it instead.
    std::function<void(QWidget* window)> runModal;
    // Current local time.
    std::function<QDateTime()> now;
    // Audible beep.
    std::function<void()> beep;
    // Starts a program without waiting; false when it cannot be started.
    std::function<bool(const QString& program, const QStringList& args)> startProgram;
    // Opens a file or web address with the desktop's default program.
    std::function<bool(const QString& pathOrUrl)> openDocument;
    // Font dialog with effects (underline, strikeout, colour): preset -> the choice, or
    // nothing on Cancel.
    std::function<std::optional<FontChoice>(const FontChoice& preset)> chooseFont;
    // The printer dialog: the installed printers (InstalledPrinters), the current one
    // chosen, and 확인 and 취소. 확인 (Enter) makes the chosen printer the current
    // printer (SetPrinterByName); 취소 (Esc) changes nothing. The program reads
    // nothing else back: a print takes its own range and paper.
    std::function<void()> printerDialog;
    // The desktop's selection, which a middle click pastes (X11: the text last selected
    // in any program, read from the program holding it); nothing where the desktop
    // keeps none.
    std::function<std::optional<QString>()> selection;
};

// The seams in force. Replace members to script them; ResetSeams() restores the defaults.
Seams& CurrentSeams();
void ResetSeams();

// The desktop's own message box (the msgBox seam's default): a real modal box
// that the user answers with the keyboard or the mouse.
int DesktopMsgBox(const QString& text, int style, const QString& title);

// Shorthands.
int SysMsgBox(const QString& text, int style, const QString& title);
QDateTime Now();
std::optional<FontChoice> ChooseFont(const FontChoice& preset);
void ShowPrinterDialog();
std::optional<QString> DesktopSelection();
// Opens a file or web address ("…://…") with the desktop's program for it. When
// the desktop cannot, a box titled `title` says so and names the file's path or
// the address, so the user can open it by hand; false then.
bool OpenDocument(const QString& pathOrUrl, const QString& title);

}  // namespace platform
