/*
 * Implements the text box HCText, a container holding an HCTextBox line edit and four edge strips
 * that draw the border when there is no frame. Keys from the inner box go through OnKeyDown,
 * OnKeyPress and OnKeyUp, which filter characters by AcceptType, convert case, apply the byte
 * limit and auto-tab, then re-emit them. Paste and input-method commits go through the same
 * filters in HCTextBox. For AcceptType 1 with separators, setText and OnChange reformat the text
 * with thousands separators, guarded by settingText_ and reformatting_, while exact_ keeps a set
 * value the format would alter. Leaving the box trims it and formats phone numbers, times or the
 * 3-3-4 pattern, and each focus restores the recorded Hangul or English input mode.
 */
#include "controls/HCText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QRegularExpression>

#include "core/Errors.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "platform/Fonts.h"
#include "platform/Handlers.h"
#include "platform/InputLanguage.h"
#include "platform/Seams.h"
#include "platform/Units.h"

using core::U;

namespace controls {

namespace {

// Hangul syllables, compatibility jamo and conjoining jamo.
bool IsHangul(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x3131 && u <= 0x318E) ||
           (u >= 0x1100 && u <= 0x11FF);
}

bool IsAsciiDigit(int k) { return k >= '0' && k <= '9'; }
bool IsAsciiLetter(int k) { return (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z'); }

QString AppTitle() { return core::gSession().gAppName; }

// The box's own font until the host gives it one.
QFont DefaultFont() { return platform::DesignFont(U("굴림"), 9.75); }

}  // namespace

// The text box inside the control: clicks, paste and input-method evidence.
class HCTextBox : public platform::VbLineEdit {
  public:
    // owner_ gives the box the control's private state (limit_, acceptType_, decPlace_,
    // convertCase_) so its filters match typing.
    HCTextBox(HCText* owner) : platform::VbLineEdit(owner), owner_(owner) {}

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        platform::VbLineEdit::mouseReleaseEvent(e);
        // Click fires only on a left-button release inside the box, so a press dragged out and
        // released elsewhere does not count.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            emit owner_->Click();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        platform::VbLineEdit::mouseDoubleClickEvent(e);
        emit owner_->DblClick();
    }
    void inputMethodEvent(QInputMethodEvent* e) override {
        // Hangul composed or committed: the input method is in Hangul mode.
        const QString seen = e->preeditString() + e->commitString();
        // Any Hangul in the preedit or the commit records Hangul mode.
        if (std::any_of(seen.begin(), seen.end(), IsHangul)) owner_->RecordMode(true);
        // Committed characters are typing: what does not fit is not taken.
        const QString kept = owner_->limit_.Fit(this, e->commitString());
        if (kept != e->commitString())
            e->setCommitString(kept, e->replacementStart(), e->replacementLength());
        platform::VbLineEdit::inputMethodEvent(e);
    }
    // Pastes like typing: stops at the first line break, drops characters the AcceptType refuses,
    // converts case for non-number kinds, then fits the result to the byte limit.
    void PasteText(const QString& text) override {
        QString t;
        const long at = owner_->acceptType_;
        for (QChar c : text) {
            // Only the first line is kept: "AB\r\nCD" pastes "AB".
            if (c == '\r' || c == '\n') break;
            const int k = c.unicode();
            bool ok = true;
            if (at == 2)
                ok = IsAsciiLetter(k);
            else if (at == 1)
                ok = IsAsciiDigit(k) || k == '-' || (k == '.' && owner_->decPlace_ > 0);
            else if (at >= 3 && at <= 5)
                ok = IsAsciiDigit(k);
            if (!ok) continue;
            if (!owner_->IsNumberKind() && owner_->convertCase_ == 1)
                c = c.toUpper();
            else if (!owner_->IsNumberKind() && owner_->convertCase_ == 2)
                c = c.toLower();
            t += c;
        }
        // Checked after filtering, so a locked box neither beeps nor changes.
        if (isReadOnly()) return;
        // The beep comes only when something was pasted but all of it was refused; an empty paste
        // stays silent.
        if (t.isEmpty() && !text.isEmpty()) {
            platform::VbBeep();
            return;
        }
        const QString kept = owner_->limit_.Fit(this, t);
        // wanted is the byte length the box would have reached: its current bytes, minus the
        // replaced selection, plus the filtered paste. TellCut reports it when Fit shortened the
        // text.
        const int wanted =
            core::LenByte(this->text()) - core::LenByte(selectedText()) + core::LenByte(t);
        insert(kept);
        if (kept != t) owner_->limit_.TellCut(wanted);
    }

  private:
    HCText* owner_;
};

HCText::HCText(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HCText"));
    box_ = new HCTextBox(this);
    box_->setObjectName(QStringLiteral("txtBox"));
    // Four edge strips, hidden until SetEdgeVisible shows them.
    for (int i = 0; i < 4; ++i) {
        edge_[i] = new QWidget(this);
        edge_[i]->setObjectName(QStringLiteral("LineEdge(%1)").arg(i));
        edge_[i]->setAutoFillBackground(true);
        edge_[i]->hide();
    }
    // Puts the edge width on each strip before Layout first reads it back.
    ApplyEdges(edgeWidth_, edgeColor_);
    setFocusProxy(box_);
    setFocusPolicy(Qt::StrongFocus);
    // The inner box takes the control's font, whoever sets it.
    setFont(DefaultFont());
    ApplyBack(backColor_);
    setForeColor(foreColor_);

    box_->keyDown = [this](int& kc, int& sh) { OnKeyDown(kc, sh); };
    box_->keyPress = [this](int& ka) { OnKeyPress(ka); };
    box_->keyUp = [this](int& kc, int& sh) { OnKeyUp(kc, sh); };
    box_->focus.gotFocus = [this](Qt::FocusReason) { OnGotFocus(); };
    box_->focus.lostFocus = [this] { OnLostFocus(); };
    // The validate round only runs for a host that listens to Validate.
    box_->focus.validates = [this](QWidget*) {
        return isSignalConnected(QMetaMethod::fromSignal(&HCText::Validate));
    };
    // A host's check that failed (reported at its top) refuses the move: it
    // never passed the value. Nothing of this closure is read after the emit,
    // as the host may delete the box there.
    box_->focus.validate = [this](QWidget*) {
        bool cancel = false;
        const platform::HandlerFailureWatch failure(this);
        emit Validate(cancel);
        return !cancel && !failure.Failed();
    };
    // Every text change reaches OnChange, including the program's own setText calls.
    platform::Connect(box_, &QLineEdit::textChanged, this, &HCText::OnChange);
    resize(sizeHint());
}

platform::VbLineEdit* HCText::txtBox() const { return box_; }
// hWnd is the inner box, the widget that holds the focus and the input.
QWidget* HCText::hWnd() const { return box_; }

// ---- properties -------------------------------------------------------------

void HCText::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // The box's own Enabled (not a container's) sets the colour: white when
    // enabled, light grey when not, whatever BackColor was.
    const bool ownDisabled = testAttribute(Qt::WA_ForceDisabled);
    if (e->type() == QEvent::EnabledChange && ownDisabled != ownDisabled_) {
        ownDisabled_ = ownDisabled;
        // backColor_ is updated too, so WriteProperties stores the white or grey.
        backColor_ = ownDisabled ? 0xE0E0E0 : 0xFFFFFF;
        ApplyBack(backColor_);
    }
}

void HCText::setForeColor(long c) {
    foreColor_ = c;
    QPalette p = box_->palette();
    p.setColor(QPalette::Text, platform::ColorFromNumber(c));
    box_->setPalette(p);
}

void HCText::ApplyBack(long color) {
    QPalette p = box_->palette();
    // The Base role is the line edit's background.
    p.setColor(QPalette::Base, platform::ColorFromNumber(color));
    box_->setPalette(p);
}

void HCText::setBackColor(long c) {
    backColor_ = c;
    ApplyBack(c);
}

QString HCText::Text() const {
    const QString t = box_->text();
    // exact_ is returned only while the box still shows exactly what setText left there; any later
    // change falls back to reading the box.
    if (!exact_.isNull() && t == exactShown_) return exact_;
    if (acceptType_ == 1 && showSeparate_)
        return core::Format(t, decPlace_ == 0 ? QStringLiteral("0") : "0." + Zeros());
    return t;
}

void HCText::setText(const QString& value) {
    exact_ = QString();
    // settingText_ keeps OnChange from clearing exact_ on this program-made change.
    settingText_ = true;
    box_->setText(value);
    if (acceptType_ == 1 && showSeparate_) {
        const QString f = core::Format(
            box_->text(), decPlace_ == 0 ? QStringLiteral("#,##0") : "#,##0." + Zeros());
        if (f != box_->text()) {
            // reformatting_ makes OnChange skip the second setText.
            reformatting_ = true;
            box_->setText(f);
            reformatting_ = false;
        }
        double v = 0;
        // Keeps the given value when the shown text reads back as a different number. For example,
        // with DecPlace 0 the pattern has no fraction, so "12.7" cannot show its fraction and
        // Text() keeps returning "12.7" until the box changes.
        if (core::IsNumeric(value, &v) && core::Val(Text()) != v) {
            exact_ = value;
            exactShown_ = box_->text();
        }
    }
    settingText_ = false;
}

void HCText::EnterText(const QString& value) {
    // The limit is applied after the text is set, so an over-long entry is cut and the cut is
    // reported.
    setText(platform::AdmitEntry(value));
    limit_.TellAndCut(box_);
}

void HCText::setShowSeparate(bool on) {
    showSeparate_ = on;
    double v = 0;
    // Only a numeric text is reformatted; an empty or non-numeric text stays as it is.
    if (acceptType_ == 1 && core::IsNumeric(box_->text(), &v))
        box_->setText(core::Format(v, on ? QStringLiteral("#,##0") : QStringLiteral("0")));
}

bool HCText::Locked() const { return box_->isReadOnly(); }
void HCText::setLocked(bool on) { box_->setReadOnly(on); }

void HCText::setbChanged(bool) {
    // bChanged cannot be set at run time; the error is thrown to the caller.
    throw core::AppError(core::errSetNotAtRuntime, QStringLiteral("Set not supported at runtime"));
}

void HCText::setIMEMode(int mode) {
    imeMode_ = mode;
    // IMEMode 3 turns the input method off for the box.
    box_->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
}

void HCText::setDecPlace(int v) {
    if (v < 0) {
        // A negative DecPlace is reported and stored as 0.
        platform::SysMsgBox(U("음수는 설정할 수 없습니다."), platform::vbOKOnly, AppTitle());
        v = 0;
    }
    decPlace_ = v;
}

void HCText::setPasswordChar(const QString& c) {
    // Only the first character counts; an empty string turns masking off.
    passwordChar_ = c.left(1);
    if (passwordChar_.isEmpty()) {
        box_->setEchoMode(QLineEdit::Normal);
        box_->setStyleSheet(QString());
    } else {
        box_->setEchoMode(QLineEdit::Password);
        // The character goes into the style sheet as its code point.
        box_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1; }")
                                .arg(passwordChar_.at(0).unicode()));
    }
}

void HCText::setAppearance(int v) {
    appearance_ = v;
    SetEdgeVisible();
}

void HCText::setBorderStyle(int v) {
    borderStyle_ = v;
    // BorderStyle 0 removes the frame; when Appearance is 0 as well, the edge strips draw the
    // border instead.
    box_->setFrame(v != 0);
    SetEdgeVisible();
}

void HCText::SetEdgeVisible() {
    const bool show = borderStyle_ == 0 && appearance_ == 0;
    for (QWidget* e : edge_) e->setVisible(show);
}

void HCText::setTopMagin(long twips) {
    topMagin_ = twips;
    Layout();
}

int HCText::SelStart() const { return box_->cursorPosition(); }
void HCText::setSelStart(int pos) { box_->setCursorPosition(pos); }

void HCText::setEdgeWidth(int px) {
    edgeWidth_ = px;
    ApplyEdges(px, edgeColor_);
}

void HCText::setEdgeColor(long c) {
    edgeColor_ = c;
    ApplyEdges(edgeWidth_, c);
}

void HCText::ApplyEdges(int width, long color) {
    for (QWidget* e : edge_) {
        QPalette p = e->palette();
        p.setColor(QPalette::Window, platform::ColorFromNumber(color));
        e->setPalette(p);
        e->setProperty("edgeWidth", width);
    }
    Layout();
}

void HCText::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

void HCText::Layout() {
    const int W = width(), H = height();
    int a = 0, p = 0, q = 0;
    const int w = edge_[0]->property("edgeWidth").toInt();
    // Only the edge-drawn look insets the box by the edge width a. p and q offset the top/left and
    // bottom/right strips: width 1 gives p 0 and q 1, width 3 gives p 1 and q 2.
    if (borderStyle_ == 0 && appearance_ == 0) {
        a = w;
        p = w == 1 ? 0 : 1;
        q = w == 1 ? 1 : w - 1;
    }
    // TopMagin is converted from twips to pixels and used only when the height holds twice the
    // margin; otherwise the box starts at the top.
    const int margin = static_cast<int>(topMagin_ / platform::kTwipsPerPixel);
    // For example, H 24, a 3 px margin and edges of width 1 give t = 4 and a box height of 24 − 8
    // = 16.
    const int t = (H >= 2 * margin) ? a + margin : 0;
    surfaceWhite_ = t > 0;
    // A white background fills the margin left around the box.
    setAutoFillBackground(surfaceWhite_);
    if (surfaceWhite_) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
    }
    box_->setGeometry(a, t, std::max(0, W - 2 * a), std::max(0, H - 2 * t));
    // A strip is at least 1 px thick, even for an edge width of 0.
    const int lw = std::max(1, w);
    edge_[0]->setGeometry(0, p, W, lw);
    // Bottom strip: H 24, q 1 and lw 1 put it at y = 23, clamped at 0.
    edge_[1]->setGeometry(0, std::max(0, H - q - lw + 1), W, lw);
    edge_[2]->setGeometry(p, 0, lw, H);
    edge_[3]->setGeometry(std::max(0, W - q - lw + 1), 0, lw, H);
}

// ---- keys -------------------------------------------------------------------

void HCText::RecordMode(bool hangul) {
    // Switches the system mode only when it differs, then records what the box reports, so
    // hanMode_ follows the actual mode.
    if (platform::InputHangul() != hangul) core::SetHanEngMode(hangul, box_);
    hanMode_ = core::GetHanEngMode(box_);
}

void HCText::OnKeyDown(int& kc, int& shift) {
    // With AutoTab, Down and Up send a Tab forward or back; the key still reaches KeyDown.
    if (kc == platform::vbKeyDown && autoTab_)
        platform::SendTab(false);
    else if (kc == platform::vbKeyUp && autoTab_)
        platform::SendTab(true);
    else if (kc == platform::vbKeyDelete && acceptType_ == 1 && decPlace_ > 0) {
        const QString t = box_->text();
        const int c = box_->cursorPosition();
        // Delete just before the "." would remove the decimal point.
        if (c < t.size() && t.at(c) == '.') {
            kc = 0;
            return;  // refused in front of the decimal point, without KeyDown
        }
    } else if ((kc == platform::vbKeyDecimal || kc == platform::vbKeyPeriod) && decPlace_ > 0) {
        const int dot = box_->text().indexOf('.');
        // The period key moves the caret just past the point (or to 0 when there is none): "12.30"
        // with the caret at 0 moves to 3.
        box_->setCursorPosition(dot < 0 ? 0 : dot + 1);
    } else if (kc == platform::vbKeyProcessKey) {
        RecordMode(true);  // the input method is composing
    } else if (kc == platform::vbKeyHangul) {
        RecordMode(!platform::InputHangul());  // the Korean keyboard's mode key
    }
    emit KeyDown(kc, shift);
}

void HCText::OnKeyPress(int& ka) {
    // The host sees the key first and can cancel it by setting 0.
    emit KeyPress(ka);
    const int k = ka;
    if (k == 0) return;
    if (k == platform::vbKeyBack) {
        const int c = box_->cursorPosition();
        if (acceptType_ == 1 && decPlace_ > 0 && c > 0 && !box_->hasSelectedText() &&
            box_->text().at(c - 1) == '.')
            ka = 0;
        return;
    }
    if (k == 1) return;  // Ctrl+A selects the whole text, whatever the box accepts
    // Enter passes every filter, and "-" passes only for AcceptType 1; number kinds otherwise take
    // only digits.
    const bool allowed = k == platform::vbKeyReturn || (k == '-' && acceptType_ == 1);
    if (acceptType_ == 2) {
        if (!IsAsciiLetter(k) && !allowed) {
            ka = 0;
            platform::VbBeep();
            return;
        }
    } else if (IsNumberKind()) {
        if (!IsAsciiDigit(k) && !allowed) {
            ka = 0;
            platform::VbBeep();
            return;
        }
    }
    // Case is converted only for ASCII keys of non-number kinds.
    if (!IsNumberKind() && k > 0 && k < 128) {
        if (convertCase_ == 1)
            ka = QChar(k).toUpper().unicode();
        else if (convertCase_ == 2)
            ka = QChar(k).toLower().unicode();
    }
    if (k == platform::vbKeyReturn) {
        // Enter never reaches the box; with AutoTab it moves to the next control.
        ka = 0;
        if (autoTab_) platform::SendTab(false);
        return;
    }
    // A typed letter outside any composition: the input method is in English mode.
    if (IsAsciiLetter(k) && imeMode_ != 3 && box_->testAttribute(Qt::WA_InputMethodEnabled))
        RecordMode(false);
    // The box's own limit: typing stops where the bytes would exceed MaxLength.
    if ((ka >= 32 || ka < 0) && limit_.Refuses(box_, platform::VbCharText(ka))) ka = 0;
}

void HCText::OnKeyUp(int& kc, int& shift) { emit KeyUp(kc, shift); }

// ---- change and focus -------------------------------------------------------

void HCText::OnChange() {
    if (reformatting_) return;
    if (!settingText_) exact_ = QString();  // the user's edit: the box reads as shown
    if (acceptType_ == 1 && showSeparate_) {
        const QString t = box_->text();
        const QString pattern = decPlace_ == 0 ? QStringLiteral("#,##0") : "#,##0." + Zeros();
        int surplus = 0;
        const int dot = t.indexOf('.');
        if (decPlace_ != 0 && dot >= 0)
            surplus = static_cast<int>(t.size()) - (dot + 1) - decPlace_;
        QString n;
        if (surplus > 0)
            n = core::Format(t.left(t.size() - surplus), pattern);
        else if (t == QStringLiteral("-"))
            n = t;
        else if (t == QStringLiteral("-0"))
            n = "-" + core::Format(0.0, pattern);
        else
            n = core::Format(t, pattern);
        // Any minus sign is moved to the front.
        if (n.contains('-')) n = "-" + QString(n).remove('-');
        if (n != t) {
            const int caret = box_->cursorPosition();
            int c = caret;
            // Moves the caret past an added separator: "1234" with the caret at 4 becomes "1,234"
            // with the caret at 5. When decimals were added without a typed point, the caret
            // stays. A shorter text moves the caret one left, unless surplus digits were cut.
            if (n.size() > t.size())
                c = (decPlace_ > 0 && !t.contains('.')) ? caret : caret + 1;
            else if (n.size() < t.size())
                c = surplus > 0 ? caret : std::max(0, caret - 1);
            reformatting_ = true;
            box_->setText(n);
            reformatting_ = false;
            box_->setCursorPosition(std::min(c, static_cast<int>(n.size())));
        }
    }
    // While ReadProperties runs, text changes are neither flagged nor emitted.
    if (loading_) return;
    bChanged_ = true;
    emit Change();
}

void HCText::OnGotFocus() {
    // bChanged_ counts only changes made since the box last got the focus.
    bChanged_ = false;
    if (focusEffect_) {
        ApplyBack(focusEffectParam_);
        QPalette p = palette();
        p.setColor(QPalette::Window, platform::ColorFromNumber(focusEffectParam_));
        setPalette(p);
        setAutoFillBackground(true);
    }
    if (edgeFocus_) ApplyEdges(edgeWidth_ + 1, edgeFocusColor_);
    box_->setSelection(0, box_->text().size());
    // The mode the box asks for, then the mode it last recorded.
    if (imeMode_ == 8)
        core::SetHanEngMode(false, box_);
    else if (imeMode_ == 10)
        core::SetHanEngMode(true, box_);
    // The first focus records the current mode; later focuses restore the mode recorded last, so
    // each box keeps its own language.
    if (firstFocus_) {
        firstFocus_ = false;
        hanMode_ = core::GetHanEngMode(box_);
    } else if (core::GetHanEngMode(box_) != hanMode_) {
        core::SetHanEngMode(hanMode_, box_);
    }
    emit GotFocus();
}

void HCText::OnLostFocus() {
    if (focusEffect_) {
        // On leaving, the colour goes back to white, not to BackColor.
        ApplyBack(0xFFFFFF);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }
    if (edgeFocus_) ApplyEdges(edgeWidth_, edgeColor_);
    // Formatting happens before LostFocus, so handlers see the formatted text.
    ApplyLeaveFormat();
    emit LostFocus();
}

void HCText::ApplyLeaveFormat() {
    QString t = box_->text();
    int end = static_cast<int>(t.size());
    while (end > 0 && t.at(end - 1) == ' ') --end;
    if (end != t.size()) box_->setText(t.left(end));
    t = box_->text();
    if (acceptType_ == 1) {
        // A number box whose text reads as 0, including an empty one, shows "0".
        if (core::Val(t) == 0) box_->setText(QStringLiteral("0"));
        return;
    }
    if (!t.isEmpty()) {
        if (acceptType_ == 3)
            box_->setText(FormatTelNo(t));
        else if (acceptType_ == 4)
            box_->setText(FormatTime(t));
        else if (acceptType_ == 5)
            box_->setText(core::Format(QString(t).remove('-'), QStringLiteral("000-000-0000")));
    }
}

// ---- formatting ------------------------------------------------------------

QString HCText::FormatTelNo(const QString& text) {
    // Texts of five characters or fewer are left unchanged.
    if (text.size() <= 5) return text;
    QString s;
    if (core::IsNumeric(text)) {
        s = text;
    } else {
        for (QChar c : text)
            if (IsAsciiDigit(c.unicode())) s += c;
    }
    // Four digits or fewer come back without a hyphen.
    if (s.size() <= 4 || !core::IsNumeric(s)) return s;
    int n = 0;
    // n is the area-code length: 02 gives 2, 0505 or 0303 gives 4, any other leading 0 with more
    // than 8 digits gives 3, and anything else has no area code.
    if (s.startsWith(QStringLiteral("02")))
        n = 2;
    else if (s.startsWith(QStringLiteral("0505")) || s.startsWith(QStringLiteral("0303")))
        n = 4;
    else if (s.startsWith('0') && s.size() > 8)
        n = 3;
    const int len = static_cast<int>(s.size());
    if (n > 0) {
        // Too few digits for area code, middle part and four: left as typed.
        if (len < n + 4) return s;
        // A 10-digit text starting 02 splits 2-4-4; one starting 031 splits 3-3-4.
        return s.left(n) + "-" + s.mid(n, len - n - 4) + "-" + s.right(4);
    }
    // Without an area code, the last four digits follow a hyphen: 8 digits give 4-4.
    return s.left(len - 4) + "-" + s.right(4);
}

QString HCText::FormatTime(const QString& sTime) {
    QString r;
    // Lengths 1–2 are hours and 4 is hhmm; 5 keeps hh:mm or rebuilds around the middle character.
    // Any other length, such as 3, gives an empty text with no message.
    switch (sTime.size()) {
        case 1:
        case 2:
            r = core::Format(sTime, QStringLiteral("00")) + ":00";
            break;
        case 4:
            r = sTime.left(2) + ":" + sTime.right(2);
            break;
        case 5:
            r = sTime.at(2) == ':' ? sTime : sTime.left(2) + ":" + sTime.right(2);
            break;
        default:
            return QString();
    }
    // The time must have hours ≤ 23 and minutes ≤ 59: "0960" becomes "09:60", fails and is
    // reported.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const auto m = re.match(r);
    if (m.hasMatch()) {
        const int h = m.captured(1).toInt(), mi = m.captured(2).toInt();
        if (h <= 23 && mi <= 59)
            return QStringLiteral("%1:%2").arg(h, 2, 10, QChar('0')).arg(mi, 2, 10, QChar('0'));
    }
    platform::SysMsgBox("[" + r +
                            U("]는 시간형식이 아닙니다.(00:00~23:59)\r\n시:분 방식으로 "
                              "입력하세요.\r\n예) 14:25 또는 1425\r\n     01:05 또는 0105"),
                        platform::vbInformation, AppTitle());
    // The empty result is what ApplyLeaveFormat writes into the box.
    return QString();
}

// ---- design values ----------------------------------------------------------

void HCText::ReadProperties(const platform::PropertyBag& bag) {
    // loading_ keeps OnChange from flagging and emitting while the design is loaded.
    loading_ = true;
    setEnabled(bag.Read("Enabled", true).toBool());
    setForeColor(bag.Read("ForeColor", static_cast<qlonglong>(0x80000008L)).toLongLong());
    // The text is set on the inner box directly, before AcceptType is read, so no separator
    // formatting runs yet.
    box_->setText(bag.Read("Text", QString()).toString());
    convertCase_ = bag.Read("ConvertCase", 0).toLongLong();
    acceptType_ = bag.Read("AcceptType", 0).toLongLong();
    showSeparate_ = bag.Read("ShowSeparate", false).toBool();
    limit_.setMaxBytes(bag.Read("MaxLength", 0).toLongLong());
    // Alignment and the number rules of a loaded box.
    box_->setAlignment((acceptType_ == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (acceptType_ == 1) {
        double v = 0;
        // An empty number box starts as "0".
        if (box_->text().isEmpty())
            box_->setText(QStringLiteral("0"));
        else if (core::IsNumeric(box_->text(), &v))
            box_->setText(
                core::Format(v, showSeparate_ ? QStringLiteral("#,##0") : QStringLiteral("0")));
    }
    setLocked(bag.Read("Locked", false).toBool());
    setBackColor(bag.Read("BackColor", 0xFFFFFFLL).toLongLong());
    bChanged_ = bag.Read("bChanged", false).toBool();
    setIMEMode(bag.Read("IMEMode", 0).toInt());
    setDecPlace(bag.Read("DecPlace", 0).toInt());
    setPasswordChar(bag.Read("PasswordChar", QString()).toString());
    autoTab_ = bag.Read("AutoTab", true).toBool();
    appearance_ = bag.Read("Appearance", 1).toInt();
    if (bag.Contains("Font")) setFont(bag.Read("Font", QFont()).value<QFont>());
    focusEffect_ = bag.Read("FocusEffect", false).toBool();
    focusEffectParam_ = bag.Read("FocusEffectParam", 12640511LL).toLongLong();
    borderStyle_ = bag.Read("BorderStyle", 1).toInt();
    // The frame is set directly; the edge layout comes from ApplyEdges at the end.
    box_->setFrame(borderStyle_ != 0);
    topMagin_ = bag.Read("TopMagin", 0).toLongLong();
    edgeWidth_ = bag.Read("EdgeWidth", 1).toInt();
    // Edge colours are stored as doubles.
    edgeColor_ = static_cast<long>(bag.Read("EdgeColor", 16777215.0).toDouble());
    edgeFocus_ = bag.Read("EdgeFocus", false).toBool();
    edgeFocusColor_ = static_cast<long>(bag.Read("EdgeFocusColor", 16777215.0).toDouble());
    // Last, so Layout sees the loaded width, border and margin.
    ApplyEdges(edgeWidth_, edgeColor_);
    loading_ = false;
}

void HCText::WriteProperties(platform::PropertyBag& bag) const {
    bag.Write("Enabled", isEnabled(), true);
    bag.Write("ForeColor", static_cast<qlonglong>(foreColor_), static_cast<qlonglong>(0x80000008L));
    bag.Write("Text", box_->text(), QString());
    bag.Write("ConvertCase", static_cast<qlonglong>(convertCase_), 0LL);
    bag.Write("AcceptType", static_cast<qlonglong>(acceptType_), 0LL);
    bag.Write("ShowSeparate", showSeparate_, false);
    bag.Write("MaxLength", static_cast<qlonglong>(limit_.maxBytes()), 0LL);
    bag.Write("Locked", Locked(), false);
    bag.Write("BackColor", static_cast<qlonglong>(backColor_), 0xFFFFFFLL);
    bag.Write("bChanged", bChanged_, false);
    bag.Write("IMEMode", imeMode_, 0);
    bag.Write("DecPlace", decPlace_, 0);
    bag.Write("PasswordChar", passwordChar_, QString());
    bag.Write("AutoTab", autoTab_, true);
    bag.Write("Appearance", appearance_, 1);
    // The font's default is DefaultFont, the same one the constructor sets.
    bag.Write("Font", font(), DefaultFont());
    bag.Write("FocusEffect", focusEffect_, false);
    bag.Write("FocusEffectParam", static_cast<qlonglong>(focusEffectParam_), 12640511LL);
    bag.Write("BorderStyle", borderStyle_, 1);
    bag.Write("TopMagin", static_cast<qlonglong>(topMagin_), 0LL);
    bag.Write("EdgeWidth", edgeWidth_, 1);
    bag.Write("EdgeColor", static_cast<double>(edgeColor_), 16777215.0);
    bag.Write("EdgeFocus", edgeFocus_, false);
    bag.Write("EdgeFocusColor", static_cast<double>(edgeFocusColor_), 16777215.0);
}

}  // namespace controls
