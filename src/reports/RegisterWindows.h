#pragma once
// Makes the report windows known to the window registry
// (shell/WindowRegistry.h). Called once by the program's main before the
// main window loads, and by test fixtures that open these windows by name.
namespace reports {

void RegisterWindows();

}  // namespace reports
