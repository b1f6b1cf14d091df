#pragma once
// Makes the list windows, record dialogs and pick lists of the master data known to the window
// registry (shell/WindowRegistry.h). Called once by the program's main before the main window
// loads, and by test fixtures that open these windows by name.
namespace masterdata {

void RegisterWindows();

}  // namespace masterdata
