#include "shell/BusinessForm.h"

#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace shell {

using platform::Form;

FormSpec ChildWindowSpec(const QString& caption, int width, int height) {
    FormSpec s;
    s.caption = caption;
    s.width = width;
    s.height = height;
    return s;
}

FormSpec DialogSpec(const QString& caption, int width, int height) {
    FormSpec s = ChildWindowSpec(caption, width, height);
    s.kind = Form::Kind::TopLevel;
    s.fixedBorder = true;
    s.place = Place::AsIs;
    s.layout = Layout::None;
    return s;
}

BusinessForm::BusinessForm(const QString& name, const FormSpec& spec)
    : Form(name, spec.kind), spec_(spec) {
    if (!spec_.caption.isEmpty()) SetCaption(spec_.caption);
    SetKeyPreview(spec_.keyPreview);
    if (spec_.fixedBorder && spec_.width > 0 && spec_.height > 0)
        SetFixedDialogBorder(spec_.width, spec_.height);
    else if (spec_.width > 0 && spec_.height > 0 && spec_.kind != Kind::MdiChild)
        resize(platform::TwipsToPx(spec_.width), platform::TwipsToPx(spec_.height));
}

BusinessForm::~BusinessForm() {
    for (const QPointer<Form>& f : owned_)
        if (f) platform::ReleaseForm(f);
}

void BusinessForm::Own(Form* f) {
    if (f && !owned_.contains(f)) owned_ << f;
}

int BusinessForm::InnerWidth() {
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
    const bool sized = IsMDIChild() && spec_.width > 0 && spec_.height > 0;
    const int w = sized ? spec_.width : Width();
    const int h = sized ? spec_.height : Height();
    switch (spec_.place) {
        case Place::AsIs:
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
    switch (spec_.layout) {
        case Layout::None:
            return;
        case Layout::Full:
        case Layout::PositionAndGrids:
            LoadFormIni(this, spec_.layout == Layout::PositionAndGrids, spec_.iniSuffix);
            break;
        case Layout::GridsOnly: {
            const QString path = FormIniPath(Name() + spec_.iniSuffix);
            for (platform::fpSpread* g : grids)
                LoadSpreadIni(g, path, platform::CtrlIndex(g).value_or(-1));
            break;
        }
    }
    for (platform::fpSpread* g : grids) ConnectGridLayout(this, g);
}

void BusinessForm::Form_Load() {
    layoutRead_ = false;
    if (spec_.formStyle) SetFormStyle(this, spec_.icon);
    PlaceWindow();
    Window_Load();
    if (!IsLoaded()) return;  // the load steps unloaded the window
    RestoreLayout();
    noted_ = GetFormGeometry(this);
    layoutRead_ = true;
    // The window's own layout runs once everything it lays out exists.
    Form_Resize();
    if (IsLoaded()) Window_Loaded();
}

void BusinessForm::Form_Resize() {
    if (!spec_.fixedBorder && !FormMinSize(this, spec_.minWidth, spec_.minHeight)) return;
    if (layoutRead_) Window_Resize();
}

void BusinessForm::Form_Unload(bool& cancel) {
    Window_Unload(cancel);
    if (cancel) return;
    if (spec_.layout == Layout::Full && layoutRead_)
        SaveFormIniIfChanged(this, noted_, spec_.iniSuffix);
    for (const QPointer<Form>& f : owned_)
        if (f && f->IsLoaded()) platform::UnloadForm(f, platform::vbFormOwner);
}

}  // namespace shell
