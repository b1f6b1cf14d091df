/*
 * The main MDI frame of the program: it builds its menu bar from one static table of rows, a
 * toolbar whose buttons run menu entries, and a status bar of eight panels showing date, weekday,
 * time and the session's host, user, login id and user name. Every menu or toolbar command goes
 * through MenuCommand, which guards RunMenuCommand; that runs the row's handler or opens the row's
 * target window. Menu and toolbar actions that name a target share targets_, and RefreshMenuState
 * enables each one only while its window is registered. BuildMenus must run before BuildToolbar,
 * because toolbar buttons copy their targets from the built menu actions. Closing asks for
 * confirmation, unloads the child forms and the background, and then runs the MainShutdown hooks
 * once the event handlers have returned.
 */
#include "shell/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/modMain.h"
#include "core/muString.h"
#include "core/muVBFunc.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "shell/MainBackground.h"
#include "shell/WebLinks.h"
#include "shell/WindowRegistry.h"
#include "shell/muFormCtrl.h"

namespace shell {

namespace {

using core::U;

// The desktop calculators we look for, in order of preference.
const char* const kCalculators[] = {"gnome-calculator", "kcalc",         "galculator",
                                    "mate-calc",        "qalculate-gtk", "xcalc"};

// Twips of the designed panel and bar sizes.
constexpr int kToolbarHeight = 555;
constexpr int kStatusHeight = 330;
constexpr int kPanelTop = 15;
constexpr int kPanelHeight = 540;
// The panel starts at this designed place and width. Form_Resize moves and sizes it from the exit
// button's position as soon as the window is laid out.
constexpr int kPanelDesignLeft = 12825;
constexpr int kPanelDesignWidth = 3300;
// Room beyond this width moves the panel to the right instead of widening it.
constexpr int kPanelMaxWidth = 4000;
constexpr int kPanelGap = 50;
// Eight status panels. The first seven get these as fixed widths, and the last gets its width only
// as a floor and stretches to fill the bar.
constexpr int kStatusWidths[8] = {1020, 400, 900, 2600, 1500, 800, 1000, 1440};

}  // namespace

// One row of the menu tree. A caption "-" is a separator line; an empty
// parent is the menu bar. An entry acts by its handler; one without a handler
// opens its target window.
struct frmMain::MenuRow {
    // The key in menus_ and the name MenuCommand receives. The text before any "(" also names the
    // handler in error reports.
    const char* name;
    const char* caption;
    // A parent must appear earlier in the table than its children, because BuildMenus looks it up
    // among the submenus already built.
    const char* parent;
    const char* target;  // the window the entry opens, or nullptr
    // When set, RunMenuCommand calls this and ignores target. Target still decides whether the
    // entry is enabled.
    void (*run)(frmMain&);
};

// The menu tree, in display order.
std::span<const frmMain::MenuRow> frmMain::Menus() {
    // A function-local static array, so the returned span stays valid for the whole run. Both slip
    // entries name the same window and differ only in the mode their handler passes.
    static const MenuRow rows[] = {
        {"mnuBaseRoot", "기초등록(&1)", "", nullptr, nullptr},
        {"mnuBaseOffece", "&1. 사업장 관리", "mnuBaseRoot", "FrmOffice_save",
         [](frmMain& m) { m.OpenOfficeDialog(); }},
        {"mnuBaseUser", "&2. 사용자 관리", "mnuBaseRoot", "frmLUser_admin", nullptr},
        {"mnuBaseCust", "&3. 거래처 관리", "mnuBaseRoot", "FrmCust_admin", nullptr},
        {"mnuBaseProd", "&4. 품목 관리", "mnuBaseRoot", "FrmProd_admin", nullptr},

        {"mnuSlipRoot", "전표등록(&2)", "", nullptr, nullptr},
        {"mnuSlip(10)", "&1. 매출전표 등록", "mnuSlipRoot", "FrmSlip_sale",
         [](frmMain& m) { m.OpenSlip(1); }},
        {"mnuSlip(20)", "&2. 매입전표 등록", "mnuSlipRoot", "FrmSlip_sale",
         [](frmMain& m) { m.OpenSlip(0); }},

        {"mnuReportRoot", "보고서(&3)", "", nullptr, nullptr},
        {"mnuReport(10)", "&1. 매출처 원장", "mnuReportRoot", nullptr, nullptr},
        {"mnuReportSub10(10)", "&1. 일자별 원장", "mnuReport(10)", "FrmRpt_1_1", nullptr},
        {"mnuReportSub10(20)", "&2. 제품별 원장", "mnuReport(10)", "FrmRpt_1_2", nullptr},
        {"mnuReportSub10(30)", "&3. 제품 집계", "mnuReport(10)", "FrmRpt_1_3", nullptr},
        {"mnuReport(15)", "-", "mnuReportRoot", nullptr, nullptr},
        {"mnuReport(20)", "&2. 일일 결산", "mnuReportRoot", "FrmRpt_2", nullptr},
        {"mnuReport(30)", "&3. 사업장 원장", "mnuReportRoot", "FrmRpt_3", nullptr},
        {"mnuReport(40)", "&4. 방문 현황", "mnuReportRoot", "FrmRpt_4", nullptr},
        {"mnuReport(50)", "&5. 순위 현황", "mnuReportRoot", nullptr, nullptr},
        {"mnuReportSub50(10)", "&1. 매출 순위", "mnuReport(50)", "FrmRpt_5_1", nullptr},
        {"mnuReportSub50(20)", "&2. 반품 순위", "mnuReport(50)", "FrmRpt_5_2", nullptr},
        {"mnuReportSub50(30)", "&3. 마진 순위", "mnuReport(50)", "FrmRpt_5_3", nullptr},
        {"mnuReport(55)", "-", "mnuReportRoot", nullptr, nullptr},
        {"mnuReport(60)", "&6. 매입처 원장", "mnuReportRoot", nullptr, nullptr},
        {"mnuReportSub60(10)", "&1. 일자별 원장", "mnuReport(60)", "FrmRpt_6_1", nullptr},
        {"mnuReportSub60(20)", "&2. 제품별 원장", "mnuReport(60)", "FrmRpt_6_2", nullptr},
        {"mnuReport(70)", "&7. 매입현황", "mnuReportRoot", nullptr, nullptr},
        {"mnuReportSub70(10)", "&1. 일보", "mnuReport(70)", "FrmRpt_7_1", nullptr},
        {"mnuReportSub70(20)", "&2. 월보", "mnuReport(70)", "FrmRpt_7_2", nullptr},

        {"mnuTax", "세금계산서(&4)", "", nullptr, nullptr},
        {"mnuTaxSub(10)", "&1. 매입 계산서", "mnuTax", "FrmTax_1", nullptr},
        {"mnuTaxSub(20)", "&2. 매출 계산서", "mnuTax", "FrmTax_2", nullptr},
        {"mnuTaxSub(25)", "-", "mnuTax", nullptr, nullptr},
        {"mnuTaxSub(30)", "&3. 매입 합계표", "mnuTax", "FrmTax_3_1", nullptr},
        {"mnuTaxSub(40)", "&4. 매출 합계표", "mnuTax", "FrmTax_3_2", nullptr},

        {"mnuETCRoot", "보조관리(&T)", "", nullptr, nullptr},
        {"mnuDataDel", "자료삭제", "mnuETCRoot", "FrmClearData", nullptr},
        {"mnuBar20", "-", "mnuETCRoot", nullptr, nullptr},
        {"mnuTool_Calc", "계산기", "mnuETCRoot", nullptr, [](frmMain& m) { m.RunCalculator(); }},
        {"mnuETCBar10", "-", "mnuETCRoot", nullptr, nullptr},
        {"mnuTool_bgsetup_root", "바탕화면 설정", "mnuETCRoot", nullptr, nullptr},
        {"mnuTool_bgsetup1", "Logo 타일형 배치", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(1); }},
        {"mnuTool_bgsetup2", "Logo 가운데 배치", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(2); }},
        {"mnuTool_bgsetup_bar10", "-", "mnuTool_bgsetup_root", nullptr, nullptr},
        {"mnuTool_bgsetup3", "Logo 이미지 변경", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(3); }},
        {"mnuTool_bgsetup4", "Logo 없애기", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(4); }},
        {"mnuTool_bgsetup5", "Logo 기본 이미지", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(5); }},
        {"mnuTool_bgsetup_bar20", "-", "mnuTool_bgsetup_root", nullptr, nullptr},
        {"mnuTool_bgsetup6", "배경색 변경", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(6); }},
        {"mnuTool_bgsetup7", "기본 배경색", "mnuTool_bgsetup_root", nullptr,
         [](frmMain& m) { m.BackgroundCommand(7); }},

        {"mnuSupport", " 원격지원(&E) ", "", nullptr, [](frmMain&) { RunRemoteSupport(); }},
        {"mnu_window", "창(&W)", "", nullptr, nullptr},
        {"mnu_windowBar10", "-", "mnu_window", nullptr, nullptr},
        {"mnuAllWinClose", "모든 창 닫기(&C)", "mnu_window", nullptr,
         [](frmMain& m) { m.CloseAllWindows(); }},
        {"mnuHomePage", "홈페이지(&H)", "", nullptr, [](frmMain&) { GoHomePage(); }},
        {"mnuExit", "종료(&X)", "", nullptr, [](frmMain& m) { m.Unload(); }},
    };
    return rows;
}

// Hands out a reference to one static pair of hooks, so assigning to its members changes what
// Form_Unload's deferred step runs. By default it destroys the application and then leaves the
// event loop.
MainShutdownHooks& MainShutdown() {
    static MainShutdownHooks h{[] { core::DestroyApp(); }, [] { QCoreApplication::quit(); }};
    return h;
}

// --- construction -----------------------------------------------------------

frmMain::frmMain() : Form("frmMain", Kind::MdiFrame) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    // Keeps the menu bar a widget inside this layout rather than a platform-wide menu.
    menuBar->setNativeMenuBar(false);
    lay->setMenuBar(menuBar);

    picHolder = new QWidget(this);
    picHolder->setObjectName("picHolder");
    picHolder->hide();
    auto* picWork = new QLabel(picHolder);
    picWork->setObjectName("picWork");
    picWork->hide();

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName("Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    // At least the designed height, taller when the text under the icons needs it.
    Toolbar1->setMinimumHeight(platform::TwipsToPx(kToolbarHeight));
    lay->addWidget(Toolbar1);

    pnlUserName = new platform::SSPanel(Toolbar1, "pnlUserName");
    QFont pf;
    pf.setFamilies({U("바탕"), "NanumMyeongjo", "serif"});
    pf.setPointSizeF(15.75);
    pf.setBold(true);
    pnlUserName->setFont(pf);
    pnlUserName->SetBevelOuter(platform::SSPanel::bvInset);
    // Kept in twips so that Form_Resize can do its arithmetic in the designed units.
    panelLeft_ = kPanelDesignLeft;
    panelWidth_ = kPanelDesignWidth;
    pnlUserName->setGeometry(platform::TwipsToPx(kPanelDesignLeft), platform::TwipsToPx(kPanelTop),
                             platform::TwipsToPx(kPanelDesignWidth),
                             platform::TwipsToPx(kPanelHeight));

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    mdiArea->setBackground(platform::ColorFromNumber(15856113));
    lay->addWidget(mdiArea, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(platform::TwipsToPx(kStatusHeight));
    QFont sf;
    sf.setFamilies({U("굴림"), "NanumGothic", "sans-serif"});
    sf.setPointSize(9);
    StatusBar1->setFont(sf);
    lay->addWidget(StatusBar1);

    BuildMenus();
    BuildToolbar();
    BuildStatusBar();

    // Ticks once a second. Form_Load starts it and Form_Unload stops it.
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &frmMain::UpdateClock);
}

frmMain::~frmMain() = default;

frmMain* frmMain::Open() {
    // A second call returns the frame that is already loaded instead of creating another one.
    if (auto* f = qobject_cast<frmMain*>(platform::FindForm("frmMain"))) return f;
    auto* f = platform::Load<frmMain>();
    return f;
}

void frmMain::BuildMenus() {
    QHash<QString, QMenu*> menus;
    // Entries that open a submenu rather than act.
    auto hasChildren = [](const char* name) {
        for (const MenuRow& r : Menus())
            if (qstrcmp(r.parent, name) == 0) return true;
        return false;
    };
    // Rows are handled in table order, which is also the order the menus show.
    for (const MenuRow& r : Menus()) {
        const QString name = QString::fromLatin1(r.name);
        const QString caption = U(r.caption);
        const QString parentName = QString::fromLatin1(r.parent);
        // A top-level row has no parent menu and goes straight onto the menu bar.
        QMenu* parentMenu = parentName.isEmpty() ? nullptr : menus.value(parentName);
        QAction* a = nullptr;
        if (caption == "-") {
            a = parentMenu->addSeparator();
        } else if (hasChildren(r.name)) {
            // A row with children becomes a submenu. Only the ones on the menu bar refresh the
            // enabled states when they open, which also covers their nested submenus.
            QMenu* m = parentMenu ? parentMenu->addMenu(caption) : menuBar->addMenu(caption);
            m->setObjectName(name);
            menus.insert(name, m);
            a = m->menuAction();
            if (!parentMenu) connect(m, &QMenu::aboutToShow, this, &frmMain::RefreshMenuState);
        } else {
            a = parentMenu ? parentMenu->addAction(caption) : menuBar->addAction(caption);
            // The name is captured by value so the lambda does not depend on the loop's locals.
            connect(a, &QAction::triggered, this, [this, name] { MenuCommand(name); });
        }
        a->setObjectName(name);
        menus_.insert(name, a);
        // Handler rows with a target are recorded here too. For example, the office entry is
        // enabled only while FrmOffice_save is registered.
        if (r.target) targets_.insert(a, QString::fromLatin1(r.target));
    }
    menus_.value("mnuBaseCust")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    // mnu_window has children, so it is in menus. Each time it opens, FillWindowList rebuilds its
    // list of windows.
    windowMenu_ = menus.value("mnu_window");
    connect(windowMenu_, &QMenu::aboutToShow, this, &frmMain::FillWindowList);
}

void frmMain::BuildToolbar() {
    struct Tool {
        const char* key;
        QStyle::StandardPixmap icon;
        const char* menu;
    };
    // A null key adds a separator.
    const Tool tools[] = {
        {"거래처", QStyle::SP_FileDialogContentsView, "mnuBaseCust"},
        {"품목등록", QStyle::SP_FileDialogDetailedView, "mnuBaseProd"},
        {nullptr, QStyle::SP_CustomBase, nullptr},
        {"매출전표", QStyle::SP_FileIcon, "mnuSlip(10)"},
        {"매입전표", QStyle::SP_FileLinkIcon, "mnuSlip(20)"},
        {nullptr, QStyle::SP_CustomBase, nullptr},
        {"종료", QStyle::SP_DialogCloseButton, "mnuExit"},
    };
    for (const Tool& t : tools) {
        if (!t.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = U(t.key);
        QAction* a = Toolbar1->addAction(style()->standardIcon(t.icon), key);
        a->setObjectName(key);
        a->setData(key);
        const QString menu = QString::fromLatin1(t.menu);
        // Copying the menu's target makes RefreshMenuState enable or disable the toolbar button
        // together with its menu entry.
        if (QAction* m = menus_.value(menu); m && targets_.contains(m))
            targets_.insert(a, targets_[m]);
        connect(a, &QAction::triggered, this, [this, menu] { MenuCommand(menu); });
        tools_.insert(key, a);
        // The button widget gets the same object name as its action, so it can be found by name as
        // well.
        if (QWidget* w = Toolbar1->widgetForAction(a)) w->setObjectName(key);
    }
}

void frmMain::BuildStatusBar() {
    // The widest texts the date, weekday and time panels show: those panels are
    // at least as wide as their text (the designed widths are the floor).
    const QLocale ko(QLocale::Korean);
    // Candidates for the widest date, weekday and time strings, measured below.
    const QStringList widest[3] = {
        {"2088-08-28", "2000-10-10"},
        {U("월"), U("화"), U("수"), U("목"), U("금"), U("토"), U("일")},
        {ko.toString(QTime(0, 0, 0), "AP h:mm:ss"), ko.toString(QTime(12, 58, 58), "AP h:mm:ss"),
         ko.toString(QTime(10, 48, 48), "AP h:mm:ss")},
    };
    // Panels 0 to 6 keep their designed widths. Panel 7 gets a stretch factor of 1 and takes the
    // rest of the bar.
    for (int i = 0; i < 8; ++i) {
        auto* l = new QLabel(StatusBar1);
        l->setObjectName(QString("StatusBar1.Panels(%1)").arg(i + 1));
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(platform::TwipsToPx(kStatusWidths[i]));
        if (i < 7) l->setFixedWidth(platform::TwipsToPx(kStatusWidths[i]));
        if (i == 0 || i == 1 || i == 2) l->setAlignment(Qt::AlignCenter);
        StatusBar1->addPermanentWidget(l, i == 7 ? 1 : 0);
        statusPanel[i] = l;
    }
    // The window stays as narrow as the designed panels let it; wider panels
    // clip at the right instead of holding the window wide.
    StatusBar1->setMinimumWidth(StatusBar1->minimumSizeHint().width());
    StatusBar1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const QFontMetrics fm(StatusBar1->font());
    // Widens each of the first three panels to its widest candidate text plus frame, margin and 6
    // px of slack. For example, a 60 px panel whose widest time measures 70 px with a 2 px frame
    // and no margin becomes 70 + 4 + 0 + 6 = 80 px. A panel whose text already fits keeps its
    // designed width.
    for (int i = 0; i < 3; ++i) {
        QLabel* l = statusPanel[i];
        int w = l->width();
        for (const QString& t : widest[i])
            w = std::max(w, fm.horizontalAdvance(t) + 2 * l->frameWidth() + 2 * l->margin() + 6);
        l->setFixedWidth(w);
    }
}

// --- load, resize, close ----------------------------------------------------

void frmMain::Form_Load() {
    // Runs first in Form_Load, before anything else here touches child windows.
    platform::SetMDIFrame(this, mdiArea);

    const core::Session& s = core::gSession();
    // Panels 3 to 6 show session values. Panel 7 is left empty by this file.
    statusPanel[3]->setText(s.gDBHost);
    statusPanel[4]->setText(s.gDBUser);
    statusPanel[5]->setText(s.gLoginID);
    statusPanel[6]->setText(s.gUserName);
    // Fills the clock panels at once so they are not blank for the first second.
    UpdateClock();
    clock_->start();

    SetSiteName(core::gDisplay().gOfficeName);

    SetCaption("Salvenor Ver." + core::AppVersion() + U("           홈페이지 - ") + HomePageURL());

    bg_ = new MainBackground(mdiArea);
    // Sets the initial enabled states before the user opens any menu.
    RefreshMenuState();
    showMaximized();
}

void frmMain::SetSiteName(const QString& name) {
    QString caption = name;
    caption.replace("&", "&&");
    pnlUserName->SetCaption(caption);
    QFont f = pnlUserName->font();
    // A name longer than 17, as counted by core::LenByte, drops from 15.75 to 12 points so it fits
    // the panel.
    f.setPointSizeF(core::LenByte(caption) > 17 ? 12.0 : 15.75);
    pnlUserName->setFont(f);
}

// Twips of the MDI area's client size. OpenOfficeDialog uses these to center its dialog.
int frmMain::ScaleWidth() const { return platform::PxToTwips(mdiArea->width()); }
int frmMain::ScaleHeight() const { return platform::PxToTwips(mdiArea->height()); }

void frmMain::Form_Resize() {
    // The background follows the area's size by itself.
    if (WindowState() == platform::vbMinimized) return;
    QAction* exitTool = tools_.value(U("종료"));
    QWidget* exitButton = exitTool ? Toolbar1->widgetForAction(exitTool) : nullptr;
    if (!exitButton) return;
    const QRect g = exitButton->geometry();
    // The panel begins kPanelGap twips to the right of the exit button's right edge.
    panelLeft_ = platform::PxToTwips(g.x()) + platform::PxToTwips(g.width()) + kPanelGap;
    // For example, a 20000-twip-wide window with panelLeft_ at 8000 leaves 12000 twips. That is
    // more than 4000, so panelLeft_ becomes 16000 and the width becomes 4000, putting the panel
    // flush at the right. When there is no room, the previous width is kept.
    double room = std::round(platform::PxToTwips(width()) - panelLeft_);
    if (room > 0) {
        if (room > kPanelMaxWidth) {
            panelLeft_ += room - kPanelMaxWidth;
            room = kPanelMaxWidth;
        }
        panelWidth_ = room;
    }
    pnlUserName->setGeometry(platform::TwipsToPx(panelLeft_), platform::TwipsToPx(kPanelTop),
                             platform::TwipsToPx(panelWidth_), platform::TwipsToPx(kPanelHeight));
}

void frmMain::Form_QueryUnload(bool& cancel, int) {
    // Any answer other than Yes cancels the close.
    if (core::MyYesNo(U("프로그램을 종료하시겠습니까?"), U("프로그램 종료"), true) !=
        platform::vbYes)
        cancel = true;
}

void frmMain::Form_Unload(bool&) {
    // Child forms are unloaded before the background and the clock are torn down.
    UnloadAllForms(Name());
    if (bg_) {
        bg_->privBG_UnloadMainBG();
        delete bg_;
        bg_ = nullptr;
    }
    clock_->stop();
    // The program ends once the main frame is gone, after the handlers have returned.
    QTimer::singleShot(0, qApp, [] {
        // Each hook runs only when it is set, so a hook that has been emptied is skipped.
        if (MainShutdown().destroyApp) MainShutdown().destroyApp();
        if (MainShutdown().quit) MainShutdown().quit();
    });
}

// --- menus ------------------------------------------------------------------

void frmMain::RefreshMenuState() {
    // Covers menu entries and toolbar buttons alike, since both are keys of targets_.
    for (auto it = targets_.constBegin(); it != targets_.constEnd(); ++it)
        it.key()->setEnabled(IsWindowRegistered(it.value()));
}

void frmMain::FillWindowList() {
    // The list is rebuilt each time the menu opens. Old actions are removed, and deleteLater
    // defers their deletion until control returns to the event loop.
    for (QAction* a : windowListActions_) {
        windowMenu_->removeAction(a);
        a->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> subs = mdiArea->subWindowList(QMdiArea::CreationOrder);
    int n = 0;
    for (QMdiSubWindow* s : subs) {
        // Hidden windows are left out unless they are minimized.
        if (!s->isVisible() && !s->isMinimized()) continue;
        ++n;
        const QString title = s->windowTitle();
        // Only the first nine entries get a digit accelerator.
        QAction* a = windowMenu_->addAction(n < 10 ? QString("&%1 %2").arg(n).arg(title) : title);
        a->setObjectName(QString("mnu_windowList(%1)").arg(n));
        a->setCheckable(true);
        a->setChecked(s == mdiArea->activeSubWindow());
        // A QPointer lets the handler do nothing if the subwindow closes before the entry is
        // clicked.
        QPointer<QMdiSubWindow> target(s);
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdiArea->setActiveSubWindow(target);
        });
        windowListActions_ << a;
    }
}

void frmMain::MenuCommand(const QString& name) {
    // A window that fails while it loads must not take the whole program down
    // with it: the failure is reported as at the top of the menu entry's handler.
    const QString procedure = name.section('(', 0, 0) + QStringLiteral("_Click");
    core::GuardStep(core::AtEventTop(core::InForm(procedure, Name())),
                    [&] { RunMenuCommand(name); });
}

void frmMain::RunMenuCommand(const QString& name) {
    for (const MenuRow& r : Menus()) {
        // The first row with this name is used. A name that matches no row does nothing.
        if (name != QLatin1String(r.name)) continue;
        if (r.run)
            r.run(*this);
        else if (r.target)
            OpenChildWindow(QString::fromLatin1(r.target));
        return;
    }
}

void frmMain::BackgroundCommand(int cmd) {
    // Does nothing before Form_Load creates the background or after Form_Unload deletes it.
    if (bg_) bg_->privBG_MenuCmd(cmd);
}

// --- opening windows --------------------------------------------------------

void frmMain::OpenChildWindow(const QString& name) {
    // A window that could not be obtained is skipped without focusing anything.
    platform::Form* f = WindowInstance(name);
    if (!f) return;
    FormFocus(f);
}

void frmMain::OpenOfficeDialog() {
    platform::Form* dlg = LoadWindow("FrmOffice_save");
    // Stops when the load failed or left the dialog unloaded.
    if (!dlg || !dlg->IsLoaded()) return;
    auto* entry = dynamic_cast<FormModeEntry*>(dlg);
    if (!entry) {
        core::ShowErrorBox(core::errNotSupported, "Object doesn't support this property or method",
                           core::InForm("mnuBaseOffece_Click", "frmMain"));
        platform::UnloadForm(dlg);
        return;
    }
    entry->SetFormMode(2, nullptr, QStringLiteral("1"));
    // Centers the dialog in the MDI area, in twips.
    dlg->Move((ScaleWidth() - dlg->Width()) / 2, (ScaleHeight() - dlg->Height()) / 2);
    ShowFormModal(dlg, this);
}

void frmMain::OpenSlip(int busimode) {
    // Any open slip is unloaded first, so the slip reopens in the newly chosen mode.
    if (platform::Form* old = platform::FindForm("FrmSlip_sale")) platform::UnloadForm(old);
    // The slip is still loaded only if it refused to close, and then it is left as it is.
    if (IsFormLoaded("FrmSlip_sale")) return;  // the slip refused to close: keep it
    platform::Form* slip = LoadWindow("FrmSlip_sale");
    if (!slip || !slip->IsLoaded()) return;
    auto* entry = dynamic_cast<SlipEntry*>(slip);
    if (!entry) {
        core::ShowErrorBox(core::errNotSupported, "Object doesn't support this property or method",
                           core::InForm("mnuSlip_Click", "frmMain"));
        return;
    }
    // The table passes 1 for the sale entry and 0 for the purchase entry.
    entry->InitForm(busimode);
    FormFocus(slip);
}

void frmMain::RunCalculator() {
    QString program;
    // Takes the first calculator found on the PATH, in kCalculators order.
    for (const char* name : kCalculators) {
        program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) break;
    }
    // Warns when no calculator was found or the seam failed to start it.
    if (program.isEmpty() || !platform::CurrentSeams().startProgram(program, {}))
        core::MyWarning(U("계산기 파일을 찾을 수 없습니다."), "");
}

void frmMain::CloseAllWindows() { UnloadAllForms(Name()); }

void frmMain::UpdateClock() {
    // Date and weekday come from one reading of the clock, so they turn over
    // together at midnight. The interface is Korean whatever the desktop's language.
    const QDateTime now = platform::Now();
    // The date always shows as yyyy-MM-dd, whatever the desktop's locale.
    statusPanel[0]->setText(now.date().toString("yyyy-MM-dd"));
    statusPanel[1]->setText(core::GetWeekdayName(now.date(), true));
    statusPanel[2]->setText(QLocale(QLocale::Korean).toString(now.time(), "AP h:mm:ss"));
}

}  // namespace shell
