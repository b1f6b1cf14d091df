#include "shell/FormIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QWidget>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/Forms.h"
#include "platform/IniFile.h"
#include "platform/Places.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"

using core::U;

namespace shell {
namespace {

constexpr int kValueBuffer = 10;  // values are read through a 10-character buffer
const char* const kPosSection = "FormPosition";

// The window that carries position and size: the sub-window frame of a child
// window of the main frame, else the window itself.
QWidget* Outer(QWidget* frm) {
    if (auto* form = qobject_cast<platform::Form*>(frm)) return form->OuterWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(frm->parentWidget())) return sub;
    return frm;
}

QString Folder() { return platform::ProgramFolder() + "/FormIni"; }

bool EnsureFolder() { return QDir().mkpath(Folder()); }

// A stored value as a whole number of twips, when it is numeric and fits.
std::optional<int> ReadTwips(const QString& path, const QString& key) {
    double v = 0;
    if (!core::IsNumeric(platform::ReadIni(path, kPosSection, key, QString(), kValueBuffer), &v))
        return std::nullopt;
    const double r = std::round(v);
    if (!std::isfinite(r) || std::fabs(r) > std::numeric_limits<int>::max() / 2)
        return std::nullopt;
    return static_cast<int>(r);
}

// A layout file that cannot be written must not stop the window; say so once
// per file, until a write to it succeeds again, so the user learns why the
// arrangement is not kept without a box for every key.
QSet<QString>& Reported() {
    static QSet<QString> reported;
    return reported;
}

void ReportUnwritable(const QString& path) {
    if (Reported().contains(path)) return;
    Reported().insert(path);
    core::MyWarning(U("화면 배치 파일을 저장할 수 없습니다.\r\n") + path +
                    U("\r\n\r\n프로그램 폴더에 쓰기 권한이 있는지, 디스크에 빈 공간이 있는지 "
                      "확인하세요."));
}

// A key or value the file cannot take is no fault of the disk or the folder: it is
// named, with why, each time it comes, and leaves the once-per-file warning alone.
bool Refused(const QString& path, const QString& section, const QString& key,
             const QString& value) {
    const QString why = platform::IniRefusal(section, key, value);
    if (why.isEmpty()) return false;
    core::MyWarning(U("화면 배치를 저장하지 않았습니다.\r\n") + path + "\r\n[" + section + "] " +
                    key + ": " + why +
                    U("\r\n\r\n이 항목은 화면 배치 파일에 쓸 수 없어 파일은 그대로 "
                      "두었습니다."));
    return true;
}

bool Write(const QString& path, const QString& section, const QString& key, const QString& value) {
    if (Refused(path, section, key, value)) return false;
    if (!EnsureFolder() || !platform::WriteIni(path, section, key, value)) {
        ReportUnwritable(path);
        return false;
    }
    Reported().remove(path);
    return true;
}

// Every grid of the window, in control order, takes its sections.
void LoadFormGrids(QWidget* frm, const QString& path) {
    for (platform::fpSpread* spread : frm->findChildren<platform::fpSpread*>()) {
        const std::optional<int> index = platform::CtrlIndex(spread);
        LoadSpreadIni(spread, path, index ? *index : -1);
    }
}

// Bounds of what the grid menu lets a user choose; larger values in a file
// were typed into it by hand and would leave a grid nobody can read.
constexpr double kMaxFontSize = 20, kMaxRowHeight = 100, kMaxColWidth = 1000;

QString WidthText(double width) {
    // Three decimals keep every pixel width exact and fit the 9 characters read back.
    return core::NumText(std::round(width * 1000) / 1000);
}

// The area a window must stay within: the main frame's inner area for a child
// window (once that area is on screen), else the screen's free area.
QRect AvailableArea(QWidget* w) {
    QWidget* parent = w->isWindow() ? nullptr : w->parentWidget();
    if (parent && parent->isVisible() && !parent->rect().isEmpty()) return parent->rect();
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen) return QRect();
    return parent ? QRect(QPoint(0, 0), screen->availableGeometry().size())
                  : screen->availableGeometry();
}

// A stored place or size beyond that area (a hand-edited file, a screen that is no
// longer there) would leave the window out of reach and have Qt allocate a backing
// store of that size: a window larger than the area is cut to it, and such a window,
// or one whose corner lies outside the area (or too close to its far edges to be
// grabbed), is pulled back in whole. A window that fits stays where it was stored.
QRect KeepWithinArea(QWidget* w, QPoint pos, QSize size) {
    const QRect area = AvailableArea(w);
    if (area.isEmpty()) return QRect(pos, size);
    // A window of its own has a frame around the size it is given.
    const QSize frame = w->isWindow() ? w->frameGeometry().size() - w->size() : QSize(0, 0);
    const QSize fitted = size.boundedTo(area.size() - frame);
    constexpr int kGrab = 48;  // enough of the title bar to take hold of
    const QRect reachable(area.topLeft(), area.size() - QSize(kGrab, kGrab));
    if (fitted != size || !reachable.contains(pos)) {
        size = fitted;
        pos.setX(qBound(area.left(), pos.x(), area.right() + 1 - size.width() - frame.width()));
        pos.setY(qBound(area.top(), pos.y(), area.bottom() + 1 - size.height() - frame.height()));
    }
    return QRect(pos, size);
}

}  // namespace

QString FormIniPath(const QString& name) { return Folder() + "/" + name + ".ini"; }

int FormWindowState(QWidget* frm) {
    QWidget* w = Outer(frm);
    if (w->isMinimized()) return 1;
    if (w->isMaximized()) return 2;
    return 0;
}

FormGeometry GetFormGeometry(QWidget* frm) {
    QWidget* w = Outer(frm);
    return {platform::PxToTwips(w->x()), platform::PxToTwips(w->y()),
            platform::PxToTwips(w->width()), platform::PxToTwips(w->height())};
}

void LoadFormIni(QWidget* frm, bool bKeepSize, const QString& suffix) {
    const QString path = FormIniPath(frm->objectName() + suffix);
    if (!QFileInfo::exists(path)) return;
    QWidget* w = Outer(frm);

    // Position and size are those of the normal state: a child window that opens
    // maximised (because its neighbour is) takes them as the size to restore to.
    constexpr Qt::WindowStates kSized = Qt::WindowMinimized | Qt::WindowMaximized;
    const Qt::WindowStates before = w->windowState();
    Qt::WindowStates target = before;
    if (before & kSized) w->setWindowState(before & ~kSized);

    QPoint pos = w->pos();
    if (auto left = ReadTwips(path, "Left"); left && *left > 0)
        pos.setX(platform::TwipsToPx(*left));
    if (auto top = ReadTwips(path, "Top"); top && *top > 0) pos.setY(platform::TwipsToPx(*top));
    QSize size = w->size();
    if (!bKeepSize) {
        // A size of nothing would leave no window to click; such a value is not one we wrote.
        if (auto width = ReadTwips(path, "Width"); width && *width > 0)
            size.setWidth(platform::TwipsToPx(*width));
        if (auto height = ReadTwips(path, "Height"); height && *height > 0)
            size.setHeight(platform::TwipsToPx(*height));
    }
    const QRect placed = KeepWithinArea(w, pos, size);
    w->move(placed.topLeft());
    if (!bKeepSize) {
        w->resize(placed.size());
        const auto state = ReadTwips(path, "WindowState");
        if (state && *state >= 0 && *state <= 2) {
            target = (before & ~kSized) | (*state == 2   ? Qt::WindowMaximized
                                           : *state == 1 ? Qt::WindowMinimized
                                                         : Qt::WindowNoState);
        }
    }
    if (w->windowState() != target) w->setWindowState(target);
    LoadFormGrids(frm, path);
}

void SaveFormIni(QWidget* frm, const QString& suffix) {
    QWidget* w = Outer(frm);
    if (!w->isVisible() || w->isMinimized()) return;
    const QString path = FormIniPath(frm->objectName() + suffix);
    const int state = FormWindowState(frm);
    if (!Write(path, kPosSection, "WindowState", QString::number(state))) return;
    if (state == 2) return;
    const FormGeometry g = GetFormGeometry(frm);
    Write(path, kPosSection, "Left", QString::number(g.left));
    Write(path, kPosSection, "Top", QString::number(g.top));
    Write(path, kPosSection, "Width", QString::number(g.width));
    Write(path, kPosSection, "Height", QString::number(g.height));
}

void SaveFormIniIfChanged(QWidget* frm, const FormGeometry& noted, const QString& suffix) {
    if (GetFormGeometry(frm) != noted) SaveFormIni(frm, suffix);
}

QString SpreadIniPrefix(const platform::fpSpread* spread, int index) {
    const QString name = platform::CtrlName(spread);
    return index >= 0 ? name + "_" + QString::number(index) : name;
}

void LoadSpreadIni(platform::fpSpread* spread, const QString& path, int index) {
    const QString prefix = SpreadIniPrefix(spread, index);
    const QString widths = prefix + "_ColsWidth";
    for (int c = 1; c <= spread->MaxCols(); ++c) {
        double v = 0;
        if (core::IsNumeric(
                platform::ReadIni(path, widths, QString::number(c), QString(), kValueBuffer), &v) &&
            v >= 0 && v <= kMaxColWidth)
            spread->SetColWidth(c, v);
    }
    const QString general = prefix + "_General";
    const double font =
        core::Val(platform::ReadIni(path, general, "FontSize", QString(), kValueBuffer));
    if (font > 0 && font <= kMaxFontSize) {
        spread->SetFontSize(platform::Target::Sheet(), font);
        spread->SetFontSize(platform::Target::Row(0), font);
    }
    const double height =
        core::Val(platform::ReadIni(path, general, "RowHeight", QString(), kValueBuffer));
    if (height > 0 && height <= kMaxRowHeight) {
        spread->SetRowHeight(-1, height);
        spread->SetRowHeight(0, height + 2);
    }
}

void SaveSpreadColWidth(QWidget* frm, platform::fpSpread* spread, int col, const QString& suffix,
                        int index) {
    if (!spread->isVisible()) return;
    Write(FormIniPath(frm->objectName() + suffix), SpreadIniPrefix(spread, index) + "_ColsWidth",
          QString::number(col), WidthText(spread->ColWidth(col)));
}

void SaveSpreadIni_Gn(QWidget* frm, platform::fpSpread* spread, const QString& keyName,
                      const QString& value, const QString& suffix) {
    const QString path = FormIniPath(frm->objectName() + suffix);
    const QString section =
        SpreadIniPrefix(spread, platform::CtrlIndex(spread).value_or(-1)) + "_General";
    if (Refused(path, section, keyName, value)) return;
    if (!EnsureFolder() || !platform::WriteIni(path, section, keyName, value))
        core::ShowErrorBox(core::errFileAccess, "Path/File access error: " + path,
                           core::InModule("SaveSpreadIni_Gn", "modFormIni"));
}

void DelFormIni(const QString& name) {
    const QString path = FormIniPath(name);
    if (!QFileInfo::exists(path)) return;
    if (!QFile::remove(path))
        core::ShowErrorBox(core::errFileAccess, "Path/File access error: " + path,
                           core::InModule("DelFormIni", "modFormIni"));
}

}  // namespace shell
