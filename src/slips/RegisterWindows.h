#pragma once
// Makes the slip window, tax-invoice registers and data deletion known to the window registry
// (shell/WindowRegistry.h). Called once by the program's main before the
// main window loads, and by test fixtures that open these windows by name.
namespace slips {

void RegisterWindows();

}  // namespace slips
