#include "platform/DropDown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <algorithm>

namespace platform {
namespace {

const char* const kSizerName = "dropDownSizer";

// Sits on the list's pop-up window: when the box shows it, the geometry the
// style chose is cut down to the height given, placed against the box.
class DropDownSizer : public QObject {
  public:
    explicit DropDownSizer(QComboBox* combo) : QObject(combo), combo_(combo) {
        setObjectName(kSizerName);
    }
    int height = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && height > 0) Fit(static_cast<QWidget*>(watched));
        return false;
    }

  private:
    void Fit(QWidget* popup) {
        const QRect chosen = popup->geometry();
        const int h = std::min(height, chosen.height());
        const QPoint boxTop = combo_->mapToGlobal(QPoint(0, 0));
        const QRect screen = combo_->screen() ? combo_->screen()->availableGeometry() : QRect();
        int top = boxTop.y() + combo_->height();
        if (screen.isValid() && top + h > screen.bottom() + 1 && boxTop.y() - h >= screen.top())
            top = boxTop.y() - h;
        popup->setGeometry(chosen.x(), top, chosen.width(), h);
        if (QAbstractItemView* v = combo_->view()) v->scrollTo(v->currentIndex());
    }
    QComboBox* combo_;
};

DropDownSizer* Sizer(const QComboBox* combo) {
    // Only this file makes children of that name.
    return static_cast<DropDownSizer*>(
        combo->findChild<QObject*>(QString::fromLatin1(kSizerName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void SetDropDownHeight(QComboBox* combo, int heightPx) {
    if (!combo) return;
    DropDownSizer* sizer = Sizer(combo);
    if (!sizer) {
        sizer = new DropDownSizer(combo);
        // The view lives in the pop-up window that the box made for it.
        combo->view()->window()->installEventFilter(sizer);
    }
    sizer->height = std::max(0, heightPx);
}

}  // namespace platform
