/*
 * Edits two things for one document kind: the top and left print offsets, and the printer the kind
 * uses. InitForm sets the kind, puts the stored offsets into the two boxes ("0" when none is
 * stored) and shows the destination printer. Confirm checks both boxes through OffsetSetting and
 * saves them only when both pass, then unloads. ChoosePrinter opens the printer-choice dialog
 * modally over this one and refreshes the printer label after it closes. showEvent centres the
 * dialog on its owner each time the program shows it.
 */
#include "printing/FrmSlip_sale_prnoption.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>

#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "printing/FrmPrn_selPRT.h"
#include "printing/modPrint.h"
#include "shell/Controls.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"

namespace printing {
namespace {

using core::U;

shell::FormFrame PrnOptionFrame() {
    shell::FormFrame fs = shell::DialogFrame(U("인쇄설정"), 5520, 3945);
    fs.keyPreview = false;  // the dialog has no keys of its own
    return fs;
}

// The lines are joined with CR LF; Window_Load turns these into LF for the label.
QString GuidanceText() {
    return QStringList{
        QString(),
        U("  * 위쪽여백 : 위로 이동   → 현재보다 작은값"),
        U("               아래로 이동 → 현재보다 큰값"),
        QString(),
        U("  * 왼쪽여백 : 좌로 이동   → 현재보다 작은값"),
        U("               우로 이동   → 현재보다 큰값"),
        QString(),
        U("  * 마이너스(-)와 소수점도 설정가능"),
    }
        .join("\r\n");
}

}  // namespace

FrmSlip_sale_prnoption::FrmSlip_sale_prnoption()
    : BusinessForm("FrmSlip_sale_prnoption", PrnOptionFrame()) {
    shell::Controls ui(this);
    lblInfo = ui.Add<QLabel>("lblInfo", "", {120, 120, 5280, 1935}, {U("굴림체"), 9});
    lblInfo->setFrameShape(QFrame::Box);
    lblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // panelIndex, boxIndex and labelIndex are the control-array indices used in each control's
    // "name(i)". A boxIndex of 0 marks the top-offset row.
    struct Row {
        int panelIndex, boxIndex, labelIndex, top;
        const char* caption;
    };
    const Row rows[] = {{2, 0, 1, 2175, "위쪽여백"}, {0, 1, 0, 2595, "왼쪽여백"}};
    // Each row builds a caption panel, an input box and an "mm" label on one line. The box is kept
    // as htTop or htLeft according to its boxIndex.
    for (const Row& r : rows) {
        auto* panel = ui.Add<platform::SSPanel>(QString("pnlLabel(%1)").arg(r.panelIndex),
                                                U(r.caption), {120, r.top, 1215, 345});
        panel->SetBackColor(shell::kPanelMarkerColor);
        panel->SetBevelOuter(platform::SSPanel::bvInset);
        auto* box = ui.Add<controls::HCText>(QString("htInput(%1)").arg(r.boxIndex), "",
                                             {1365, r.top, 1335, 345});
        // Each box shows "0" until InitForm replaces it with the stored value.
        box->setText("0");
        ui.Add<QLabel>(QString("Label1(%1)").arg(r.labelIndex), "mm", {2760, r.top + 60, 405, 255});
        (r.boxIndex == 0 ? htTop : htLeft) = box;
    }

    btnOK = ui.Add<QPushButton>("btnOK", U("확인 &O   "), {3480, 2175, 1920, 375});
    btnCancel = ui.Add<QPushButton>("btnCancel", U("취소 &C   "), {3480, 2595, 1920, 375});
    btnPrnterSetup =
        ui.Add<QPushButton>("btnPrnterSetup", U("프린터선택(&P)     "), {120, 3030, 5280, 375});
    for (QPushButton* b : {btnOK, btnCancel, btnPrnterSetup}) b->setAutoDefault(false);
    lblPrinter = ui.Add<QLabel>("lblPrinter", U("프린터:"), {120, 3540, 5280, 255});

    // Tab goes from the top box to the left box.
    setTabOrder(htTop->hWnd(), htLeft->hWnd());
    connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseUnchanged(); });
    connect(btnPrnterSetup, &QPushButton::clicked, this, [this] { ChoosePrinter(); });
}

void FrmSlip_sale_prnoption::Window_Load() {
    lblInfo->setText(GuidanceText().replace("\r\n", "\n"));
}

void FrmSlip_sale_prnoption::showEvent(QShowEvent* e) {
    // Centred on the owner (the window it is shown over), else on the screen.
    if (!e->spontaneous()) {
        // The owner is the top-level window of the parent widget; with no parent the screen area
        // is used.
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        // The screen size is in twips, so it is converted to pixels to match the owner's frame
        // geometry.
        const QRect area = owner ? owner->frameGeometry()
                                 : QRect(0, 0, platform::TwipsToPx(platform::ScreenWidth()),
                                         platform::TwipsToPx(platform::ScreenHeight()));
        // This lines up the two centres. For example, an area at (0,0) of 1000×800 has centre
        // (499,399), and a 400×300 dialog has centre (199,149), so the dialog moves to (300,250).
        move(area.center() - rect().center());
    }
    BusinessForm::showEvent(e);
}

void FrmSlip_sale_prnoption::InitForm(int16_t PrnKind) {
    kind_ = PrnKind;
    SetCaption(Caption() + ' ' + PrnKindName(PrnKind));
    const QString app = core::gSession().gAppName;
    // Both offsets default to "0" when nothing is stored for the kind.
    htTop->setText(platform::GetSetting(app, "Config", PrnMarginTKey(kind_), "0"));
    htLeft->setText(platform::GetSetting(app, "Config", PrnMarginLKey(kind_), "0"));
    DispDestPrinter();
}

void FrmSlip_sale_prnoption::DispDestPrinter() {
    QString name;
    // The read and the printer check run inside GuardStep; name keeps whatever was assigned before
    // any failure.
    core::GuardStep(core::InForm("DispDestPrinter", Name()), [&] {
        name = platform::GetSetting(core::gSession().gAppName, "Config", PrnPrinterKey(kind_),
                                    QString())
                   .trimmed();
        // Show the printer the kind will really print on: the current one when
        // nothing is stored, or when the stored printer is no longer installed.
        if (platform::HasPrinters() &&
            (name.isEmpty() || !platform::InstalledPrinters().contains(name)))
            name = platform::CurrentPrinter().DeviceName();
    });
    // When no printer is installed, the stored name is shown as it is, even when it is empty.
    lblPrinter->setText(U("프린터: ") + name);
}

std::optional<QString> FrmSlip_sale_prnoption::OffsetSetting(const QString& boxText) {
    // Accepts an optional sign followed by digits with an optional point and fraction, or by a
    // point and digits. "-3", "1." and ".5" pass. "", "+", "1.2.3" and " 1" fail.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(boxText).hasMatch()) return std::nullopt;
    return core::SqlNumber(LeadingNumber(boxText));
}

void FrmSlip_sale_prnoption::Confirm() {
    const auto top = OffsetSetting(htTop->Text());
    const auto left = OffsetSetting(htLeft->Text());
    // If either box fails, nothing is saved and focus goes to the top box, even when only the left
    // box is wrong.
    if (!top || !left) {
        core::MyMsg(U("여백은 숫자만 입력가능합니다."));
        htTop->hWnd()->setFocus();
        return;
    }
    const QString app = core::gSession().gAppName;
    // Both offsets are written only after both passed, so a half-saved pair never occurs.
    platform::SaveSetting(app, "Config", PrnMarginTKey(kind_), *top);
    platform::SaveSetting(app, "Config", PrnMarginLKey(kind_), *left);
    shell::FloatMsg(U("여백설정이 적용 되었습니다."), 500);
    platform::UnloadForm(this);
}

void FrmSlip_sale_prnoption::CloseUnchanged() { platform::UnloadForm(this); }

void FrmSlip_sale_prnoption::ChoosePrinter() {
    auto* dlg = platform::Load<FrmPrn_selPRT>();
    dlg->InitForm(kind_);
    shell::ShowFormModal(dlg, this);
    // Runs after the modal printer choice returns, so the label shows the new choice or falls back
    // to the current printer.
    DispDestPrinter();
}

// The dialog's effect is only the stored settings; nothing is returned to the caller.
void ShowPrintOptions(int16_t PrnKind, QWidget* owner) {
    auto* dlg = platform::Load<FrmSlip_sale_prnoption>();
    dlg->InitForm(PrnKind);
    shell::ShowFormModal(dlg, owner);
}

}  // namespace printing
