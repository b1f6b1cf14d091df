#pragma once
// Replaces every platform seam for the lifetime of the object: dialogs are
// answered from queues, what was shown or started is recorded, the clock is
// fixed. The destructor restores the real seams.
//
// Every message box and dialog must be scripted: one shown with no queued
// answer fails the test (it still takes its default, is recorded, and the
// test goes on). Queue kDefaultButton (or AcceptBoxes) to take a box's
// default button on purpose, ExpectBox to check its text too, CloseModals to
// close modal windows unanswered; "" / nothing in the input, file, colour
// and font queues means Cancel. AnswerBox and CloseModal give a standing
// answer to a box or window known by its text or name, whenever it comes
// (it must come at least once). A test that truly does not care calls
// AllowUnscripted with its reason.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <Qt>
#include <functional>
#include <optional>

#include "platform/Seams.h"

namespace testsupport {

struct ShownMsg {
    QString text;
    int style = 0;
    QString title;
    int answer = 0;
};

class ScriptedSeams {
  public:
    ScriptedSeams();
    ScriptedSeams(const ScriptedSeams&) = delete;
    ScriptedSeams& operator=(const ScriptedSeams&) = delete;
    ~ScriptedSeams();

    // An unscripted box or dialog fails the test.
    bool strict = true;
    // Lets boxes and dialogs take their defaults unscripted; `why` says why the
    // test does not care.
    void AllowUnscripted(const char* why) {
        (void)why;
        strict = false;
    }

    // Answers the message box with its default button (as if Enter was pressed).
    static constexpr int kDefaultButton = 0;
    // Queues `n` answers of the default button.
    void AcceptBoxes(int n = 1);
    // Queues the answer of the next box not yet answered and checks that it
    // shows `text` (exactly).
    void ExpectBox(const QString& text, int answer = kDefaultButton);
    // Queues `n` modal windows closed without an answer.
    void CloseModals(int n = 1);
    // A box showing exactly `text` that finds no queued answer is answered
    // `answer`, as often as it comes; the test fails if it never comes.
    void AnswerBox(const QString& text, int answer = kDefaultButton);
    // A modal window named `name` that finds no queued handler is closed, as
    // often as it comes; the test fails if it never comes.
    void CloseModal(const QString& name);

    // The next box shown is the desktop's own, answered with real input: a key
    // pressed on its focused button (Enter, Esc, Alt with a button's letter,
    // the modifier keys pressed first as on a keyboard), or a mouse click on
    // the button that gives `answer`. Taken before the queued answers.
    void PressInBox(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void ClickInBox(int answer);

    // Queued answers, taken first in first out.
    QQueue<int> msgAnswers;
    QQueue<QString> inputAnswers;  // "" means Cancel
    QQueue<int> popupAnswers;      // 0 means dismissed
    QQueue<QString> fileAnswers;   // open and save dialogs
    QQueue<std::optional<QColor>> colorAnswers;
    QQueue<std::optional<platform::FontChoice>> fontAnswers;  // nothing means Cancel
    // Each modal window shown takes the next handler; it may set fields and
    // must close or hide the window. Without a handler the window is closed.
    QQueue<std::function<void(QWidget*)>> modalHandlers;

    // What happened.
    QList<ShownMsg> shown;
    QStringList inputPrompts;
    QStringList colorTitles;  // title of each colour dialog
    QList<QList<platform::PopupItem>> popups;
    QStringList modalShown;      // objectName of each modal window
    QList<QStringList> started;  // program followed by its arguments
    QStringList opened;
    int beeps = 0;
    int printerDialogs = 0;
    bool startSucceeds = true;
    bool openSucceeds = true;  // false: the desktop has no program for what is opened
    // The desktop's selection, which a middle click pastes; nothing: a desktop that
    // keeps none, as the offscreen one.
    std::optional<QString> selection;

    QDateTime clock = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));

    // The text of the last message box, or "".
    QString lastMsg() const { return shown.isEmpty() ? QString() : shown.last().text; }

  private:
    struct BoxInput {
        Qt::Key key = Qt::Key_unknown;
        Qt::KeyboardModifiers mods;
        int click = 0;  // the answer whose button is clicked; 0: the key
    };
    QQueue<BoxInput> boxInputs_;
    static void AnswerOpenBox(const BoxInput& in);
    void Unscripted(const char* kind, const QString& what) const;
    int boxCount_ = 0;                   // boxes shown so far (`shown` may be cleared)
    QHash<int, QString> expectedTexts_;  // box number (0-based) -> text
    struct Standing {
        int answer = 0;
        int used = 0;
    };
    QHash<QString, Standing> standingBoxes_;   // text -> answer
    QHash<QString, Standing> standingModals_;  // window name
};

// Makes `window` the active window, as the desktop does for a window that comes
// to the front; true once it is.
bool ActivateWindow(QWidget* window);

// Presses a key in a window shown modally (on its focused control, the
// modifier keys first), as a user at the keyboard would, after making it the
// active window; true once the window has closed (a button's letter clicks it
// a moment later, as on the desktop).
bool PressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// While it lives, every message box is answered Yes without being recorded:
// for tear-downs, where the exit question of the main frame is no business of
// the test.
class ScopedYesToAll {
  public:
    ScopedYesToAll();
    ~ScopedYesToAll();
    ScopedYesToAll(const ScopedYesToAll&) = delete;
    ScopedYesToAll& operator=(const ScopedYesToAll&) = delete;

  private:
    std::function<int(const QString&, int, const QString&)> saved_;
};

}  // namespace testsupport
