#pragma once
// Registers the printing windows with the window registry. Called once by
// start-up and by tests. Other printing windows add their line here.

namespace printing {

void RegisterWindows();

}  // namespace printing
