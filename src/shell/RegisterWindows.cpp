/*
 * Registers the main frame's opener as the loader the platform calls when a child window needs its
 * MDI frame.
 */
#include "shell/RegisterWindows.h"

#include "platform/Forms.h"
#include "shell/frmMain.h"

namespace shell {

void RegisterWindows() {
    platform::SetMDIFrameLoader([]() -> platform::Form* { return frmMain::Open(); });
}

}  // namespace shell
