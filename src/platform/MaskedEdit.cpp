#include "platform/MaskedEdit.h"

#include <QApplication>
#include <QClipboard>

namespace platform {

MaskEdBox::MaskEdBox(QWidget* parent) : VbLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setObjectName(QString());
}

void MaskEdBox::SetMask(const QString& mask, QChar prompt) {
    mask_ = mask;
    prompt_ = prompt;
    setMaxLength(mask.size());
    SetMaskedText(QString());
}

QString MaskEdBox::BlankMask() const {
    QString s = mask_;
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) == '#') s[i] = prompt_;
    return s;
}

void MaskEdBox::SetMaskedText(const QString& text) {
    QString s = BlankMask();
    for (int i = 0; i < s.size() && i < text.size(); ++i)
        if (IsSlot(i) && text.at(i).isDigit() && text.at(i).unicode() < 128) s[i] = text.at(i);
    if (s != this->text()) setText(s);
}

int MaskEdBox::NextSlot(int from) const {
    for (int i = std::max(0, from); i < mask_.size(); ++i)
        if (IsSlot(i)) return i;
    return -1;
}

int MaskEdBox::PrevSlot(int before) const {
    for (int i = before - 1; i >= 0; --i)
        if (IsSlot(i)) return i;
    return -1;
}

void MaskEdBox::SelectSlotAtCaret() {
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int p = NextSlot(from);
    if (p >= 0) setSelection(p, 1);
}

void MaskEdBox::SetChars(const QString& t, int caret) {
    if (t != text()) setText(t);
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(t.size())));
}

void MaskEdBox::ClearRange(int from, int to) {
    QString t = text();
    for (int i = from; i < to && i < t.size(); ++i)
        if (IsSlot(i)) t[i] = prompt_;
    SetChars(t, from);
}

bool MaskEdBox::PutDigit(QChar c) {
    if (hasSelectedText()) {
        const int s = selectionStart();
        ClearRange(s, s + static_cast<int>(selectedText().size()));
    }
    const int p = NextSlot(cursorPosition());
    if (p < 0) return false;
    QString t = text();
    t[p] = c;
    int caret = p + 1;
    while (caret < t.size() && !IsSlot(caret)) ++caret;
    SetChars(t, caret);
    return true;
}

void MaskEdBox::PerformKey(QKeyEvent* e) {
    if (isReadOnly() && !(e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll))) {
        switch (e->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
                VbLineEdit::PerformKey(e);
                return;
            default:
                e->accept();
                return;
        }
    }
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        VbLineEdit::PerformKey(e);
        return;
    }
    if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            const int s = selectionStart();
            ClearRange(s, s + static_cast<int>(selectedText().size()));
        }
        e->accept();
        return;
    }
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            VbLineEdit::PerformKey(e);
            return;
        case Qt::Key_Backspace:
            if (hasSelectedText()) {
                const int s = selectionStart();
                ClearRange(s, s + static_cast<int>(selectedText().size()));
            } else {
                const int p = PrevSlot(cursorPosition());
                if (p >= 0) ClearRange(p, p + 1);
            }
            e->accept();
            return;
        case Qt::Key_Delete:
            if (hasSelectedText()) {
                const int s = selectionStart();
                ClearRange(s, s + static_cast<int>(selectedText().size()));
            } else {
                const int c = cursorPosition();
                if (IsSlot(c)) {
                    ClearRange(c, c + 1);
                    setCursorPosition(c);
                }
            }
            e->accept();
            return;
        default:
            break;
    }
    const QString t = e->text();
    if (!t.isEmpty() && t.at(0).unicode() >= 32) TypeText(t);
    e->accept();
}

void MaskEdBox::TypeText(const QString& text) {
    if (isReadOnly()) return;
    for (QChar c : text) {
        if (!(c.isDigit() && c.unicode() < 128) || !PutDigit(c)) {
            VbBeep();
            return;
        }
    }
}

void MaskEdBox::PasteText(const QString& text) {
    if (isReadOnly()) return;
    for (QChar c : text) {
        if (c == '\r' || c == '\n') break;
        if (c.isDigit() && c.unicode() < 128 && !PutDigit(c)) break;
    }
    if (afterPaste) afterPaste();
}

}  // namespace platform
