/*
 * A two-column combo control: a visible display list (HCComboList) shows the item texts, and a
 * hidden combo keeps each item's second text, the code, at the same index. Each item also carries
 * a long data value taken from that second text. Selection changes on the display list go through
 * SelectionChanged, which moves the hidden combo to the same index, drops any Text2 override and
 * raises Click. The display list reports keys, focus and double clicks as the owner's signals and
 * applies the AutoTab and focus-colour rules, reading the owner's fields. Design properties go
 * through a property bag with matching defaults.
 */
#include "controls/HCCombo.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "core/Errors.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/DropDown.h"
#include "platform/Fonts.h"
#include "platform/Handlers.h"
#include "platform/Units.h"

using core::U;

namespace controls {

class HCComboList : public QComboBox {
  public:
    explicit HCComboList(HCCombo* owner) : QComboBox(owner), owner_(owner) {
        focus.gotFocus = [this](Qt::FocusReason) {
            if (owner_->focusEffect_) owner_->ApplyBack(owner_->focusEffectParam_);
            if (owner_->autoShowItem_) {
                QPointer<HCComboList> self(this);
                // The popup opens on a zero-time timer, after the focus change has finished; the
                // QPointer and the checks skip it when the list was deleted, lost the focus, or
                // was hidden or disabled in the meantime.
                QTimer::singleShot(0, this, [self] {
                    if (self && self->hasFocus() && self->isVisible() && self->isEnabled())
                        self->showPopup();
                });
            }
            emit owner_->GotFocus();
        };
        focus.lostFocus = [this] {
            // Losing the focus restores 0xFFFFFF, not the stored BackColor.
            if (owner_->focusEffect_) owner_->ApplyBack(0xFFFFFF);
            emit owner_->LostFocus();
        };
    }
    platform::VbFocus focus{this};

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Tab and Backtab go straight to QComboBox without being reported, so focus navigation
        // keeps working.
        if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
            QComboBox::keyPressEvent(e);
            return;
        }
        // A KeyDown or KeyPress handler may delete the control; self then turns null and the
        // method returns without touching it.
        QPointer<HCComboList> self(this);
        int kc = platform::VbKeyCode(e);
        int shift = platform::VbShiftState(e->modifiers());
        emit owner_->KeyDown(kc, shift);
        if (!self) return;
        // AutoTab reads the code after KeyDown, so a handler that zeroed it cancels the move;
        // Right and Return go forward, Left goes back.
        if (owner_->autoTab_) {
            if (kc == platform::vbKeyRight || kc == platform::vbKeyReturn) {
                kc = 0;
                platform::SendTab(false);
            } else if (kc == platform::vbKeyLeft) {
                kc = 0;
                platform::SendTab(true);
            }
        }
        // KeyPress is raised only for keys that give a character code.
        const int ascii0 = platform::VbKeyAscii(e);
        int ascii = ascii0;
        if (ascii0 != 0) {
            emit owner_->KeyPress(ascii);
            if (!self) return;
        }
        // Enter never reaches a dialog's default button.
        if (kc == 0 || (ascii0 != 0 && ascii == 0) || e->key() == Qt::Key_Return ||
            e->key() == Qt::Key_Enter) {
            e->accept();
            return;
        }
        // Escape is ignored so that it propagates to the parent window.
        if (ascii0 == platform::vbKeyEscape) {  // goes on to the window
            e->ignore();
            return;
        }
        QComboBox::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override {
        // Auto-repeat releases and Tab releases raise no KeyUp, but the base class still gets
        // every release.
        if (!e->isAutoRepeat() && e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
            int kc = platform::VbKeyCode(e);
            int shift = platform::VbShiftState(e->modifiers());
            emit owner_->KeyUp(kc, shift);
        }
        QComboBox::keyReleaseEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QComboBox::mouseDoubleClickEvent(e);
        emit owner_->DblClick();
    }
    void focusInEvent(QFocusEvent* e) override {
        QComboBox::focusInEvent(e);
        focus.FocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        QComboBox::focusOutEvent(e);
        focus.FocusOut(e);
    }

  private:
    HCCombo* owner_;
};

namespace {
// The constructor's font and the default WriteProperties compares Font against.
QFont DefaultFont() { return platform::DesignFont(U("굴림체"), 9.75); }
}  // namespace

HCCombo::HCCombo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HCCombo"));
    // The display list takes the control's font, whoever sets it; a new
    // control keeps the height it is given until a font is set.
    setFont(DefaultFont());
    main_ = new HCComboList(this);
    main_->setObjectName(QStringLiteral("cmbMain"));
    main_->setEditable(false);
    // The hidden combo holds the second texts, index for index with main_, and is never shown.
    ext_ = new QComboBox(this);
    ext_->setObjectName(QStringLiteral("cmbExtItem"));
    ext_->hide();
    // Focus given to the control goes to the display list.
    setFocusProxy(main_);
    setFocusPolicy(Qt::StrongFocus);
    platform::Connect(main_, &QComboBox::currentIndexChanged, this, &HCCombo::SelectionChanged);
    ApplyBack(backColor_);
    // The design size in twips becomes pixels by integer division; FitHeight then fixes the height
    // to the display list's hint.
    resize(1515 / platform::kTwipsPerPixel, 315 / platform::kTwipsPerPixel);
    FitHeight();
}

QComboBox* HCCombo::cmbMain() const { return main_; }

void HCCombo::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Only the width follows a resize; the height stays the list's hint.
    main_->setGeometry(0, 0, width(), main_->sizeHint().height());
}

void HCCombo::FitHeight() {
    const int h = main_->sizeHint().height();
    // With a fixed height the control cannot be stretched vertically; the height is refitted after
    // every font change.
    setFixedHeight(h);
    main_->setGeometry(0, 0, width(), h);
}

void HCCombo::CheckIndex(int index) const {
    // Valid indices run from 0 to count-1, so an empty list rejects every index.
    if (index < 0 || index >= main_->count())
        throw core::AppError(core::errInvalidPropertyIndex,
                             QStringLiteral("Invalid property array index"));
}

void HCCombo::AddItem(const QString& Item, int Index, const QString& Item2) {
    const int n = main_->count();
    // With three items, -1 and 3 both insert at 3, while 4 or -2 throws.
    if (Index < -1 || Index > n)
        throw core::AppError(core::errInvalidCall,
                             QStringLiteral("Invalid procedure call or argument"));
    const int at = Index < 0 ? n : Index;
    long data = 0;
    double v = 0;
    // The data is Item2 read as a number, rounded half to even, when it fits the 32-bit range:
    // "12.5" gives 12 and "13.5" gives 14; non-numeric or larger text gives 0.
    if (core::IsNumeric(Item2, &v) && std::fabs(v) <= 2147483647.0)
        data = static_cast<long>(core::RoundHalfEven(v));
    // Adding never selects: a list without a selection keeps none.
    const int sel = main_->currentIndex();
    // filling_ and the signal blockers keep the insertion from reaching SelectionChanged or
    // raising Click.
    filling_ = true;
    {
        const QSignalBlocker b1(main_), b2(ext_);
        main_->insertItem(at, Item, QVariant::fromValue<qlonglong>(data));
        ext_->insertItem(at, Item2);
        // QComboBox selects the first item put into an empty list; resetting both combos to -1
        // keeps them unselected and aligned.
        if (sel < 0) {
            main_->setCurrentIndex(-1);
            ext_->setCurrentIndex(-1);
        }
    }
    filling_ = false;
    // newIndex_ records where the item went, which is the end for -1.
    newIndex_ = at;
}

void HCCombo::Clear() {
    {
        // Clearing raises no Click, and the Text2 override is dropped along with the items.
        const QSignalBlocker b1(main_), b2(ext_);
        main_->clear();
        ext_->clear();
    }
    text2Set_ = false;
    text2_.clear();
}

int HCCombo::ListCount() const { return main_->count(); }
int HCCombo::ListIndex() const { return main_->currentIndex(); }

void HCCombo::setListIndex(int index) {
    // -1 clears the selection; count or beyond throws.
    if (index < -1 || index >= main_->count())
        throw core::AppError(core::errInvalidPropertyValue,
                             QStringLiteral("Invalid property value"));
    // Re-selecting the current index raises no currentIndexChanged, so ext_ is aligned here
    // directly; Click is not raised and the Text2 override stays.
    if (index == main_->currentIndex()) {
        ext_->setCurrentIndex(index);
        return;
    }
    // A new index goes through currentIndexChanged to SelectionChanged.
    main_->setCurrentIndex(index);
}

void HCCombo::SelectionChanged(int index) {
    // AddItem's insertion is ignored here.
    if (filling_) return;
    ext_->setCurrentIndex(index);
    text2Set_ = false;
    // Click is raised only while the list is shown, so changes on a hidden control stay silent.
    if (main_->isVisible()) emit Click();
}

QString HCCombo::Text() const {
    return main_->currentIndex() < 0 ? QString() : main_->currentText();
}

void HCCombo::setText(const QString& text) {
    // The match on the display text is exact and case-sensitive; the first match is selected.
    const int i = main_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With no match the read-only error is raised, so the text can never name an item outside the
    // list.
    if (i < 0)
        throw core::AppError(core::errReadOnlyProperty,
                             QStringLiteral("'Text' property is read-only"));
    setListIndex(i);
}

QString HCCombo::Text2() const {
    // A code set through setText2 wins until the next selection change or Clear.
    if (text2Set_) return text2_;
    return ext_->currentIndex() < 0 ? QString() : ext_->currentText();
}

void HCCombo::setText2(const QString& code) {
    text2Set_ = true;
    text2_ = code;
}

QString HCCombo::List(int index) const {
    CheckIndex(index);
    return main_->itemText(index);
}

QString HCCombo::List2(int index) const {
    CheckIndex(index);
    return ext_->itemText(index);
}

long HCCombo::ItemData(int index) const {
    // -2 stands for the selected item; with nothing selected this gives -1 and CheckIndex throws.
    if (index == -2) index = main_->currentIndex();
    CheckIndex(index);
    return static_cast<long>(main_->itemData(index).toLongLong());
}

void HCCombo::setItemData(int index, long value) {
    CheckIndex(index);
    main_->setItemData(index, QVariant::fromValue<qlonglong>(value));
}

int HCCombo::FindItemData(long nItem) const {
    // Returns the first item with equal data, or -1 when there is none.
    for (int i = 0; i < main_->count(); ++i)
        if (main_->itemData(i).toLongLong() == nItem) return i;
    return -1;
}

int HCCombo::FindCODE(const QString& CODE, bool bMoveListidx) {
    for (int i = 0; i < ext_->count(); ++i) {
        if (ext_->itemText(i) == CODE) {
            // Selecting through setListIndex raises Click when the index changes while the control
            // is visible.
            if (bMoveListidx) setListIndex(i);
            return i;
        }
    }
    return -1;
}

void HCCombo::SetListSize(long TwipWidth, long TwipHeight) {
    // Twips to pixels with integer division, as the dropped list is sized.
    const int w = static_cast<int>(TwipWidth / platform::kTwipsPerPixel);
    const int h = static_cast<int>(TwipHeight / platform::kTwipsPerPixel);
    main_->view()->setMinimumWidth(w);
    // The row height comes from the first row's hint, or the font height plus 2 when the view
    // reports none, and is at least 1.
    const int row =
        std::max(1, main_->view()->sizeHintForRow(0) > 0 ? main_->view()->sizeHintForRow(0)
                                                         : main_->fontMetrics().height() + 2);
    // A height of 200 with rows of 18 pixels gives 11 visible items; a height below one row still
    // shows 1.
    main_->setMaxVisibleItems(std::max(1, h / row));
    platform::SetDropDownHeight(main_, h);
    // The pixel sizes are also kept as properties of the display list.
    main_->setProperty("droppedWidth", w);
    main_->setProperty("droppedHeight", h);
}

void HCCombo::ApplyBack(long color) {
    // Base and Button take the same colour; backColor_ is left alone, so the focus colours never
    // overwrite the stored value.
    QPalette p = main_->palette();
    const QColor c = platform::ColorFromNumber(color);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    main_->setPalette(p);
}

void HCCombo::setBackColor(long c) {
    backColor_ = c;
    ApplyBack(c);
}

void HCCombo::setForeColor(long c) {
    foreColor_ = c;
    QPalette p = main_->palette();
    p.setColor(QPalette::Text, platform::ColorFromNumber(c));
    p.setColor(QPalette::ButtonText, platform::ColorFromNumber(c));
    main_->setPalette(p);
}

void HCCombo::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The constructor's setFont runs before main_ is created, hence the test.
    if (e->type() == QEvent::FontChange && main_) FitHeight();
}

void HCCombo::ReadProperties(const platform::PropertyBag& bag) {
    borderStyle_ = bag.Read("BorderStyle", 0).toInt();
    autoTab_ = bag.Read("AutoTab", true).toBool();
    autoShowItem_ = bag.Read("AutoShowItem", true).toBool();
    // BackColor and ForeColor go through their setters, so the display list's palette changes at
    // once.
    setBackColor(bag.Read("BackColor", static_cast<qlonglong>(0x80000005L)).toLongLong());
    setForeColor(bag.Read("ForeColor", static_cast<qlonglong>(0x80000008L)).toLongLong());
    setEnabled(bag.Read("Enabled", true).toBool());
    // The font is applied only when one was stored; otherwise the current font stays.
    if (bag.Contains("Font")) setFont(bag.Read("Font", QFont()).value<QFont>());
    backStyle_ = bag.Read("BackStyle", 0).toInt();
    focusEffect_ = bag.Read("FocusEffect", false).toBool();
    focusEffectParam_ = bag.Read("FocusEffectParam", 12640511LL).toLongLong();
}

void HCCombo::WriteProperties(platform::PropertyBag& bag) const {
    bag.Write("BorderStyle", borderStyle_, 0);
    bag.Write("AutoTab", autoTab_, true);
    bag.Write("AutoShowItem", autoShowItem_, true);
    bag.Write("BackColor", static_cast<qlonglong>(backColor_), static_cast<qlonglong>(0x80000005L));
    bag.Write("ForeColor", static_cast<qlonglong>(foreColor_), static_cast<qlonglong>(0x80000008L));
    bag.Write("Enabled", isEnabled(), true);
    // The font is written against DefaultFont, the one the constructor sets.
    bag.Write("Font", font(), DefaultFont());
    bag.Write("BackStyle", backStyle_, 0);
    bag.Write("FocusEffect", focusEffect_, false);
    bag.Write("FocusEffectParam", static_cast<qlonglong>(focusEffectParam_), 12640511LL);
}

}  // namespace controls
