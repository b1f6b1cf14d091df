/*
 * Builds window frame settings and runs the load, resize and unload sequence that every business
 * window shares. Form_Load applies the style, places the window, runs the window's own
 * Window_Load, and restores the layout file. It then notes the geometry, sets layoutRead_, runs
 * one Form_Resize and finally Window_Loaded. layoutRead_ holds Window_Resize back until the layout
 * exists. On unload the window may cancel; otherwise a Full layout is saved if the geometry
 * changed, and the owned windows are unloaded, then released in the destructor.
 */
#include "shell/BusinessForm.h"

#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace shell {

using platform::Form;

FormFrame ChildWindowFrame(const QString& caption, int width, int height) {
    FormFrame s;
    s.caption = caption;
    s.width = width;
    s.height = height;
    return s;
}

FormFrame DialogFrame(const QString& caption, int width, int height) {
    // A dialog is its own top-level window with a fixed border, stays where it is placed, and has
    // no layout file.
    FormFrame s = ChildWindowFrame(caption, width, height);
    s.kind = Form::Kind::TopLevel;
    s.fixedBorder = true;
    s.place = Place::AsIs;
    s.layout = Layout::None;
    return s;
}

FormFrame PickerFrame(const QString& caption, int width, int height) {
    FormFrame s = DialogFrame(caption, width, height);
    s.formStyle = false;
    return s;
}

BusinessForm::BusinessForm(const QString& name, const FormFrame& fs)
    : Form(name, fs.kind), frame_(fs) {
    if (!frame_.caption.isEmpty()) SetCaption(frame_.caption);
    SetKeyPreview(frame_.keyPreview);
    // A fixed border sets the size through SetFixedDialogBorder; an MDI child is sized later, in
    // PlaceWindow. A zero width or height keeps the current size.
    if (frame_.fixedBorder && frame_.width > 0 && frame_.height > 0)
        SetFixedDialogBorder(frame_.width, frame_.height);
    else if (frame_.width > 0 && frame_.height > 0 && frame_.kind != Kind::MdiChild)
        resize(platform::TwipsToPx(frame_.width), platform::TwipsToPx(frame_.height));
}

BusinessForm::~BusinessForm() {
    // QPointer turns null when a form is destroyed elsewhere, so dead entries are skipped.
    for (const QPointer<Form>& f : owned_)
        if (f) platform::ReleaseForm(f);
}

void BusinessForm::Own(Form* f) {
    // Null pointers and duplicates are ignored, so each owned form is released once.
    if (f && !owned_.contains(f)) owned_ << f;
}

int BusinessForm::InnerWidth() {
    // Without an MDI frame, the screen is the area used.
    if (Form* frame = platform::MDIFrame()) return frame->ScaleWidth();
    return platform::ScreenWidth();
}

int BusinessForm::InnerHeight() {
    if (Form* frame = platform::MDIFrame()) return frame->ScaleHeight();
    return platform::ScreenHeight();
}

void BusinessForm::PlaceWindow() {
    // A child window takes its designed size here; a window of its own got it
    // from the constructor.
    const bool sized = IsMDIChild() && frame_.width > 0 && frame_.height > 0;
    // Example: with an inner width of 20000 and w 15300, TopCentred places the left edge at 2350.
    const int w = sized ? frame_.width : Width();
    const int h = sized ? frame_.height : Height();
    switch (frame_.place) {
        case Place::AsIs:
            // AsIs only resizes a sized child and keeps its left and top.
            if (sized) Move(Left(), Top(), w, h);
            break;
        case Place::TopCentred:
            Move((InnerWidth() - w) / 2, 0, w, h);
            break;
        case Place::InnerCentred:
            Move((InnerWidth() - w) / 2, (InnerHeight() - h) / 2, w, h);
            break;
        case Place::ScreenCentred:
            Move((platform::ScreenWidth() - w) / 2, (platform::ScreenHeight() - h) / 2, w, h);
            break;
    }
}

void BusinessForm::RestoreLayout() {
    const QList<platform::fpSpread*> grids = findChildren<platform::fpSpread*>();
    switch (frame_.layout) {
        case Layout::None:
            return;
        case Layout::Full:
        case Layout::FullReadOnly:
        case Layout::PositionAndGrids:
            // Passes true only for PositionAndGrids, whose size stays as placed.
            LoadFormIni(this, frame_.layout == Layout::PositionAndGrids, frame_.iniSuffix);
            break;
        case Layout::GridsOnly: {
            const QString path = FormIniPath(Name() + frame_.iniSuffix);
            for (platform::fpSpread* g : grids)
                LoadSpreadIni(g, path, platform::CtrlIndex(g).value_or(-1));
            break;
        }
    }
    // Reached for every layout except None; an empty layoutGrids wires every grid.
    for (platform::fpSpread* g : grids)
        if (frame_.layoutGrids.isEmpty() || frame_.layoutGrids.contains(g->objectName()))
            ConnectGridLayout(this, g);
}

void BusinessForm::Form_Load() {
    // Cleared first so resizes caused by placement or loading skip Window_Resize.
    layoutRead_ = false;
    if (frame_.formStyle) SetFormStyle(this, frame_.icon);
    PlaceWindow();
    Window_Load();
    // If Window_Load unloaded the window, the layout and Window_Loaded are skipped.
    if (!IsLoaded()) return;  // the load steps unloaded the window
    RestoreLayout();
    // The geometry noted here is compared on unload to decide whether to save.
    noted_ = GetFormGeometry(this);
    layoutRead_ = true;
    // The window's own layout runs once everything it lays out exists.
    Form_Resize();
    if (IsLoaded()) Window_Loaded();
}

void BusinessForm::Form_Resize() {
    // Only sizable windows go through FormMinSize; when it refuses, Window_Resize does not run.
    if (!frame_.fixedBorder && !FormMinSize(this, frame_.minWidth, frame_.minHeight)) return;
    if (layoutRead_) Window_Resize();
}

void BusinessForm::Form_Unload(bool& cancel) {
    Window_Unload(cancel);
    if (cancel) return;
    // Only Full stores geometry, and only if loading got as far as reading the layout.
    if (frame_.layout == Layout::Full && layoutRead_)
        SaveFormIniIfChanged(this, noted_, frame_.iniSuffix);
    for (const QPointer<Form>& f : owned_)
        if (f && f->IsLoaded()) platform::UnloadForm(f, platform::vbFormOwner);
}

}  // namespace shell
