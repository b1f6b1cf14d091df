#pragma once
// The grid print object: one instance, gFpPreview, lives from start-up to
// shut-down. It keeps the application name under which grid print settings
// are stored (application "<name>_PritSetUp", one section per printing window).
#include <QString>

namespace printing {

class cuFpPreview {
  public:
    cuFpPreview() = default;
    // Releasing the object unloads the four grid print windows.
    ~cuFpPreview();
    cuFpPreview(const cuFpPreview&) = delete;
    cuFpPreview& operator=(const cuFpPreview&) = delete;

    void SetAppName(const QString& sName);
    const QString& AppName() const { return appName_; }
    bool HasAppName() const { return appNameSet_; }
    // Settings application of the grid print settings: the name and "_PritSetUp".
    QString PrintSettingsApp() const { return appName_ + QStringLiteral("_PritSetUp"); }

    // Runs first in every grid print request: while no name has been set it
    // shows "사용 프로그램이 설정되지 않았습니다." (OK). The request goes on either way.
    void CheckAppName() const;

  private:
    QString appName_;
    bool appNameSet_ = false;
};

// The one instance, or null before start-up and after shut-down.
extern cuFpPreview* gFpPreview;

// Start-up: creates gFpPreview (replacing none) and names it.
void CreateFpPreview(const QString& appName);
// Shut-down: releases gFpPreview; nothing is written to the settings store.
void ReleaseFpPreview();

}  // namespace printing
