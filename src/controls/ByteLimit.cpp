#include "controls/ByteLimit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/muString.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"

using core::U;

namespace controls {

bool ByteLimit::Refuses(const QLineEdit* box, const QString& typed) const {
    if (!Set() || typed.isEmpty()) return false;
    QString t = box->text();
    if (box->hasSelectedText()) t.remove(box->selectionStart(), box->selectedText().size());
    return core::LenByte(t) + core::LenByte(typed) > max_;
}

bool ByteLimit::Cut(QLineEdit* box) const {
    const QString t = box->text();
    if (t.isEmpty() || !Set() || core::LenByte(t) <= max_) return false;
    box->setText(core::LeftByte(t, static_cast<int>(max_), true));
    box->end(false);
    return true;
}

void ByteLimit::LeaveCut(QLineEdit* box) const {
    if (box->isModified()) TellAndCut(box);
}

bool ByteLimit::TellTooLong(const QLineEdit* box) const {
    const int n = core::LenByte(box->text());
    if (!Set() || n <= max_) return false;
    const int answer = platform::SysMsgBox(
        U("입력된 자료가 최대 입력 길이를 초과합니다.\r\n\r\n현재 입력된 길이는 %1 "
          "이며, 최대입력 길이는 %2 입니다.\r\n(한글은 한 글자당 길이가 "
          "2입니다.)\r\n\r\n자르지 않고 그대로 저장하시겠습니까?")
            .arg(n)
            .arg(max_),
        platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2, U("입력길이 초과"));
    return answer != platform::vbYes;
}

void ByteLimit::TellAndCut(QLineEdit* box) const {
    const QString t = box->text();
    const int n = core::LenByte(t);
    if (t.isEmpty() || !Set() || n <= max_) return;
    platform::SysMsgBox(U("최대 입력 길이를 초과하였습니다. 입력된 자료는 길이에 맞게 자동으로 "
                          "짤립니다.\r\n\r\n현재 입력된 길이는 %1 이며, 최대입력 길이는 %2 "
                          "입니다.\r\n(한글은 한 글자당 길이가 2입니다.)")
                            .arg(n)
                            .arg(max_),
                        platform::vbInformation | platform::vbOKOnly, U("입력길이 초과"));
    Cut(box);
}

namespace {

// The rule on a plain line edit: keys before the box sees them, every user
// edit after it, and the focus leaving for another box of the program.
class ByteLimiter : public QObject {
  public:
    ByteLimiter(QLineEdit* box, long maxBytes) : QObject(box), box_(box), limit_(maxBytes) {
        setObjectName(QStringLiteral("ByteLimiter"));
        box->installEventFilter(this);
        platform::Connect(box, &QLineEdit::textEdited, this, [this] { limit_.Cut(box_); });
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
        } else if (e->type() == QEvent::FocusOut) {
            // A box or menu that takes the window's focus for a moment is not leaving.
            const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                limit_.LeaveCut(box_);
        }
        return false;
    }

  private:
    QLineEdit* box_;
    ByteLimit limit_;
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
