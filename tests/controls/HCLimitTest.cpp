/*
 * Tests HCLimit, a row-limit bar with a check box, an edit field and an up/down button. It stores
 * its check state and limit value in an ini file, keyed by the host window's object name. Each
 * Form builds a named window, creates the bar inside it and loads the bar's properties, so the
 * stored values for that name are applied.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "controls/HCLimit.h"
#include "platform/IniFile.h"

using controls::HCLimit;

namespace {

QString Ini(const QString& section, const QString& key) {
    return platform::ReadIni(HCLimit::IniPath(), section, key, "<none>");
}

struct Form {
    QWidget window;
    HCLimit* bar;
    explicit Form(const QString& name) {
        // The name is set before the bar is created and loaded, since the stored values are looked
        // up under it.
        window.setObjectName(name);
        bar = new HCLimit(&window);
        bar->setObjectName("hclimit");
        bar->ReadProperties({});
    }
};

}  // namespace

TEST(HCLimit, RemembersTickAndCountPerWindow) {
    // Removing the file makes the first Form start from the defaults: unchecked, with a limit of
    // 50.
    QFile::remove(HCLimit::IniPath());
    {
        Form f("FrmProd_sel");
        EXPECT_EQ(f.bar->CheckLimit(), 0);
        EXPECT_EQ(f.bar->htLimit()->text(), "50");
        EXPECT_EQ(f.bar->GetSQL(), "");
        EXPECT_EQ(Ini("RecentLimitVal1", "FrmProd_sel"), "<none>");  // the first 50 is not written
        QSignalSpy click(f.bar, &HCLimit::CheckClick);
        f.bar->setCheckLimit(1);
        EXPECT_EQ(click.count(), 1);
        EXPECT_EQ(Ini("RecentCheckVal", "FrmProd_sel"), "1");
        EXPECT_EQ(f.bar->GetSQL(), " LIMIT 0, 50");
        EXPECT_EQ(f.bar->GetSQLTop(), "");
        // Typing writes every step.
        QStringList written;
        QObject::connect(f.bar->htLimit(), &QLineEdit::textChanged,
                         [&] { written << Ini("RecentLimitVal1", "FrmProd_sel"); });
        f.bar->htLimit()->clear();
        QTest::keyClicks(f.bar->htLimit(), "120");
        // Clearing the field writes "" first, then each keystroke writes the text so far.
        EXPECT_EQ(written, (QStringList{"", "1", "12", "120"}));
        EXPECT_EQ(f.bar->GetSQL(), " LIMIT 0, 120");
        f.bar->udLimit()->upButton()->click();
        // The up button adds 50 to the limit: 120 becomes 170.
        EXPECT_EQ(f.bar->htLimit()->text(), "170");
        EXPECT_EQ(Ini("RecentLimitVal1", "FrmProd_sel"), "170");
        f.bar->htLimit()->setText("abc");
        // Text that is not a number gives a limit of 0.
        EXPECT_EQ(f.bar->GetSQL(), " LIMIT 0, 0");
    }
    {
        Form f("FrmProd_admin");  // a separate window keeps its own state
        EXPECT_EQ(f.bar->CheckLimit(), 0);
        EXPECT_EQ(f.bar->htLimit()->text(), "50");
    }
    struct Case {
        QString stored;
        QString loaded;
    } cases[] = {{"0050", "50"}, {"5", "10"}, {"letters", "10"}, {"", "10"}, {"300", "300"}};
    for (const Case& c : cases) {
        platform::WriteIni(HCLimit::IniPath(), "RecentLimitVal1", "FrmProd_sel", c.stored);
        Form f("FrmProd_sel");
        // The check value written in the first block is still stored for FrmProd_sel.
        EXPECT_EQ(f.bar->CheckLimit(), 1);
        EXPECT_EQ(f.bar->htLimit()->text(), c.loaded) << c.stored.toStdString();
    }
}
