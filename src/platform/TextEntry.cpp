/*
 * Applies one admission rule to text entering a line edit: NUL characters are removed silently,
 * characters that Cp949Lacks reports are named in a warning box and dropped, and the rest goes in.
 * Each EntryLineEdit override routes its way in (keys, commits, paste, drops, middle click)
 * through AdmitEntry. Pastes take only the first line, through PasteText. Because the box can run
 * while an event is handled, callers keep a QPointer to themselves and stop if they were deleted.
 */
#include "platform/TextEntry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <utility>

#include "platform/Cp949.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"
#include "platform/TextLiteral.h"

namespace platform {

namespace {

// Example: "😀" gives 0x1F600 and "U+1F600"; "A" gives 0x41, padded to "U+0041"; an empty string
// gives "U+0000".
QString CodePoint(const QString& ch) {
    const QList<uint> ucs = ch.toUcs4();
    const uint u = ucs.isEmpty() ? 0 : ucs.first();
    return "U+" + QString::number(u, 16).toUpper().rightJustified(4, QChar('0'));
}

// Cuts at the first CR or LF, so "ab\r\ncd" gives "ab", and text without a break comes back whole.
QString FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != '\r' && text.at(end) != '\n') ++end;
    return text.left(end);
}

}  // namespace

bool EntryNeedsCare(const QString& text) {
    return text.contains(QChar(0)) || !Cp949Lacks(text).isEmpty();
}

bool EntryRefuses(const QString& text) { return !Cp949Lacks(text).isEmpty(); }

QString RefusedCharsTitle() { return U("입력할 수 없는 문자"); }

QString NamedChars(const QStringList& chars) {
    QStringList named;
    for (const QString& c : chars.mid(0, kNamedAtMost))
        named << "[" + c + "](" + CodePoint(c) + ")";
    QString text = named.join(QStringLiteral(", "));
    // Grouping is switched back on for the C locale, so with 16,282 characters five are named and
    // " 외 16,277자" follows.
    if (chars.size() > kNamedAtMost) {
        QLocale grouped = QLocale::c();
        grouped.setNumberOptions(QLocale::DefaultNumberOptions);
        text += U(" 외 %1자").arg(grouped.toString(chars.size() - kNamedAtMost));
    }
    return text;
}

QString NamedCharsTopic(const QStringList& chars) {
    // A counted list ends in 자, which takes 는; a named list ends in a closing parenthesis, so both
    // particle forms are given.
    return NamedChars(chars) + (chars.size() > kNamedAtMost ? U("는") : U("은(는)"));
}

QString RefusedCharsText(const QStringList& chars) {
    return NamedCharsTopic(chars) +
           U(" 저장할 수 없는 문자이므로 입력되지 않았습니다.\r\n"
             "(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)");
}

namespace {
int g_refusals = 0;  // refusal boxes up
}  // namespace

bool RefusalShowing() { return g_refusals > 0; }

QString AdmitEntry(const QString& text) {
    QString t = text;
    t.remove(QChar(0));
    const QStringList lacked = Cp949Lacks(t);
    if (lacked.isEmpty()) return t;
    // Down lowers the count when the function ends, even if the box throws, so RefusalShowing is
    // true only while a box is up.
    ++g_refusals;
    struct Down {
        ~Down() { --g_refusals; }
    } down;
    SysMsgBox(RefusedCharsText(lacked), vbExclamation | vbOKOnly, RefusedCharsTitle());
    return Cp949Only(t);
}

// ---- box ------------------------------------------------------------------

EntryLineEdit::EntryLineEdit(QWidget* parent) : QLineEdit(parent) {}

void EntryLineEdit::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Paste)) {
        Paste();
        e->accept();
        return;
    }
    if (!EntryRefuses(e->text())) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    // The edit may be deleted while the box is up; self then turns null and nothing is inserted.
    QPointer<EntryLineEdit> self(this);
    const QString admitted = AdmitEntry(e->text());
    if (self && !admitted.isEmpty() && !isReadOnly()) insert(admitted);
}

void EntryLineEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!EntryNeedsCare(e->commitString())) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    QPointer<EntryLineEdit> self(this);
    const QString admitted = AdmitEntry(e->commitString());
    if (!self) return;
    // The new event keeps the preedit, attributes and replacement range and carries only the
    // admitted commit, so composition goes on undisturbed.
    QInputMethodEvent filtered(e->preeditString(), e->attributes());
    filtered.setCommitString(admitted, e->replacementStart(), e->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void EntryLineEdit::contextMenuEvent(QContextMenuEvent* e) {
    QPointer<QMenu> menu = createStandardContextMenu();
    // The standard menu's paste would go round the rule. Its action has no name of its
    // own: it is known by its (translated) text.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->text().startsWith(pasteText)) continue;
        // Cuts the action's own link to this box, so triggering it runs only Paste and the rule.
        disconnect(a, nullptr, this, nullptr);
        a->setObjectName(QStringLiteral("edit-paste"));
        Connect(a, &QAction::triggered, this, [this] { Paste(); });
    }
    // If the menu is deleted during exec, the QPointer turns null, and deleting a null pointer
    // does nothing.
    menu->exec(e->globalPos());
    delete menu;
}

void EntryLineEdit::dropEvent(QDropEvent* e) {
    const QString text = e->mimeData() ? e->mimeData()->text() : QString();
    if (!EntryNeedsCare(text)) {
        QLineEdit::dropEvent(e);
        return;
    }
    e->acceptProposedAction();
    if (isReadOnly()) return;
    // The drop point is read before the box shows. The selection is cleared so that insert puts
    // the text at that point rather than over the selection.
    const int at = cursorPositionAt(e->position().toPoint());
    QPointer<EntryLineEdit> self(this);
    const QString admitted = AdmitEntry(FirstLine(text));
    if (!self) return;
    deselect();
    setCursorPosition(at);
    insert(admitted);
}

void EntryLineEdit::mousePressEvent(QMouseEvent* e) {
    middlePressed_ = e->button() == Qt::MiddleButton;
    QLineEdit::mousePressEvent(e);
}

void EntryLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    // The middle click's paste of the desktop's selection, left to Qt, would take the text
    // as it comes. It goes in where the press put the caret, as Qt puts it.
    const bool pressedHere = std::exchange(middlePressed_, false);
    if (e->button() == Qt::MiddleButton && !isReadOnly()) {
        if (const std::optional<QString> selection = DesktopSelection()) {
            e->accept();
            // A click whose press never came here (a leave check refused its focus move,
            // and the press was swallowed) does nothing.
            if (!pressedHere) return;
            deselect();
            PasteFirstLine(*selection);
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(e);
}

void EntryLineEdit::Paste() { PasteFirstLine(QApplication::clipboard()->text()); }

void EntryLineEdit::PasteFirstLine(const QString& text) {
    QPointer<EntryLineEdit> self(this);
    const QString admitted = AdmitEntry(FirstLine(text));
    if (self) PasteText(admitted);
}

void EntryLineEdit::PasteText(const QString& text) {
    if (isReadOnly() || text.isEmpty()) return;
    insert(text);
}

}  // namespace platform
