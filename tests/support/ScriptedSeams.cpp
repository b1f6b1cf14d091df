/*
 * Installs lambdas that capture this into every platform seam, so dialogs, the clock and launched
 * programs answer from the object's public queues and record what they were shown. A message box
 * is answered from the first source that has something: a queued real-input step, then msgAnswers,
 * then a standing answer found by its text. With none of these it takes its style's default and
 * reports an unscripted failure. boxCount_ numbers the boxes so ExpectBox can tie a text to the
 * box its queued answer will meet. The destructor resets the seams, then reports expectations
 * never met.
 */
#include "support/ScriptedSeams.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testsupport {
namespace {

// The low three bits of the style pick the button set and bits 8 and 9 the default's position. A
// position that a two-button set lacks gives its first button (vbYesNo at position 2 gives vbYes),
// and an unknown set gives vbOK.
int DefaultAnswer(int style) {
    const int def = (style >> 8) & 0x3;
    switch (style & 0x7) {
        case platform::vbOKCancel:
            return def == 1 ? platform::vbCancel : platform::vbOK;
        case platform::vbYesNoCancel:
            return def == 0 ? platform::vbYes : def == 1 ? platform::vbNo : platform::vbCancel;
        case platform::vbYesNo:
            return def == 1 ? platform::vbNo : platform::vbYes;
        case platform::vbRetryCancel:
            return def == 1 ? platform::vbCancel : platform::vbRetry;
        case platform::vbAbortRetryIgnore:
            return def == 0 ? platform::vbAbort : def == 1 ? platform::vbRetry : platform::vbIgnore;
        default:
            return platform::vbOK;
    }
}

}  // namespace

ScriptedSeams::ScriptedSeams() {
    platform::Seams& s = platform::CurrentSeams();
    s.msgBox = [this](const QString& text, int style, const QString& title) {
        if (!boxInputs_.isEmpty()) {
            const BoxInput in = boxInputs_.dequeue();
            // Answered from inside the box's own event loop, once it runs.
            QTimer::singleShot(0, qApp, [in] { AnswerOpenBox(in); });
            // DesktopMsgBox blocks in the real box's loop, where the timer queued above fires; the
            // result is whatever button that input chose.
            const int a = platform::DesktopMsgBox(text, style, title);
            ++boxCount_;
            shown.append({text, style, title, a});
            return a;
        }
        int a = kDefaultButton;
        const auto standing = standingBoxes_.find(text);
        // Counted even when a queued answer wins, so a standing entry is satisfied by any box that
        // shows its text.
        if (standing != standingBoxes_.end()) ++standing->used;
        if (!msgAnswers.isEmpty()) {
            a = msgAnswers.dequeue();
        } else if (standing != standingBoxes_.end()) {
            a = standing->answer;
        } else {
            Unscripted("message box",
                       QString("%1 (style %2): %3").arg(title, QString::number(style), text));
        }
        // Numbered before incrementing, so the first box is 0, the same count that ExpectBox adds
        // queued answers to.
        const int number = boxCount_++;
        if (expectedTexts_.contains(number)) {
            EXPECT_EQ(text.toStdString(), expectedTexts_.take(number).toStdString())
                << "message box " << number + 1;
        }
        // kDefaultButton is 0, so a queued or standing 0 is turned into the style's default here,
        // and that default is what shown records.
        if (a == kDefaultButton) a = DefaultAnswer(style);
        shown.append({text, style, title, a});
        return a;
    };
    s.inputBox = [this](const QString& prompt, const QString&, const QString&) {
        if (inputAnswers.isEmpty()) Unscripted("input box", prompt);
        inputPrompts << prompt;
        return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
    };
    s.popupMenu = [this](const QList<platform::PopupItem>& items, QPoint) {
        popups << items;
        return popupAnswers.isEmpty() ? 0 : popupAnswers.dequeue();
    };
    // One lambda serves both open and save dialogs, so they share fileAnswers in the order they
    // come.
    auto file = [this](const QString& title, const QString&, const QString&) {
        if (fileAnswers.isEmpty()) Unscripted("file dialog", title);
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    };
    s.openFileName = file;
    s.saveFileName = file;
    s.chooseColor = [this](const QColor&, const QString& title) -> std::optional<QColor> {
        if (colorAnswers.isEmpty()) Unscripted("colour dialog", title);
        colorTitles << title;
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    };
    // The window is shown before its handler runs, so the handler works on visible controls; a
    // standing entry is counted even when a queued handler takes the window.
    s.runModal = [this](QWidget* w) {
        modalShown << w->objectName();
        w->show();
        const auto standing = standingModals_.find(w->objectName());
        if (standing != standingModals_.end()) ++standing->used;
        if (!modalHandlers.isEmpty()) {
            modalHandlers.dequeue()(w);
        } else {
            if (standing == standingModals_.end()) Unscripted("modal window", w->objectName());
            w->close();
        }
        if (w->isVisible()) w->hide();
    };
    s.now = [this] { return clock; };
    s.beep = [this] { ++beeps; };
    s.startProgram = [this](const QString& program, const QStringList& args) {
        started << (QStringList() << program << args);
        return startSucceeds;
    };
    s.openDocument = [this](const QString& target) {
        opened << target;
        return openSucceeds;
    };
    s.chooseFont = [this](const platform::FontChoice&) -> std::optional<platform::FontChoice> {
        if (fontAnswers.isEmpty()) Unscripted("font dialog", QString());
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.dequeue();
    };
    s.printerDialog = [this] { ++printerDialogs; };
    s.selection = [this] { return selection; };
}

void ScriptedSeams::AcceptBoxes(int n) {
    for (int i = 0; i < n; ++i) msgAnswers.enqueue(kDefaultButton);
}

void ScriptedSeams::PressInBox(Qt::Key key, Qt::KeyboardModifiers mods) {
    boxInputs_.enqueue({key, mods, 0});
}

void ScriptedSeams::ClickInBox(int answer) { boxInputs_.enqueue({Qt::Key_unknown, {}, answer}); }

// Runs from the timer inside the box's own loop, so the active modal widget is that box. After the
// click or key it waits for the box to close and rejects it if it is still open, so a wrong script
// cannot leave the test stuck in the loop.
void ScriptedSeams::AnswerOpenBox(const BoxInput& in) {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        ADD_FAILURE() << "no message box open to answer";
        return;
    }
    if (in.click) {
        static const QHash<int, QMessageBox::StandardButton> buttons{
            {platform::vbOK, QMessageBox::Ok},         {platform::vbCancel, QMessageBox::Cancel},
            {platform::vbAbort, QMessageBox::Abort},   {platform::vbRetry, QMessageBox::Retry},
            {platform::vbIgnore, QMessageBox::Ignore}, {platform::vbYes, QMessageBox::Yes},
            {platform::vbNo, QMessageBox::No}};
        // An answer missing from the map becomes NoButton, for which no button is found, and the
        // expectation fails.
        QAbstractButton* b = box->button(buttons.value(in.click, QMessageBox::NoButton));
        EXPECT_TRUE(b) << "the box has no button for answer " << in.click;
        if (b) QTest::mouseClick(b, Qt::LeftButton);
    } else {
        EXPECT_TRUE(PressIn(box, in.key, in.mods)) << "key " << in.key << " left the box open";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !box || !box->isVisible(); }))
        << "the box stayed open";
    if (box && box->isVisible()) box->reject();
}

bool ActivateWindow(QWidget* window) {
    QPointer<QWidget> w(window);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return QTest::qWaitFor([&] { return !w || QApplication::activeWindow() == w; });
}

bool PressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers mods) {
    QPointer<QWidget> w(window);
    // The window shown comes to the front with the keyboard, as on the desktop;
    // a button's letter is looked for in the active window only.
    EXPECT_TRUE(ActivateWindow(w)) << qPrintable(w->objectName());
    if (!w) return true;
    // Keys go to the focused control so that Enter or Space act on the focused button; without a
    // focused control they go to the window.
    QWidget* target = w->focusWidget() ? w->focusWidget() : w.data();
    QTest::keyClick(target, key, mods);
    return QTest::qWaitFor([&] { return !w || !w->isVisible(); });
}

void ScriptedSeams::ExpectBox(const QString& text, int answer) {
    // The key is the number of the box this answer will be taken at: boxes shown so far plus
    // answers still queued ahead. Example: with 2 boxes shown and 1 answer queued, the text is
    // checked on box 2, the third.
    expectedTexts_.insert(boxCount_ + static_cast<int>(msgAnswers.size()), text);
    msgAnswers.enqueue(answer);
}

void ScriptedSeams::CloseModals(int n) {
    for (int i = 0; i < n; ++i) modalHandlers.enqueue([](QWidget* w) { w->close(); });
}

void ScriptedSeams::Unscripted(const char* kind, const QString& what) const {
    if (strict) ADD_FAILURE() << "unscripted " << kind << ": " << qPrintable(what);
}

void ScriptedSeams::AnswerBox(const QString& text, int answer) {
    standingBoxes_.insert(text, {answer, 0});
}

void ScriptedSeams::CloseModal(const QString& name) { standingModals_.insert(name, {0, 0}); }

ScriptedSeams::~ScriptedSeams() {
    platform::ResetSeams();
    for (const QString& text : std::as_const(expectedTexts_))
        ADD_FAILURE() << "expected box never shown: " << qPrintable(text);
    for (auto it = standingBoxes_.cbegin(); it != standingBoxes_.cend(); ++it)
        if (it->used == 0) ADD_FAILURE() << "scripted box never shown: " << qPrintable(it.key());
    for (auto it = standingModals_.cbegin(); it != standingModals_.cend(); ++it)
        if (it->used == 0)
            ADD_FAILURE() << "scripted modal window never shown: " << qPrintable(it.key());
}

// Only the message-box seam is saved and replaced, so a ScriptedSeams living meanwhile keeps its
// other seams and gets its box handling back afterwards.
ScopedYesToAll::ScopedYesToAll() : saved_(platform::CurrentSeams().msgBox) {
    platform::CurrentSeams().msgBox = [](const QString&, int, const QString&) {
        return int(platform::vbYes);
    };
}

ScopedYesToAll::~ScopedYesToAll() { platform::CurrentSeams().msgBox = saved_; }

}  // namespace testsupport
