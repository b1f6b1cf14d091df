/*
 * Shows the installed printers in a single-selection list and stores the one chosen for a document
 * kind under that kind's printer key in the application's Config settings. Window_Load fills the
 * list and selects the current printer's row. InitForm must run after it, because it then moves
 * the selection to the kind's stored printer by searching the filled list. Each choice saves a
 * name (the empty name for the default button) and unloads the form. Closing or Esc unloads it
 * without saving.
 */
#include "printing/FrmPrn_selPRT.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/Errors.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "printing/modPrint.h"
#include "shell/Controls.h"

namespace printing {
namespace {

using core::U;

shell::FormFrame SelPrtFrame() {
    shell::FormFrame fs = shell::DialogFrame(U("프린터 드라이버 선택"), 4560, 3585);
    // Placed centred on the screen, not over the dialog that opened it.
    fs.place = shell::Place::ScreenCentred;
    return fs;
}

}  // namespace

FrmPrn_selPRT::FrmPrn_selPRT() : BusinessForm("FrmPrn_selPRT", SelPrtFrame()) {
    shell::Controls ui(this);
    List1 = ui.Add<QListWidget>("List1", "", {120, 120, 4320, 2730}, {U("굴림"), 9.75, true});
    btnDefaultPrn =
        ui.Add<QPushButton>("btnDefaultPrn", U("기본프린터 선택"), {120, 3000, 1710, 450});
    btnOK = ui.Add<QPushButton>("btnOK", U("선택 &O"), {1920, 3000, 1215, 450});
    btnCancel = ui.Add<QPushButton>("btnCancel", U("닫기 &C"), {3225, 3000, 1215, 450});
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Enter pressed in the list reaches eventFilter before the list handles it.
    List1->installEventFilter(this);
    // No button is auto-default, so Enter is never taken as a button press and only the list's
    // filter acts on it.
    for (QPushButton* b : {btnDefaultPrn, btnOK, btnCancel}) b->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, [this] { ChooseSelected(); });
    connect(btnDefaultPrn, &QPushButton::clicked, this, [this] { ChooseDefault(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseUnchanged(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { ChooseSelected(); });
}

void FrmPrn_selPRT::Window_Load() {
    const QString current = core::Guarded(core::InForm("Form_Load", Name()),
                                          [] { return platform::CurrentPrinter().DeviceName(); });
    for (const QString& name : platform::InstalledPrinters()) {
        List1->addItem(name);
        // The row is selected on every match, so if a name is listed twice the later row ends up
        // selected. An empty current name selects no row.
        if (!current.isEmpty() && name == current) List1->setCurrentRow(List1->count() - 1);
    }
}

void FrmPrn_selPRT::InitForm(int16_t PrnKind) {
    kind_ = PrnKind;
    SetCaption(Caption() + ' ' + PrnKindName(PrnKind));
    const QString stored =
        platform::GetSetting(core::gSession().gAppName, "Config", PrnPrinterKey(kind_), QString());
    // An empty stored name stands for the current printer, so the row chosen by Window_Load stays
    // selected.
    if (stored.isEmpty()) return;
    // The first row whose text equals the stored name wins; a name no longer installed leaves the
    // selection as it is.
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text() == stored) {
            List1->setCurrentRow(i);
            return;
        }
    }
}

void FrmPrn_selPRT::StorePrinter(const QString& name) {
    // The setting is written before the form unloads, so the opener can read it as soon as the
    // modal call returns.
    platform::SaveSetting(core::gSession().gAppName, "Config", PrnPrinterKey(kind_), name);
    platform::UnloadForm(this);
}

void FrmPrn_selPRT::ChooseSelected() {
    const QListWidgetItem* item = List1->currentItem();
    // A current row that is not selected stores the empty name, which has the same effect as
    // choosing the default printer.
    StorePrinter(item && item->isSelected() ? item->text() : QString());
}

void FrmPrn_selPRT::ChooseDefault() { StorePrinter(QString()); }

void FrmPrn_selPRT::CloseUnchanged() { platform::UnloadForm(this); }

void FrmPrn_selPRT::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {  // the dialog's cancel button
        keyCode = 0;
        CloseUnchanged();
    }
}

bool FrmPrn_selPRT::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseSelected();
            // Returning true consumes the key, so the list does not also act on Enter.
            return true;
        }
    }
    return BusinessForm::eventFilter(watched, event);
}

}  // namespace printing
