#include "support/ScriptedSeams.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace testsupport {
namespace {

int DefaultAnswer(int style) {
    const int def = (style >> 8) & 0x3;
    switch (style & 0x7) {
        case platform::vbOKCancel: return def == 1 ? platform::vbCancel : platform::vbOK;
        case platform::vbYesNoCancel:
            return def == 0 ? platform::vbYes : def == 1 ? platform::vbNo : platform::vbCancel;
        case platform::vbYesNo: return def == 1 ? platform::vbNo : platform::vbYes;
        case platform::vbRetryCancel: return def == 1 ? platform::vbCancel : platform::vbRetry;
        case platform::vbAbortRetryIgnore:
            return def == 0 ? platform::vbAbort : def == 1 ? platform::vbRetry : platform::vbIgnore;
        default: return platform::vbOK;
    }
}

}  // namespace

ScriptedSeams::ScriptedSeams() {
    platform::Seams& s = platform::CurrentSeams();
    s.msgBox = [this](const QString& text, int style, const QString& title) {
        if (msgAnswers.isEmpty() && strict)
            ADD_FAILURE() << "unscripted message box: " << qPrintable(title) << ": "
                          << qPrintable(text);
        int a = msgAnswers.isEmpty() ? kDefaultButton : msgAnswers.dequeue();
        if (a == kDefaultButton) a = DefaultAnswer(style);
        shown.append({text, style, title, a});
        return a;
    };
    s.inputBox = [this](const QString& prompt, const QString&, const QString&) {
        inputPrompts << prompt;
        return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
    };
    s.popupMenu = [this](const QList<platform::PopupItem>& items, QPoint) {
        popups << items;
        return popupAnswers.isEmpty() ? 0 : popupAnswers.dequeue();
    };
    auto file = [this](const QString&, const QString&, const QString&) {
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    };
    s.openFileName = file;
    s.saveFileName = file;
    s.chooseColor = [this](const QColor&, const QString& title) -> std::optional<QColor> {
        colorTitles << title;
        return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
    };
    s.runModal = [this](QWidget* w) {
        modalShown << w->objectName();
        w->show();
        if (!modalHandlers.isEmpty()) modalHandlers.dequeue()(w);
        else w->close();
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
        return true;
    };
    s.chooseFont = [this](const platform::FontChoice&) -> std::optional<platform::FontChoice> {
        return fontAnswers.isEmpty() ? std::nullopt : fontAnswers.dequeue();
    };
    s.printerDialog = [this] { ++printerDialogs; };
}

void ScriptedSeams::AcceptBoxes(int n) {
    for (int i = 0; i < n; ++i) msgAnswers.enqueue(kDefaultButton);
}

ScriptedSeams::~ScriptedSeams() { platform::ResetSeams(); }

}  // namespace testsupport
