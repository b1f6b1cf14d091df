#pragma once
// Layout files: FormIni/<window name><suffix>.ini in the program folder keep a
// window's position, size and state and, per grid, its column widths, font
// size and row height. They live in the program folder, so every user of an
// installation shares them.
//
// How a window uses them:
//   load:   (after placing itself)  shell::LoadFormIni(this);
//           noted_ = shell::NoteFormGeometry(this);
//   column width changed by the user:
//           shell::SaveSpreadColWidth(this, spList, col);
//   close:  shell::SaveFormIniIfChanged(this, noted_);
// The pick lists skip the close step (they never store their position).
#include <QString>

class QWidget;
namespace platform {
class fpSpread;
}

namespace shell {

// Position and size of a window in twips (a child window of the main frame
// counts from the frame's inner area).
struct FormGeometry {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const FormGeometry&) const = default;
};

// Full path of the layout file of `name` (window name plus suffix).
QString FormIniPath(const QString& name);

// Applies the window's file: position, and unless bKeepSize also size and
// window state, then every grid of the window. A missing file applies nothing.
void LoadFormIni(QWidget* frm, bool bKeepSize = false, const QString& suffix = QString());
// Writes the "FormPosition" section: the window state, and unless maximised
// the position and size. A hidden or minimised window writes nothing.
void SaveFormIni(QWidget* frm, const QString& suffix = QString());
// Deletes the layout file of `name` (window name plus suffix) when it exists.
void DelFormIni(const QString& name);

// Applies one grid's sections of the file at `path` (index -1: the grid is
// no member of a control array): column widths, font size, row height.
void LoadSpreadIni(platform::fpSpread* spread, const QString& path, int index = -1);
// Stores the current width of column `col` (skipped while the grid is hidden).
void SaveSpreadColWidth(QWidget* frm, platform::fpSpread* spread, int col,
                        const QString& suffix = QString(), int index = -1);
// Stores one key ("FontSize", "RowHeight") of the grid's "_General" section.
void SaveSpreadIni_Gn(QWidget* frm, platform::fpSpread* spread, const QString& keyName,
                      const QString& value, const QString& suffix = QString());
// Section-name prefix of a grid: its control name, plus "_" and its index for
// a member of a control array.
QString SpreadIniPrefix(const platform::fpSpread* spread, int index = -1);

// The window's current position and size (twips), 0 window state aside.
FormGeometry GetFormGeometry(QWidget* frm);
// What a window notes right after LoadFormIni.
inline FormGeometry NoteFormGeometry(QWidget* frm) { return GetFormGeometry(frm); }
// The close step: SaveFormIni when position or size differ from `noted`.
void SaveFormIniIfChanged(QWidget* frm, const FormGeometry& noted,
                          const QString& suffix = QString());

// Window state as the layout file writes it: 0 normal, 1 minimised, 2 maximised.
int FormWindowState(QWidget* frm);

}  // namespace shell
