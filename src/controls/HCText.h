#pragma once
// The formatted text box HCText: one line of input filtered by kind of value
// (AcceptType: 0 any text, 1 number, 2 Latin letters, 3 telephone number,
// 4 time of day, 5 ten digits), live thousands separators and decimal places
// for numbers, formatting of telephone numbers, times and ten-digit numbers
// when the box is left, a length limit in bytes of code page 949 (a Hangul
// syllable counts 2, never cut in half), case conversion, Enter / Down / Up
// moving the focus like Tab, a remembered Hangul or English input mode per
// box, a focus colour and optional drawn edge lines.
//
// Hosts that build the box in code and want the load rules (right alignment
// and "0" of a number box) go through ReadProperties; setting AcceptType
// later does not realign, as with a stored design.
#include <QFont>
#include <QWidget>

#include "controls/ByteLimit.h"
#include "platform/VbControl.h"

namespace controls {

class HCTextBox;

// No window calls SelStart, setSelStart, setAppearance, setBorderStyle,
// setTopMagin, setEdgeWidth, setEdgeColor, setEdgeFocus or setEdgeFocusColor
// today; they stay as the box's settable properties, with the effects hosts and
// stored designs rely on.
class HCText : public QWidget {
    Q_OBJECT
    // For the shared helpers that read a control's text by name (CheckRequired...).
    Q_PROPERTY(QString Text READ Text WRITE setText)
  public:
    explicit HCText(QWidget* parent = nullptr);

    // Enabled, Font: the QWidget ones; the inner box follows them (changeEvent).
    bool Enabled() const { return isEnabled(); }
    QWidget* hWnd() const;
    long ForeColor() const { return foreColor_; }
    void setForeColor(long c);
    // A separated number box reads without separators ("1,234" -> "1234").
    // A number the program put in that the box shows rounded (1000.5 as
    // "1,001") reads as it was put in until the user edits the box, so a
    // value nobody changed is saved as it came.
    QString Text() const;
    void setText(const QString& value);
    // Puts in text the user typed elsewhere (a word searched for, handed on to
    // a new record): what the box would take from a paste, a text beyond
    // MaxLength told and cut at once.
    void EnterText(const QString& value);
    long ConvertCase() const { return convertCase_; }
    void setConvertCase(long v) { convertCase_ = v; }
    long AcceptType() const { return acceptType_; }
    void setAcceptType(long v) { acceptType_ = v; }
    bool ShowSeparate() const { return showSeparate_; }
    void setShowSeparate(bool on);
    long MaxLength() const { return limit_.maxBytes(); }
    void setMaxLength(long v) { limit_.setMaxBytes(v); }
    bool Locked() const;
    void setLocked(bool on);
    bool bChanged() const { return bChanged_; }
    // Only the control changes it: refused with error 382.
    [[noreturn]] void setbChanged(bool);
    int IMEMode() const { return imeMode_; }
    void setIMEMode(int mode);
    int DecPlace() const { return decPlace_; }
    void setDecPlace(int v);
    QString PasswordChar() const { return passwordChar_; }
    void setPasswordChar(const QString& c);
    // "9" -> "09:00", "0930" -> "09:30"; an invalid time shows its message and gives "".
    static QString FormatTime(const QString& sTime);
    static QString FormatTelNo(const QString& text);
    bool AutoTab() const { return autoTab_; }
    void setAutoTab(bool on) { autoTab_ = on; }
    int Appearance() const { return appearance_; }
    void setAppearance(int v);
    QFont Font() const { return font(); }
    bool FocusEffect() const { return focusEffect_; }
    void setFocusEffect(bool on) { focusEffect_ = on; }
    long FocusEffectParam() const { return focusEffectParam_; }
    void setFocusEffectParam(long c) { focusEffectParam_ = c; }
    long BackColor() const { return backColor_; }
    void setBackColor(long c);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);
    long TopMagin() const { return topMagin_; }
    void setTopMagin(long twips);
    int SelStart() const;
    void setSelStart(int pos);
    int EdgeWidth() const { return edgeWidth_; }
    void setEdgeWidth(int px);
    long EdgeColor() const { return edgeColor_; }
    void setEdgeColor(long c);
    bool EdgeFocus() const { return edgeFocus_; }
    void setEdgeFocus(bool on) { edgeFocus_ = on; }
    long EdgeFocusColor() const { return edgeFocusColor_; }
    void setEdgeFocusColor(long c) { edgeFocusColor_ = c; }

    void ReadProperties(const platform::PropertyBag& bag);
    void WriteProperties(platform::PropertyBag& bag) const;

    // The text as leaving the box leaves it: trailing blanks dropped, an empty
    // number "0", telephone numbers, times and ten-digit numbers formatted
    // (nothing is cut to MaxLength: the limit bounds what the user adds).
    // Leaving runs it; a save that takes the value while the caret is still in
    // the box runs it first.
    void ApplyLeaveFormat();

    platform::VbLineEdit* txtBox() const;
    QWidget* LineEdge(int i) const { return edge_[i]; }
    // The remembered input mode (true = Hangul).
    bool RememberedHangul() const { return hanMode_; }

    QSize sizeHint() const override { return QSize(1215 / 15, 330 / 15); }

  signals:
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int& Shift);
    void KeyDown(int& KeyCode, int& Shift);
    void Change();
    void Click();
    void DblClick();
    void GotFocus();
    void LostFocus();
    // The leave check (platform::VbFocus): Cancel refuses the move, and so
    // does a handler that fails (reported at its top).
    void Validate(bool& Cancel);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private:
    friend class HCTextBox;
    void OnKeyDown(int& kc, int& shift);
    void OnKeyPress(int& ka);
    void OnKeyUp(int& kc, int& shift);
    void OnChange();
    void OnGotFocus();
    void OnLostFocus();
    void RecordMode(bool hangul);
    void Layout();
    void ApplyBack(long color);
    void ApplyEdges(int width, long color);
    void SetEdgeVisible();
    bool IsNumberKind() const {
        return acceptType_ == 1 || acceptType_ == 3 || acceptType_ == 4 || acceptType_ == 5;
    }
    QString Zeros() const { return QString(decPlace_, QChar('0')); }

    HCTextBox* box_;
    QWidget* edge_[4];
    long topMagin_ = 0;
    long focusEffectParam_ = 12640511;
    bool focusEffect_ = false;
    bool autoTab_ = true;
    int decPlace_ = 0;
    bool bChanged_ = false;
    long convertCase_ = 0;
    long acceptType_ = 0;
    bool showSeparate_ = false;
    bool hanMode_ = false;
    bool firstFocus_ = true;
    int edgeWidth_ = 1;
    long edgeColor_ = 0xFFFFFF;
    bool edgeFocus_ = false;
    long edgeFocusColor_ = 0xFFFFFF;
    bool reformatting_ = false;
    bool settingText_ = false;
    // The value setText was given while the box shows it rounded, and what
    // the box showed for it; null once the user edits the box.
    QString exact_;
    QString exactShown_;
    bool loading_ = false;
    long foreColor_ = 0x80000008L;
    long backColor_ = 0xFFFFFF;
    ByteLimit limit_;
    int imeMode_ = 0;
    QString passwordChar_;
    int appearance_ = 1;
    int borderStyle_ = 1;
    bool surfaceWhite_ = false;
    bool ownDisabled_ = false;
};

}  // namespace controls
