/*
 * Draws the main frame's background from the stored settings: a colour and, when a readable
 * picture is stored, a logo that is either tiled or centred. The constructor loads the settings
 * into backColor_, logo_, logoLoaded_ and placement_, and an event filter on the area's viewport
 * redraws on every resize. privBG_MenuCmd changes one choice, saves it to the settings store and
 * then reloads or redraws. A redraw either hands the area a brush of the logo itself or composes a
 * viewport-sized picture into composed_. The picture and colour dialogs at the end go through the
 * platform seams and return empty or -1 when no dialog is installed or the user cancels.
 */
#include "shell/MainBackground.h"

#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QPainter>
#include <cmath>

#include "core/Errors.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"

using core::U;

namespace shell {
namespace {

const char* const kModule = "muMDI_BG";

// All background settings live under one application and section; a missing key yields def.
QString Stored(const QString& key, const QString& def) {
    return platform::GetSetting(BgSettingsApp(), BgSettingsSection(), key, def);
}
void Store(const QString& key, const QString& value) {
    platform::SaveSetting(BgSettingsApp(), BgSettingsSection(), key, value);
}

// The stored colour text, read as a number and rounded. When nothing is stored, the default colour
// is used.
long StoredColor() {
    return static_cast<long>(
        std::lround(core::Val(Stored(BgKeyColor(), QString::number(kDefaultBgColor)))));
}

// The folder of the last picture chosen in this run.
QString& LastPictureFolder() {
    // Lives only as long as the process. ShowOpenPictureDlg falls back to the program folder while
    // this is empty or no longer names a folder.
    static QString folder;
    return folder;
}

// "Pictures (*.bmp;*.jpg)|*.bmp;*.jpg" -> "Pictures (*.bmp *.jpg)".
QString QtFilter(const QString& filter) {
    // Parts come in pairs of description and patterns. An odd trailing part is dropped, and a
    // filter without one complete pair is returned unchanged. Any bracket already in the
    // description is cut off before the patterns are bracketed anew.
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        const int paren = desc.indexOf('(');
        if (paren > 0) desc = desc.left(paren).trimmed();
        out << desc + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return out.isEmpty() ? filter : out.join(";;");
}

}  // namespace

QString BgSettingsApp() { return U("Tarvel공통"); }
QString BgSettingsSection() { return U("메인배경"); }
QString BgKeyPlacement() { return U("로고배치형태"); }
QString BgKeyLogoPath() { return U("로고파일경로"); }
QString BgKeyColor() { return U("배경색상"); }
QString DefaultLogoPath() { return platform::ProgramFolder() + "/Image/mainbg.jpg"; }

QString MainBackgroundMenuCaption(int command) {
    static const char* const captions[] = {
        "Logo 타일형 배치", "Logo 가운데 배치", "Logo 이미지 변경", "Logo 없애기",
        "Logo 기본 이미지", "배경색 변경",      "기본 배경색"};
    // Commands outside 1 to 7 have no caption and give an empty string.
    return command >= 1 && command <= 7 ? U(captions[command - 1]) : QString();
}

MainBackground::MainBackground(QMdiArea* area) : area_(area) {
    // The filter sits on the viewport, because the viewport's resizes are the ones that change the
    // drawable area.
    area->viewport()->installEventFilter(this);
    privBG_LoadMainBG();
    // Made for an area already on screen, no resize would come to draw it.
    if (area->isVisible()) privBG_ReDrawMainBG();
}

MainBackground::~MainBackground() { privBG_UnloadMainBG(); }

bool MainBackground::eventFilter(QObject* watched, QEvent* event) {
    if (area_ && watched == area_->viewport() && event->type() == QEvent::Resize)
        privBG_ReDrawMainBG();
    // Events are only watched here, never consumed.
    return QObject::eventFilter(watched, event);
}

// The colour is read in every case. logoLoaded_ stays false, and placement_ keeps its value,
// whenever the path is empty, not a file, unreadable or of zero size.
void MainBackground::privBG_LoadMainBG() {
    backColor_ = StoredColor();
    logoLoaded_ = false;
    // A missing key means the default logo, while a stored empty path means no logo.
    const QString path = Stored(BgKeyLogoPath(), DefaultLogoPath());
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;

    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull()) {
        core::ShowErrorBox(481, "Invalid picture: " + path,
                           core::InModule("privBG_LoadMainBG", kModule));
        return;  // the colour alone
    }
    if (image.width() == 0 || image.height() == 0) return;
    logo_ = QPixmap::fromImage(image);  // converted once, copied for every tile
    logoLoaded_ = true;
    const int placement =
        static_cast<int>(std::lround(core::Val(Stored(BgKeyPlacement(), QStringLiteral("0")))));
    // Any stored placement other than 1 means tiled (0).
    placement_ = placement == 1 ? 1 : 0;
}

void MainBackground::privBG_UnloadMainBG() {
    // Does nothing when no logo is loaded.
    if (!logoLoaded_) return;
    logoLoaded_ = false;
    logo_ = QPixmap();
}

void MainBackground::privBG_SetLayout(int placement) {
    placement_ = placement;
    // Redraws only while the main window is visible; otherwise the viewport's next resize draws
    // the new layout.
    if (area_ && area_->window()->isVisible()) privBG_ReDrawMainBG();
}

void MainBackground::privBG_ReDrawMainBG() {
    // Nothing is drawn while there is no area or its window is minimised.
    if (!area_ || area_->window()->isMinimized()) return;
    const QColor color = platform::ColorFromNumber(backColor_);
    if (!logoLoaded_) {
        composed_ = QPixmap();
        area_->setBackground(color);
        area_->viewport()->update();
        return;
    }
    // A logo with an alpha channel is composed onto the colour like a centred one, so that the
    // colour shows through its transparent parts.
    if (placement_ != 1 && !logo_.hasAlphaChannel()) {
        // Opaque tiles from the area's corner are what a brush of the logo paints:
        // no picture of the whole area to make (a few megabytes on a large
        // screen, before the main window can show) and none to remake on a resize.
        composed_ = QPixmap();
        area_->setBackground(QBrush(logo_));
        area_->viewport()->update();
        return;
    }
    const QSize inner = area_->viewport()->size();
    // A viewport of zero size has nothing to draw and keeps its previous background.
    if (inner.isEmpty()) return;
    QPixmap work(inner);
    work.fill(color);
    {
        QPainter p(&work);
        const int w = logo_.width(), h = logo_.height();
        if (placement_ == 1) {
            // Truncating division: a logo larger than the area is cut equally on both sides.
            p.drawPixmap((inner.width() - w) / 2, (inner.height() - h) / 2, logo_);
        } else {
            // Tiles start at the top-left corner. The <= lets a tile begin exactly on the right or
            // bottom edge, and tiles running past the edge are clipped. Example: a 1000 px wide
            // area with a 300 px logo gets tiles at 0, 300, 600 and 900.
            for (int d = 0; d <= inner.width(); d += w)
                for (int e = 0; e <= inner.height(); e += h) p.drawPixmap(d, e, logo_);
        }
    }
    // Kept so that Composed() returns the picture the area shows.
    composed_ = work;
    area_->setBackground(QBrush(composed_));
    area_->viewport()->update();
}

// Unloading and loading again re-reads every setting, so a changed path takes effect; the redraw
// then shows it.
void MainBackground::Reload() {
    privBG_UnloadMainBG();
    privBG_LoadMainBG();
    privBG_ReDrawMainBG();
}

void MainBackground::TiledNotice() {
    // Shown only when the placement is tiled (0).
    if (placement_ != 0) return;
    platform::SysMsgBox(U("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                          "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."),
                        platform::vbInformation, core::gSession().gAppName);
}

void MainBackground::privBG_MenuCmd(int command) {
    // Each command returns early, without writing, when its choice is already in effect, so a
    // repeated menu click changes nothing.
    switch (command) {
        case 1:
        case 2: {
            // Command 1 gives tiled (0) and command 2 gives centred (1).
            const int placement = command - 1;
            if (placement_ == placement) return;
            // The new layout is applied before it is stored; no reload is needed because the logo
            // itself is unchanged.
            privBG_SetLayout(placement);
            Store(BgKeyPlacement(), QString::number(placement));
            return;
        }
        case 3: {
            const QString chosen = ShowOpenPictureDlg(
                U("메인 Logo이미지 선택"), Stored(BgKeyLogoPath(), DefaultLogoPath()), QString());
            // A cancelled dialog leaves the settings untouched.
            if (chosen.isEmpty()) return;
            Store(BgKeyLogoPath(), chosen);
            Reload();
            return;
        }
        case 4:
            // The check reads the stored path, where a missing key counts as the default logo
            // rather than as none.
            if (Stored(BgKeyLogoPath(), DefaultLogoPath()).isEmpty()) return;
            Store(BgKeyLogoPath(), QString());
            Reload();
            return;
        case 5:
            if (Stored(BgKeyLogoPath(), DefaultLogoPath()) == DefaultLogoPath()) return;
            Store(BgKeyLogoPath(), DefaultLogoPath());
            Reload();
            return;
        case 6:
        case 7: {
            // Command 7 resets to the default colour and is skipped when that colour is already
            // stored. Command 6 asks for a colour, starting from the stored one, and stops when
            // the dialog returns -1.
            long color = kDefaultBgColor;
            if (command == 6) {
                color = ShowColorDlg(U("배경색상 선택"), StoredColor());
                if (color < 0) return;
            } else if (StoredColor() == kDefaultBgColor) {
                return;
            }
            Store(BgKeyColor(), QString::number(color));
            TiledNotice();
            // Only the colour changed, so backColor_ is set directly and a redraw follows without
            // reloading the logo.
            backColor_ = color;
            privBG_ReDrawMainBG();
            return;
        }
        default:
            return;
    }
}

QString ShowOpenPictureDlg(const QString& title, const QString& currentFile,
                           const QString& filter) {
    QString& last = LastPictureFolder();
    // Also reset when the remembered folder has been removed since it was chosen.
    if (last.isEmpty() || !QFileInfo(last).isDir()) last = platform::ProgramFolder();
    QString start = last;
    // Only the file name of currentFile is proposed, joined to the start folder, not to its own
    // folder.
    if (!currentFile.isEmpty()) start += "/" + QFileInfo(currentFile).fileName();
    const QString f = filter.isEmpty() ? QStringLiteral("Pictures (*.bmp *.jpg *.jpeg *.gif *.png)")
                                       : QtFilter(filter);
    const auto& open = platform::CurrentSeams().openFileName;
    // Without an open-file seam this behaves like a cancel.
    const QString chosen = open ? open(title, f, start) : QString();
    if (chosen.isEmpty()) return QString();
    // Only a chosen file updates the remembered folder.
    last = QFileInfo(chosen).absolutePath();
    return chosen;
}

long ShowColorDlg(const QString& title, long currentColor) {
    const auto& choose = platform::CurrentSeams().chooseColor;
    // Without a colour seam this behaves like a cancel.
    if (!choose) return -1;
    const std::optional<QColor> c = choose(platform::ColorFromNumber(currentColor), title);
    return c ? platform::NumberFromColor(*c) : -1;
}

}  // namespace shell
