#pragma once
// The lookup box: a name box with a small code panel on its left. The user
// types a name, or the start of one, and presses Enter; the find-or-register
// lookup of the box's kind (customer, product or staff user) picks a record,
// whose code the box then holds beside the name. Any later change of the text
// drops the code again.
//
// Hosts read CODE() in their AfterFind handler and whenever they build a
// query; an empty CODE() means that no record is chosen.
#include <QFont>
#include <QString>
#include <QWidget>

#include "platform/VbControl.h"

class QLabel;

namespace controls {

// No window calls setBackColor, setCodeShow or the property-bag members today;
// they stay as the lookup box's properties.
class ucFindBox : public QWidget {
    Q_OBJECT
  public:
    // What the box looks up.
    enum Kind : long { ftCust = 0, ftProd = 1, ftLUser = 2 };

    explicit ucFindBox(QWidget* parent = nullptr);

    // The text of the name box; assigning it acts as typing does (the code is
    // dropped and AfterFind(False) raised once the box is visible).
    QString Text() const;
    void setText(const QString& value);
    // The code of the chosen record; assigning it sets only the code.
    QString CODE() const;
    void setCODE(const QString& value);
    // FindType 0: the customer kind ("0" suppliers, "1" sales customers);
    // FindType 1: the product lookup's filter; FindType 2: unused.
    QString FilterVal() const { return filterVal_; }
    void setFilterVal(const QString& v) { filterVal_ = v; }
    long FindType() const { return findType_; }
    void setFindType(long v) { findType_ = v; }
    // Enabled, Font: the QWidget ones. The name box takes the control's font;
    // the box's own Enabled also paints the name box white (enabled) or grey
    // &HE0E0E0 (disabled), a container's does not.
    bool Enabled() const { return isEnabled(); }
    bool bAddNew() const { return bAddNew_; }
    void setbAddNew(bool on) { bAddNew_ = on; }
    bool AutoTab() const { return autoTab_; }
    void setAutoTab(bool on) { autoTab_ = on; }
    QFont Font() const { return font(); }
    // 0 leaves the input method alone, 3 disables it, 8 English, 10 Hangul;
    // the name box takes it back whenever it gets the focus.
    int IMEMode() const { return imeMode_; }
    void setIMEMode(int mode);
    bool CodeShow() const { return codeShow_; }
    void setCodeShow(bool on);
    long BackColor() const { return backColor_; }
    void setBackColor(long colour);

    // Shows the record of a code the host already knows: the name from the
    // name lookup of FindType (customers: the short name when sParam is "",
    // else the company name), then the code, also when no name was found.
    void FindName(const QString& CCode, const QString& sParam = QString());
    // Runs the find (Enter in the name box).
    void ProcFind();
    // The box keeps no multiple selection.
    QString GetSQL() const { return QString(); }
    long GetMultiSelCount() const { return 0; }

    // The host's stored design, applied in the fixed order when it loads.
    void ReadProperties(const platform::PropertyBag& bag);
    void WriteProperties(platform::PropertyBag& bag) const;

    QSize sizeHint() const override;

    QLabel* const pnlCCode;
    platform::VbLineEdit* const txtName;

  signals:
    void KeyDown(int& KeyCode, int& Shift);
    void KeyUp(int& KeyCode, int& Shift);
    void KeyPress(int& KeyAscii);
    // After a find (true when a record is chosen) and after every change of
    // the name box's text (false).
    void AfterFind(bool& Succ);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    void Layout();
    void OnTextChanged();
    void OnKeyDown(int& keyCode, int& shift);
    void ApplyInputMode();
    void RaiseAfterFind(bool succ);
    void PaintBack(long colour);

    QString filterVal_ = QStringLiteral("0");
    long findType_ = ftCust;
    bool bAddNew_ = false;
    bool autoTab_ = true;
    bool codeShow_ = true;
    int imeMode_ = 0;
    int rememberedMode_ = 0;
    long backColor_ = 0x80000005L;
    bool filling_ = false;
    bool ownDisabled_ = false;
};

}  // namespace controls
