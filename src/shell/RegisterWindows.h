#pragma once
// Makes the main frame the window that child windows attach to (loaded on
// demand). Called once by the program's main, and by test fixtures that
// open child windows of the main frame.
namespace shell {

void RegisterWindows();

}  // namespace shell
