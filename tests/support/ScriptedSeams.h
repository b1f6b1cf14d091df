#pragma once
// Replaces every platform seam for the lifetime of the object: dialogs are
// answered from queues, what was shown or started is recorded, the clock is
// fixed. The destructor restores the real seams.
//
// Every message box must be scripted: one shown with no queued answer fails
// the test (it still takes its default button and is recorded, so the test
// goes on). Queue kDefaultButton to answer with the box's default button.
#include <QDateTime>
#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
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
    ~ScriptedSeams();

    // While the suite's tests are moved over: a box with no queued answer
    // fails the test only when strict is on.
    bool strict = false;

    // Answers the message box with its default button (as if Enter was pressed).
    static constexpr int kDefaultButton = 0;
    // Queues `n` answers of the default button.
    void AcceptBoxes(int n = 1);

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

    QDateTime clock = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));

    // The text of the last message box, or "".
    QString lastMsg() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

}  // namespace testsupport
