/*
 * The sales and purchase slip entry window. A day, a customer and a slip number pick a slip, and
 * its lines are entered in the grid through the barcode box or the product-name column.
 * SlipStorage (store_), made with the grid, loads, saves and deletes the slip and reads the totals
 * it needs. ClearSlip leaves only the date and customer boxes open, and a found customer
 * (fbCust_AfterFind) locks them and either asks for an existing number or starts a new slip.
 * StartEntry then opens the grid and the barcode box. The header boxes reach the storage through
 * SyncToStore before each storage call that reads them, and come back through SyncFromStore after
 * calls that may give the slip its number. FrmSlip_salePopup1 asks whether F4 removes one product
 * line or the whole slip.
 */
#include "slips/FrmSlip_sale.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include "controls/ByteLimit.h"
#include "controls/DateText.h"
#include "controls/FindSelLookups.h"
#include "controls/HCDate.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "core/muSystemAPI.h"
#include "core/muVBFunc.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "printing/FrmSlip_sale_prnoption.h"
#include "printing/modPrint.h"
#include "shell/Controls.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"
#include "slips/SlipLines.h"

namespace slips {

using platform::fpSpread;

namespace {

using core::U;

// The window's name under which failures are reported through core::InForm.
const QString kForm = QStringLiteral("FrmSlip_sale");
// The grid area and the remark boxes are grey while no slip is open (ClearSlip) and white once
// entry starts (StartEntry).
constexpr long kGrey = platform::RGBNum(224, 224, 224);
constexpr long kWhite = platform::RGBNum(255, 255, 255);
// What a remark column (prnbigo1..3 of the slip headers) holds.
constexpr long kRemarkBytes = 255;

// Sets a label's text colour through its palette; used for the weekday, the totals and the price
// type.
void SetLabelColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Paints a line edit's background from a numeric colour, as the remark boxes switch between grey
// and white.
void PaintBox(QLineEdit* e, long colour) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base, platform::ColorFromNumber(colour));
    e->setPalette(p);
}

// True when w is the ancestor itself or lies inside it, false when either is null. Focus in the
// grid's cell editor therefore counts as focus in the grid.
bool Within(const QWidget* ancestor, const QWidget* w) {
    return w && ancestor && (w == ancestor || ancestor->isAncestorOf(w));
}

}  // namespace

// ---- construction -------------------------------------------------------------------

FrmSlip_sale::FrmSlip_sale()
    : BusinessForm("FrmSlip_sale", shell::ChildWindowFrame(U("매출전표"), 14055, 9165)) {
    // Controls come first because NewStore hands spList to the storage, and the storage comes
    // before WireEvents because the remark boxes' handler writes to store_.
    BuildControls();
    // The window starts as a sales slip; InitForm may replace the storage for another mode.
    NewStore(busiSales);
    WireEvents();
}

FrmSlip_sale::~FrmSlip_sale() = default;

void FrmSlip_sale::BuildControls() {
    shell::Controls ui(this);
    // The four panels stack without gaps: each starts where the one above ends (0+600=600,
    // 600+1200=1800, 1800+5400=7200).
    pnlTop1 = ui.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 13935, 600});
    pnlTop2 = ui.Add<platform::SSPanel>("pnlTop2", "", {0, 600, 13935, 1200});
    pnlList = ui.Add<platform::SSPanel>("pnlList", "", {0, 1800, 13935, 5400});
    pnlBottom = ui.Add<platform::SSPanel>("pnlBottom", "", {0, 7200, 13935, 1320});

    shell::Controls top1(pnlTop1);
    pnlLabel[2] = top1.Add<platform::SSPanel>("pnlLabel(2)", U("거래일자"), {60, 105, 1080, 390});
    hdDeal = top1.Add<controls::HCDate>("hdDeal", "", {1170, 105, 1680, 390}, {U("굴림"), 12});
    lblWeek = top1.Add<QLabel>("lblWeek", "", {2910, 150, 600, 300}, {U("굴림"), 11});
    ProgressBar1 = top1.Add<QProgressBar>("ProgressBar1", "", {3540, 165, 1800, 270});
    lblCode = top1.Add<QLabel>("lblCode", "", {5400, 150, 900, 300});
    btnSave = top1.Add<QPushButton>("btnSave", U("저장 F1  "), {6480, 60, 1140, 480});
    btnCancel = top1.Add<QPushButton>("btnCancel", U("취소 F3  "), {7650, 60, 1140, 480});
    btnDel = top1.Add<QPushButton>("btnDel", U("삭제 F4  "), {8820, 60, 1140, 480});
    btnPrint = top1.Add<QPushButton>("btnPrint", U("인쇄 F9  "), {9990, 60, 1140, 480});
    btnPrintOption = top1.Add<QPushButton>("btnPrintOption", U("인쇄설정"), {11160, 60, 1020, 480});
    btnClose = top1.Add<QPushButton>("btnClose", U("닫기 &C   "), {12210, 60, 1140, 480});
    // The bar is shown only while the storage reports progress through the callbacks set in
    // NewStore.
    ProgressBar1->setVisible(false);
    ProgressBar1->setTextVisible(false);
    // Window_Load shows the slip-id label in developer mode only.
    lblCode->setVisible(false);
    {
        QPalette p = btnDel->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        btnDel->setPalette(p);
        btnDel->setToolTip(U("품목삭제"));
    }
    // These stay disabled until a customer is found; fbCust_AfterFind enables them.
    for (QPushButton* b : {btnSave, btnCancel, btnDel, btnPrint}) b->setEnabled(false);
    // The buttons are worked by their keys; Tab and Enter go from box to box
    // (the date box's Enter straight on to the customer). A click still
    // focuses one, and Enter then presses it. The print settings have no key:
    // Tab reaches them after the last box (tab order set below).
    for (QPushButton* b : {btnSave, btnCancel, btnDel, btnPrint, btnClose})
        b->setFocusPolicy(Qt::ClickFocus);

    shell::Controls top2(pnlTop2);
    pnlLabel[1] = top2.Add<platform::SSPanel>("pnlLabel(1)", U("거 래 처"), {60, 90, 1080, 420});
    fbCust = top2.Add<controls::ucFindBox>("fbCust", "", {1170, 90, 3300, 420}, {U("굴림"), 12});
    htSaleNo = top2.Add<controls::HCText>("htSaleNo", "", {4500, 90, 720, 420}, {U("굴림"), 12});
    // Shows "/ n", where n is the highest slip number for the chosen day and customer
    // (ShowMaxSaleNo).
    lblMaxSaleNo = top2.Add<QLabel>("lblMaxSaleNo", "/ 0", {5280, 150, 780, 300}, {U("굴림"), 12});
    lblPriceType = top2.Add<QLabel>("lblPriceType", "", {6090, 150, 1100, 300}, {U("굴림"), 11});
    pnlLabel[3] = top2.Add<platform::SSPanel>("pnlLabel(3)", U("바코드(F5)"), {60, 600, 1080, 540});
    htBarCode = top2.Add<controls::HCText>("htBarCode", "", {1170, 600, 6000, 540},
                                           {U("굴림"), 20.25, true});
    pnlLabel[6] = top2.Add<platform::SSPanel>("pnlLabel(6)", U("합계금액"), {7500, 90, 1380, 420});
    // lblTot holds the totals. 0 is the net amount in large type, 1 the gross, 2 the returns and 3
    // the net again. In purchase mode 4 is the previous balance and 5 that balance plus the net.
    lblTot[0] = top2.Add<QLabel>("lblTot(0)", "0", {8910, 60, 3600, 480}, {U("굴림"), 20.25, true});
    pnlLabel[0] =
        top2.Add<platform::SSPanel>("pnlLabel(0)", U("전/총미수"), {7500, 660, 1380, 420});
    lblTot[4] = top2.Add<QLabel>("lblTot(4)", "0", {8910, 705, 2100, 330}, {U("굴림"), 12, true});
    lblTot[5] = top2.Add<QLabel>("lblTot(5)", "0", {11040, 705, 2100, 330}, {U("굴림"), 12, true});
    lblTot[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetLabelColour(lblTot[0], Qt::blue);
    for (int i : {4, 5}) {
        lblTot[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetLabelColour(lblTot[i], Qt::red);
        // The balance labels and pnlLabel(0) appear only when InitForm switches to purchase mode.
        lblTot[i]->setVisible(false);
    }
    pnlLabel[0]->setVisible(false);
    // The price-type caption appears only in sales mode and is filled once a customer is found.
    lblPriceType->setVisible(false);

    shell::Controls list(pnlList);
    // The grid sits 45 in from the panel's edges on every side; Window_Resize keeps that margin by
    // subtracting twice its x and y.
    spList = list.Add<fpSpread>("spList", "", {45, 45, 13845, 5310});

    shell::Controls bottom(pnlBottom);
    pnlLabel[4] = bottom.Add<platform::SSPanel>("pnlLabel(4)", U("비고(F6)"), {60, 60, 1080, 1200});
    for (int i = 0; i < 3; ++i) {
        txtBigo[i] = bottom.Add<platform::EntryLineEdit>(
            QString("txtBigo(%1)").arg(i), "", {1170, 60 + i * 405, 6300, 390}, {U("굴림"), 12});
        // Each remark is capped at kRemarkBytes bytes so that it fits the header's remark column.
        controls::LimitBytes(txtBigo[i], kRemarkBytes);
    }
    pnlLabel[5] =
        bottom.Add<platform::SSPanel>("pnlLabel(5)", U("매 출 액"), {7800, 60, 1380, 390});
    lblTot[1] = bottom.Add<QLabel>("lblTot(1)", "0", {9210, 60, 2700, 390}, {U("굴림"), 12});
    pnlLabel[7] =
        bottom.Add<platform::SSPanel>("pnlLabel(7)", U("반 품 액"), {7800, 465, 1380, 390});
    lblTot[2] = bottom.Add<QLabel>("lblTot(2)", "0", {9210, 465, 2700, 390}, {U("굴림"), 12});
    pnlLabel[8] =
        bottom.Add<platform::SSPanel>("pnlLabel(8)", U("순매출액"), {7800, 870, 1380, 390});
    lblTot[3] = bottom.Add<QLabel>("lblTot(3)", "0", {9210, 870, 2700, 390}, {U("굴림"), 12});
    for (int i = 1; i <= 3; ++i) lblTot[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetLabelColour(lblTot[2], Qt::red);

    // The boxes' own behaviour as the window needs it.
    fbCust->setbAddNew(true);
    fbCust->setAutoTab(false);
    fbCust->setFindType(controls::ucFindBox::ftCust);
    htSaleNo->setAcceptType(1);
    htSaleNo->setAutoTab(false);
    // A number of "0" means a new slip to htSaleNo_KeyDown.
    htSaleNo->setText("0");
    htBarCode->setAutoTab(false);
    htBarCode->setIMEMode(10);
    htBarCode->setToolTip(U("3자 이내 숫자 입력: 수량수정"));
    // After the last remark line, Tab goes to the print settings button.
    QWidget::setTabOrder(txtBigo[2], btnPrintOption);
}

void FrmSlip_sale::WireEvents() {
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSave_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDel_Click(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrint_Click(); });
    connect(btnPrintOption, &QPushButton::clicked, this, [this] { btnPrintOption_Click(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(hdDeal, &controls::HCDate::Change, this, [this] { hdDeal_Change(); });
    connect(fbCust, &controls::ucFindBox::AfterFind, this, [this](bool& succ) {
        // Only a successful find acts; a failed or abandoned search leaves the window as it was.
        if (succ) fbCust_AfterFind(true);
    });
    connect(fbCust, &controls::ucFindBox::KeyDown, this, [this](int& keyCode, int&) {
        // Up from the customer box goes back to the date box.
        if (keyCode == platform::vbKeyUp) hdDeal->meDate->setFocus();
    });
    connect(htSaleNo, &controls::HCText::KeyDown, this,
            [this](int& keyCode, int&) { htSaleNo_KeyDown(keyCode); });
    connect(htBarCode, &controls::HCText::KeyDown, this,
            [this](int& keyCode, int&) { htBarCode_KeyDown(keyCode); });
    for (QLineEdit* b : txtBigo)
        connect(b, &QLineEdit::textChanged, this, [this] {
            // filling_ is set while code writes the remarks, so that loading or clearing a slip
            // does not mark it changed.
            if (!filling_) store_->bSlipChanged = true;
        });
    connect(spList, &fpSpread::EditMode, this, [this](int col, int row, int mode, bool changeMade) {
        spList_EditMode(col, row, mode, changeMade);
    });
    connect(spList, &fpSpread::Change, this, [this](int col, int row) { spList_Change(col, row); });
    // The grid edits permanently only while it has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Within lets focus move between the grid and its own editor without counting as leaving,
        // and the mode is set only when it differs.
        const bool was = Within(spList, old), is = Within(spList, now);
        if (is && !was && !spList->EditModePermanent()) spList->SetEditModePermanent(true);
        if (was && !is && spList->EditModePermanent()) spList->SetEditModePermanent(false);
    });
}

// Replaces the storage, and with it any slip state the previous one held, and gives the new one
// callbacks into this window.
void FrmSlip_sale::NewStore(int busimode) {
    store_ = std::make_unique<SlipStorage>(spList, busimode);
    store_->progressStart = [this](int maximum) {
        // At least 1: a QProgressBar whose minimum and maximum are both 0 shows a busy indicator
        // instead of progress.
        ProgressBar1->setMaximum(std::max(1, maximum));
        ProgressBar1->setValue(0);
        ProgressBar1->setVisible(true);
    };
    store_->progressValue = [this](int v) { ProgressBar1->setValue(v); };
    store_->progressEnd = [this] { ProgressBar1->setVisible(false); };
    // The storage calls this when it refills the grid on its own, so the boxes and totals follow
    // (ShowAsStored).
    store_->screenChanged = [this] { ShowAsStored(); };
}

// ---- loading, kind, closing ---------------------------------------------------------

void FrmSlip_sale::Window_Load() {
    lblCode->setVisible(core::gSession().gIsDevMode);
    // InitForm later sets this filter to the mode number.
    fbCust->setFilterVal("1");
    hdDeal->ToDay();
    InitSheet(spList);
    // The current line is the one F4 removes and the barcode box's quantity
    // goes to: it stays marked while the focus is in the barcode box too.
    spList->SetOperationMode(fpSpread::OperationModeRow);
}

void FrmSlip_sale::Window_Loaded() {
    // Runs once the window is up and puts it in its starting state, with only the date and
    // customer open.
    ClearSlip();
    core::SetHanEngMode(true, spList);
}

void FrmSlip_sale::InitForm(int busimode) {
    busimode_ = busimode;
    fbCust->setFilterVal(QString::number(busimode));
    // A new storage, so that loading, saving and totals use the new mode.
    NewStore(busimode);
    // Purchase mode: purchase captions, the balance row shown and printing hidden.
    if (busimode == busiPurchase) {
        SetCaption(U("매입전표"));
        pnlLabel[5]->SetCaption(U("매 입 액"));
        pnlLabel[8]->SetCaption(U("순매입액"));
        pnlLabel[0]->setVisible(true);
        lblTot[4]->setVisible(true);
        lblTot[5]->setVisible(true);
        btnPrint->setVisible(false);
        shell::SetSpreadShadowColor(this, 13101563);
    } else {
        SetCaption(U("매출전표"));
        // Sales mode: the price-type caption becomes visible.
        lblPriceType->setVisible(true);
    }
}

void FrmSlip_sale::Window_Resize() {
    pnlTop1->resize(width(), pnlTop1->height());
    pnlTop2->resize(pnlTop1->width(), pnlTop2->height());
    // The list takes the height left between its top and the bottom panel; for example, a height
    // of 9000 with the list at 1800 and the bottom panel 1320 high leaves 5880. max(0) keeps it
    // non-negative in a very short window.
    pnlList->resize(pnlTop2->width(), std::max(0, height() - pnlList->y() - pnlBottom->height()));
    spList->resize(std::max(0, pnlList->width() - 2 * spList->x()),
                   std::max(0, pnlList->height() - 2 * spList->y()));
    // The bottom panel moves to sit right under the list.
    pnlBottom->move(pnlBottom->x(), pnlList->y() + pnlList->height());
    pnlBottom->resize(pnlTop2->width(), pnlBottom->height());
}

// Returns true when the caller may go on. An unchanged slip passes at once. With at most one grid
// row (only the blank entry row) no question is asked and the save runs as if Yes had been chosen.
// A failed save returns false and keeps the slip.
bool FrmSlip_sale::AskSaveBeforeLeaving() {
    if (!store_->bSlipChanged) return true;
    platform::MsgAnswer answer = platform::vbYes;
    if (spList->MaxRows() >= 2)
        answer = core::MyYesNoCancel(U("자료가 저장되지 않았습니다. 지금 저장할까요?"), "", 0);
    if (answer == platform::vbCancel) return false;
    if (answer == platform::vbYes) return SaveData(false);
    return true;
}

void FrmSlip_sale::Window_Unload(bool& cancel) {
    // The edit still open is committed first, so that its text counts toward bSlipChanged and the
    // save.
    CommitGridEdit();
    if (!AskSaveBeforeLeaving()) cancel = true;
}

// ---- states -------------------------------------------------------------------------

void FrmSlip_sale::SetGridArea(long colour) {
    // Colours the view's base and window roles and also records the colour as the grid's
    // GrayAreaBackColor property.
    QPalette p = spList->view()->palette();
    p.setColor(QPalette::Base, platform::ColorFromNumber(colour));
    p.setColor(QPalette::Window, platform::ColorFromNumber(colour));
    spList->view()->setPalette(p);
    spList->setProperty("GrayAreaBackColor", static_cast<qlonglong>(colour));
}

void FrmSlip_sale::SetBigoEnabled(bool on) {
    for (QLineEdit* b : txtBigo) {
        b->setEnabled(on);
        PaintBox(b, on ? kWhite : kGrey);
    }
}

// Returns the window to its starting state: an empty grid, disabled buttons, a zero number and
// empty remarks, with the focus on the customer's name.
void FrmSlip_sale::ClearSlip() {
    store_->Clear();
    for (QPushButton* b : {btnSave, btnCancel, btnDel, btnPrint}) b->setEnabled(false);
    lblCode->clear();
    hdDeal->setEnabled(true);
    fbCust->setEnabled(true);
    fbCust->setText(QString());
    fbCust->setCODE(QString());
    htSaleNo->setEnabled(false);
    htSaleNo->setText("0");
    lblMaxSaleNo->setText("/ 0");
    // The price type belongs to the customer just cleared: no caption until
    // the next one is chosen.
    lblPriceType->clear();
    htBarCode->setEnabled(false);
    htBarCode->setText(QString());
    SetBigoEnabled(false);
    // The remark boxes are cleared under filling_ so that their change handler leaves bSlipChanged
    // alone.
    filling_ = true;
    for (QLineEdit* b : txtBigo) b->clear();
    filling_ = false;
    for (QLabel* l : lblTot) l->setText("0");
    spList->SetMaxRows(0);
    spList->SetEditModePermanent(false);
    spList->setEnabled(false);
    SetGridArea(kGrey);
    // The focus moves only to a visible box.
    if (fbCust->isVisible()) fbCust->txtName->setFocus();
    // Reset last, so that nothing done above counts as a change to the slip.
    store_->bSlipChanged = false;
}

// Opens the grid for entry. The grid's last row is always the blank row where a new product goes:
// AddRow appends it here, and SetQtyFromBox, btnDel_Click and spList_EditLeft all treat the last
// row that way.
void FrmSlip_sale::StartEntry() {
    AddRow(spList);
    spList->SetActiveCell(colPName, spList->MaxRows());
    spList->setEnabled(true);
    SetGridArea(kWhite);
    htSaleNo->setEnabled(false);
    SetBigoEnabled(true);
    htBarCode->setEnabled(true);
    htBarCode->txtBox()->setFocus();
}

// ---- moving values between the boxes and the storage --------------------------------

void FrmSlip_sale::SyncToStore() {
    // Copies the header boxes into the storage. LoadSlip, SaveData and DeleteSlip read these
    // fields, so this runs before each of them.
    store_->dealdate = hdDeal->Text();
    store_->ccode = fbCust->CODE();
    store_->saleNo = htSaleNo->Text();
    for (int i = 0; i < 3; ++i) store_->bigo[i] = txtBigo[i]->text();
}

void FrmSlip_sale::SyncFromStore() {
    // Saving or deleting may give the slip a number, so the box follows the storage afterwards.
    htSaleNo->setText(store_->saleNo);
    ShowSlipId();
}

// The header's id, for the developer's eyes only (the label shows in developer mode).
void FrmSlip_sale::ShowSlipId() {
    // An id of 0 means no stored header yet, and the label stays empty.
    lblCode->setText(store_->SlipId() != 0 ? QString::number(store_->SlipId()) : QString());
}

// The slip on screen just changed under the window: the grid was filled with
// the slip as stored (a save or delete met another workstation's line or
// change), or the slip became a new one (another workstation deleted it). The
// number, the day's highest number, the totals and the cursor follow it at
// once, since the box that tells why comes next and the user reads it over
// what is now on screen. The number comes first: the purchase balance is
// looked up by it.
void FrmSlip_sale::ShowAsStored() {
    SyncFromStore();
    ShowMaxSaleNo();
    CalcTotal();
    // The cursor goes to the product name of the blank last row.
    spList->SetActiveCell(colPName, spList->MaxRows());
}

long FrmSlip_sale::ShowMaxSaleNo() {
    // Returns the highest slip number for the day and customer, so that fbCust_AfterFind can
    // decide whether to ask for a number.
    const long n = store_->GetMaxSaleNo(hdDeal->Text(), fbCust->CODE());
    lblMaxSaleNo->setText("/ " + QString::number(n));
    return n;
}

// Commits the grid edit, pushes the boxes into the storage, saves, and pulls back the number the
// save may have assigned. The result is the storage's.
bool FrmSlip_sale::SaveData(bool bSilent) {
    CommitGridEdit();
    SyncToStore();
    const bool ok = store_->SaveData(bSilent);
    SyncFromStore();
    return ok;
}

void FrmSlip_sale::CommitGridEdit() {
    QWidget* fw = QApplication::focusWidget();
    // Acts only when the focus is inside the view but not on the view itself, that is, in a cell
    // editor.
    if (fw && fw != spList->view() && spList->view()->isAncestorOf(fw)) {
        // Taking the focus from the editor ends the edit with what was typed;
        // the grid reopens its editor when it has the focus.
        spList->view()->setFocus();
    }
}

// ---- date, customer, number ---------------------------------------------------------

void FrmSlip_sale::hdDeal_Change() {
    // The weekday text always follows the box. Only a complete yyyy-MM-dd date changes its colour:
    // blue for today, black for any other day.
    lblWeek->setText(controls::WeekdayLabel(hdDeal->Text()));
    const QDate d = QDate::fromString(hdDeal->Text(), "yyyy-MM-dd");
    if (!d.isValid()) return;
    SetLabelColour(lblWeek, d == platform::Now().date() ? Qt::blue : Qt::black);
}

void FrmSlip_sale::fbCust_AfterFind(bool) {
    // The date and customer are locked once a customer is chosen, since they identify the slip;
    // ClearSlip opens them again.
    hdDeal->setEnabled(false);
    fbCust->setEnabled(false);
    if (busimode_ == busiSales) {
        try {
            const QString v = core::GetSQLValue("SELECT pricetype FROM customer WHERE code = '" +
                                                core::SQLEsc(fbCust->CODE()) + "'");
            // The customer's price type, read as a number and rounded to a whole value.
            priceType_ = static_cast<int>(core::RoundHalfEven(core::Val(v)));
        } catch (const core::AppError& e) {
            // The choice is undone.
            core::ReportUnlessShown(e, core::InForm(QStringLiteral("fbCust_AfterFind"), kForm));
            ClearSlip();
            return;
        }
        // The price type is also kept, as text, in the caption's Tag property.
        lblPriceType->setProperty("Tag", QString::number(priceType_));
        if (priceType_ == 0) {
            lblPriceType->setText(U("[도매가]"));
            SetLabelColour(lblPriceType, Qt::black);
        } else {
            // Anything but wholesale is priced retail (a customer saved
            // without a price type too).
            lblPriceType->setText(U("[소매가]"));
            SetLabelColour(lblPriceType, Qt::blue);
        }
    } else {
        SyncToStore();
        // Purchase mode shows the customer's previous balance instead of a price type.
        DispPrevBalance();
    }
    const long n = ShowMaxSaleNo();
    htSaleNo->setText("0");
    // Slips already exist for this day and customer, so the user types one's number or leaves 0
    // for a new slip. With none, entry starts at once.
    if (n != 0) {
        htSaleNo->setEnabled(true);
        htSaleNo->txtBox()->setFocus();
        htSaleNo->txtBox()->selectAll();
    } else {
        StartEntry();
    }
    // Save, cancel, delete and print become usable once a customer is chosen.
    for (QPushButton* b : {btnSave, btnCancel, btnDel, btnPrint}) b->setEnabled(true);
}

void FrmSlip_sale::htSaleNo_KeyDown(int& keyCode) {
    // Only Enter acts, and setting keyCode to 0 consumes it. A number of 0 (or text that reads as
    // 0) starts a new slip; any other number is loaded.
    if (keyCode != platform::vbKeyReturn) return;
    keyCode = 0;
    if (core::Val(htSaleNo->Text()) == 0) {
        StartEntry();
        return;
    }
    SyncToStore();
    bool found = false;
    {
        // The wait cursor covers the load and the redisplay of its remarks, id and totals.
        const platform::WaitCursor wait;
        found = store_->LoadSlip();
        filling_ = true;
        for (int i = 0; i < 3; ++i) txtBigo[i]->setText(store_->bigo[i]);
        filling_ = false;
        ShowSlipId();
        CalcTotal();
    }
    // A freshly loaded slip, or a failed load, counts as unchanged.
    store_->bSlipChanged = false;
    if (found) {
        StartEntry();
    } else {
        // When no slip was found, the box is emptied and keeps the focus for another number.
        htSaleNo->setText(QString());
        htSaleNo->txtBox()->setFocus();
    }
}

// ---- totals -------------------------------------------------------------------------

void FrmSlip_sale::CalcTotal() {
    // The totals come from the grid's lines. The net shows in both lblTot[0] and lblTot[3], and
    // the returns show with their sign flipped. In purchase mode the balance is refreshed because
    // it adds the net.
    const SlipTotals t = CalcTotals(spList);
    const int dec = core::gDisplay().gDecAmt;
    lblTot[0]->setText(core::FormatDecNum(t.net(), dec, true, true));
    lblTot[1]->setText(core::FormatDecNum(t.gross, dec, true, true));
    lblTot[2]->setText(core::FormatDecNum(-t.returns, dec, true, true));
    lblTot[3]->setText(lblTot[0]->text());
    if (busimode_ == busiPurchase) DispPrevBalance();
}

void FrmSlip_sale::DispPrevBalance() {
    double prev = 0;
    try {
        // The storage's header fields are set directly, as SyncToStore does for everything except
        // the remarks.
        store_->ccode = fbCust->CODE();
        store_->dealdate = hdDeal->Text();
        store_->saleNo = htSaleNo->Text();
        prev = store_->PrevPurchaseSum();
    } catch (const core::AppError& e) {
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("DispPrevBalance"), kForm));
        prev = 0;  // the balance shows 0
    }
    lblTot[4]->setText(core::Format(prev, "#,##0"));
    // The outstanding sum is rebuilt from the two labels' texts with the commas removed, so it
    // adds the shown values: 1,234 and 5,000 give 6,234.
    const double shown4 = core::Val(lblTot[4]->text().remove(','));
    const double shown0 = core::Val(lblTot[0]->text().remove(','));
    lblTot[5]->setText(core::Format(shown4 + shown0, "#,##0"));
}

// ---- the barcode box ----------------------------------------------------------------

void FrmSlip_sale::htBarCode_KeyDown(int& keyCode) {
    // Enter either sends the typed text on or, when the box is empty, moves the focus to the grid.
    // The cursor keys move the grid's cursor while the focus stays in the box. Left, Right, Home,
    // End and the page keys act only while the box is empty, so that with text in it they still
    // work inside the text.
    const QString text = htBarCode->Text();
    const bool empty = text.isEmpty();
    const int row = spList->ActiveRow(), col = spList->ActiveCol();
    const int rows = spList->MaxRows();
    // Upward moves land on a quantity column: the current column when it is at or right of
    // colQntBx, else colQntBx.
    const int qtyCol = col >= colQntBx ? col : colQntBx;
    auto go = [&](int c, int r) {
        spList->SetActiveCell(c, r);
        spList->ShowCell(c, r);
        keyCode = 0;
    };
    // One page is the visible rows less one, at least 1. With 20 rows visible, PageUp from row 5
    // goes to max(1, 5-19) = 1.
    const int page = std::max(1, spList->VisibleRows() - 1);
    switch (keyCode) {
        case platform::vbKeyReturn: {
            keyCode = 0;
            // Text of spaces only counts as empty.
            if (text.trimmed().isEmpty()) {
                if (spList->isEnabled()) spList->setFocus();
                return;
            }
            double qty = 0;
            // Text that IsQtyText accepts sets the current line's quantity; any other text is
            // looked up as a product.
            if (IsQtyText(text, &qty))
                SetQtyFromBox(qty);
            else
                FindProdByBarCode(text);
            htBarCode->setText(QString());
            return;
        }
        case platform::vbKeyUp:
            if (row > 1) go(qtyCol, row - 1);
            return;
        case platform::vbKeyDown:
            if (row < rows) go(col, row + 1);
            return;
        case platform::vbKeyLeft:
            if (empty) go(colQntBx, row);
            return;
        case platform::vbKeyRight:
            if (empty) go(colQntEa, row);
            return;
        case platform::vbKeyHome:
            // Home and End act only when the grid has more than one row and the cursor is not
            // already at that end.
            if (empty && rows > 1 && row != 1) go(qtyCol, 1);
            return;
        case platform::vbKeyEnd:
            if (empty && rows > 1 && row != rows) go(col, rows);
            return;
        case platform::vbKeyPageUp:
            // The target row also becomes the top row, so the page visibly moves.
            if (empty && row > 1) {
                const int to = std::max(1, row - page);
                go(qtyCol, to);
                spList->SetTopRow(to);
            }
            return;
        case platform::vbKeyPageDown:
            if (empty && row < rows) {
                const int to = std::min(rows, row + page);
                go(col, to);
                spList->SetTopRow(to);
            }
            return;
        default:
            return;
    }
}

// Sets the current cell's quantity from the barcode box. The line is marked dirty ("1" in
// colDirty) for the save, and the slip is marked changed.
bool FrmSlip_sale::SetQtyFromBox(double qty) {
    const int row = spList->ActiveRow(), col = spList->ActiveCol();
    // Only the two quantity columns of a product line take a quantity; the
    // line total beside them is the formula's.
    if (row < 1 || row >= spList->MaxRows() || (col != colQntBx && col != colQntEa)) {
        core::MyMsg(U("수량을 변경을 할 수 없습니다."), "");
        htBarCode->setText(QString());
        htBarCode->txtBox()->setFocus();
        return false;
    }
    spList->SetValue(col, row, QtyForCell(qty));
    spList->SetText(colDirty, row, "1");
    htBarCode->setText(QString());
    store_->bSlipChanged = true;
    return true;
}

// FindSel_Prod may show a pick list over pnlTop1; an empty code means nothing was chosen, and the
// focus returns to the box.
bool FrmSlip_sale::FindProdByBarCode(const QString& word) {
    QString code;
    const QString record =
        controls::FindSel_Prod(word, code, pnlTop1, controls::fsAlignCenter, true, QString(), this);
    if (code.isEmpty()) {
        htBarCode->txtBox()->setFocus();
        return false;
    }
    // A line of the same product that is not yet saved is reused. Otherwise AddRow appends a new
    // blank row and the product goes into the previous blank row: MaxRows 3 becomes 4, and row 3
    // takes the product.
    int row = FindUnsavedLine(spList, code);
    bool reuse = row > 0;
    if (!reuse) {
        AddRow(spList);
        row = spList->MaxRows() - 1;
    }
    // DispProd runs with failures reported under its name and returns the column for the cursor;
    // only a positive column moves it.
    const int col = core::Guarded(core::InForm("DispProd", kForm), [&] {
        return DispProd(spList, code, record, row, reuse, busimode_, priceType_);
    });
    if (col > 0) {
        spList->SetActiveCell(col, row);
        spList->ShowCell(col, row);
    }
    htBarCode->setText(QString());
    store_->bSlipChanged = true;
    return true;
}

// ---- the grid -----------------------------------------------------------------------

void FrmSlip_sale::spList_EditMode(int col, int row, int mode, bool changeMade) {
    // Mode 1 means an editor opened: its text is kept so that the lookup can restore it, and the
    // Enter mark is reset so that it counts only for this edit. Mode 0 means the edit ended.
    if (mode == 1) {
        sCellTextOld_ = shell::GetSpreadText(spList, col, row);
        bEnterKey_ = false;
        return;
    }
    if (mode != 0) return;
    // The lookup may open a pick list: run it once the grid has closed its editor.
    const bool enter = bEnterKey_;
    const QString old = sCellTextOld_;
    // Only the product-name column looks anything up.
    if (col != colPName) return;
    // Queued, so the lookup and its pick list run after the grid has finished closing its editor.
    // The values are captured by copy, because the members change with the next edit.
    QMetaObject::invokeMethod(
        this, [=, this] { spList_EditLeft(col, row, changeMade, enter, old); },
        Qt::QueuedConnection);
}

void FrmSlip_sale::spList_EditLeft(int col, int row, bool changeMade, bool enterKey,
                                   QString oldText) {
    // The row may be gone by the time the queued call runs.
    if (row < 1 || row > spList->MaxRows()) return;
    core::GuardStep(core::InForm("spList_EditMode", kForm), [&] {
        const QString text = shell::GetSpreadText(spList, col, row);
        // Nothing happens unless the text changed or Enter was pressed on an empty cell. An
        // emptied name gets its old text back.
        if (!changeMade && !(text.isEmpty() && enterKey)) return;
        if (text.isEmpty()) {
            spList->SetText(colPName, row, oldText);
            return;
        }
        QString code;
        const QString record = controls::FindSel_Prod(text, code, pnlTop1, controls::fsAlignCenter,
                                                      true, QString(), this);
        spList->setFocus();
        // A chosen product fills the line. When the edited row was the blank last row, a new blank
        // row is appended so that the last row stays blank. No choice restores the old name.
        if (!code.isEmpty()) {
            const int to = DispProd(spList, code, record, row, false, busimode_, priceType_);
            spList->SetActiveCell(to, row);
            if (row == spList->MaxRows()) AddRow(spList);
            store_->bSlipChanged = true;
        } else {
            spList->SetActiveCell(colPName, row);
            spList->SetText(colPName, row, oldText);
        }
    });
}

void FrmSlip_sale::spList_Change(int col, int row) {
    // Changes made while painting is off (fills done by code) are not treated as user edits. A
    // change in colTotal recomputes the totals; any other column marks the line dirty and the slip
    // changed.
    if (row < 1 || !spList->ReDraw()) return;
    if (col == colTotal) {
        CalcTotal();
    } else {
        spList->SetText(colDirty, row, "1");
        store_->bSlipChanged = true;
    }
}

// ---- buttons ------------------------------------------------------------------------

void FrmSlip_sale::btnSave_Click() {
    // The enabled check matters because F1 calls this directly, not only through a click.
    if (!btnSave->isEnabled()) return;
    if (!SaveData(false)) return;
    // After a save that reloaded other workstations' lines, the stored slip stays on screen with
    // the reason; otherwise the window clears for the next slip.
    if (store_->LinesReloaded()) {
        // The slip holds other than this window had: it stays, as stored, for a look.
        core::MyMsg(ReloadedWhy(), U("저장"));
        return;
    }
    ClearSlip();
}

// Why a save that was done shows the slip as stored.
QString FrmSlip_sale::ReloadedWhy() const {
    // Changed or deleted lines get one reason; any other reload is reported as lines added.
    if (store_->ScreenAfterSave() == SlipStorage::Screen::OthersChanged)
        return U("다른 작업장에서 수정하거나 삭제한 품목이 있어 저장된 전표를 다시 표시합니다.");
    return U("다른 작업장에서 추가된 품목이 있어 저장된 전표를 다시 표시합니다.");
}

void FrmSlip_sale::btnCancel_Click() {
    if (!btnCancel->isEnabled()) return;
    // A slip with only the blank row and no change clears without asking. Otherwise any answer but
    // No clears it.
    if (spList->MaxRows() < 2 && !store_->bSlipChanged) {
        ClearSlip();
        return;
    }
    if (core::MyYesNo(U("정말 취소할까요?"), "", false) != platform::vbNo) ClearSlip();
}

void FrmSlip_sale::btnPrint_Click() {
    // Printing is for sales slips only; the visibility check covers F9 in purchase mode, where the
    // button is hidden.
    if (!btnPrint->isEnabled() || !btnPrint->isVisible() || busimode_ != busiSales) return;
    CommitGridEdit();
    if (spList->MaxRows() <= 1) {
        core::MyMsg(U("인쇄 할 자료가 없습니다."), "");
        return;
    }
    // Only the slip as stored goes onto the customer's paper: a screen that
    // was not (another workstation changed the slip since it was read) shows
    // the stored slip first, and the user is asked again over it.
    for (;;) {
        if (core::MyYesNo(U("정말 인쇄할까요?"), "", true) == platform::vbNo) return;
        if (!SaveData(true)) return;  // the slip stays as it is
        // A save that did not compare the screen with the stored slip is checked now.
        SlipStorage::Screen screen = store_->ScreenAfterSave();
        if (screen == SlipStorage::Screen::Unchecked) screen = store_->CheckScreen();
        switch (screen) {
            case SlipStorage::Screen::Stored:
                // The screen matches the stored slip: it is printed, and the window clears.
                PrintSlip(nullptr);
                ClearSlip();
                return;
            case SlipStorage::Screen::OthersAdded:
            case SlipStorage::Screen::OthersChanged:
                core::MyMsg(ReloadedWhy(), U("인쇄"));
                // The screen now shows the stored slip, and the loop asks again whether to print
                // it.
                continue;
            case SlipStorage::Screen::Unread:
                // The failed reading's box came first.
                core::MyWarning(U("저장된 전표를 확인하지 못해 인쇄하지 않았습니다. 다시 "
                                  "인쇄해 주세요."),
                                "");
                return;
            // These return without printing.
            case SlipStorage::Screen::Gone:
            case SlipStorage::Screen::Doubled:
            case SlipStorage::Screen::Unchecked:
                return;
        }
    }
}

void FrmSlip_sale::btnPrintOption_Click() {
    printing::ShowPrintOptions(printing::PrnStatement, this);
}

// The dialog's Result is 0 for one product line, 1 for the whole slip, and -1 when it was
// cancelled, which does nothing.
void FrmSlip_sale::btnDel_Click() {
    if (!btnDel->isEnabled()) return;
    CommitGridEdit();
    if (spList->MaxRows() <= 1) {
        core::MyMsg(U("삭제 할 자료가 없습니다."), "");
        return;
    }
    // QPointer becomes null if the focused widget is destroyed while the dialog is open. The focus
    // is handed back afterwards because the modal dialog took it.
    QPointer<QWidget> focused = QApplication::focusWidget();
    auto* dlg = platform::Load<FrmSlip_salePopup1>();
    shell::ShowFormModal(dlg, this);
    const int result = dlg->Result;
    platform::UnloadForm(dlg);
    if (focused && focused->isVisible() && focused->isEnabled()) {
        QApplication::setActiveWindow(focused->window());
        focused->setFocus();
    }

    if (result == 0) {
        const int row = spList->ActiveRow();
        // The blank last row and a missing selection cannot be removed.
        if (row < 1 || row >= spList->MaxRows()) {
            core::MyMsg(U("삭제 할 상품을 먼저 선택하세요."), U("상품삭제"));
            return;
        }
        const int col = spList->ActiveCol();
        store_->RemoveLine(row);
        // The cursor stays in the removed line's place, on the line that moved up.
        spList->SetActiveCell(col, row);
        // The grid is repainted and the totals recomputed after the line leaves.
        spList->Refresh();
        CalcTotal();
    } else if (result == 1) {
        if (core::MyYesNo(U("정말 전표를 삭제하시겠습니까?"), "", false) == platform::vbNo) return;
        SyncToStore();
        // Not deleted, the user told why: the slip stays on screen, as stored
        // when another workstation's line or change kept it. The number the
        // delete found for a header whose insert was in doubt shows even when
        // the stored slip could not be read: the next delete names it.
        if (!store_->DeleteSlip()) {
            SyncFromStore();
            return;
        }
        ClearSlip();
    }
}

// ---- keys ---------------------------------------------------------------------------

bool FrmSlip_sale::HasFocus(const QWidget* w) const {
    // True when the focus is on w or on something inside it.
    return Within(w, QApplication::focusWidget());
}

bool FrmSlip_sale::GridHasFocus() const { return HasFocus(spList); }

void FrmSlip_sale::EscKey() {
    // Esc in the date or customer box closes the window.
    if (HasFocus(hdDeal) || HasFocus(fbCust)) {
        Unload();
        return;
    }
    if (GridHasFocus()) {
        // Esc in a grid editor that holds text with nothing selected is left to the editor.
        if (auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ed && !ed->text().isEmpty() && !ed->hasSelectedText())
            return;
    }
    // Elsewhere, Esc commits the edit, offers to save, and clears the slip unless the user
    // cancels.
    CommitGridEdit();
    if (!AskSaveBeforeLeaving()) return;
    ClearSlip();
}

void FrmSlip_sale::Form_KeyDown(int& keyCode, int shift) {
    // Only unshifted keys act.
    if (shift != 0) return;
    QWidget* fw = QApplication::focusWidget();
    switch (keyCode) {
        case platform::vbKeyEscape:
            EscKey();
            return;
        case platform::vbKeyF1:
            btnSave_Click();
            return;
        case platform::vbKeyF3:
            btnCancel_Click();
            return;
        case platform::vbKeyF4:
            btnDel_Click();
            return;
        case platform::vbKeyF5:
            // F5 switches between the barcode box and the grid.
            if (HasFocus(htBarCode)) {
                if (spList->isEnabled()) spList->setFocus();
            } else if (htBarCode->isEnabled()) {
                htBarCode->txtBox()->setFocus();
            }
            return;
        case platform::vbKeyF6:
            if (txtBigo[0]->isEnabled()) txtBigo[0]->setFocus();
            return;
        case platform::vbKeyF9:
            btnPrint_Click();
            return;
        case platform::vbKeyReturn:
            // Enter in the grid is only marked here for spList_EditMode; the key itself goes on to
            // the grid.
            if (GridHasFocus()) bEnterKey_ = true;
            break;
        default:
            break;
    }
    // The remark lines move like a form's fields.
    for (int i = 0; i < 3; ++i) {
        if (fw != txtBigo[i]) continue;
        if ((keyCode == platform::vbKeyReturn || keyCode == platform::vbKeyDown) && i < 2)
            shell::SendTabKey(false);
        else if (keyCode == platform::vbKeyUp && i > 0)
            shell::SendTabKey(true);
        else if (keyCode == platform::vbKeyReturn && i == 2 && spList->MaxRows() > 1)
            btnPrint_Click();
    }
}

// ---- the delete-choice dialog -------------------------------------------------------

FrmSlip_salePopup1::FrmSlip_salePopup1()
    : BusinessForm("FrmSlip_salePopup1", [] {
          shell::FormFrame s = shell::DialogFrame(U("삭제"), 3600, 2100);
          s.place = shell::Place::ScreenCentred;
          return s;
      }()) {
    shell::Controls ui(this);
    ui.Add<QLabel>("Label1", U("무엇을 삭제할까요?"), {240, 180, 3000, 300}, {U("굴림"), 10});
    Option1[0] = ui.Add<QRadioButton>("Option1(0)", U("상품"), {480, 600, 1200, 330});
    Option1[1] = ui.Add<QRadioButton>("Option1(1)", U("전표"), {1860, 600, 1200, 330});
    btnOK = ui.Add<QPushButton>("btnOK", U("확인"), {480, 1200, 1200, 450});
    btnCancel = ui.Add<QPushButton>("btnCancel", U("취소(&C)"), {1860, 1200, 1200, 450});
    SetDefaultButton(btnOK);
    connect(btnOK, &QPushButton::clicked, this, [this] { Accept(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Hide(); });
    // The filter lets a double click on either option choose it at once.
    for (QRadioButton* o : Option1) o->installEventFilter(this);
}

void FrmSlip_salePopup1::Window_Load() {
    // Result stays -1 unless Accept runs; Cancel and Esc only hide the dialog.
    Result = -1;
    Option1[0]->setChecked(true);
}

void FrmSlip_salePopup1::Accept() {
    // The index of the checked option: 0 for a product line, 1 for the whole slip.
    Result = shell::GetSelOptionIdx({Option1[0], Option1[1]});
    Hide();
}

bool FrmSlip_salePopup1::eventFilter(QObject* o, QEvent* e) {
    // A double click checks the option and accepts it; returning true consumes the event.
    if (e->type() == QEvent::MouseButtonDblClick && (o == Option1[0] || o == Option1[1])) {
        static_cast<QRadioButton*>(o)->setChecked(true);
        Accept();
        return true;
    }
    return BusinessForm::eventFilter(o, e);
}

void FrmSlip_salePopup1::Form_KeyDown(int& keyCode, int shift) {
    if (shift != 0) return;
    // Esc hides the dialog and leaves Result at -1.
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        Hide();
    }
}

}  // namespace slips
