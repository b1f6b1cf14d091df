#pragma once
// Makes the grid print component's windows, print offsets and printer choice known to the window
// registry (shell/WindowRegistry.h). Called once by the program's main before the main window
// loads, and by test fixtures that open these windows by name.
namespace printing {

void RegisterWindows();

}  // namespace printing
