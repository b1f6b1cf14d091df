/*
 * Builds the grid print dialog and wires it. The range choice is stored on the grid only when
 * printing, but each option box is saved to the settings and applied to gPrintSpread the moment it
 * is clicked. Window_Load sets the boxes from the stored settings under the loadingDone_ guard.
 * PrintClick prints, then closes the preview window and this dialog, in that order.
 */
#include "printing/fuSPPrint_PrintDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/Seams.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "platform/print/fpSpreadPreview.h"
#include "printing/PrintWindows.h"
#include "printing/muSpreadPrint.h"
#include "shell/Controls.h"

namespace printing {

namespace {
using core::U;

// A page box as a page number: whole, within the 16-bit range the page numbers have.
int PageNumber(const QString& text) {
    // Anything Val cannot read as a finite number gives page 1. A finite value is clamped to the
    // 16-bit range and rounded to the nearest whole number, so 2.6 gives 3 and 99999 gives 32767.
    const double v = core::Val(text);
    if (!std::isfinite(v)) return 1;
    return static_cast<int>(std::nearbyint(std::clamp(v, -32768.0, 32767.0)));
}
}  // namespace

fuSPPrint_PrintDlg::fuSPPrint_PrintDlg()
    : GridPrintDialog(QStringLiteral("fuSPPrint_PrintDlg"), QStringLiteral("Print"), 5400, 4560) {
    // Clears the Qt::Tool window flag on this dialog.
    setWindowFlag(Qt::Tool, false);
    shell::Controls ui(this);
    auto* fRange =
        ui.Add<QGroupBox>(QStringLiteral("Frame1"), U("인쇄 범위"), {120, 120, 5160, 1320});
    auto* fOpt =
        ui.Add<QGroupBox>(QStringLiteral("Frame2"), U("인쇄 옵션"), {120, 1560, 5160, 1800});
    shell::Controls rangeUi(fRange), optUi(fOpt);
    const char* ranges[] = {"전체", "선택된 셀들", "현재 페이지", "Pages"};
    const shell::Twips rangeAt[] = {{240, 300, 1500, 330},
                                    {1800, 300, 1800, 330},
                                    {240, 780, 1500, 330},
                                    {1800, 780, 1000, 330}};
    // The four range buttons follow the order of ranges[]; PrintSpread reads them by these
    // indices.
    for (int i = 0; i < 4; ++i)
        Option1[i] = rangeUi.Add<QRadioButton>(QStringLiteral("Option1(%1)").arg(i), U(ranges[i]),
                                               rangeAt[i]);
    Option1[0]->setChecked(true);
    Text1[0] = rangeUi.Add<platform::VbLineEdit>(QStringLiteral("Text1(0)"), QStringLiteral("1"),
                                                 {2820, 780, 700, 330});
    rangeUi.Add<QLabel>(QStringLiteral("Label1"), QStringLiteral("to"), {3600, 810, 300, 300});
    Text1[1] = rangeUi.Add<platform::VbLineEdit>(QStringLiteral("Text1(1)"), QStringLiteral("1"),
                                                 {3960, 780, 700, 330});
    // Both page boxes start disabled. RangeChosen enables them only while "Pages" is chosen.
    for (auto* t : Text1) {
        t->setText(QStringLiteral("1"));
        t->setAlignment(Qt::AlignRight);
        t->setEnabled(false);
        // After each key release, text that is not numeric is reset to "1". PrintSpread therefore
        // usually receives a number, and PageNumber covers the rest.
        t->keyUp = [t](int&, int&) {
            if (!core::IsNumeric(t->text())) t->setText(QStringLiteral("1"));
        };
    }
    struct Opt {
        int n;
        const char* caption;
        int x, y;
    };
    const Opt opts[] = {
        {0, "열 헤더", 240, 300},      {1, "행 헤더", 240, 660},  {2, "그리드 라인", 240, 1020},
        {7, "페이지 맞춤", 240, 1380}, {3, "테두리", 2760, 300},  {5, "색상", 2760, 660},
        {6, "그림자", 2760, 1020},     {8, "꼬릿말", 2760, 1380}, {4, "데이터셀만", 2760, 1380}};
    for (const Opt& o : opts) {
        // "페이지 맞춤" stands out in bold 굴림 9.
        const shell::FontLook font =
            o.n == 7 ? shell::FontLook{U("굴림"), 9, true} : shell::FontLook{};
        Check1[o.n] = optUi.Add<QCheckBox>(QStringLiteral("Check1(%1)").arg(o.n), U(o.caption),
                                           {o.x, o.y, 2200, 330}, font);
    }
    // Check1[4] shares its place with Check1[8] but is hidden and gets no click handler below.
    // Every Check1 slot 0..8 is still filled, so no pointer stays null.
    Check1[4]->setVisible(false);
    // The trailing font argument makes the "인쇄" button bold.
    cmdPrint = ui.Add<QPushButton>(QStringLiteral("cmdPrint"), U("인쇄"), {120, 3540, 1800, 480},
                                   {QString(), 0, true});
    cmdPrinterSetup = ui.Add<QPushButton>(QStringLiteral("cmdPrinterSetup"), U("프린터 설정"),
                                          {2040, 3540, 1100, 480});
    cmdPageSetup =
        ui.Add<QPushButton>(QStringLiteral("cmdPageSetup"), U("세부설정"), {3180, 3540, 1000, 480});
    cmdClose = ui.Add<QPushButton>(QStringLiteral("cmdClose"), U("닫기"), {4260, 3540, 1020, 480});
    SetDefaultButton(cmdPrint);
    // toggled fires for the button going off as well as the one going on. Reacting only to on runs
    // RangeChosen once per change.
    for (int i = 0; i < 4; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) RangeChosen();
        });
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8})
        connect(Check1[n], &QCheckBox::clicked, this, [this, n] { OptionClicked(n); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(cmdPrinterSetup, &QPushButton::clicked, this, [] { platform::ShowPrinterDialog(); });
    connect(cmdPageSetup, &QPushButton::clicked, this, [this] { ShowPageSetup(this); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void fuSPPrint_PrintDlg::Window_Load() {
    loadingDone_ = false;
    // Each stored box defaults to checked, except fit to page (7), which defaults to unchecked.
    // These are the same defaults LoadPrintSetup uses.
    for (int n : {0, 1, 2, 3, 5, 6, 7, 8}) {
        const QString v = GetPrintSetting(QStringLiteral("CheckBox_%1").arg(n),
                                          n == 7 ? QStringLiteral("0") : QStringLiteral("1"));
        Check1[n]->setChecked(core::Val(v) != 0);
    }
    // A request whose scaling method is 0 cannot fit to page. The box is forced off and locked,
    // whatever was stored.
    if (gPrinting().gPrintScalingMethod == 0) {
        Check1[7]->setChecked(false);
        Check1[7]->setEnabled(false);
    }
    loadingDone_ = true;
}

void fuSPPrint_PrintDlg::OptionClicked(int n) {
    // Ignores clicks while the boxes are being loaded or while the dialog is hidden.
    if (!loadingDone_ || !isVisible()) return;
    const bool on = Check1[n]->isChecked();
    // The setting is saved before the grid check. Without a grid the choice is still remembered
    // for the next request.
    SavePrintSetting(QStringLiteral("CheckBox_%1").arg(n),
                     on ? QStringLiteral("1") : QStringLiteral("0"));
    platform::fpSpread* g = gPrinting().gPrintSpread;
    if (!g) return;
    auto& a = g->Print();
    switch (n) {
        case 0:
            a.colHeaders = on;
            break;
        case 1:
            a.rowHeaders = on;
            break;
        case 2:
            a.gridLines = on;
            break;
        case 3:
            a.border = on;
            break;
        case 5:
            a.color = on;
            break;
        case 6:
            a.shadows = on;
            break;
        case 7:
            a.scalingMethod = on ? 1 : 0;
            break;
        case 8:
            // Turning the footer back on restores the footer LoadPrintSetup built for this
            // request; turning it off clears it.
            a.footer = on ? gPrinting().gPrintFooter : QString();
            break;
        default:
            break;
    }
}

void fuSPPrint_PrintDlg::RangeChosen() {
    const bool pages = Option1[3]->isChecked();
    for (auto* t : Text1) t->setEnabled(pages);
    if (pages) Text1[0]->setFocus();
}

void fuSPPrint_PrintDlg::PrintSpread() {
    platform::fpSpread* g = gPrinting().gPrintSpread;
    if (!g) return;
    auto& a = g->Print();
    // Range type 0, the whole sheet, is used when "전체" is chosen.
    int type = 0;
    if (Option1[1]->isChecked()) {
        int c1, r1, c2, r2;
        // No block selected: the whole sheet.
        if (!g->GetSelection(c1, r1, c2, r2) || (c1 == c2 && r1 == r2)) {
            c1 = r1 = 1;
            c2 = r2 = -1;
        }
        // Start columns and rows below 1 are raised to 1, e.g. a selection from header column 0
        // starts at column 1.
        a.col1 = c1 < 1 ? 1 : c1;
        a.row1 = r1 < 1 ? 1 : r1;
        a.col2 = c2;
        a.row2 = r2;
        type = 1;
    } else if (Option1[2]->isChecked()) {
        // Without an open preview the current page is left as it was, but the range type is still
        // 2.
        if (gPrinting().gPrintPreviewControl)
            a.currentPage = gPrinting().gPrintPreviewControl->PageCurrent();
        type = 2;
    } else if (Option1[3]->isChecked()) {
        a.pageStart = PageNumber(Text1[0]->text());
        a.pageEnd = PageNumber(Text1[1]->text());
        type = 3;
    }
    a.rangeType = type;
    // The wait cursor lasts until PrintSheet returns and the function exits.
    const platform::WaitCursor wait;
    g->PrintSheet();
}

void fuSPPrint_PrintDlg::PrintClick() {
    PrintSpread();
    Hide();
    ClosePreviewWindow();
    Unload();
}

}  // namespace printing
