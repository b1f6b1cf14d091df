#pragma once
// The five message helpers every window uses, and FormatMsg. An empty title
// means the application title; the control that had the keyboard focus gets
// it back after the box.
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "core/Errors.h"
#include "platform/Seams.h"

namespace core {

void MyMsg(const QString& prompt, const QString& title = QString());
void MyWarning(const QString& prompt, const QString& title = QString());
// vbYes or vbNo; bDefaultYes chooses the default button.
platform::MsgAnswer MyYesNo(const QString& prompt, const QString& title = QString(),
                            bool bDefaultYes = true);
// vbYes, vbNo or vbCancel.
platform::MsgAnswer MyYesNoCancel(const QString& prompt, const QString& title = QString(),
                                  int extraStyle = 0);
// Title "오류": detail, then "오류번호 : n" and "오류내용 : description".
void MyErrMSG(const QString& detail, int errNumber, const QString& errDescription);
inline void MyErrMSG(const QString& detail, const AppError& e) {
    MyErrMSG(detail, e.number(), e.description());
}

// Replaces "%k" by argument k, for k = 0, 1, ... in that order.
QString FormatMsg(const QString& tmpl, std::initializer_list<QVariant> args);

}  // namespace core
