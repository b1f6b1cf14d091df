#pragma once
// The look every business window applies when it loads, the match-mode combo
// of the search panels and the header colour of a window's grids.
#include <QString>

class QWidget;

namespace shell {

// Colours of the style.
inline constexpr long kPanelMarkerColor = 8421376;    // panels drawn in this colour take the theme
inline constexpr long kThemePanelColor = 12180665;    // RGB(185, 220, 185)
inline constexpr long kThemeCaptionColor = 9844483;   // RGB(3, 55, 150), captions beginning "*"
inline constexpr long kHeaderColorNormal = 16500913;  // grid headers
inline constexpr long kHeaderColorPurchase = 13101563;  // grid headers of the purchase side

// Every business window's load handler: the main window's icon (bIcon) and,
// with the colour theme on, the theme colours on its marker-coloured panels
// and the default pointer on its buttons.
void SetFormStyle(QWidget* frm, bool bIcon = true);

// Every grid of the window gets `color` as the back colour of its headers
// (kHeaderColorNormal, or kHeaderColorPurchase on the purchase side).
void SetSpreadShadowColor(QWidget* frm, long color);

// The match modes of the search panels, items 0 to 3 of SetFindOpCombo.
QString FindOpItem(int idx);
// The match mode an item stands for ("*s*", "s*", "*s" or "="): its first
// three characters without blanks.
QString FindOpMode(const QString& itemText);

// A combo control of a higher subsystem that sizes its own drop-down list
// (HCCombo): width and height in twips.
class DropListSizing {
  public:
    virtual void SetListSize(long TwipWidth, long TwipHeight) = 0;

  protected:
    ~DropListSizing() = default;
};

// Fills `combo` (a QComboBox, or a control holding one) with the four match
// modes, selects item `idx` when there is one, and widens its drop-down list.
// A control that is a DropListSizing sizes its own list.
void SetFindOpCombo(QWidget* combo, int idx);

}  // namespace shell
