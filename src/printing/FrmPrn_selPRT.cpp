#include "printing/FrmPrn_selPRT.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include "core/Errors.h"
#include "core/Session.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "printing/modPrint.h"
#include "shell/FormStyle.h"

namespace printing {
namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QRect Tw(int left, int top, int width, int height) {
    using platform::TwipsToPx;
    return QRect(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

}  // namespace

FrmPrn_selPRT::FrmPrn_selPRT() : Form("FrmPrn_selPRT") {
    SetCaption(U("프린터 드라이버 선택"));
    SetFixedDialogBorder(4560, 3585);

    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    List1->setGeometry(Tw(120, 120, 4320, 2730));
    QFont lf(U("굴림"));
    lf.setPointSizeF(9.75);
    lf.setBold(true);
    List1->setFont(lf);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->installEventFilter(this);

    btnDefaultPrn = new QPushButton(U("기본프린터 선택"), this);
    btnDefaultPrn->setObjectName("btnDefaultPrn");
    btnDefaultPrn->setGeometry(Tw(120, 3000, 1710, 450));
    btnOK = new QPushButton(U("선택 &O"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setGeometry(Tw(1920, 3000, 1215, 450));
    btnCancel = new QPushButton(U("닫기 &C"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(Tw(3225, 3000, 1215, 450));
    for (QPushButton* b : {btnDefaultPrn, btnOK, btnCancel}) b->setAutoDefault(false);

    connect(btnOK, &QPushButton::clicked, this, [this] { ChooseSelected(); });
    connect(btnDefaultPrn, &QPushButton::clicked, this, [this] { ChooseDefault(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseUnchanged(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { ChooseSelected(); });
    SetKeyPreview(true);
}

void FrmPrn_selPRT::Form_Load() {
    shell::SetFormStyle(this, true);
    // Centred on the screen.
    Move((platform::ScreenWidth() - Width()) / 2, (platform::ScreenHeight() - Height()) / 2);
    QString current;
    try {
        current = platform::CurrentPrinter().DeviceName();
    } catch (const platform::PrinterError& e) {
        core::ShowErrorBox(e.number(), e.description(), "Form_Load", "FrmPrn_selPRT", "Form");
    }
    for (const QString& name : platform::InstalledPrinters()) {
        List1->addItem(name);
        if (!current.isEmpty() && name == current) List1->setCurrentRow(List1->count() - 1);
    }
}

void FrmPrn_selPRT::InitForm(int16_t PrnKind) {
    kind_ = PrnKind;
    kindName_ = PrnKindName(PrnKind);
    SetCaption(Caption() + ' ' + kindName_);
    const QString stored = platform::GetSetting(core::gSession().gAppName, "Config",
                                                kindName_ + "_Printer", QString());
    if (stored.isEmpty()) return;
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text() == stored) {
            List1->setCurrentRow(i);
            return;
        }
    }
}

void FrmPrn_selPRT::StorePrinter(const QString& name) {
    platform::SaveSetting(core::gSession().gAppName, "Config", kindName_ + "_Printer", name);
    platform::UnloadForm(this);
}

void FrmPrn_selPRT::ChooseSelected() {
    const QListWidgetItem* item = List1->currentItem();
    StorePrinter(item && item->isSelected() ? item->text() : QString());
}

void FrmPrn_selPRT::ChooseDefault() { StorePrinter(QString()); }

void FrmPrn_selPRT::CloseUnchanged() { platform::UnloadForm(this); }

void FrmPrn_selPRT::Form_KeyDown(int& keyCode, int) {
    if (keyCode == 27) {  // Esc: the dialog's cancel button
        keyCode = 0;
        CloseUnchanged();
    }
}

bool FrmPrn_selPRT::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ChooseSelected();
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

}  // namespace printing
