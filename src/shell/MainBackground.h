#pragma once
// The main frame's background: a colour and, optionally, a logo picture tiled
// over the inner area or centred in it. The choices live in the per-user
// settings store (application "Tarvel공통", section "메인배경"), shared with
// the other programs of the suite, and apply again at the next start.
//
// The main window creates one MainBackground over its QMdiArea at load,
// calls privBG_MenuCmd(1..7) from its menu entries mnuTool_bgsetup1..7 and
// deletes it at close. The background follows the area's resizes by itself.
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

class QMdiArea;

namespace shell {

// Settings names.
QString BgSettingsApp();      // "Tarvel공통"
QString BgSettingsSection();  // "메인배경"
QString BgKeyPlacement();     // "로고배치형태": "0" tiled, "1" centred
QString BgKeyLogoPath();      // "로고파일경로": path, "" for no logo, missing for the default
QString BgKeyColor();         // "배경색상": colour number in decimal
// The default logo: <program folder>/Image/mainbg.jpg.
QString DefaultLogoPath();
inline constexpr long kDefaultBgColor = 15856113;  // F1F1F1, a light grey

class MainBackground : public QObject {
    Q_OBJECT
  public:
    // Loads the stored choices; the first drawing follows the area's first resize.
    explicit MainBackground(QMdiArea* area);
    ~MainBackground() override;

    void privBG_LoadMainBG();
    void privBG_ReDrawMainBG();
    void privBG_UnloadMainBG();
    void privBG_SetLayout(int placement);
    // Menu commands 1 to 7 (frmMain's mnuTool_bgsetup1..7).
    void privBG_MenuCmd(int command);

    bool LogoLoaded() const { return logoLoaded_; }
    int Placement() const { return placement_; }
    long BackColor() const { return backColor_; }
    // The picture made of the centred logo (or a tiled one with transparent
    // parts) on the colour, that the area shows behind its child windows; null
    // without a logo and for opaque tiles, which the area paints from the logo.
    QPixmap Composed() const { return composed_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Reload();
    void TiledNotice();

    QPointer<QMdiArea> area_;
    bool logoLoaded_ = false;
    int placement_ = 0;
    long backColor_ = kDefaultBgColor;
    QPixmap logo_;
    QPixmap composed_;
};

// The open dialog for a picture: starts in the folder of the last picture
// chosen during this run (else the program folder) and proposes `currentFile`.
// An empty filter offers the usual picture types. "" when cancelled.
QString ShowOpenPictureDlg(const QString& title, const QString& currentFile,
                           const QString& filter = QString());
// The colour dialog on `currentColor`: the chosen colour number, -1 when cancelled.
long ShowColorDlg(const QString& title, long currentColor);

}  // namespace shell
