#include "platform/Seams.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Handlers.h"
#include "platform/PrinterAccess.h"
#include "platform/TextLiteral.h"

namespace platform {

int DesktopMsgBox(const QString& text, int style, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    // An empty title stays empty: the window system would put the program's
    // name in its place.
    box.setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
    QString shown = text;
    shown.replace("\r\n", "\n").replace('\r', '\n');
    box.setText(shown);
    switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct B {
        QMessageBox::StandardButton b;
        int answer;
    };
    QList<B> buttons;
    switch (style & 0x7) {
        case vbOKCancel:
            buttons = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            buttons = {{QMessageBox::Yes, vbYes},
                       {QMessageBox::No, vbNo},
                       {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            buttons = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            buttons = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            buttons = {{QMessageBox::Ok, vbOK}};
            break;
    }
    for (const B& b : buttons) box.addButton(b.b);
    const int def = std::min<int>((style >> 8) & 0x3, static_cast<int>(buttons.size()) - 1);
    box.setDefaultButton(buttons[def].b);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const B& b : buttons)
        if (b.b == clicked) return b.answer;
    // Closed with Esc or the title bar: Cancel when there is one, else the only button.
    for (const B& b : buttons)
        if (b.answer == vbCancel || b.answer == vbNo) return b.answer;
    return buttons.first().answer;
}

namespace {

void RealRunModal(QWidget* w) {
    if (auto* dlg = qobject_cast<QDialog*>(w)) {
        dlg->exec();
        return;
    }
    QPointer<QWidget> guard(w);
    const Qt::WindowModality old = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    QEventLoop loop;
    // Leave the loop when the window is hidden or destroyed.
    struct Filter : QObject {
        QEventLoop* loop;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } filter;
    filter.loop = &loop;
    w->installEventFilter(&filter);
    Connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A close that the window refuses leaves it open: keep waiting.
    while (guard && guard->isVisible()) loop.exec(QEventLoop::DialogExec);
    if (guard) {
        guard->removeEventFilter(&filter);
        guard->setWindowModality(old);
    }
}

// The printer dialog: the printers the platform lists (the test printers
// too), the current one chosen, and 확인 and 취소. Qt's print dialog cannot be
// kept to the printer through its public interface: with every option cleared
// it still offers "Options >>" (range, copies, page set, order) and the
// printer's properties, which sets up a job of its own that the grid's
// printing never reads (it prints its own range on its own paper); and it
// knows nothing of the test printers. The columns are the ones that dialog
// shows of a printer: its name, location and type.
void DesktopPrinterDialog() {
    QDialog dlg(QApplication::activeWindow());
    dlg.setWindowTitle(U("프린터 설정"));
    auto* list = new QTreeWidget(&dlg);
    list->setObjectName(QStringLiteral("lstPrinters"));
    list->setHeaderLabels({U("이름"), U("위치"), U("종류")});
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const QString current = CurrentPrinterName();
    for (const QString& name : InstalledPrinters()) {
        const QPrinterInfo info =
            UsingTestPrinters() ? QPrinterInfo() : QPrinterInfo::printerInfo(name);
        auto* item = new QTreeWidgetItem(list, {name, info.location(), info.makeAndModel()});
        if (name == current) list->setCurrentItem(item);
    }
    for (int c = 0; c < list->columnCount(); ++c) list->resizeColumnToContents(c);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    buttons->button(QDialogButtonBox::Ok)->setText(U("확인"));
    buttons->button(QDialogButtonBox::Cancel)->setText(U("취소"));
    Connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    Connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    // A double click on a printer chooses it, as 확인 would with it highlighted; one on
    // the empty part of the list hits no printer and does nothing.
    Connect(list, &QTreeWidget::itemDoubleClicked, &dlg, [list, &dlg](QTreeWidgetItem* item) {
        list->setCurrentItem(item);
        dlg.accept();
    });
    auto* layout = new QVBoxLayout(&dlg);
    layout->addWidget(list);
    layout->addWidget(buttons);
    list->setFocus();
    if (dlg.exec() != QDialog::Accepted) return;
    // What is highlighted is what the user chose; a list with nothing
    // highlighted (no printer at all) changes nothing.
    const QList<QTreeWidgetItem*> chosen = list->selectedItems();
    if (!chosen.isEmpty()) SetPrinterByName(chosen.first()->text(0));
}

Seams Defaults() {
    Seams s;
    s.msgBox = DesktopMsgBox;
    s.inputBox = [](const QString& prompt, const QString& title, const QString& def) {
        bool ok = false;
        QString t = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                          QLineEdit::Normal, def, &ok);
        return ok ? t : QString();
    };
    s.popupMenu = [](const QList<PopupItem>& items, QPoint pos) {
        QMenu menu;
        for (const PopupItem& it : items) {
            if (it.separator) {
                menu.addSeparator();
                continue;
            }
            QAction* a = menu.addAction(it.text);
            a->setData(it.id);
            a->setCheckable(it.checked);
            a->setChecked(it.checked);
            a->setEnabled(it.enabled);
        }
        QAction* chosen = menu.exec(pos);
        return chosen ? chosen->data().toInt() : 0;
    };
    s.openFileName = [](const QString& title, const QString& filter, const QString& dir) {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, filter);
    };
    s.saveFileName = [](const QString& title, const QString& filter, const QString& dir) {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, dir, filter);
    };
    s.chooseColor = [](const QColor& initial, const QString& title) -> std::optional<QColor> {
        QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), title);
        if (!c.isValid()) return std::nullopt;
        return c;
    };
    s.runModal = RealRunModal;
    s.now = [] { return QDateTime::currentDateTime(); };
    s.beep = [] { QApplication::beep(); };
    s.startProgram = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    s.openDocument = [](const QString& target) {
        const QUrl url = target.contains("://") ? QUrl(target) : QUrl::fromLocalFile(target);
        return QDesktopServices::openUrl(url);
    };
    s.chooseFont = [](const FontChoice& preset) -> std::optional<FontChoice> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, preset.font, QApplication::activeWindow());
        if (!ok) return std::nullopt;
        return FontChoice{f, preset.color};
    };
    s.printerDialog = DesktopPrinterDialog;
    s.selection = []() -> std::optional<QString> {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard->supportsSelection()) return std::nullopt;
        return clipboard->text(QClipboard::Selection);
    };
    return s;
}

}  // namespace

Seams& CurrentSeams() {
    static Seams s = Defaults();
    return s;
}

void ResetSeams() { CurrentSeams() = Defaults(); }

int SysMsgBox(const QString& text, int style, const QString& title) {
    return CurrentSeams().msgBox(text, style, title);
}

QDateTime Now() { return CurrentSeams().now(); }

std::optional<FontChoice> ChooseFont(const FontChoice& preset) {
    return CurrentSeams().chooseFont(preset);
}

void ShowPrinterDialog() { CurrentSeams().printerDialog(); }

std::optional<QString> DesktopSelection() { return CurrentSeams().selection(); }

bool OpenDocument(const QString& pathOrUrl, const QString& title) {
    const auto& open = CurrentSeams().openDocument;
    if (open && open(pathOrUrl)) return true;
    // Without a box the user, having asked for it, sees nothing at all happen.
    if (pathOrUrl.contains("://")) {
        SysMsgBox(U("웹 브라우저로 다음 주소를 열 수 없습니다.\r\n\r\n") + pathOrUrl +
                      U("\r\n\r\n웹 브라우저를 열어 이 주소를 직접 입력하세요."),
                  vbOKOnly + vbExclamation, title);
    } else {
        SysMsgBox(U("이 파일을 열 프로그램을 찾을 수 없습니다.\r\n\r\n") +
                      QDir::toNativeSeparators(pathOrUrl) +
                      U("\r\n\r\n파일은 위 위치에 있습니다. 이 파일을 여는 "
                        "프로그램으로 직접 여세요."),
                  vbOKOnly + vbExclamation, title);
    }
    return false;
}

}  // namespace platform
