#pragma once
// The height of a combo box's dropped list. Qt's own limit (maxVisibleItems)
// is ignored by the styles that drop a non-editable list as a pop-up menu
// (Fusion among them), which then open it as tall as the screen allows; the
// list of a box given a height here is made that height (or as tall as its
// items, when they need less), below the box, or above it when the screen has
// no room below.
class QComboBox;

namespace platform {

// `heightPx` 0 or less lets the style size the list again.
void SetDropDownHeight(QComboBox* combo, int heightPx);

}  // namespace platform
