/*
 * Builds the page setup dialog for the grid in gPrinting().gPrintSpread. Window_Load copies the
 * grid's print margins, orientation and the preview zoom index into the controls, showing each
 * margin's twips in inches. OK writes them back to the grid, stores each value with
 * SavePrintSetting and unloads the window. Margin boxes use a "#.##" mask whose unfilled places
 * show "_", and both the focus handler and MarginValue read those places as zeros.
 */
#include "printing/fuSPPrint_PageSetup.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/MaskedEdit.h"
#include "platform/grid/fpSpread.h"
#include "printing/PrintWindows.h"
#include "printing/muSpreadPrint.h"
#include "shell/Controls.h"

namespace printing {

namespace {
using core::U;

// An upright or a lying page beside the orientation buttons.
QPixmap PagePicture(bool landscape) {
    // Landscape swaps width and height; the outline is one pixel smaller than the pixmap so its
    // right and bottom edges stay inside, and ruled lines every 4 px stand for text.
    const QSize size = landscape ? QSize(32, 24) : QSize(24, 32);
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    for (int y = 5; y < size.height() - 4; y += 4) p.drawLine(4, y, size.width() - 5, y);
    return pm;
}

// Twips from inches, as the grid keeps them (whole twips, half to even).
int Twips(double inches) { return static_cast<int>(std::nearbyint(inches * 1440.0)); }
}  // namespace

// Every rectangle is in twips; each frame gets its own Controls below, so child rectangles such as
// {240, 300, ...} sit inside that frame.
fuSPPrint_PageSetup::fuSPPrint_PageSetup()
    : GridPrintDialog(QStringLiteral("fuSPPrint_PageSetup"), QStringLiteral("Setup"), 5400, 5280) {
    shell::Controls ui(this);
    auto* fOrient = ui.Add<QGroupBox>(
        QStringLiteral("Frame1"), U("출력 방향 - 페이지 맞춤시 적용안됨"), {120, 120, 5160, 1080});
    auto* fMargin =
        ui.Add<QGroupBox>(QStringLiteral("Frame2"), U("여백 설정 (inch) - 페이지 맞춤시 적용안됨"),
                          {120, 1320, 5160, 1200});
    auto* fHead = ui.Add<QGroupBox>(QStringLiteral("Frame3"), U("머릿말/꼬릿말 설정"),
                                    {120, 2640, 5160, 840});
    auto* fZoom = ui.Add<QGroupBox>(QStringLiteral("Frame4"), U("미리보기 확대 설정"),
                                    {120, 3600, 5160, 840});
    shell::Controls orientUi(fOrient), marginUi(fMargin), headUi(fHead), zoomUi(fZoom);
    const char* orient[] = {"세로", "가로"};
    // Index i is also the orientation: 0 is the upright page and its button at x 840, 1 the lying
    // page at x 3360 (840 + 2520).
    for (int i = 0; i < 2; ++i) {
        auto* pic = orientUi.Add<QLabel>(QStringLiteral("imgOrient(%1)").arg(i), QString(),
                                         {240 + i * 2520, 300, 540, 600});
        pic->setPixmap(PagePicture(i == 1));
        porientation[i] =
            orientUi.Add<QRadioButton>(QStringLiteral("porientation(%1)").arg(i), U(orient[i]),
                                       {840 + i * 2520, 420, 1200, 360});
    }
    // Portrait stays selected only until Window_Load reads the grid's orientation.
    porientation[0]->setChecked(true);
    const char* labels[] = {"Left:", "Right:", "Top:", "Bottom:"};
    for (int i = 0; i < 4; ++i) {
        // Left and Top on the first line, Right and Bottom on the second.
        const int x = (i == 0 || i == 1) ? 240 : 2760;
        const int y = (i == 0 || i == 2) ? 300 : 720;
        marginUi.Add<QLabel>(QStringLiteral("lblMargin(%1)").arg(i), QString::fromLatin1(labels[i]),
                             {x, y + 40, 900, 300});
        auto* box = marginUi.Add<platform::MaskEdBox>(QStringLiteral("pagemargin(%1)").arg(i),
                                                      QString(), {x + 960, y, 900, 330});
        // One digit before the point and two after, so a margin runs from 0.00 to 9.99 inches.
        box->SetMask(QStringLiteral("#.##"), QLatin1Char('_'));
        // On leaving a box, unfilled places become zeros, so "1._5" is shown as "1.05".
        box->focus.lostFocus = [box] {
            QString t = box->text();
            t.replace(QLatin1Char('_'), QLatin1Char('0'));
            box->SetMaskedText(t);
        };
        pagemargin[i] = box;
    }
    Command1 = headUi.Add<QPushButton>(QStringLiteral("Command1"), U("머릿말/꼬릿말 변경"),
                                       {240, 300, 4680, 420});
    zoomUi.Add<QLabel>(QStringLiteral("Label1"), QStringLiteral("Zoom:"), {240, 360, 900, 300});
    Combo1 = zoomUi.Add<QComboBox>(QStringLiteral("Combo1"), QString(), {1200, 300, 3720, 330});
    Combo1->setEditable(false);
    cmdOK =
        ui.Add<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("OK"), {2520, 4620, 1320, 420});
    cmdCancel = ui.Add<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                    {3960, 4620, 1320, 420});
    SetDefaultButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, [this] { OK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(Command1, &QPushButton::clicked, this, [this] { ShowHeaderFooter(this); });
}

void fuSPPrint_PageSetup::Window_Load() {
    platform::fpSpread* g = gPrinting().gPrintSpread;
    if (!g) return;
    const auto& a = g->Print();
    // A non-zero scaling method greys orientation and margins, as the frame titles say; OK still
    // writes their values.
    if (a.scalingMethod != 0) {
        for (auto* b : porientation) b->setEnabled(false);
        for (auto* m : pagemargin) m->setEnabled(false);
    }
    // Array order matches pagemargin: Left, Right, Top, Bottom; 720 twips shows as 0.50.
    const int twips[] = {a.marginLeft, a.marginRight, a.marginTop, a.marginBottom};
    for (int i = 0; i < 4; ++i)
        pagemargin[i]->SetMaskedText(core::Format(twips[i] / 1440.0, QStringLiteral("0.00")));
    // Orientation 2 selects landscape; any other value, 1 included, selects portrait.
    porientation[a.orientation == 2 ? 1 : 0]->setChecked(true);
    Combo1->addItems(ZoomEntries());
    // A negative or too large stored index is not applied and the combo keeps its first entry.
    if (gPrinting().gPrintZoomType >= 0 && gPrinting().gPrintZoomType < Combo1->count())
        Combo1->setCurrentIndex(gPrinting().gPrintZoomType);
}

double fuSPPrint_PageSetup::MarginValue(int index) const {
    QString t = pagemargin[index]->text();
    // Example: "_.5_" becomes "0.50" and reads 0.5; an untouched "_.__" reads 0.
    t.replace(QLatin1Char('_'), QLatin1Char('0'));
    return core::Val(t);
}

void fuSPPrint_PageSetup::OK() {
    // The combo index is itself the zoom type; it is saved even when there is no grid.
    const short zoom = static_cast<short>(Combo1->currentIndex());
    SetPreviewZoom(zoom);
    gPrinting().gPrintZoomType = zoom;
    platform::fpSpread* g = gPrinting().gPrintSpread;
    if (g) {
        auto& a = g->Print();
        // Margins are rounded to whole twips, so 0.75 inch becomes 1080; indices follow
        // pagemargin, 2 Top, 3 Bottom, 0 Left, 1 Right.
        a.marginTop = Twips(MarginValue(2));
        a.marginBottom = Twips(MarginValue(3));
        a.marginLeft = Twips(MarginValue(0));
        a.marginRight = Twips(MarginValue(1));
        // Portrait writes 1 and landscape 2, the codes Window_Load reads back.
        a.orientation = porientation[0]->isChecked() ? 1 : 2;
        // Settings keep the inch values, not the twips given to the grid.
        SavePrintSetting(QStringLiteral("PrintMarginTop"), core::Format(MarginValue(2), QString()));
        SavePrintSetting(QStringLiteral("PrintMarginBottom"),
                         core::Format(MarginValue(3), QString()));
        SavePrintSetting(QStringLiteral("PrintMarginLeft"),
                         core::Format(MarginValue(0), QString()));
        SavePrintSetting(QStringLiteral("PrintMarginRight"),
                         core::Format(MarginValue(1), QString()));
        SavePrintSetting(QStringLiteral("PrintOrientation"), QString::number(a.orientation));
    }
    SavePrintSetting(QStringLiteral("PrintZoomType"), QString::number(zoom));
    Unload();
}

}  // namespace printing
