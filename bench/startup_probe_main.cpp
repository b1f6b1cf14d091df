// The peer of the start-up benchmark's main-window measure: a plain Qt main
// window as the login manager's hand-over opens it. It makes the program's
// database connection (the client library on euckr, to SALVENOR_PEER_HOST,
// _PORT, _USER, _PASSWORD, _DB), runs the first query (the shop's name), then
// shows a maximised main window with the same menu tree, the same tool buttons
// with the style's icons, the shop's name on a panel, the status bar's eight
// panels with a ticking clock and the work area with the program's colour and
// tiled logo (SALVENOR_HOME/Image/mainbg.jpg). It links Qt Widgets and the
// client library only, as such a program would.
#include <mysql.h>

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <cstdio>

#include "platform/StartupProbe.h"

namespace {

// One entry of the menu tree. `name` is the key that other rows give as their `parent`. `caption`
// is the shown text, with & marking the access key, or "-" for a separator. An empty `parent` puts
// the entry on the menu bar itself.
struct Row {
    const char* name;
    const char* caption;
    // The build loop in main finds a parent only after that parent's own row has been built, so
    // every parent row stands earlier in kMenu than its children.
    const char* parent;
};

// The program's menu tree, in display order ("-" a separator line, no parent the menu bar).
const Row kMenu[] = {
    {"mnuBaseRoot", "기초등록(&1)", ""},
    {"mnuBaseOffece", "&1. 사업장 관리", "mnuBaseRoot"},
    {"mnuBaseUser", "&2. 사용자 관리", "mnuBaseRoot"},
    {"mnuBaseCust", "&3. 거래처 관리", "mnuBaseRoot"},
    {"mnuBaseProd", "&4. 품목 관리", "mnuBaseRoot"},
    {"mnuSlipRoot", "전표등록(&2)", ""},
    {"mnuSlip(10)", "&1. 매출전표 등록", "mnuSlipRoot"},
    {"mnuSlip(20)", "&2. 매입전표 등록", "mnuSlipRoot"},
    {"mnuReportRoot", "보고서(&3)", ""},
    {"mnuReport(10)", "&1. 매출처 원장", "mnuReportRoot"},
    {"mnuReportSub10(10)", "&1. 일자별 원장", "mnuReport(10)"},
    {"mnuReportSub10(20)", "&2. 제품별 원장", "mnuReport(10)"},
    {"mnuReportSub10(30)", "&3. 제품 집계", "mnuReport(10)"},
    {"mnuReport(15)", "-", "mnuReportRoot"},
    {"mnuReport(20)", "&2. 일일 결산", "mnuReportRoot"},
    {"mnuReport(30)", "&3. 사업장 원장", "mnuReportRoot"},
    {"mnuReport(40)", "&4. 방문 현황", "mnuReportRoot"},
    {"mnuReport(50)", "&5. 순위 현황", "mnuReportRoot"},
    {"mnuReportSub50(10)", "&1. 매출 순위", "mnuReport(50)"},
    {"mnuReportSub50(20)", "&2. 반품 순위", "mnuReport(50)"},
    {"mnuReportSub50(30)", "&3. 마진 순위", "mnuReport(50)"},
    {"mnuReport(55)", "-", "mnuReportRoot"},
    {"mnuReport(60)", "&6. 매입처 원장", "mnuReportRoot"},
    {"mnuReportSub60(10)", "&1. 일자별 원장", "mnuReport(60)"},
    {"mnuReportSub60(20)", "&2. 제품별 원장", "mnuReport(60)"},
    {"mnuReport(70)", "&7. 매입현황", "mnuReportRoot"},
    {"mnuReportSub70(10)", "&1. 일보", "mnuReport(70)"},
    {"mnuReportSub70(20)", "&2. 월보", "mnuReport(70)"},
    {"mnuTax", "세금계산서(&4)", ""},
    {"mnuTaxSub(10)", "&1. 매입 계산서", "mnuTax"},
    {"mnuTaxSub(20)", "&2. 매출 계산서", "mnuTax"},
    {"mnuTaxSub(25)", "-", "mnuTax"},
    {"mnuTaxSub(30)", "&3. 매입 합계표", "mnuTax"},
    {"mnuTaxSub(40)", "&4. 매출 합계표", "mnuTax"},
    {"mnuETCRoot", "보조관리(&T)", ""},
    {"mnuDataDel", "자료삭제", "mnuETCRoot"},
    {"mnuBar20", "-", "mnuETCRoot"},
    {"mnuTool_Calc", "계산기", "mnuETCRoot"},
    {"mnuETCBar10", "-", "mnuETCRoot"},
    {"mnuTool_bgsetup_root", "바탕화면 설정", "mnuETCRoot"},
    {"mnuTool_bgsetup1", "Logo 타일형 배치", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup2", "Logo 가운데 배치", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup_bar10", "-", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup3", "Logo 이미지 변경", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup4", "Logo 없애기", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup5", "Logo 기본 이미지", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup_bar20", "-", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup6", "배경색 변경", "mnuTool_bgsetup_root"},
    {"mnuTool_bgsetup7", "기본 배경색", "mnuTool_bgsetup_root"},
    {"mnuSupport", " 원격지원(&E) ", ""},
    {"mnu_window", "창(&W)", ""},
    {"mnu_windowBar10", "-", "mnu_window"},
    {"mnuAllWinClose", "모든 창 닫기(&C)", "mnu_window"},
    {"mnuHomePage", "홈페이지(&H)", ""},
    {"mnuExit", "종료(&X)", ""},
};

// Linear scan of the whole table. A row becomes a submenu exactly when some row names it as
// parent. For example, mnuReport(10) has three children and becomes a submenu, while mnuReport(20)
// has none and becomes a plain action. Top-level rows without children, such as mnuExit, become
// actions on the menu bar.
bool HasChildren(const char* name) {
    for (const Row& r : kMenu)
        if (qstrcmp(r.parent, name) == 0) return true;
    return false;
}

}  // namespace

// The connection and the first query come before any window is built, so the window appears only
// once the database has answered. A failed connection returns 1 without showing anything.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The watched name matches the object name set on the main window below.
    platform::InstallStartupProbe({"frmMain"});
    MYSQL* c = mysql_init(nullptr);
    // The character set is chosen before connecting so the whole session runs in euckr. The shop's
    // name therefore arrives as EUC-KR bytes and is decoded with that codec.
    mysql_options(c, MYSQL_SET_CHARSET_NAME, "euckr");
    const QByteArray host = qgetenv("SALVENOR_PEER_HOST"), user = qgetenv("SALVENOR_PEER_USER"),
                     pw = qgetenv("SALVENOR_PEER_PASSWORD"), db = qgetenv("SALVENOR_PEER_DB");
    // An unset or non-numeric SALVENOR_PEER_PORT reads as 0, which makes the client library use
    // its default port.
    if (!mysql_real_connect(c, host.constData(), user.constData(), pw.constData(), db.constData(),
                            qEnvironmentVariableIntValue("SALVENOR_PEER_PORT"), nullptr, 0)) {
        std::fprintf(stderr, "connect: %s\n", mysql_error(c));
        return 1;
    }
    // Stays empty when the query fails, returns no result set, has no row or holds NULL. The panel
    // then shows an empty label.
    QString site;
    if (mysql_query(c, "SELECT compname FROM office WHERE code = 1") == 0) {
        if (MYSQL_RES* res = mysql_store_result(c)) {
            if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0])
                site = QStringDecoder("EUC-KR").decode(QByteArray(row[0]));
            mysql_free_result(res);
        }
    }

    QMainWindow win;
    win.setObjectName("frmMain");
    win.setWindowTitle("Salvenor Ver.1.0.0");
    // Maps a row's name to the QMenu built for it. Only rows with children are entered, since only
    // they are ever looked up as parents.
    QHash<QString, QMenu*> menus;
    for (const Row& r : kMenu) {
        const QString caption = QString::fromUtf8(r.caption);
        // An empty parent string leaves `parent` null, and the entry then goes on the menu bar.
        QMenu* parent = *r.parent ? menus.value(QString::fromLatin1(r.parent)) : nullptr;
        // Every "-" row in the table has a parent, so the separator always lands inside a menu.
        if (caption == "-")
            parent->addSeparator();
        else if (HasChildren(r.name))
            menus.insert(QString::fromLatin1(r.name),
                         parent ? parent->addMenu(caption) : win.menuBar()->addMenu(caption));
        else if (parent)
            parent->addAction(caption);
        else
            win.menuBar()->addAction(caption);
    }
    QToolBar* tools = win.addToolBar("Toolbar1");
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tools->setIconSize(QSize(16, 16));
    QStyle* st = win.style();
    tools->addAction(st->standardIcon(QStyle::SP_FileDialogContentsView), "거래처");
    tools->addAction(st->standardIcon(QStyle::SP_FileDialogDetailedView), "품목등록");
    tools->addSeparator();
    tools->addAction(st->standardIcon(QStyle::SP_FileIcon), "매출전표");
    tools->addAction(st->standardIcon(QStyle::SP_FileLinkIcon), "매입전표");
    tools->addSeparator();
    tools->addAction(st->standardIcon(QStyle::SP_DialogCloseButton), "종료");
    auto* panel = new QLabel(site);
    QFont pf;
    pf.setFamilies({"바탕", "NanumMyeongjo", "serif"});
    pf.setPointSizeF(15.75);
    pf.setBold(true);
    panel->setFont(pf);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    // The shop's name sits in the tool bar after the last button and separator.
    tools->addWidget(panel);

    auto* area = new QMdiArea;
    // A light grey fill is the fallback. When the logo loads, a brush built from the pixmap tiles
    // it across the whole work area instead. With SALVENOR_HOME unset, the path becomes
    // "/Image/mainbg.jpg".
    QBrush back(QColor(0xF1, 0xF1, 0xF1));
    const QPixmap logo(qEnvironmentVariable("SALVENOR_HOME") + "/Image/mainbg.jpg");
    if (!logo.isNull()) back = QBrush(logo);
    area->setBackground(back);
    win.setCentralWidget(area);

    QFont sf;
    sf.setFamilies({"굴림", "NanumGothic", "sans-serif"});
    sf.setPointSize(9);
    win.statusBar()->setFont(sf);
    // Panels 0 to 2 follow the clock, 3 to 5 are set once, and 6 and 7 stay empty. Permanent
    // widgets stay at the right in the order added.
    QLabel* panels[8];
    for (QLabel*& l : panels) {
        l = new QLabel;
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        win.statusBar()->addPermanentWidget(l);
    }
    // Captures the array by reference. The timer is declared after the array, so it is destroyed
    // first and tick never runs on a dead array.
    const auto tick = [&panels] {
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale ko(QLocale::Korean);
        panels[0]->setText(now.toString("yyyy-MM-dd"));
        panels[1]->setText(ko.toString(now.date(), "ddd"));
        // The Korean locale gives a short weekday name and its own morning/afternoon marker, with
        // the hour unpadded. For example, 14:05:09 shows as "오후 2:05:09".
        panels[2]->setText(ko.toString(now.time(), "AP h:mm:ss"));
    };
    panels[3]->setText(QString::fromUtf8(host));
    panels[4]->setText(QString::fromUtf8(user));
    panels[5]->setText("ADMIN");
    // Filling the clock panels once now means the first paint shows the time rather than waiting a
    // second for the first timeout.
    tick();
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, tick);
    // The interval is not aligned to whole seconds, so the shown seconds may trail the real time
    // by up to almost a second.
    clock.start(1000);
    win.showMaximized();
    const int rc = app.exec();
    // The connection stays open for the window's whole life and is closed only after the event
    // loop returns.
    mysql_close(c);
    return rc;
}
