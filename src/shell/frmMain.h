#pragma once
// The main frame: menus, toolbar, business-site panel and status bar around
// the area that holds the list, slip, register and report windows.
#include <QHash>
#include <QString>
#include <functional>
#include <span>

#include "platform/Forms.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;

namespace platform {
class SSPanel;
}

namespace shell {

class MainBackground;

// What happens once the main frame has closed: the application's shut-down
// (DestroyApp by default) and the end of the program (the event loop quits).
// Tests replace them.
struct MainShutdownHooks {
    std::function<void()> destroyApp;
    std::function<void()> quit;
};
MainShutdownHooks& MainShutdown();

class frmMain : public platform::Form {
    Q_OBJECT
  public:
    frmMain();
    ~frmMain() override;

    // The loaded main frame (loaded and shown first when it is not).
    static frmMain* Open();

    // Controls other windows use.
    QMenuBar* menuBar = nullptr;
    QToolBar* Toolbar1 = nullptr;
    platform::SSPanel* pnlUserName = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* statusPanel[8] = {};  // panels 1..8 at [0]..[7]
    QWidget* picHolder = nullptr;
    QMdiArea* mdiArea = nullptr;

    // Menu entries and toolbar buttons by their names ("mnuSlip(10)", "종료").
    QAction* Menu(const QString& name) const { return menus_.value(name); }
    QAction* ToolButton(const QString& key) const { return tools_.value(key); }

    // The inner area: the space that holds the child windows.
    int ScaleWidth() const override;
    int ScaleHeight() const override;

    // Re-reads which windows exist (entries of missing windows are disabled).
    void RefreshMenuState();

    // Writes the site name into the panel (ampersands shown as typed; long
    // names in smaller type).
    void SetSiteName(const QString& name);

    // The steps the menus use.
    void OpenChildWindow(const QString& name);  // a child window or the data-deletion window
    void OpenOfficeDialog();                    // the business-site dialog
    void OpenSlip(int busimode);                // a fresh slip window
    void RunCalculator();
    void CloseAllWindows();

  protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;

  private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void UpdateClock();
    void FillWindowList();
    struct MenuRow;
    static std::span<const MenuRow> Menus();
    void MenuCommand(const QString& name);
    void RunMenuCommand(const QString& name);
    void BackgroundCommand(int cmd);

    QHash<QString, QAction*> menus_;
    QHash<QString, QAction*> tools_;
    QHash<QAction*, QString> targets_;  // entry -> window it opens
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QTimer* clock_ = nullptr;
    MainBackground* bg_ = nullptr;
    double panelLeft_ = 0;   // twips
    double panelWidth_ = 0;  // twips
};

}  // namespace shell
