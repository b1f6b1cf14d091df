#pragma once
// The code combo box HCCombo: a drop-down list whose items carry a display
// text (Text, List) and a hidden code (Text2, List2), plus item data that is
// the code's number when the code is one. Enter and Right move the focus to
// the next control, Left to the previous one (AutoTab); Up and Down change
// the selection; the list drops down when the box gets the focus
// (AutoShowItem).
#include <QComboBox>
#include <QFont>
#include <QWidget>

#include "platform/VbControl.h"
#include "shell/FormStyle.h"

namespace controls {

class HCComboList;

// No window calls List, List2, ItemData, setItemData, FindItemData, FindCODE,
// setText2, setForeColor or the property-bag members today; they stay as the
// combo's list and property interface.
class HCCombo : public QWidget, public shell::DropListSizing {
    Q_OBJECT
  public:
    explicit HCCombo(QWidget* parent = nullptr);

    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { borderStyle_ = v; }
    // Index -1 adds at the end; an index past the end is refused (error 5).
    void AddItem(const QString& Item, int Index = -1, const QString& Item2 = QString());
    void Clear();
    int ListCount() const;
    int ListIndex() const;
    // -1 clears the selection; another index that names no item is refused (error 380).
    void setListIndex(int index);
    bool AutoTab() const { return autoTab_; }
    void setAutoTab(bool on) { autoTab_ = on; }
    bool AutoShowItem() const { return autoShowItem_; }
    void setAutoShowItem(bool on) { autoShowItem_ = on; }
    void SetListSize(long TwipWidth, long TwipHeight) override;
    QString Text() const;
    // Selects the item showing that text; a text no item shows is refused (error 383).
    void setText(const QString& text);
    QString Text2() const;
    void setText2(const QString& code);
    QString List(int index) const;
    QString List2(int index) const;
    long ItemData(int index = -2) const;
    void setItemData(int index, long value);
    int NewIndex() const { return newIndex_; }
    int FindItemData(long nItem) const;
    int FindCODE(const QString& CODE, bool bMoveListidx = false);
    long BackColor() const { return backColor_; }
    void setBackColor(long c);
    long ForeColor() const { return foreColor_; }
    void setForeColor(long c);
    // Enabled, Font: the QWidget ones, which the display list follows.
    bool Enabled() const { return isEnabled(); }
    QFont Font() const { return font(); }
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v) { backStyle_ = v; }
    QWidget* hWnd() { return this; }
    bool FocusEffect() const { return focusEffect_; }
    void setFocusEffect(bool on) { focusEffect_ = on; }
    long FocusEffectParam() const { return focusEffectParam_; }
    void setFocusEffectParam(long c) { focusEffectParam_ = c; }

    void ReadProperties(const platform::PropertyBag& bag);
    void WriteProperties(platform::PropertyBag& bag) const;

    QComboBox* cmbMain() const;
    QComboBox* cmbExtItem() const { return ext_; }

  signals:
    void DblClick();
    void KeyDown(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void Click();
    void GotFocus();
    void LostFocus();

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    friend class HCComboList;
    void SelectionChanged(int index);
    void ApplyBack(long color);
    void FitHeight();
    void CheckIndex(int index) const;

    HCComboList* main_ = nullptr;
    QComboBox* ext_ = nullptr;
    int borderStyle_ = 0;
    bool autoTab_ = true;
    bool autoShowItem_ = true;
    int backStyle_ = 0;
    bool focusEffect_ = false;
    long focusEffectParam_ = 12640511;
    long backColor_ = 0x80000005L;
    long foreColor_ = 0x80000008L;
    int newIndex_ = -1;
    bool text2Set_ = false;
    QString text2_;
    bool filling_ = false;
};

}  // namespace controls
