#pragma once
// Replaces every platform seam for the lifetime of the object: dialogs are
// answered from queues, what was shown or started is recorded, the clock is
// fixed. The destructor restores the real seams.
//
// A message box with no queued answer takes its default button (as if Enter
// was pressed) and is still recorded, so a test can assert on it.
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

    // Queued answers, taken first in first out.
    QQueue<int> msgAnswers;
    QQueue<QString> inputAnswers;             // "" means Cancel
    QQueue<int> popupAnswers;                 // 0 means dismissed
    QQueue<QString> fileAnswers;              // open and save dialogs
    QQueue<std::optional<QColor>> colorAnswers;
    QQueue<std::optional<platform::FontChoice>> fontAnswers;  // nothing means Cancel
    // Each modal window shown takes the next handler; it may set fields and
    // must close or hide the window. Without a handler the window is closed.
    QQueue<std::function<void(QWidget*)>> modalHandlers;

    // What happened.
    QList<ShownMsg> shown;
    QStringList inputPrompts;
    QList<QList<platform::PopupItem>> popups;
    QStringList modalShown;                   // objectName of each modal window
    QList<QStringList> started;               // program followed by its arguments
    QStringList opened;
    int beeps = 0;
    int printerDialogs = 0;
    bool startSucceeds = true;

    QDateTime clock = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));

    // The text of the last message box, or "".
    QString lastMsg() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

}  // namespace testsupport
