#pragma once
// The look every business window applies when it loads, the match-mode combo
// of the search panels and the header colour of a window's grids.
#include <QString>

class QWidget;

namespace shell {

// The match modes of the search panels, items 0 to 3 of SetFindOpCombo.
QString FindOpItem(int idx);
// The match mode an item stands for ("*s*", "s*", "*s" or "="): its first
// three characters without blanks.
QString FindOpMode(const QString& itemText);

// Fills `combo` (a QComboBox, or a control holding one) with the four match
// modes, selects item `idx` when there is one, and widens its drop-down list.
// A control that offers an invokable SetListSize(int, int) sizes its own list.
void SetFindOpCombo(QWidget* combo, int idx);

}  // namespace shell
