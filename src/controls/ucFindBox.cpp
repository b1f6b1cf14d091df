/*
 * Builds the lookup box from a sunken grey code panel and a name line edit, both placed in twips.
 * The name box's key, text and focus events all pass through this class: Enter runs ProcFind,
 * which either reconfirms a code already held or calls the find lookup chosen by findType_ and
 * takes back a name and a code. The filling_ flag marks text that the box writes itself, so that
 * OnTextChanged keeps the code. Any other visible change of the text clears CODE and raises
 * AfterFind(false). ReadProperties loads the stored design in a fixed order, and WriteProperties
 * writes it back.
 */
#include "controls/ucFindBox.h"

#include <QLabel>
#include <QPalette>
#include <QResizeEvent>

#include "controls/FindSelLookups.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muString.h"
#include "platform/Fonts.h"
#include "platform/Handlers.h"
#include "platform/InputLanguage.h"
#include "platform/Seams.h"
#include "platform/Units.h"

using core::U;

namespace controls {

using platform::TwipsToPx;

namespace {

// kWhite and kGrey are the name box backgrounds for the box's own enabled and disabled states;
// kWindowColour is the BackColor used when none is stored.
constexpr long kWhite = 0xFFFFFF;
constexpr long kGrey = 0xE0E0E0;
constexpr long kWindowColour = 0x80000005L;
// The name box starts this far right of the code panel.
constexpr int kGapTwips = 50;

void Fixme() {
    platform::SysMsgBox(QStringLiteral("fixme"), platform::vbOKOnly, core::gSession().gAppName);
}

}  // namespace

// The first layout is a 975×360-twip code panel and a name box from 1005 twips to 4770 twips.
// Layout then moves the name box to 975 + kGapTwips = 1025 twips and gives both parts the full
// height.
ucFindBox::ucFindBox(QWidget* parent)
    : QWidget(parent), pnlCCode(new QLabel(this)), txtName(new platform::VbLineEdit(this)) {
    setObjectName("ucFindBox");
    const QFont gulim = platform::DesignFont(U("굴림"), 12);

    pnlCCode->setObjectName("pnlCCode");
    pnlCCode->setFont(gulim);
    pnlCCode->setAlignment(Qt::AlignCenter);
    pnlCCode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnlCCode->setAutoFillBackground(true);
    {
        QPalette pal = pnlCCode->palette();
        pal.setColor(QPalette::Window, platform::ColorFromNumber(kGrey));
        pal.setColor(QPalette::WindowText, Qt::black);
        pnlCCode->setPalette(pal);
    }
    pnlCCode->setGeometry(0, 0, TwipsToPx(975), TwipsToPx(360));

    txtName->setObjectName("txtName");
    setFont(gulim);  // the name box follows the control's font; the code panel keeps its own
    txtName->setGeometry(TwipsToPx(1005), 0, TwipsToPx(4770 - 1005), TwipsToPx(360));
    // Focusing the control, by tab or by code, lands in the name box.
    setFocusProxy(txtName);
    setFocusPolicy(Qt::StrongFocus);

    platform::Connect(txtName, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
    // The key code and shift are passed by reference down to OnKeyDown, which reads keyCode only
    // after the host's KeyDown handler has run. A host can therefore change the key or zero it to
    // alter or stop the box's own Up, Down and Enter handling.
    txtName->keyDown = [this](int& keyCode, int& shift) { OnKeyDown(keyCode, shift); };
    txtName->keyUp = [this](int& keyCode, int& shift) { emit KeyUp(keyCode, shift); };
    txtName->keyPress = [this](int& keyAscii) { emit KeyPress(keyAscii); };
    // Each time the name box gains focus its text is selected whole and the remembered input mode
    // is applied again.
    txtName->focus.gotFocus = [this](Qt::FocusReason) {
        txtName->selectAll();
        ApplyInputMode();
    };

    resize(TwipsToPx(4770), TwipsToPx(375));
    Layout();
}

QSize ucFindBox::sizeHint() const { return QSize(TwipsToPx(4770), TwipsToPx(375)); }

// ---- properties ------------------------------------------------------------

QString ucFindBox::Text() const { return txtName->text(); }

void ucFindBox::setText(const QString& value) { txtName->setText(value); }

QString ucFindBox::CODE() const { return pnlCCode->text(); }

void ucFindBox::setCODE(const QString& value) { pnlCCode->setText(value); }

// WA_ForceDisabled is set only by this widget's own setEnabled(false), not when a container is
// disabled. ownDisabled_ makes sure that only a real change of it repaints. Enabling again paints
// white, whatever BackColor was.
void ucFindBox::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    const bool ownDisabled = testAttribute(Qt::WA_ForceDisabled);
    if (e->type() == QEvent::EnabledChange && ownDisabled != ownDisabled_) {
        ownDisabled_ = ownDisabled;
        PaintBack(ownDisabled ? kGrey : kWhite);
    }
}

// Both modes are set here. Only 3 turns the input method off; 8 and 10 take effect at the next
// focus through ApplyInputMode.
void ucFindBox::setIMEMode(int mode) {
    imeMode_ = mode;
    rememberedMode_ = mode;
    txtName->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
}

// With the panel hidden, Layout gives the name box the whole width from the left edge.
void ucFindBox::setCodeShow(bool on) {
    codeShow_ = on;
    pnlCCode->setVisible(on);
    Layout();
}

void ucFindBox::setBackColor(long colour) {
    backColor_ = colour;
    PaintBack(colour);
}

void ucFindBox::PaintBack(long colour) {
    QPalette pal = txtName->palette();
    pal.setColor(QPalette::Base, platform::ColorFromNumber(colour));
    txtName->setPalette(pal);
}

void ucFindBox::ReadProperties(const platform::PropertyBag& bag) {
    filling_ = true;  // the stored text arrives with its stored code
    txtName->setText(bag.Read("Text", QString()).toString());
    filling_ = false;
    setCODE(bag.Read("CODE", QString()).toString());
    filterVal_ = bag.Read("FilterVal", QStringLiteral("0")).toString();
    findType_ = bag.Read("FindType", 0).toLongLong();
    // The stored colour decides the back colour, not the stored Enabled.
    setEnabled(bag.Read("Enabled", true).toBool());
    bAddNew_ = bag.Read("bAddNew", false).toBool();
    autoTab_ = bag.Read("AutoTab", true).toBool();
    if (bag.Contains("Font")) setFont(bag.Read("Font", QFont()).value<QFont>());
    setIMEMode(bag.Read("IMEMode", 0).toInt());
    setCodeShow(bag.Read("CodeShow", true).toBool());
    setBackColor(bag.Read("BackColor", static_cast<qlonglong>(kWindowColour)).toLongLong());
    rememberedMode_ = imeMode_;
}

// Each value is written with the same default that ReadProperties falls back to, so a box read
// with no stored values writes back its defaults.
void ucFindBox::WriteProperties(platform::PropertyBag& bag) const {
    bag.Write("Text", Text(), QString());
    bag.Write("CODE", CODE(), QString());
    bag.Write("FilterVal", filterVal_, QStringLiteral("0"));
    bag.Write("FindType", static_cast<qlonglong>(findType_), 0LL);
    bag.Write("Enabled", isEnabled(), true);
    bag.Write("bAddNew", bAddNew_, false);
    bag.Write("AutoTab", autoTab_, true);
    bag.Write("Font", font(), platform::DesignFont(U("굴림"), 12));
    bag.Write("IMEMode", imeMode_, 0);
    bag.Write("CodeShow", codeShow_, true);
    bag.Write("BackColor", static_cast<qlonglong>(backColor_),
              static_cast<qlonglong>(kWindowColour));
}

// ---- behaviour -------------------------------------------------------------

void ucFindBox::RaiseAfterFind(bool succ) {
    // AfterFind takes a bool by reference, so a local copy is emitted; a handler that changes it
    // has no effect on the box.
    bool s = succ;
    emit AfterFind(s);
}

// A text change while the name box is hidden keeps the code, so text assigned before the box is
// first shown does not drop it.
void ucFindBox::OnTextChanged() {
    // The code belongs to the text it came with; any other text drops it.
    if (filling_ || !txtName->isVisible()) return;
    setCODE(QString());
    RaiseAfterFind(false);
}

// Only modes 8 and 10 switch the keyboard, to English and to Hangul; 0, 3 and any other value
// leave it alone.
void ucFindBox::ApplyInputMode() {
    switch (rememberedMode_) {
        case 8:
            platform::SetInputHangul(false, txtName);
            break;
        case 10:
            platform::SetInputHangul(true, txtName);
            break;
        default:
            break;
    }
}

void ucFindBox::OnKeyDown(int& keyCode, int& shift) {
    // The name box's own mode wins over the remembered one.
    if (imeMode_ != rememberedMode_) rememberedMode_ = imeMode_;
    emit KeyDown(keyCode, shift);
    switch (keyCode) {
        case platform::vbKeyUp:
            if (autoTab_) platform::SendTab(true);
            break;
        case platform::vbKeyDown:
            if (autoTab_) platform::SendTab(false);
            break;
        case platform::vbKeyReturn:
            ProcFind();
            break;
        default:
            break;
    }
}

// A held code means a record is already chosen. Enter then only raises AfterFind(true) and tabs
// on, with no lookup.
void ucFindBox::ProcFind() {
    if (!CODE().isEmpty()) {
        RaiseAfterFind(true);
        if (autoTab_) platform::SendTab(false);
        return;
    }
    const QString word = txtName->text();
    QString code;
    QString result;
    switch (findType_) {
        case ftCust:
            result =
                FindSel_Cust(word, code, filterVal_, nullptr, fsAlignCenter, bAddNew_, nullptr);
            break;
        case ftProd:
            result =
                FindSel_Prod(word, code, nullptr, fsAlignCenter, bAddNew_, filterVal_, nullptr);
            break;
        case ftLUser:
            result = FindSel_LUser(word, code, nullptr, fsAlignCenter, bAddNew_, nullptr);
            break;
        default:
            Fixme();
            code.clear();
            break;
    }
    // An empty code means the lookup chose nothing. The text stays as typed and the focus returns
    // to the name box so the user can retry.
    if (code.isEmpty()) {
        RaiseAfterFind(false);
        if (txtName->isVisible()) txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    filling_ = true;
    // For a product the name is the first of the returned fields.
    txtName->setText(result.section(QChar(0), 0, 0));
    filling_ = false;
    setCODE(code);
    RaiseAfterFind(true);
    // Sent after the host's handler returned, from wherever it left the focus.
    if (autoTab_) platform::SendTab(false);
}

// With an empty CCode both the name and the code are cleared. With an unknown FindType the old
// name stays, but the code is still replaced.
void ucFindBox::FindName(const QString& CCode, const QString& sParam) {
    // The box fills itself: no AfterFind(False) before the code is set.
    filling_ = true;
    // The guard resets filling_ when the function leaves, even if a name lookup throws, so later
    // typing still drops the code.
    struct Clear {
        bool& f;
        ~Clear() { f = false; }
    } clear{filling_};
    if (CCode.isEmpty()) {
        txtName->setText(QString());
    } else {
        switch (findType_) {
            case ftCust:
                txtName->setText(core::GetName_Cust(CCode, sParam.isEmpty()));
                break;
            case ftProd:
                txtName->setText(core::GetName_Prod(CCode));
                break;
            case ftLUser:
                txtName->setText(core::GetName_LUser(CCode));
                break;
            default:
                Fixme();
                break;
        }
    }
    setCODE(CCode);
}

// ---- layout ----------------------------------------------------------------

void ucFindBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Layout();
}

// Layout returns while the control is no wider than the name box's left edge, leaving both parts
// as they are. At the design width of 4770 twips with the code shown, the name box spans 4770 −
// 1025 = 3745 twips.
void ucFindBox::Layout() {
    const int w = width();
    const int h = height();
    if (w <= txtName->x()) return;
    pnlCCode->setGeometry(0, 0, pnlCCode->width(), h);
    if (codeShow_) {
        const int left = pnlCCode->width() + TwipsToPx(kGapTwips);
        txtName->setGeometry(left, 0, std::max(0, w - left), h);
    } else {
        txtName->setGeometry(0, 0, w, h);
    }
}

}  // namespace controls
