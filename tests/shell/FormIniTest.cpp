#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <functional>

#include "platform/IniFile.h"
#include "platform/Places.h"
#include "platform/TextLiteral.h"
#include "platform/grid/fpSpread.h"
#include "shell/FormIni.h"
#include "support/ScriptedSeams.h"
#include "support/TinyDisk.h"

using platform::U;

using namespace shell;

namespace {

// A child window of a main frame, as the list and report windows are.
struct MdiHost {
    QMdiArea area;
    MdiHost() {
        area.resize(1200, 900);
        area.show();
    }
    QWidget* open(const QString& name) {
        auto* w = new QWidget;
        w->setObjectName(name);
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->setGeometry(10, 10, 400, 300);
        sub->show();
        return w;
    }
};

QString Key(const QString& name, const QString& key) {
    return platform::ReadIni(FormIniPath(name), "FormPosition", key);
}

}  // namespace

TEST(FormIni, GeometryRoundTripAndWhenItIsStored) {
    DelFormIni("FrmRpt_1_1");
    MdiHost host;
    QWidget* w = host.open("FrmRpt_1_1");
    LoadFormIni(w);  // no file: nothing applied, nothing created
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmRpt_1_1")));
    FormGeometry noted = NoteFormGeometry(w);
    SaveFormIniIfChanged(w, noted);  // not moved: nothing written
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmRpt_1_1")));

    w->parentWidget()->setGeometry(30, 40, 500, 350);
    SaveFormIniIfChanged(w, noted);
    EXPECT_EQ(Key("FrmRpt_1_1", "Left"), "450");
    EXPECT_EQ(Key("FrmRpt_1_1", "Top"), "600");
    EXPECT_EQ(Key("FrmRpt_1_1", "Width"), "7500");
    EXPECT_EQ(Key("FrmRpt_1_1", "WindowState"), "0");

    // Closed maximised: only the state is written, the normal values stay beneath it.
    w->parentWidget()->showMaximized();
    SaveFormIni(w);
    EXPECT_EQ(Key("FrmRpt_1_1", "WindowState"), "2");
    EXPECT_EQ(Key("FrmRpt_1_1", "Width"), "7500");

    QWidget* again = host.open("FrmRpt_1_1");
    LoadFormIni(again);
    EXPECT_TRUE(again->parentWidget()->isMaximized());
    again->parentWidget()->showNormal();
    EXPECT_EQ(GetFormGeometry(again), (FormGeometry{450, 600, 7500, 5250}));

    // Minimised: nothing is written even after a move.
    DelFormIni("FrmRpt_1_1");
    again->parentWidget()->move(5, 5);
    again->parentWidget()->showMinimized();
    SaveFormIni(again);
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmRpt_1_1")));
}

TEST(FormIni, StoredValuesThatAreNotApplied) {
    struct Case {
        const char* left;
        const char* width;
        bool keepSize;
        FormGeometry expect;  // from a window at 150,150 twips, 6000 x 4500
    };
    const Case cases[] = {
        {"0", "7500", false, {150, 150, 7500, 4500}},           // left 0 kept
        {"-300", "abc", false, {150, 150, 6000, 4500}},         // negative, garbage
        {"1,500", "7500", true, {1500, 150, 6000, 4500}},       // bKeepSize: position only
        {"  900  ", "1e3x", false, {900, 150, 6000, 4500}},     // blanks trimmed
        {"1500000000000", "0", false, {150, 150, 6000, 4500}},  // cut to 9 characters: 150000000
    };
    MdiHost host;
    for (const Case& c : cases) {
        DelFormIni("FrmCust_admin");
        const QString path = FormIniPath("FrmCust_admin");
        QDir().mkpath(QFileInfo(path).path());
        platform::WriteIni(path, "FormPosition", "Left", c.left);
        platform::WriteIni(path, "FormPosition", "Width", c.width);
        platform::WriteIni(path, "FormPosition", "WindowState", "7");
        QWidget* w = host.open("FrmCust_admin");
        w->parentWidget()->setGeometry(10, 10, 400, 300);
        LoadFormIni(w, c.keepSize);
        FormGeometry g = GetFormGeometry(w);
        if (QByteArray(c.left).startsWith("15"))  // pulled back into the frame
            EXPECT_EQ(g.left, (1200 - 400) * 15);
        else
            EXPECT_EQ(g, c.expect) << c.left << " " << c.width;
        EXPECT_FALSE(w->parentWidget()->isMaximized());
        w->parentWidget()->close();
    }
    DelFormIni("FrmCust_admin");
}

TEST(FormIni, ValuesBeyondTheAreaArePulledBackOntoIt) {
    const QString path = FormIniPath("FrmRpt_2_1");
    auto write = [&](const char* left, const char* top, const char* width, const char* height) {
        DelFormIni("FrmRpt_2_1");
        QDir().mkpath(QFileInfo(path).path());
        platform::WriteIni(path, "FormPosition", "Left", left);
        platform::WriteIni(path, "FormPosition", "Top", top);
        platform::WriteIni(path, "FormPosition", "Width", width);
        platform::WriteIni(path, "FormPosition", "Height", height);
    };
    // A child window of the main frame stays within the frame's inner area.
    MdiHost host;
    write("999999999", "999999999", "999999999", "999999999");
    QWidget* w = host.open("FrmRpt_2_1");
    LoadFormIni(w);
    const QRect area = w->parentWidget()->parentWidget()->rect();
    EXPECT_TRUE(area.contains(w->parentWidget()->geometry()))
        << w->parentWidget()->geometry().width() << "x" << w->parentWidget()->geometry().height();
    EXPECT_EQ(w->parentWidget()->size(), area.size());
    w->parentWidget()->close();

    // Only the size too large: cut, and the window moved back so that all of it shows.
    write("1500", "1500", "999999999", "4500");
    w = host.open("FrmRpt_2_1");
    LoadFormIni(w);
    EXPECT_EQ(w->parentWidget()->geometry(), QRect(0, 100, area.width(), 300));
    w->parentWidget()->close();

    // Values inside the area apply as stored, even when the window reaches past its edge.
    write("15000", "9000", "4500", "4500");
    w = host.open("FrmRpt_2_1");
    LoadFormIni(w);
    EXPECT_EQ(w->parentWidget()->geometry(), QRect(1000, 600, 300, 300));
    w->parentWidget()->close();

    // A window of its own stays on the screen's free area.
    write("999999999", "999999999", "999999999", "999999999");
    QWidget top;
    top.setObjectName("FrmRpt_2_1");
    top.show();
    LoadFormIni(&top);
    const QRect screen = top.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(top.frameGeometry()))
        << top.frameGeometry().x() << "," << top.frameGeometry().y() << " "
        << top.frameGeometry().width() << "x" << top.frameGeometry().height() << " in "
        << screen.width() << "x" << screen.height();
    DelFormIni("FrmRpt_2_1");
}

TEST(FormIni, UnwritableFolderWarnsOnceAndWindowGoesOn) {
    testsupport::ScriptedSeams seams;
    const QString folder = platform::ProgramFolder() + "/FormIni";
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);  // a file where the folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    QWidget w;
    w.setObjectName("FrmTax_1");
    w.show();
    seams.AcceptBoxes(1);  // the warning, once
    SaveFormIni(&w);
    SaveFormIni(&w);
    EXPECT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().contains(U("저장할 수 없습니다")));
    EXPECT_TRUE(w.isVisible());
    LoadFormIni(&w);  // nothing to read: no complaint
    EXPECT_EQ(seams.shown.size(), 1);
    QFile::remove(folder);
}

TEST(FormIni, FullDiskKeepsTheOldLayoutAndSaysSoOnce) {
    testsupport::ScriptedSeams seams;
    testsupport::TinyDisk disk(platform::ProgramFolder() + "/FormIni", 64);
    ASSERT_TRUE(disk.ok()) << disk.why().toStdString();
    QWidget w;
    w.setObjectName("FrmCust_admin");
    w.setGeometry(100, 100, 400, 300);
    w.show();
    const QString path = FormIniPath("FrmCust_admin");
    SaveFormIni(&w);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    ASSERT_TRUE(disk.Fill());

    w.resize(500, 350);
    seams.AcceptBoxes(1);  // once for the file, not for every key or every close
    SaveFormIni(&w);
    SaveFormIni(&w);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("화면 배치 파일을 저장할 수 없습니다.")));
    EXPECT_TRUE(seams.lastMsg().contains(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    disk.Free();
    SaveFormIni(&w);
    EXPECT_EQ(seams.shown.size(), 1);
    const FormGeometry stored = GetFormGeometry(&w);
    w.resize(200, 200);
    LoadFormIni(&w);
    EXPECT_EQ(GetFormGeometry(&w), stored);
}

// A key the layout file cannot take is told as what it is, naming the file, the key and
// why, each time it comes, and the file stays as it was. A folder that cannot be written
// is still the disk's fault, told once, and a refusal while it lasts is still a refusal.
TEST(FormIni, ARefusedKeyIsToldAsARefusalNotAsADiskFault) {
    testsupport::ScriptedSeams seams;
    testsupport::TinyDisk disk(platform::ProgramFolder() + "/FormIni", 64);
    ASSERT_TRUE(disk.ok()) << disk.why().toStdString();
    QWidget w;
    w.setObjectName("FrmProd_admin");
    w.setGeometry(100, 100, 400, 300);
    auto* sp = new platform::fpSpread(&w);  // a name whose sections the reader would cut
    sp->setObjectName("spList]");
    sp->SetMaxCols(3);
    w.show();
    const QString path = FormIniPath("FrmProd_admin");
    SaveFormIni(&w);
    const auto read = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    };
    const QByteArray before = read();
    ASSERT_FALSE(before.isEmpty());
    const auto refusal = [&path](const QString& named) {
        return U("화면 배치를 저장하지 않았습니다.\r\n") + path + "\r\n" + named +
               U(": 섹션 이름에 \"]\" 문자가 있습니다.\r\n\r\n이 항목은 화면 배치 파일에 쓸 수 "
                 "없어 파일은 그대로 두었습니다.");
    };
    const struct {
        const char* what;
        std::function<void()> save;
        QString named;
    } saves[] = {
        {"a column width", [&] { SaveSpreadColWidth(&w, sp, 2); }, "[spList]_ColsWidth] 2"},
        {"the font size", [&] { SaveSpreadIni_Gn(&w, sp, "FontSize", "12"); },
         "[spList]_General] FontSize"},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        seams.shown.clear();
        seams.ExpectBox(refusal(save.named));
        seams.ExpectBox(refusal(save.named));
        save.save();
        save.save();  // each time: it is the key, not the file, that fails
        EXPECT_EQ(seams.shown.size(), 2);
        EXPECT_EQ(read(), before);
    }

    ASSERT_TRUE(disk.ReadOnly()) << disk.why().toStdString();
    w.resize(500, 350);
    seams.shown.clear();
    seams.AcceptBoxes(1);
    SaveFormIni(&w);
    SaveFormIni(&w);
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("화면 배치 파일을 저장할 수 없습니다.\r\n") + path))
        << seams.lastMsg().toStdString();
    seams.ExpectBox(refusal(saves[0].named));
    saves[0].save();
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(read(), before);
}
