/*
 * A postal-code search window over PostDb. The constructor builds a search row and a read-only
 * grid, removes leftovers of an interrupted update and opens the database. A search fills the grid
 * from PostDb::search. Taking a row stores its formatted code in post_ and sido, gugun and dong in
 * addr_, then unloads the window. InitForm lets SearchZipcode skip the window when a word matches
 * exactly one row. closeWhenShown_ links a missing database file to showEvent, which unloads the
 * window as soon as it appears.
 */
#include "controls/fuZipcode.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/Session.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/muFormCtrl.h"

namespace controls {

using platform::fpSpread;
using platform::Target;

namespace {

using core::U;
QString AppTitle() { return core::gSession().gAppName; }

// The grid's columns, in the order of the query's fields.
enum PostCol { colZipcode = 1, colSido, colGugun, colDong, colBunji, colCount = colBunji };

void Info(const QString& text) { platform::SysMsgBox(text, platform::vbInformation, AppTitle()); }

// The hourglass while the database or the network keeps the window busy.

}  // namespace

// Only exactly six digits get a hyphen, so "123456" becomes "123-456". Any other value, including
// an empty one, comes back unchanged.
QString FormatPostCode(const QString& stored) {
    if (stored.size() != 6) return stored;
    for (QChar c : stored)
        if (!c.isDigit()) return stored;
    return stored.left(3) + u'-' + stored.mid(3);
}

fuZipcode::fuZipcode(const QString& dbPath)
    : BusinessForm(QStringLiteral("fuZipcode"),
                   shell::PickerFrame(U("우편번호 검색"), 10815, 7725)),
      dbPath_(dbPath.isEmpty() ? PostDb::DefaultPath() : dbPath) {
    shell::Controls ui(this);
    pnlLabel2_ = ui.Add<platform::SSPanel>("pnlLabel(2)", U("읍/면/동"), {45, 120, 1140, 360},
                                           {U("굴림체"), 12});
    pnlLabel2_->SetBackColor(0x808000);
    pnlLabel2_->SetForeColor(0xFFFFFF);
    txtInput_ = ui.Add<QLineEdit>("txtInput", "", {1260, 120, 1830, 360}, {U("굴림"), 12});
    // Enter in the search box is caught in eventFilter and runs the search.
    txtInput_->installEventFilter(this);
    // The buttons stand at the right end of the search row.
    btnSel_ = ui.Add<QPushButton>("btnSel", U("선택 &S"), {5535, 120, 1200, 360}, {"", 0, true});
    btnDBUpdate_ =
        ui.Add<QPushButton>("btnDBUpdate", U("최신 우편번호 업그레이드"), {6795, 120, 2700, 360});
    btnClose_ = ui.Add<QPushButton>("btnClose", U("닫기 &C"), {9555, 120, 1200, 360});
    for (QPushButton* b : {btnClose_, btnDBUpdate_, btnSel_}) b->setAutoDefault(false);
    // The grid fills the window below the search row, 60 twips in from the edges.
    spList_ = ui.Add<fpSpread>("spList", "", {60, 660, 10815 - 120, 7725 - 660 - 60});
    spList_->SetMaxCols(colCount);
    // There are no data rows until a search; row 0 holds the headers set below.
    spList_->SetMaxRows(0);
    {
        static const char* const heads[] = {"우편번호", "시/도", "구/군", "동/면", "번지"};
        static const double widths[] = {9.25, 10, 10.33, 34.5, 21.37};
        for (int c = colZipcode; c <= colCount; ++c) {
            spList_->SetText(c, 0, U(heads[c - 1]));
            spList_->SetColWidth(c, widths[c - 1]);
        }
    }
    // One whole row is chosen at a time; nothing in the list is ever edited.
    spList_->SetOperationMode(fpSpread::OperationModeSingle);
    spList_->SetSelectBlockOptions(0);
    // Enter on the grid takes the active row, and the key is consumed so the grid does not act on
    // it.
    connect(spList_, &fpSpread::KeyDown, this, [this](int& keyCode, int shift) {
        if (keyCode == platform::vbKeyReturn && shift == 0) {
            keyCode = 0;
            takeActiveRow();
        }
    });
    // The column is ignored: any cell of a row takes that row.
    connect(spList_, &fpSpread::DblClick, this, [this](int, int row) { takeRowAt(row); });

    connect(btnSel_, &QPushButton::clicked, this, [this] { takeActiveRow(); });
    connect(btnDBUpdate_, &QPushButton::clicked, this, [this] { runUpdate(); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { Unload(); });

    // An update killed half-way leaves its archive or temporary copy behind.
    RemovePostUpdateLeftovers(QFileInfo(dbPath_).absolutePath());
    // Here a missing file only sets closeWhenShown_, because the window is not visible yet;
    // showEvent then unloads it.
    openDatabase();
}

fuZipcode::~fuZipcode() = default;

void fuZipcode::openDatabase() {
    // Closed first, so the same method also reopens the file after an update.
    db_.close();
    if (!QFileInfo::exists(dbPath_)) {
        platform::SysMsgBox(U("우편번호 DB를 찾을 수 없습니다.") + "\r\n" + dbPath_,
                            platform::vbExclamation, AppTitle());
        closeWhenShown_ = true;
        // After an update the window is visible, so the unload is queued to run once the current
        // handler has returned.
        if (isVisible())
            QMetaObject::invokeMethod(
                this, [this] { Unload(); }, Qt::QueuedConnection);
        return;
    }
    closeWhenShown_ = false;
    // A failed open leaves the window open, without rows.
    if (!db_.open(dbPath_)) {
        // The window's own box, as for a failed search (showQueryFailure).
        platform::SysMsgBox(U("DB 연결 실패") + "\r\n" + QString::number(db_.errorNumber()) +
                                " : " + db_.errorText(),
                            platform::vbExclamation, U("오류"));
    }
}

// MaxRows counts data rows only, since the headers sit in row 0.
int fuZipcode::rowCount() const { return spList_->MaxRows(); }

// Reads the cells back, so the values are what showRows wrote; row numbers start at 1.
PostRow fuZipcode::row(int dataRow) const {
    return {spList_->Text(colZipcode, dataRow), spList_->Text(colSido, dataRow),
            spList_->Text(colGugun, dataRow), spList_->Text(colDong, dataRow),
            spList_->Text(colBunji, dataRow)};
}

void fuZipcode::showRows(const std::vector<PostRow>& rows) {
    // Filled without painting or recalculating per cell: a search may bring back thousands.
    const platform::ReDrawOff quiet(spList_);
    // Sized in one step before filling; data row r holds rows[r - 1].
    spList_->SetMaxRows(static_cast<int>(rows.size()));
    int r = 0;
    for (const PostRow& p : rows) {
        ++r;
        spList_->SetText(colZipcode, r, p.zipcode);
        spList_->SetText(colSido, r, p.sido);
        spList_->SetText(colGugun, r, p.gugun);
        spList_->SetText(colDong, r, p.dong);
        spList_->SetText(colBunji, r, p.bunji);
    }
}

// The postal-code file is the window's own database, not the server: its failures
// keep the window's own boxes and titles, which name the file's failure, and the
// window stays open without rows.
void fuZipcode::showQueryFailure() {
    QString text;
    QString title;
    // Each PostDbError number gets its own text and title, and the statement that failed is
    // appended under the text.
    switch (db_.errorNumber()) {
        case postErrNoConnection:
            text = U("Data Base MDB가 선언되지 않았습니다.");
            title = U("MDB 오류");
            break;
        case postErrNoObject:
            text = U("Jet Data Base Engine의 식을 확인하세요.");
            title = QStringLiteral("Query");
            break;
        case postErrLocked:
            text = db_.errorText();
            title = U("MDB 오류");
            break;
        default:
            text = db_.errorText();
            title = QStringLiteral("ERROR");
            break;
    }
    platform::SysMsgBox(text + "\r" + db_.lastStatement(), platform::vbInformation, title);
}

bool fuZipcode::RefreshSheet() {
    std::vector<PostRow> rows;
    bool ok;
    {
        const platform::WaitCursor wait;
        // Emptied before the query, so a failed query leaves no old rows. The wait cursor goes out
        // of scope before any message box appears.
        spList_->SetMaxRows(0);
        ok = db_.search(txtInput_->text(), rows);
        if (ok) showRows(rows);
    }
    // Returns false only for a failed query; zero rows still return true.
    if (!ok) {
        showQueryFailure();
        return false;
    }
    // The active cell moves to the first row, so Enter or the select button take it without a
    // click.
    if (rowCount() > 0) spList_->SetActiveCell(colZipcode, 1);
    return true;
}

void fuZipcode::searchFromWindow() {
    const QString word = txtInput_->text();
    // An empty word is refused here, though BuildPostQuery would select every row for it.
    if (word.isEmpty()) {
        Info(U("검색어를 입력하세요."));
        return;
    }
    RefreshSheet();
    if (rowCount() > 0) {
        spList_->setFocus(Qt::OtherFocusReason);
    } else {
        Info(u'\'' + word + U("' 를 찾을 수 없습니다."));
        txtInput_->setFocus(Qt::OtherFocusReason);
    }
}

// With no rows this returns 0, which takeRow rejects.
int fuZipcode::activeRow() const { return rowCount() > 0 ? spList_->ActiveRow() : 0; }

bool fuZipcode::takeRow(int dataRow) {
    // Row numbers run from 1 to rowCount, and a row with an empty postal code is not taken either.
    if (dataRow < 1 || dataRow > rowCount()) return false;
    const PostRow r = row(dataRow);
    if (r.zipcode.isEmpty()) return false;
    post_ = FormatPostCode(r.zipcode);
    // The address leaves out bunji.
    addr_ = r.sido + u' ' + r.gugun + u' ' + r.dong;
    return true;
}

bool fuZipcode::takeRowAt(int dataRow) {
    if (takeRow(dataRow)) {
        Unload();
        return true;
    }
    // Reached for an out-of-range row or an empty code; the window stays open.
    Info(U("리스트에서 선택하세요."));
    return false;
}

bool fuZipcode::takeActiveRow() { return takeRowAt(activeRow()); }

// Returns 0 for no rows or a failed query. Returns 1 when exactly one row was taken, so no window
// is needed. Returns 2 for an empty word or for two or more rows, so the window must be shown; for
// example, a word matching 3 rows returns 2 with those rows already in the grid.
int fuZipcode::InitForm(const QString& sData) {
    if (sData.isEmpty()) return 2;
    txtInput_->setText(sData);
    if (!RefreshSheet()) return 0;
    const int n = rowCount();
    if (n == 0) return 0;
    if (n >= 2) return 2;
    if (!takeRow(1)) {
        Info(U("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
        return 0;
    }
    return 1;
}

// Uses the default bound, PostMaxDownloadBytes, and discards the failure reason.
bool fuZipcode::DownloadFile(const QString& Url, const QString& LocalFilename) {
    return controls::DownloadFile(Url, LocalFilename);
}

void fuZipcode::runUpdate() {
    const QString question = U("정말 최신 우편번호로 업그레이드 하시겠습니까?") + "\r\n\r\n" +
                             U("컴퓨터환경에 따라 수분의 시간이 소요될수 있으며,") + "\r\n" +
                             U("업그레이드 도중 다른작업은 할 수 없습니다.");
    // The default button is No.
    if (platform::SysMsgBox(question,
                            platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                            AppTitle()) != platform::vbYes)
        return;

    // The old rows and the connection are let go so that the file can be replaced.
    spList_->SetMaxRows(0);
    db_.close();

    QString why;
    PostUpdateResult r;
    {
        const platform::WaitCursor wait;
        // The archive and the new database go into the folder of dbPath_.
        r = UpdatePostDb(PostUpdateUrl(), QFileInfo(dbPath_).absolutePath(), &why);
    }
    if (r == PostUpdateResult::Ok) {
        Info(U("우편번호 최신 업그레이드가 정상적으로 완료 되었습니다."));
    } else {
        QString text = U("우편번호 최신 업그레이드 실패하였습니다.");
        if (!why.isEmpty()) text += "\r\n\r\n" + why;
        platform::SysMsgBox(text, platform::vbExclamation, AppTitle());
    }
    // Reopened whatever the result; if the file is now missing, the window unloads itself.
    openDatabase();
}

void fuZipcode::focusDefault() {
    if (rowCount() > 0)
        spList_->setFocus(Qt::OtherFocusReason);
    else
        txtInput_->setFocus(Qt::OtherFocusReason);
}

void fuZipcode::Window_Load() {
    spList_->SetMaxRows(0);
    // The whole sheet is locked, so no cell can be edited.
    spList_->SetLock(Target::Sheet(), true);
    spList_->SetCursorType(0);
    spList_->SetCursorStyle(2);  // the arrow over the cells
    spList_->SetOddEvenRowColor(platform::RGBNum(255, 255, 255), 0, platform::RGBNum(245, 245, 245),
                                0);
    // Cleared so that an empty Post after the window closes means nothing was taken.
    post_.clear();
    addr_.clear();
}

void fuZipcode::Form_Activate() {
    // When closeWhenShown_ is set the window is about to unload, so the focus is not moved.
    if (!closeWhenShown_) focusDefault();
}

void fuZipcode::Form_KeyDown(int& keyCode, int shift) {
    if (shift != 0) return;
    switch (keyCode) {
        case platform::vbKeyF3:
            txtInput_->setFocus(Qt::ShortcutFocusReason);
            keyCode = 0;
            break;
        case platform::vbKeyF5:
            keyCode = 0;
            searchFromWindow();
            break;
        case platform::vbKeyEscape:  // presses the close button
            keyCode = 0;
            // Goes through click, so Esc takes the same path as the close button.
            btnClose_->click();
            break;
        default:
            break;
    }
}

void fuZipcode::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    if (closeWhenShown_) {
        // Queued so that the unload runs after the show has finished.
        QMetaObject::invokeMethod(
            this, [this] { Unload(); }, Qt::QueuedConnection);
        return;
    }
    focusDefault();
}

bool fuZipcode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Only an unmodified Enter in the search box is handled here; every other event goes on to
        // Form.
        if (enter && ke->modifiers() == Qt::NoModifier) {
            if (watched == txtInput_) {
                searchFromWindow();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- the two procedures that open the window --------------------------

bool SearchZipcode(const QString& word, QString& post, QString& addr) {
    // The owner of the modal window is the active form, or else the application's active window.
    // The QPointer becomes null if that widget is destroyed in the meantime.
    QPointer<QWidget> active = platform::ActiveForm();
    if (!active) active = QApplication::activeWindow();
    // Released in every case, a failure passing on to the caller.
    const platform::FormPtr<fuZipcode> dlg = platform::MakeForm<fuZipcode>();
    // For 1 the single row is returned without showing the window. For 2 the window is shown
    // modally, and an empty Post afterwards means it was closed without a pick.
    const int answer = dlg->InitForm(word);
    if (answer == 0) {
        Info(U("해당 주소를 찾을 수 없습니다."));
        return false;
    }
    if (answer != 1) {
        shell::ShowFormModal(dlg.get(), active);
        if (dlg->Post().isEmpty()) return false;
    }
    post = dlg->Post();
    addr = dlg->Addr();
    return true;
}

namespace {

// The text of a box: its "Text" or "text" property, else the text of the line
// edit it hands its focus to (composite boxes).
QObject* TextHolder(QWidget* w, const char** prop) {
    // "Text" is tried before "text". A widget with neither is read through its QLineEdit focus
    // proxy, and failing that through its own "text" property.
    for (const char* p : {"Text", "text"}) {
        if (w->metaObject()->indexOfProperty(p) >= 0) {
            *prop = p;
            return w;
        }
    }
    *prop = "text";
    if (auto* inner = qobject_cast<QLineEdit*>(w->focusProxy())) return inner;
    return w;
}

QString BoxText(QWidget* w) {
    const char* p = nullptr;
    return TextHolder(w, &p)->property(p).toString();
}

void SetBoxText(QWidget* w, const QString& text) {
    const char* p = nullptr;
    TextHolder(w, &p)->setProperty(p, text);
}

}  // namespace

void FindZipAddr(QWidget* txtPost, QWidget* txtAddr, QWidget* nextCtl) {
    if (!txtPost) return;
    QString post, addr;
    // The current text of the postal box is the search word. On success both boxes are written and
    // the focus moves on; on failure the focus returns to the postal box.
    if (SearchZipcode(BoxText(txtPost), post, addr)) {
        SetBoxText(txtPost, post);
        if (txtAddr) SetBoxText(txtAddr, addr);
        if (nextCtl) nextCtl->setFocus(Qt::OtherFocusReason);
    } else {
        txtPost->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace controls
