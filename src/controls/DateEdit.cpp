/*
 * Implements the date box, a masked edit that re-emits its key and change events as its own
 * signals and applies the AutoTab keys. It runs the focus and leaving rules through its VbFocus
 * handlers. Its font is refitted on every font change and resize, so the widest text the mask can
 * hold fits the contents rect; letter spacing is tightened in tenths of a pixel. Free helpers draw
 * the calendar icon, make the calendar button and run the calendar dialog just below a box,
 * returning the dialog's text.
 */
#include "controls/DateEdit.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <algorithm>

#include "controls/DateText.h"
#include "controls/fuCalendar.h"
#include "platform/Handlers.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "shell/muFormCtrl.h"

namespace controls {

DateEdit::DateEdit(bool monthMode, QWidget* parent)
    : platform::MaskEdBox(parent), month_(monthMode) {
    SetMask(monthMode ? QStringLiteral("####-##") : QStringLiteral("####-##-##"));
    SetBackColor(back_);
    // Every text change, typed or set from code, is re-emitted as Change.
    platform::Connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });

    // The KeyDown handlers run first and may zero kc; AutoTab then tests the changed value, so a
    // handler that clears Down or Up also stops the focus move.
    keyDown = [this](int& kc, int& sh) {
        emit KeyDown(kc, sh);
        if (!AutoTab) return;
        if (kc == platform::vbKeyDown) {
            kc = 0;
            platform::SendTab(false);
        } else if (kc == platform::vbKeyUp) {
            kc = 0;
            platform::SendTab(true);
        }
    };
    // Return moves on only with AutoTab; a digit first selects the slot at the caret, so the typed
    // digit replaces the character there instead of being inserted.
    keyPress = [this](int& ka) {
        emit KeyPress(ka);
        if (ka == platform::vbKeyReturn && AutoTab) {
            ka = 0;
            platform::SendTab(false);
        } else if (ka >= '0' && ka <= '9') {
            SelectSlotAtCaret();
        }
    };
    keyUp = [this](int& kc, int& sh) { emit KeyUp(kc, sh); };

    focus.gotFocus = [this](Qt::FocusReason) { FocusRule(); };
    focus.lostFocus = [this] { Leaving(); };
    // A focus move is checked only toward targets gateTarget accepts, and only while the text is
    // not Accepted; with no gateTarget set, no move is checked.
    focus.validates = [this](QWidget* target) {
        return gateTarget && gateTarget(target) && !Accepted();
    };
    // The check always fails: the message shows and the move is refused.
    focus.validate = [this](QWidget*) {
        ShowDateMessage();
        return false;
    };
}

void DateEdit::changeEvent(QEvent* e) {
    platform::MaskEdBox::changeEvent(e);
    // The FontChange raised by FitText's own setFont is skipped through fitting_; handling it
    // would recurse.
    if (e->type() != QEvent::FontChange || fitting_) return;
    // A font set from outside replaces the fitted one (spacing included, or
    // other than the box's); a font the host passes down keeps the spacing
    // this box set and the box's own face.
    const QFont now = font();
    const auto unspaced = [](QFont f) {
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        return f;
    };
    // A font counts as set from outside when it was set explicitly and either lacks resolved
    // letter spacing (FitText always sets it) or differs from BoxFont in anything but spacing.
    const bool setFromOutside =
        testAttribute(Qt::WA_SetFont) && (!(now.resolveMask() & QFont::LetterSpacingResolved) ||
                                          unspaced(now) != unspaced(BoxFont()));
    // Only an outside font replaces ownFont_, and it forces a refit even when the fitted result
    // equals the current font.
    if (setFromOutside) ownFont_ = now;
    FitText(setFromOutside);
}

void DateEdit::resizeEvent(QResizeEvent* e) {
    platform::MaskEdBox::resizeEvent(e);
    // The room depends on the width, so the spacing is refitted on every resize.
    FitText();
}

QFont DateEdit::BoxFont() const {
    const QWidget* host = parentWidget();
    const QFont hostFont = host ? host->font() : QApplication::font(this);
    // Properties the box was given win; the rest come from the host, or from the application font
    // when there is no parent.
    return ownFont_ ? ownFont_->resolve(hostFont) : hostFont;
}

void DateEdit::FitText(bool force) {
    if (fitting_) return;
    // The rollback guard clears fitting_ on every return, the early one after the font comparison
    // included.
    const QScopedValueRollback<bool> guard(fitting_, true);
    QFont fitted = BoxFont();
    fitted.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // The widest texts the box holds: every slot the widest digit, and the blank mask.
    const QFontMetricsF plain(fitted);
    // The widest digit is chosen by advance, the first one winning ties; every '#' then becomes
    // that digit, so any typed date fits.
    QChar widest = u'0';
    for (char16_t c = u'1'; c <= u'9'; ++c)
        if (plain.horizontalAdvance(QChar(c)) > plain.horizontalAdvance(widest)) widest = QChar(c);
    const QString full = QString(Mask()).replace(u'#', widest);
    auto need = [&](const QFont& f) {
        const QFontMetricsF fm(f);
        return std::max(fm.horizontalAdvance(full), fm.horizontalAdvance(BlankMask()));
    };
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    const QRect text = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, this)
                           .marginsRemoved(textMargins());
    constexpr int kInnerMargin = 2;                        // the line edit's own margin each side
    const int room = text.width() - 2 * kInnerMargin - 1;  // and the caret's pixel
    // Closer by tenths of a pixel until it fits, two pixels a letter at most.
    for (int tenths = 1; need(fitted) > room && tenths <= 20; ++tenths)
        fitted.setLetterSpacing(QFont::AbsoluteSpacing, -tenths / 10.0);
    // Only what the box was given and the spacing are its own: the rest
    // follows the host's font.
    fitted.setResolveMask((ownFont_ ? ownFont_->resolveMask() : 0) | QFont::LetterSpacingResolved);
    // An identical font that is already set is left alone, so no further FontChange is sent; force
    // bypasses this for a font just taken from outside.
    if (!force && testAttribute(Qt::WA_SetFont) && fitted == font()) return;
    platform::MaskEdBox::setFont(fitted);
}

bool DateEdit::HoldsValid() const {
    // Only the strict form counts: "2024-3-05" is not valid here although ReadDate reads it.
    return month_ ? IsValidMonthText(text()) : IsValidDateText(text());
}

// "2024/3/5" becomes "2024-03-05"; in month mode it becomes "2024-03" through ReadMonth's
// whole-date fallback; "abc" blanks the box.
void DateEdit::SetValue(const QString& value) {
    if (month_) {
        const QDate d = ReadMonth(value);
        SetMaskedText(d.isValid() ? MonthText(d) : QString());
    } else {
        const QDate d = ReadDate(value);
        SetMaskedText(d.isValid() ? DateText(d) : QString());
    }
}

void DateEdit::SetToday() { SetMaskedText(month_ ? MonthText(Today()) : DateText(Today())); }

void DateEdit::ApplyColor(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Active, QPalette::Base, c);
    p.setColor(QPalette::Inactive, QPalette::Base, c);
    // The disabled base is a fixed light grey whatever the back colour.
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(224, 224, 224));
    setPalette(p);
}

void DateEdit::SetBackColor(long color) {
    back_ = color;
    // back_ keeps the number BackColor returns; the focus colours go through ApplyColor alone and
    // leave back_ as it is.
    ApplyColor(platform::ColorFromNumber(color));
}

void DateEdit::FocusRule() {
    if (FocusEffect) ApplyColor(platform::ColorFromNumber(FocusEffectParam));
    // With AllowEmpty the text stays as it stands, even partly typed; otherwise any text that is
    // not a valid date is replaced by today.
    if (HoldsValid() || AllowEmpty) return;
    SetToday();
}

void DateEdit::FocusBack() {
    // HasFocus is read before setFocus: a box that already had the focus gets no new focus-in, so
    // the rule runs here; otherwise the gotFocus handler runs it.
    const bool had = focus.HasFocus();
    setFocus(Qt::OtherFocusReason);
    if (had) FocusRule();
}

void DateEdit::Leaving() {
    if (FocusEffect) ApplyColor(Qt::white);
    // Deselecting and moving the caret to 0 happen on every leave, before the check.
    deselect();
    setCursorPosition(0);
    if (!checkOnLeave || Accepted()) return;
    // The focus comes back before the message, so the box's activation
    // returns here when the message closes; then the focus rule runs.
    focus.RestoreFocus();
    ShowDateMessage();
    FocusRule();
}

QIcon CalendarIcon() {
    // A 16-by-16 picture: a page frame, a red band across its top, a grid of dots and two short
    // strokes above the band.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
    p.setPen(QColor(120, 120, 120));
    // Dots at y 8, 10 and 12 and x 3, 6, 9 and 12, three rows of four.
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3) p.drawPoint(x, y);
    p.setPen(QColor(60, 60, 60));
    p.drawLine(4, 1, 4, 3);
    p.drawLine(11, 1, 11, 3);
    return QIcon(pm);
}

QAbstractButton* MakeCalendarButton(QWidget* parent, const QString& name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(CalendarIcon());
    // Without auto-raise the button keeps its frame at all times.
    b->setAutoRaise(false);
    return b;
}

QString RunCalendar(QWidget* box, int buttonHeight, const QString& boxText) {
    auto cal = platform::MakeForm<fuCalendar>();
    cal->setText(boxText);
    // The dialog is placed at the global point of the box's contents top-left, moved down by
    // buttonHeight.
    const QPoint at = box->mapToGlobal(box->contentsRect().topLeft());
    cal->move(at.x(), at.y() + buttonHeight);
    shell::ShowFormModal(cal.get(), box);
    // Text is read after the modal dialog has closed.
    return cal->Text();
}

}  // namespace controls
