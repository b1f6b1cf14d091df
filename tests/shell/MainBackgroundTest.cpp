#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QMdiArea>

#include "platform/Places.h"
#include "platform/SettingsStore.h"
#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "shell/MainBackground.h"
#include "support/ScriptedSeams.h"

using platform::U;

using namespace shell;

namespace {

std::optional<QString> StoredBg(const QString& key) {
    return platform::FindSetting(BgSettingsApp(), BgSettingsSection(), key);
}

struct Frame {
    QMdiArea area;
    Frame() {
        platform::DeleteSection(BgSettingsApp(), BgSettingsSection());
        platform::SeedProgramFolder();
        area.resize(700, 500);
        area.show();
    }
    // What the area shows behind its child windows.
    QRgb at(int x, int y) { return area.viewport()->grab().toImage().pixel(x, y); }
};

}  // namespace

TEST(MainBackground, DefaultsTilingAndStoredPlacement) {
    Frame f;
    const QImage logo(DefaultLogoPath());
    ASSERT_FALSE(logo.isNull()) << "default logo missing";
    struct Case {
        const char* placement;  // nullptr: key missing
        int expect;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"2", 0}, Case{"-1", 0}, Case{"1", 1}}) {
        if (c.placement)
            platform::SaveSetting(BgSettingsApp(), BgSettingsSection(), BgKeyPlacement(),
                                  c.placement);
        MainBackground bg(&f.area);
        bg.privBG_ReDrawMainBG();
        EXPECT_TRUE(bg.LogoLoaded());
        EXPECT_EQ(bg.Placement(), c.expect) << (c.placement ? c.placement : "missing");
        EXPECT_EQ(bg.BackColor(), 15856113);
        const QSize inner = f.area.viewport()->size();
        ASSERT_LT(logo.width() + 120, inner.width());
        ASSERT_LT(logo.height() + 50, inner.height());
        if (c.expect == 0) {  // a tile at the corner, the next ones beside and below it
            EXPECT_EQ(f.at(120, 50), logo.pixel(120, 50));
            EXPECT_EQ(f.at(logo.width() + 120, 50), logo.pixel(120, 50));
            EXPECT_EQ(f.at(120, logo.height() + 50), logo.pixel(120, 50));
        } else {
            ASSERT_EQ(bg.Composed().size(), inner);
            const int x = (inner.width() - logo.width()) / 2;
            const int y = (inner.height() - logo.height()) / 2;
            EXPECT_EQ(f.at(x + 150, y + 100), logo.pixel(150, 100));
            EXPECT_EQ(QColor(f.at(2, 2)), QColor(241, 241, 241));
        }
    }
}

TEST(MainBackground, MenuCommands) {
    testsupport::ScriptedSeams seams;
    Frame f;
    MainBackground bg(&f.area);
    bg.privBG_ReDrawMainBG();

    bg.privBG_MenuCmd(1);  // already tiled: nothing written
    EXPECT_FALSE(StoredBg(BgKeyPlacement()));
    bg.privBG_MenuCmd(2);
    EXPECT_EQ(StoredBg(BgKeyPlacement()), "1");
    EXPECT_EQ(bg.Placement(), 1);

    // Colour: cancelled changes nothing; chosen is stored and applied; no notice when centred.
    seams.colorAnswers << std::nullopt << QColor(10, 20, 30);
    bg.privBG_MenuCmd(6);
    EXPECT_FALSE(StoredBg(BgKeyColor()));
    bg.privBG_MenuCmd(6);
    EXPECT_EQ(StoredBg(BgKeyColor()), QString::number(platform::RGBNum(10, 20, 30)));
    EXPECT_EQ(QColor(f.at(1, 1)), QColor(10, 20, 30));
    EXPECT_TRUE(seams.shown.isEmpty());
    EXPECT_EQ(seams.colorTitles, QStringList(2, U("배경색상 선택")));  // the dialog shows its title

    // Remove the logo: an empty path means no logo; asking again does nothing.
    bg.privBG_MenuCmd(4);
    EXPECT_EQ(StoredBg(BgKeyLogoPath()), "");
    EXPECT_FALSE(bg.LogoLoaded());
    EXPECT_TRUE(bg.Composed().isNull());
    EXPECT_EQ(f.area.background().color(), QColor(10, 20, 30));

    // Back to tiled; the default colour then shows the tiled-logo notice.
    bg.privBG_MenuCmd(1);
    seams.AcceptBoxes(1);  // no colour while tiled
    bg.privBG_MenuCmd(7);
    EXPECT_EQ(StoredBg(BgKeyColor()), "15856113");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("로고가 타일형으로")));
    EXPECT_EQ(seams.shown[0].style, platform::vbInformation);
    bg.privBG_MenuCmd(7);  // already the default
    EXPECT_EQ(seams.shown.size(), 1);

    // A chosen file that is no picture: an error box, the colour alone.
    const QString bad = platform::ProgramFolder() + "/notapicture.jpg";
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("hello");
    b.close();
    seams.fileAnswers << "" << bad;
    bg.privBG_MenuCmd(3);  // cancelled
    EXPECT_EQ(StoredBg(BgKeyLogoPath()), "");
    seams.AcceptBoxes(1);  // not a picture
    bg.privBG_MenuCmd(3);
    EXPECT_EQ(StoredBg(BgKeyLogoPath()), bad);
    EXPECT_FALSE(bg.LogoLoaded());
    EXPECT_TRUE(seams.lastMsg().contains("privBG_LoadMainBG of Module muMDI_BG"));

    // The default picture again; a missing file later means no logo.
    bg.privBG_MenuCmd(5);
    EXPECT_EQ(StoredBg(BgKeyLogoPath()), DefaultLogoPath());
    EXPECT_TRUE(bg.LogoLoaded());
    platform::SaveSetting(BgSettingsApp(), BgSettingsSection(), BgKeyLogoPath(),
                          "/nonexistent/x.jpg");
    MainBackground missing(&f.area);
    EXPECT_FALSE(missing.LogoLoaded());
    EXPECT_EQ(missing.Placement(), 0);
}

TEST(MainBackground, MinimisedFrameIsNotRedrawn) {
    Frame f;
    platform::SaveSetting(BgSettingsApp(), BgSettingsSection(), BgKeyPlacement(), "1");
    MainBackground bg(&f.area);
    bg.privBG_ReDrawMainBG();
    const QSize before = bg.Composed().size();
    f.area.showMinimized();
    f.area.resize(300, 200);
    bg.privBG_ReDrawMainBG();
    EXPECT_EQ(bg.Composed().size(), before);
    f.area.showNormal();
    bg.privBG_ReDrawMainBG();
    EXPECT_EQ(bg.Composed().size(), f.area.viewport()->size());
}
