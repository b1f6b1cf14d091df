/*
 * Edits the print header or footer string of gPrinting().gPrintSpread as a 9-line grid. Columns 1,
 * 3 and 5 hold left, centre and right text. Each is followed by a "..." button column that sets
 * the font of the text cell to its left. GetHeaderDetail parses the stored code string into the
 * grid, using the members line_, col_, cur_ and fontSlots_ as its running state. SaveConfiguration
 * rebuilds the string with GetCellData and writes it to the header or the footer, depending on
 * which option button is checked. Save writes to the grid at once, so Cancel does not undo what
 * was already saved.
 */
#include "printing/fuSPPrint_HeaderFooter.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <cmath>

#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "printing/PrintWindows.h"
#include "printing/muSpreadPrint.h"
#include "shell/Controls.h"

namespace printing {

using platform::fpSpread;
using platform::Target;

namespace {
using core::U;
// A cell holding exactly this text is saved as the "/p" page-number code.
const QString kPageText = QStringLiteral("<Page Number>");
constexpr int kLines = 9;
constexpr long kGreyText = 0x808080;
bool IsTextCol(int c) { return c == 1 || c == 3 || c == 5; }
}  // namespace

fuSPPrint_HeaderFooter::fuSPPrint_HeaderFooter()
    : GridPrintDialog(QStringLiteral("fuSPPrint_HeaderFooter"),
                      QStringLiteral("Change Header/Footer Attributes"), 8400, 7200) {
    const char* notes[] = {
        "  To customize header or footer text:", "1. Choose to apply text to the Header or Footer",
        "2. Enter your text below and press the OK button to save your changes",
        "- Text in the first column will be left justified, center column will be centered, and "
        "the right column will be right justified",
        "- You can change the font characteristics by pressing the button next to the selected "
        "cell"};
    shell::Controls ui(this);
    // The five notes are stacked 270 twips apart.
    for (int i = 0; i < 5; ++i) {
        auto* l = ui.Add<QLabel>(QStringLiteral("Label%1").arg(i + 1),
                                 QString::fromLatin1(notes[i]), {120, 120 + i * 270, 8160, 260});
        l->setWordWrap(false);
    }
    auto* frame = ui.Add<QGroupBox>(QStringLiteral("Frame1"), QStringLiteral("Apply to"),
                                    {120, 1500, 8160, 1080});
    shell::Controls fr(frame);
    Option3[0] = fr.Add<QRadioButton>(QStringLiteral("Option3(0)"), QStringLiteral("Header Text"),
                                      {240, 280, 1700, 300});
    Option3[1] = fr.Add<QRadioButton>(QStringLiteral("Option3(1)"), QStringLiteral("FooterText"),
                                      {240, 640, 1700, 300});
    Command3 = fr.Add<QPushButton>(QStringLiteral("Command3"), QStringLiteral("Save Header Text"),
                                   {2040, 240, 1800, 400});
    fr.Add<QLabel>(QStringLiteral("Label6"),
                   QStringLiteral("Press the Save button before changing the 'Apply to' to avoid "
                                  "losing your changes"),
                   {2040, 680, 4200, 300});
    Command4 = fr.Add<QPushButton>(QStringLiteral("Command4"), QStringLiteral("Reset Text"),
                                   {3960, 240, 1800, 400});
    Command5 = fr.Add<QPushButton>(QStringLiteral("Command5"), U("기본값"), {5880, 240, 1800, 400});
    fpSpread1 = ui.Add<fpSpread>(QStringLiteral("fpSpread1"), QString(), {120, 2700, 8160, 3300});
    ui.Add<QLabel>(QStringLiteral("Label7"), QStringLiteral("To Insert Page Numbers:"),
                   {120, 6120, 2400, 260});
    ui.Add<QLabel>(QStringLiteral("Label8"),
                   QStringLiteral("Right click the mouse to insert/remove page numbering to the "
                                  "highlighted cell"),
                   {120, 6400, 5400, 260});
    Command1 = ui.Add<QPushButton>(QStringLiteral("Command1"), QStringLiteral("OK"),
                                   {5640, 6600, 1260, 420});
    Command2 = ui.Add<QPushButton>(QStringLiteral("Command2"), QStringLiteral("Cancel"),
                                   {7020, 6600, 1260, 420});
    Option3[0]->setChecked(true);
    // Save stays disabled until a text cell enters editing.
    Command3->setEnabled(false);
    SetDefaultButton(Command1);

    connect(Option3[0], &QRadioButton::clicked, this, [this] { ApplyTo(0); });
    connect(Option3[1], &QRadioButton::clicked, this, [this] { ApplyTo(1); });
    connect(Command3, &QPushButton::clicked, this, [this] {
        SaveConfiguration();
        Command3->setEnabled(false);
    });
    connect(Command4, &QPushButton::clicked, this, [this] { ResetText(); });
    connect(Command1, &QPushButton::clicked, this, [this] { OK(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(fpSpread1, &fpSpread::ButtonClicked, this,
            [this](int col, int row, int) { FontButton(col, row); });
    // The right click toggles the grid's active cell, not the clicked coordinates.
    connect(fpSpread1, &fpSpread::RightClick, this,
            [this](int, int, int, int, int) { TogglePageNumber(); });
    connect(fpSpread1, &fpSpread::EditMode, this, [this](int col, int, int mode, bool) {
        // Only an EditMode notice with mode 1 on a text column enables Save.
        if (mode == 1 && IsTextCol(col)) Command3->setEnabled(true);
    });
}

void fuSPPrint_HeaderFooter::Window_Load() {
    InitSpread();
    // With no grid, the editor starts empty.
    GetHeaderDetail(gPrinting().gPrintSpread ? gPrinting().gPrintSpread->Print().header
                                             : QString());
    Option3[0]->setChecked(true);
    QFont b = Option3[0]->font();
    b.setBold(true);
    Option3[0]->setFont(b);
}

void fuSPPrint_HeaderFooter::InitSpread() {
    fpSpread* s = fpSpread1;
    // quiet keeps redrawing off until the function returns.
    const platform::ReDrawOff quiet(s);
    s->SetMaxCols(6);
    s->SetMaxRows(kLines);
    s->SetColHeadersShow(true);
    s->SetRowHeadersShow(true);
    s->SetGridShowHoriz(false);
    s->SetGridShowVert(false);
    s->view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    s->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    s->SetFontName(Target::Sheet(), QStringLiteral("MS Sans Serif"));
    s->SetFontSize(Target::Sheet(), 8.25);
    s->SetColWidth(0, 5);
    for (int r = 1; r <= kLines; ++r) s->SetText(0, r, QStringLiteral("Line %1").arg(r));
    const char* heads[] = {"Left Justify", "", "Center", "", "Right Justify", ""};
    // Odd columns are 20-wide editable text cells; even columns are 3-wide bold "..." buttons.
    for (int c = 1; c <= 6; ++c) {
        s->SetText(c, 0, QString::fromLatin1(heads[c - 1]));
        if (IsTextCol(c)) {
            s->SetColWidth(c, 20);
            s->SetCellType(Target::Col(c), fpSpread::CellTypeEdit);
        } else {
            s->SetColWidth(c, 3);
            s->SetCellType(Target::Col(c), fpSpread::CellTypeButton);
            s->SetTypeButtonText(Target::Col(c), QStringLiteral("..."));
            s->SetFontBold(Target::Col(c), true);
        }
    }
    // The whole sheet is unlocked so the text cells accept typing.
    s->SetLock(Target::Sheet(), false);
}

void fuSPPrint_HeaderFooter::MakePageCell(int col, int row) {
    fpSpread1->SetCellType(Target::Cell(col, row), fpSpread::CellTypeStaticText);
    fpSpread1->SetForeColor(Target::Cell(col, row), kGreyText);
    fpSpread1->SetText(col, row, kPageText);
}

void fuSPPrint_HeaderFooter::MakeTextCell(int col, int row) {
    fpSpread1->SetCellType(Target::Cell(col, row), fpSpread::CellTypeEdit);
    fpSpread1->SetForeColor(Target::Cell(col, row), 0);
    // Fore colour 0 undoes the grey page-cell colour.
    fpSpread1->SetText(col, row, QString());
}

void fuSPPrint_HeaderFooter::AddCellData(int column) {
    // Font codes on lines past the grid, such as after nine "/n", are ignored.
    if (line_ < 1 || line_ > kLines) return;
    const Target t = Target::Cell(column, line_);
    // A font the reader has not been given yet (empty face, size 0) leaves those as they are.
    if (!cur_.face.isEmpty()) fpSpread1->SetFontName(t, cur_.face);
    if (cur_.size > 0) fpSpread1->SetFontSize(t, cur_.size);
    // The four style flags are always applied, whether or not they were set in this string.
    fpSpread1->SetFontBold(t, cur_.bold);
    fpSpread1->SetFontUnderline(t, cur_.underline);
    fpSpread1->SetFontItalic(t, cur_.italic);
    fpSpread1->SetFontStrikethru(t, cur_.strike);
}

void fuSPPrint_HeaderFooter::GetHeaderDetail(const QString& s) {
    // Only the texts of the three text columns are cleared; fonts, colours and cell types set
    // earlier stay.
    for (int r = 1; r <= kLines; ++r)
        for (int c : {1, 3, 5}) fpSpread1->SetText(c, r, QString());
    if (s.isEmpty()) return;
    // line_ and col_ restart at the first cell, but cur_ and fontSlots_ keep their values between
    // calls.
    line_ = 1;
    col_ = 1;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto inGrid = [&] { return line_ >= 1 && line_ <= kLines; };
    // The last character of the string never starts an element.
    while (i < n - 1) {
        if (s[i] != QLatin1Char('/')) {
            const qsizetype j = s.indexOf(QLatin1Char('/'), i);
            if (j < 0 || j - i >= 100) return;  // at the end, or 100 characters or more
            // Text before any /l, /c or /r goes to column 1, because col_ starts at 1.
            if (inGrid()) fpSpread1->SetText(col_, line_, s.mid(i, j - i));
            i = j;
            continue;
        }
        const QChar c = s[i + 1];
        // For example, "/lTitle/n": "/l" sets col_ to 1, "Title" goes into cell (1,1), and "/n"
        // moves line_ to 2.
        if (c == QLatin1Char('n')) {
            ++line_;
            i += 2;
        } else if (c == QLatin1Char('l') || c == QLatin1Char('c') || c == QLatin1Char('r')) {
            col_ = c == QLatin1Char('l') ? 1 : c == QLatin1Char('c') ? 3 : 5;
            // Choosing a column applies the current font state to that cell.
            AddCellData(col_);
            i += 2;
        } else if (c == QLatin1Char('p')) {
            if (inGrid()) MakePageCell(col_, line_);
            i += 2;
        } else if (c == QLatin1Char('f')) {
            // A "/f" at the very end stops parsing.
            if (i + 2 >= n) return;
            const QChar k = s[i + 2];
            if (k == QLatin1Char('n') || k == QLatin1Char('z')) {
                const qsizetype start = i + 4;  // past the opening character
                // For a quoted value, start is past the quote (for example, the one after "/fn").
                // A start beyond the string gives no closing quote.
                const qsizetype q = start <= n ? s.indexOf(QLatin1Char('"'), start) : -1;
                // A missing closing quote or a value of 99 characters or more reports an error and
                // stops; rows already filled stay.
                if (q < 0 || q - start >= 99) {
                    platform::SysMsgBox(k == QLatin1Char('n')
                                            ? QStringLiteral("Error parsing FONT NAME")
                                            : QStringLiteral("Error parsing FONT SIZE"),
                                        platform::vbOKOnly, QStringLiteral("GetHeaderDetail"));
                    return;
                }
                const QString v = s.mid(start, q - start);
                if (k == QLatin1Char('n'))
                    cur_.face = v;
                else
                    cur_.size = static_cast<short>(
                        std::nearbyint(std::clamp(core::Val(v), -32768.0, 32767.0)));
                i = q + 1;
            } else if (k == QLatin1Char('b') || k == QLatin1Char('i') || k == QLatin1Char('u') ||
                       k == QLatin1Char('k')) {
                if (i + 3 >= n) return;
                // Any character other than '0' turns the flag on, so "/fb1" and "/fbx" both set
                // bold.
                const bool on = s[i + 3] != QLatin1Char('0');
                if (k == QLatin1Char('b')) cur_.bold = on;
                if (k == QLatin1Char('i')) cur_.italic = on;
                if (k == QLatin1Char('u')) cur_.underline = on;
                if (k == QLatin1Char('k')) cur_.strike = on;
                i += 4;
            } else if (k == QLatin1Char('s')) {
                if (i + 3 >= n) return;
                // "/fs" followed by a digit stores the current font in that slot. A non-digit is
                // skipped together with the code.
                if (s[i + 3].isDigit()) fontSlots_[s[i + 3].digitValue()] = cur_;
                i += 4;
            } else {
                // "/f" followed by 1 to 9 restores the font from that slot; "/f0" and unknown
                // letters are skipped as three characters.
                if (k.isDigit() && k != QLatin1Char('0')) cur_ = fontSlots_[k.digitValue()];
                i += 3;
            }
        } else {
            // An unknown code character is skipped with its '/'.
            i += 2;
        }
    }
}

// Writes every font code before the column code. For example, Arial 10 bold, not italic,
// underlined or struck through, with "Total" in column 3 gives
// /fn"Arial"/fz"10"/fb1/fi0/fu0/fk0/cTotal.
QString fuSPPrint_HeaderFooter::GetCellData(int column, int line) const {
    const QFont f = fpSpread1->CellFont(column, line);
    // Whole points, a half to the even number.
    const int size = static_cast<int>(std::nearbyint(f.pointSizeF()));
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString text = fpSpread1->Text(column, line);
    return QStringLiteral("/fn\"") + f.family() + QStringLiteral("\"/fz\"") +
           QString::number(size) + QStringLiteral("\"/fb") + flag(f.bold()) +
           QStringLiteral("/fi") + flag(f.italic()) + QStringLiteral("/fu") + flag(f.underline()) +
           QStringLiteral("/fk") + flag(f.strikeOut()) +
           (column == 1   ? QStringLiteral("/l")
            : column == 3 ? QStringLiteral("/c")
                          : QStringLiteral("/r")) +
           (text == kPageText ? QStringLiteral("/p") : text);
}

void fuSPPrint_HeaderFooter::SaveConfiguration() {
    // Moving focus and closing the editor, then processing events, lets any pending cell edit
    // reach the grid before the texts are read.
    if (QWidget* fw = QApplication::focusWidget(); fw && fpSpread1->isAncestorOf(fw))
        fpSpread1->view()->setFocus();  // ends an open cell editor, keeping its text
    fpSpread1->view()->closePersistentEditor(fpSpread1->view()->currentIndex());
    QApplication::processEvents();
    // last is the last row with any text. Trailing empty rows are omitted, but empty rows before
    // it still give "/n". For example, text only on rows 1 and 3 gives codes1, "/n", "/n", codes3,
    // "/n"; an empty grid gives "".
    int last = 0;
    for (int r = 1; r <= kLines; ++r)
        for (int c : {1, 3, 5})
            if (!fpSpread1->Text(c, r).isEmpty()) last = r;
    QString out;
    for (int r = 1; r <= last; ++r) {
        for (int c : {1, 3, 5})
            if (!fpSpread1->Text(c, r).isEmpty()) out += GetCellData(c, r);
        out += QStringLiteral("/n");
    }
    // Without a grid, the built string is discarded.
    if (!gPrinting().gPrintSpread) return;
    if (Option3[0]->isChecked())
        gPrinting().gPrintSpread->Print().header = out;
    else
        gPrinting().gPrintSpread->Print().footer = out;
}

void fuSPPrint_HeaderFooter::TogglePageNumber() {
    // Only a text cell within the nine lines can be toggled.
    const int col = fpSpread1->ActiveCol(), row = fpSpread1->ActiveRow();
    if (!IsTextCol(col) || row < 1 || row > kLines) return;
    const QString text = fpSpread1->Text(col, row);
    // An empty cell becomes a page cell, and a page cell becomes an empty text cell. Other text is
    // replaced only after the user confirms.
    if (text.isEmpty()) {
        MakePageCell(col, row);
    } else if (text == kPageText) {
        MakeTextCell(col, row);
    } else if (platform::SysMsgBox(
                   QStringLiteral("Inserting page numbering in this cell will overwrite your "
                                  "exiting text.  Do you want to replace the existing text with "
                                  "page numbers?"),
                   platform::vbYesNo | platform::vbQuestion,
                   QStringLiteral("Replace Existing Text")) == platform::vbYes) {
        MakePageCell(col, row);
    }
}

void fuSPPrint_HeaderFooter::FontButton(int col, int row) {
    // Only the button columns 2, 4 and 6 on the nine lines react. Each edits the text cell just to
    // its left.
    if (IsTextCol(col) || col < 2 || col > 6 || row < 1 || row > kLines) return;
    const int target = col - 1;
    platform::FontChoice preset;
    preset.font = fpSpread1->CellFont(target, row);
    preset.color = platform::ColorFromNumber(fpSpread1->ForeColor(target, row));
    const std::optional<platform::FontChoice> got = platform::ChooseFont(preset);
    // A cancelled dialog still holds the preset, so the cell does not change.
    const QFont f = got ? got->font : preset.font;
    const Target t = Target::Cell(target, row);
    if (f.family().isEmpty() || f.pointSizeF() <= 0) return;  // a failing step ends applying
    fpSpread1->SetFontName(t, f.family());
    // The size is set as a fractional point size; GetCellData rounds it on saving.
    fpSpread1->SetFontSize(t, f.pointSizeF());
    fpSpread1->SetFontBold(t, f.bold());
    fpSpread1->SetFontItalic(t, f.italic());
    fpSpread1->SetFontUnderline(t, f.underline());
    fpSpread1->SetFontStrikethru(t, f.strikeOut());
}

void fuSPPrint_HeaderFooter::ApplyTo(int index) {
    for (int k = 0; k < 2; ++k) {
        QFont f = Option3[k]->font();
        // Only the chosen option's label is bold.
        f.setBold(k == index);
        Option3[k]->setFont(f);
    }
    Option3[index]->setChecked(true);
    // The grid is reloaded from the stored string of the chosen kind, so any unsaved edits in the
    // grid are lost. With no grid, the texts stay as they are.
    if (gPrinting().gPrintSpread)
        GetHeaderDetail(index == 0 ? gPrinting().gPrintSpread->Print().header
                                   : gPrinting().gPrintSpread->Print().footer);
    Command3->setText(index == 0 ? QStringLiteral("Save Header Text")
                                 : QStringLiteral("Save Footer Text"));
}

void fuSPPrint_HeaderFooter::ResetText() {
    if (platform::SysMsgBox(QStringLiteral("Are you sure you want to clear the text and formatting "
                                           "for the selected header?"),
                            platform::vbYesNo, QStringLiteral("Clear Text")) != platform::vbYes)
        return;
    // After confirmation, the stored string of the checked kind is cleared and the grid texts are
    // emptied.
    if (gPrinting().gPrintSpread) {
        if (Option3[0]->isChecked())
            gPrinting().gPrintSpread->Print().header.clear();
        else
            gPrinting().gPrintSpread->Print().footer.clear();
    }
    GetHeaderDetail(QString());
}

void fuSPPrint_HeaderFooter::OK() {
    // Saves to whichever of header or footer is checked, then closes.
    SaveConfiguration();
    Unload();
}

}  // namespace printing
