#pragma once
// The base of every business window: what each window of the system repeats
// when it loads, resizes and closes, done once.
//
//   load:    SetFormStyle, placement, the window's own Window_Load, the layout
//            file (LoadFormIni, the grids wired with ConnectGridLayout), the
//            geometry noted, then Window_Loaded
//   resize:  FormMinSize first (resizable windows), then Window_Resize
//   close:   Window_Unload, then the layout file written when the geometry
//            changed since loading, then the windows this one owns unloaded
//
// A window states its frame once in its constructor (see docs/windows.md):
//
//   FrmRpt_2::FrmRpt_2()
//       : BusinessForm("FrmRpt_2", {.caption = U("일일결산"), .width = 15300, .height = 9195}) {
//       ...controls (shell::Controls)...
//   }
//
// Sizes are twips. The family bases (record dialog, pick list, list window,
// report frame) derive from this class.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "platform/Forms.h"
#include "shell/FormIni.h"

namespace platform {
class fpSpread;
}

namespace shell {

// Where a window places itself when it loads.
enum class Place {
    AsIs,           // where the window or its layout file puts it
    TopCentred,     // top 0 of the main frame's inner area, centred across it (child windows)
    InnerCentred,   // centred in the main frame's inner area
    ScreenCentred,  // centred on the screen
};

// What the window's layout file keeps.
enum class Layout {
    None,  // no layout file (dialogs, the user pick list)
    Full,  // position, size, state and grids restored; position and size stored on close
    PositionAndGrids,  // position and grids restored (size kept), nothing stored but column widths
    FullReadOnly,      // as Full when loading, but nothing stored but column widths (a pick list)
    GridsOnly,         // the grids' column widths, font size and row height; column widths stored
};

struct FormFrame {
    QString caption;
    int width = 0;   // twips; 0 keeps the size the constructor gave
    int height = 0;  // twips
    // Child window of the main frame, or a window of its own.
    platform::Form::Kind kind = platform::Form::Kind::MdiChild;
    // Fixed: a single-line border without minimise and maximise buttons, the
    // size fixed (the dialogs and pick lists). Otherwise sizable.
    bool fixedBorder = false;
    Place place = Place::TopCentred;
    Layout layout = Layout::Full;
    bool keyPreview = true;  // the window sees keys before its controls
    // SetFormStyle when loading (the business windows), with the main
    // window's icon; the pickers of the input controls keep their own look.
    bool formStyle = true;
    bool icon = true;
    // Minimum size a resize grows back to (negative: 4635 x 5000); only for
    // sizable windows.
    int minWidth = -1;
    int minHeight = -1;
    QString iniSuffix;  // layout file name = window name + suffix
    // With a layout file: the grids (objectName) wired with ConnectGridLayout
    // (right-click menu, column widths stored); empty: every grid.
    QStringList layoutGrids;
};

// The frame settings the families start from.
FormFrame ChildWindowFrame(const QString& caption, int width, int height);
FormFrame DialogFrame(const QString& caption, int width, int height);
// A picker of the input controls (calendar, period, postal code): a dialog
// that keeps its own look (no SetFormStyle), placed by its opener.
FormFrame PickerFrame(const QString& caption, int width, int height);

class BusinessForm : public platform::Form {
    Q_OBJECT
  public:
    BusinessForm(const QString& name, const FormFrame& fs);
    ~BusinessForm() override;

    const FormFrame& Frame() const { return frame_; }

    // A window this one owns (a pick list's search-field chooser): unloaded
    // and released when this window unloads.
    void Own(platform::Form* f);

  protected:
    // The window's own load steps (grid design, lists, defaults): after the
    // style and the placement, before the layout file.
    virtual void Window_Load() {}
    // After the layout file (a first query, the focus).
    virtual void Window_Loaded() {}
    // The window's own resize steps; runs only when FormMinSize lets it.
    virtual void Window_Resize() {}
    // The window's own unload steps; set cancel to keep the window loaded.
    virtual void Window_Unload(bool& cancel) { Q_UNUSED(cancel); }

    // Places the window as its frame settings say (run by the load; public to the families).
    void PlaceWindow();
    // The main frame's inner area (twips), or the screen's without one.
    static int InnerWidth();
    static int InnerHeight();

    void Form_Load() final;
    void Form_Resize() final;
    void Form_Unload(bool& cancel) final;

  private:
    void RestoreLayout();

    FormFrame frame_;
    FormGeometry noted_;
    bool layoutRead_ = false;
    QList<QPointer<platform::Form>> owned_;
};

}  // namespace shell
