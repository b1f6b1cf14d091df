#pragma once
// The header and footer designer: loads the print header or footer of gPrintSpread into a
// grid of nine lines with a left, a centre and a right cell, lets the user edit texts, fonts
// and page-number cells, and writes the code string back to the grid (never to the settings).
//
// Its reader (GetHeaderDetail) keeps the designer's own limits: a text must be followed by a
// "/" within 99 characters, so text at the very end of a string is not loaded, and the last
// character of a string is never read. The printed header and footer are read by the grid's
// own renderer, which has none of these limits.
#include <QString>

#include "printing/PrintWindows.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace platform {
class fpSpread;
}

namespace printing {

class fuSPPrint_HeaderFooter : public GridPrintDialog {
    Q_OBJECT
  public:
    fuSPPrint_HeaderFooter();

    platform::fpSpread* fpSpread1 = nullptr;
    QRadioButton* Option3[2] = {};    // 0 "Header Text", 1 "FooterText"
    QPushButton* Command1 = nullptr;  // OK
    QPushButton* Command2 = nullptr;  // Cancel
    QPushButton* Command3 = nullptr;  // save
    QPushButton* Command4 = nullptr;  // "Reset Text"
    QPushButton* Command5 = nullptr;  // "기본값"

    void GetHeaderDetail(const QString& detailtext);
    void SaveConfiguration();
    QString GetCellData(int column, int line) const;
    void InitSpread();
    void AddCellData(int column);

    // The page-number toggle of a right click, on the active cell.
    void TogglePageNumber();
    // A click on a "..." cell: the font dialog for the text cell to its left.
    void FontButton(int col, int row);
    void ApplyTo(int index);
    void ResetText();
    void OK();

  protected:
    void Window_Load() override;

  private:
    struct ParserFont {
        QString face;
        short size = 0;
        bool bold = false, italic = false, underline = false, strike = false;
    };
    void MakePageCell(int col, int row);
    void MakeTextCell(int col, int row);

    ParserFont cur_;
    ParserFont fontSlots_[10];
    int line_ = 1, col_ = 1;
};

}  // namespace printing
