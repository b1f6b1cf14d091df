/*
 * Implements the message helpers on top of platform::SysMsgBox. Each builds a style from the vb
 * flags, uses the application title for an empty one, and shows the box through
 * ShowWithFocusReturn, which keeps the focused control across the modal box. FormatMsg substitutes
 * numbered placeholders in argument order.
 */
#include "core/MsgBoxes.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/Seams.h"

namespace core {
namespace {

QString TitleOr(const QString& title) { return title.isEmpty() ? gSession().gAppName : title; }

// Shows one box and gives the focus back to the control that had it.
int ShowWithFocusReturn(const QString& text, int style, const QString& title) {
    // A QPointer, because the box runs its own event loop in which the control may be deleted; the
    // pointer then reads as null and is skipped.
    QPointer<QWidget> focused = QApplication::focusWidget();
    const int answer = platform::SysMsgBox(text, style, title);
    // A control hidden or disabled meanwhile cannot take the focus back; that is not an error.
    if (focused && focused->isVisible() && focused->isEnabled()) focused->setFocus();
    return answer;
}

}  // namespace

void MyMsg(const QString& prompt, const QString& title) {
    ShowWithFocusReturn(prompt, platform::vbInformation, TitleOr(title));
}

void MyWarning(const QString& prompt, const QString& title) {
    ShowWithFocusReturn(prompt, platform::vbExclamation, TitleOr(title));
}

int MyYesNo(const QString& prompt, const QString& title, bool bDefaultYes) {
    // Styles add up as flags: without bDefaultYes the second button, No, is the default.
    const int style =
        platform::vbYesNo + platform::vbQuestion + (bDefaultYes ? 0 : platform::vbDefaultButton2);
    return ShowWithFocusReturn(prompt, style, TitleOr(title));
}

int MyYesNoCancel(const QString& prompt, const QString& title, int extraStyle) {
    return ShowWithFocusReturn(prompt, platform::vbYesNoCancel + platform::vbQuestion + extraStyle,
                               TitleOr(title));
}

void MyErrMSG(const QString& detail, int errNumber, const QString& errDescription) {
    ShowWithFocusReturn(detail + "\r\n" + U("오류번호 : ") + QString::number(errNumber) + "\r\n" +
                            U("오류내용 : ") + errDescription,
                        platform::vbExclamation, U("오류"));
}

QString FormatMsg(const QString& tmpl, std::initializer_list<QVariant> args) {
    QString text = tmpl;
    int k = 0;
    for (const QVariant& a : args) {
        QString value;
        // Doubles show at most 15 significant digits, as NumText does, so 0.1 + 0.2 prints 0.3
        // rather than the longer shortest-round-trip text.
        if (a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float)
            value = QString::number(a.toDouble(), 'g', 15);
        else
            value = a.toString();
        // Replacements run one argument after another on the text built so far, so a "%1" brought
        // in by argument 0 is then replaced by argument 1.
        text.replace("%" + QString::number(k), value, Qt::CaseSensitive);
        ++k;
    }
    return text;
}

}  // namespace core
