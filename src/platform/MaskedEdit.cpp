/*
 * Implements the masked edit box on top of VbLineEdit by taking over its key, typing and paste
 * handling. Every edit copies the whole text, changes only slot characters and writes it back
 * through SetChars, so the text length always equals the mask length. NextSlot and PrevSlot find
 * the digit slots that PutDigit fills and ClearRange empties. SetMask has to run before input:
 * with an empty mask there are no slots, so every typed digit beeps.
 */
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
    // The length cap equals the mask length ("###-###" gives 7), so the text can never grow past
    // the literals.
    setMaxLength(mask.size());
    // An empty text leaves every slot at the prompt, so a new mask starts blank.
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
    // An unchanged text is not set again, so the caret stays where it is.
    if (s != this->text()) setText(s);
}

int MaskEdBox::NextSlot(int from) const {
    // A negative start is treated as 0. The result is -1 when no slot lies at or after `from`.
    for (int i = std::max(0, from); i < mask_.size(); ++i)
        if (IsSlot(i)) return i;
    return -1;
}

int MaskEdBox::PrevSlot(int before) const {
    // The search starts strictly before `before`, so Backspace on a slot empties the slot to its
    // left.
    for (int i = before - 1; i >= 0; --i)
        if (IsSlot(i)) return i;
    return -1;
}

void MaskEdBox::SelectSlotAtCaret() {
    // With a selection the search starts at the selection's start, else at the caret. On a
    // literal, the next slot to the right is selected.
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int p = NextSlot(from);
    if (p >= 0) setSelection(p, 1);
}

void MaskEdBox::SetChars(const QString& t, int caret) {
    if (t != text()) setText(t);
    // The caret is clamped to 0..length; PutDigit may pass the position just past the last
    // character.
    setCursorPosition(std::clamp(caret, 0, static_cast<int>(t.size())));
}

void MaskEdBox::ClearRange(int from, int to) {
    QString t = text();
    // Only slots in the range go back to the prompt; literals stay. The caret ends at the start of
    // the range.
    for (int i = from; i < to && i < t.size(); ++i)
        if (IsSlot(i)) t[i] = prompt_;
    SetChars(t, from);
}

bool MaskEdBox::PutDigit(QChar c) {
    // Clearing the selection leaves the caret at its start, so the digit lands in the first slot
    // of the selection.
    if (hasSelectedText()) ClearSelected();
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
    // Moving the caret, copying and selecting all work in a locked box too;
    // every other key a locked box swallows.
    const int key = e->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
        e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        VbLineEdit::PerformKey(e);
        return;
    }
    // Every other key is consumed here, so the base class never inserts or deletes characters in
    // the box.
    e->accept();
    if (isReadOnly()) return;
    if (e->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            QApplication::clipboard()->setText(selectedText());
            ClearSelected();
        }
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        const int c = cursorPosition();
        if (hasSelectedText()) {
            ClearSelected();
        } else if (key == Qt::Key_Backspace) {
            const int p = PrevSlot(c);
            // Backspace empties the nearest slot before the caret, skipping literals, and leaves
            // the caret on that slot.
            if (p >= 0) ClearRange(p, p + 1);
        } else if (IsSlot(c)) {
            // Delete empties the slot at the caret and keeps the caret there. On a literal it does
            // nothing.
            ClearRange(c, c + 1);
            setCursorPosition(c);
        }
    } else {
        const QString t = e->text();
        // Control characters (below 32) are ignored. Any other text goes to TypeText, which beeps
        // on a non-digit.
        if (!t.isEmpty() && t.at(0).unicode() >= 32) TypeText(t);
    }
}

void MaskEdBox::ClearSelected() {
    const int s = selectionStart();
    ClearRange(s, s + static_cast<int>(selectedText().size()));
}

void MaskEdBox::TypeText(const QString& text) {
    if (isReadOnly()) return;
    for (QChar c : text) {
        // Typing stops with one beep at the first character that is not an ASCII digit or finds no
        // free slot ahead; digits placed before it stay.
        if (!(c.isDigit() && c.unicode() < 128) || !PutDigit(c)) {
            VbBeep();
            return;
        }
    }
}

void MaskEdBox::PasteText(const QString& text) {
    if (isReadOnly()) return;
    for (QChar c : text) {
        // Only the first line is pasted. Non-digits are skipped without a beep, and pasting stops
        // once no slot is left.
        if (c == '\r' || c == '\n') break;
        if (c.isDigit() && c.unicode() < 128 && !PutDigit(c)) break;
    }
    // The callback runs, when set, even if no digit was taken.
    if (afterPaste) afterPaste();
}

}  // namespace platform
