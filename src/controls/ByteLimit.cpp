#include "controls/ByteLimit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "core/muString.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"

using core::U;

namespace controls {

namespace {

// The box's text without its selection: what an edit over it keeps.
QString Rest(const QLineEdit* box) {
    QString t = box->text();
    if (box->hasSelectedText()) t.remove(box->selectionStart(), box->selectedText().size());
    return t;
}

}  // namespace

bool ByteLimit::Refuses(const QLineEdit* box, const QString& typed) const {
    if (!Set() || typed.isEmpty()) return false;
    return core::LenByte(Rest(box)) + core::LenByte(typed) > max_;
}

QString ByteLimit::Fit(const QLineEdit* box, const QString& added) const {
    return Fit(Rest(box), added);
}

QString ByteLimit::Fit(const QString& rest, const QString& added) const {
    if (!Set() || added.isEmpty()) return added;
    const int room = static_cast<int>(max_) - core::LenByte(rest);
    if (core::LenByte(added) <= room) return added;
    return core::LeftByte(added, room, true);
}

void ByteLimit::TellCut(int wantedBytes) const {
    platform::SysMsgBox(U("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 "
                          "짤립니다.\r\n\r\n현재 입력된 길이는 %1 이며, 최대입력 길이는 %2 "
                          "입니다.\r\n(한글은 한 글자당 길이가 2입니다.)")
                            .arg(wantedBytes)
                            .arg(max_),
                        platform::vbInformation | platform::vbOKOnly, U("입력길이 초과"));
}

void ByteLimit::TellAndCut(QLineEdit* box) const {
    const QString t = box->text();
    const int n = core::LenByte(t);
    if (t.isEmpty() || !Set() || n <= max_) return;
    QPointer<QLineEdit> alive(box);
    TellCut(n);
    if (!alive) return;
    box->setText(core::LeftByte(t, static_cast<int>(max_), true));
    box->end(false);
}

namespace {

// The rule on a plain line edit: keys and input-method commits before the box
// sees them; a paste or a drop after it has put the text in (textEdited), by
// what that edit added to what it kept.
class ByteLimiter : public QObject {
  public:
    ByteLimiter(QLineEdit* box, long maxBytes)
        : QObject(box), box_(box), limit_(maxBytes), before_(box->text()) {
        setObjectName(QStringLiteral("ByteLimiter"));
        box->installEventFilter(this);
        platform::Connect(box, &QLineEdit::textEdited, this, [this] { FitEdit(); });
        // The text as it stands after each change, whoever made it: the
        // next edit is measured against it.
        platform::Connect(box, &QLineEdit::textChanged, this, [this] { before_ = box_->text(); });
        // Where the next edit goes in: the selection, or the caret. Qt tells
        // the caret's move after the edit's textEdited, so this is still the
        // place before the edit when FitEdit runs.
        platform::Connect(box, &QLineEdit::cursorPositionChanged, this, [this] { Mark(); });
        platform::Connect(box, &QLineEdit::selectionChanged, this, [this] { Mark(); });
        Mark();
    }
    long maxBytes() const { return limit_.maxBytes(); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != box_) return false;
        if (e->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent*>(e)->text();
            const bool printable =
                !typed.isEmpty() && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127;
            if (printable && limit_.Refuses(box_, typed)) return true;
        } else if (e->type() == QEvent::InputMethod) {
            // Committed characters are typing: what does not fit is not taken.
            auto* im = static_cast<QInputMethodEvent*>(e);
            const QString commit = im->commitString();
            const QString kept = limit_.Fit(box_, commit);
            if (kept != commit)
                im->setCommitString(kept, im->replacementStart(), im->replacementLength());
        }
        return false;
    }

  private:
    void Mark() {
        const bool sel = box_->hasSelectedText();
        from_ = sel ? box_->selectionStart() : box_->cursorPosition();
        len_ = sel ? box_->selectedText().size() : 0;
    }

    void FitEdit() {
        const QString before = before_;
        const QString after = box_->text();
        // What the edit put in between the part it left alone at either end:
        // at the marked place, or else what the two texts tell.
        qsizetype head = from_;
        qsizetype tail = before.size() - from_ - len_;
        const bool marked = head >= 0 && tail >= 0 && after.size() >= head + tail &&
                            after.left(head) == before.left(head) &&
                            after.right(tail) == before.right(tail);
        if (!marked) {
            const qsizetype shorter = std::min(before.size(), after.size());
            head = 0;
            while (head < shorter && before[head] == after[head]) ++head;
            tail = 0;
            while (tail < shorter - head &&
                   before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
                ++tail;
        }
        const QString added = after.mid(head, after.size() - head - tail);
        const QString rest = after.left(head) + after.right(tail);
        const QString kept = limit_.Fit(rest, added);
        if (kept == added) return;
        box_->setText(after.left(head) + kept + after.right(tail));
        box_->setCursorPosition(static_cast<int>(head + kept.size()));
        box_->setModified(true);
        limit_.TellCut(core::LenByte(rest) + core::LenByte(added));
    }

    QLineEdit* box_;
    ByteLimit limit_;
    QString before_;
    qsizetype from_ = 0, len_ = 0;
};

ByteLimiter* LimiterOf(const QLineEdit* box) {
    return box->findChild<ByteLimiter*>(QStringLiteral("ByteLimiter"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void LimitBytes(QLineEdit* box, long maxBytes) {
    delete LimiterOf(box);
    if (maxBytes <= 0) return;
    new ByteLimiter(box, maxBytes);
    box->setMaxLength(static_cast<int>(maxBytes));
}

long BytesLimit(const QLineEdit* box) {
    const ByteLimiter* l = LimiterOf(box);
    return l ? l->maxBytes() : 0;
}

}  // namespace controls
