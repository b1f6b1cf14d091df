#pragma once
// Registers the report windows with the window registry, so that the main
// window's menu entries open them. Called once by start-up and by tests.

namespace reports {

void RegisterWindows();

}  // namespace reports
