/*
 * Runs the customer and supplier register window, one tab per kind of customer over a single grid.
 * The window queries the customer table with ListSQL, fills the grid through kGridToQuery, and
 * shows per-kind counts on the tabs through CountSQL. Add and edit open the customer record
 * dialog. That dialog reports each save back through SyncUpdateCust, which rewrites, appends or
 * drops the grid row and refreshes the counts. Window_Load must run before Window_Loaded, because
 * the grid columns and the selected tab have to exist before the first query.
 */
#include "masterdata/FrmCust_admin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/CustGrid.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/RecordDelete.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/FloatMsg.h"
#include "shell/FormStyle.h"
#include "shell/WindowRegistry.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using platform::Target;

// The name the window registers under and reports errors with.
const QString kForm = QStringLiteral("FrmCust_admin");
// Used both for the delete button's caption and for the text of hidden customers' rows.
constexpr long kRed = platform::RGBNum(255, 0, 0);
// Grid shadow colour while tab 1 (suppliers) is shown; OnTabChanged picks it.
constexpr long kSupplierShade = 13101563;
constexpr long kCustomerShade = 16500913;

using core::U;

// The values 1..15 are the grid's column numbers. headers and kGridToQuery are indexed by c - 1,
// so inserting a column means changing all three lists together.
enum Col {
    colCode = 1,
    colName,
    colAlias,
    colCeo,
    colTel1,
    colHp,
    colFax,
    colSn,
    colZip,
    colAddr1,
    colAddr2,
    colStatus,
    colItem,
    colMemo,
    colTel2,
    // Being the last column, colCount doubles as the column count given to SetMaxCols and as the
    // end of every column loop.
    colCount = colTel2
};

// The list query's field of each grid column 1..15 (filled left to right, so
// every row grows by appends).
constexpr int kGridToQuery[] = {9, 0, 1, 2, 3, 13, 12, 5, 14, 6, 7, 10, 11, 8, 4};
// The 16th SELECT field of ListSQL (c.hidden). No grid column shows it; it only decides which rows
// PaintHiddenRows marks.
constexpr int kHiddenField = 15;

}  // namespace

// Lays out the top, bottom and list panels. Tab contents are empty widgets: the single grid covers
// them and is refilled whenever the tab changes.
FrmCust_admin::FrmCust_admin()
    : ListWindow(kForm, {.caption = U("거래처 관리"),
                         .width = 13600,
                         .height = 9075,
                         .printTitle = U("거래처 리스트"),
                         .printOrientation = 2}) {
    BuildBands(13335);

    shell::Controls top(pnlTop);
    AddRecCount(top, lblRC, lblRecCount);
    chkViewCName = AddCheck(top, "chkViewCName", U("상호명으로 보기"), {2400, 180, 2700, 300});
    chkShowHidden = AddCheck(top, "chkShowHidden", U("숨긴업체보기"), {5310, 180, 2700, 300});
    btnPrint = AddButton(top, "btnPrint", U("인쇄 F7"), {9120, 60, 1380, 480});
    btnExcel = AddButton(top, "btnExcel", U("엑셀 F8"), {10500, 60, 1380, 480});
    btnClose = AddButton(top, "btnClose", U("닫기 &C"), {11880, 45, 1380, 480});

    shell::Controls bottom(pnlBottom);
    chkAll = AddCheck(bottom, "chkAll", U("전체선택"), {150, 180, 1800, 300});
    Label1_0 = bottom.Add<QLabel>("Label1(0)", U("검색(F3):"), {2415, 180, 1050, 300});
    AddSearchBar(bottom, {3465, 120, 1230, 360}, {4725, 120, 870, 360}, {5625, 120, 1665, 360},
                 true);
    btnQuery = AddButton(bottom, "btnQuery", U("조회 F5"), {7740, 60, 1380, 480});
    btnRecAdd = AddButton(bottom, "btnRecAdd", U("추가 F2"), {9120, 60, 1380, 480});
    btnRecEdit = AddButton(bottom, "btnRecEdit", U("수정 &E"), {10500, 60, 1380, 480});
    btnRecDel = AddButton(bottom, "btnRecDel", U("삭제 F4"), {11880, 60, 1380, 480});
    btnRecDel->SetForeColor(kRed);

    shell::Controls list(pnlList);
    TabStrip1 = list.Add<QTabWidget>("TabStrip1", "", {15, 15, 13305, 7370});
    TabStrip1->tabBar()->setFont(shell::MakeFont({U("굴림체"), 12, true}));
    for (const char* tag : {"【 매입처 】", "【 매출처 】"}) {
        const int i = TabStrip1->addTab(new QWidget, U(tag));
        // The bare label is kept as tab data so that DispRecordCount can rebuild the text with a
        // new count each time, instead of appending to the old text.
        TabStrip1->tabBar()->setTabData(i, U(tag));
    }
    // The grid lies over the tab strip's client area.
    spList = list.Add<platform::fpSpread>("spList", "", {45, 480, 13245, 6800});
    // Without raising, the later-added tab pages could paint over the grid.
    spList->raise();

    Wire(spList, btnRecDel, btnQuery);
    // Swaps the hidden company-name column with the alias column on each click, without
    // re-querying.
    connect(chkViewCName, &QCheckBox::clicked, this,
            [this] { ShowCompanyName(spList, colName, colAlias, chkViewCName->isChecked()); });
    connect(TabStrip1, &QTabWidget::currentChanged, this, &FrmCust_admin::OnTabChanged);
}

void FrmCust_admin::Window_Load() {
    // Selecting tab 2 here emits currentChanged, but OnTabChanged ignores it while the window is
    // not yet visible, so no query runs before InitSheet has built the columns.
    SelectTab(2);
    InitSheet();
}

void FrmCust_admin::Window_Loaded() {
    InitFindKey();
    shell::SetFindOpCombo(cmbFindOP, 0);
    DispRecordCount();
    // Show comes before QueryList so that isVisible holds and an empty result can raise the
    // floating "no results" message.
    Show();
    QueryList();
    // An empty list (no customer of this kind) opens the new-record dialog at once.
    if (spList->MaxRows() == 0) AddRec();
}

void FrmCust_admin::InitSheet() {
    shell::CommonSpreadDesign(spList);
    spList->SetOperationMode(platform::fpSpread::OperationModeExtended);
    spList->SetMaxCols(colCount);
    const char* headers[] = {"코드",   "상호명", "약칭",          "성명",     "전화번호",
                             "핸드폰", "팩스",   "사업.주민번호", "우편번호", "주소",
                             "번지",   "업태",   "종목",          "메모",     "전화2"};
    for (int c = colCode; c <= colCount; ++c) spList->SetText(c, 0, U(headers[c - 1]));
    // Column 0 is the row-header column. Address columns 10 and 11 are not listed and keep the
    // grid's default width.
    const std::pair<int, double> widths[] = {{0, 3},          {colCode, 6},       {colName, 13.33},
                                             {colAlias, 12},  {colCeo, 6},        {colTel1, 10.83},
                                             {colHp, 10.58},  {colFax, 11},       {colSn, 13},
                                             {colZip, 9},     {colStatus, 11.83}, {colItem, 12.08},
                                             {colMemo, 5.62}, {colTel2, 12}};
    for (auto [c, w] : widths) spList->SetColWidth(c, w);
    // The alias column is shown by default; chkViewCName swaps the two.
    spList->SetColHidden(colName, true);
}

void FrmCust_admin::InitFindKey() {
    cmbFindKey->Clear();
    const std::pair<const char*, const char*> keys[] = {
        {"코드", "c.code"},      {"상호", "c.compname"},        {"약칭", "c.compalias"},
        {"성명", "c.ceoname"},   {"Tel,HP", "c.telno1,c.hpno"}, {"사업자번호", "c.compsn"},
        {"주소일반", "c.addr1"}, {"주소번지", "c.addr2"},       {"메모", "c.bigo"}};
    // The third argument is the field list that QueryList later reads back through Text2. "Tel,HP"
    // passes two fields to MakeFindCond.
    for (auto [text, fields] : keys) cmbFindKey->AddItem(U(text), -1, QString::fromLatin1(fields));
    // Zero-based, so the default search key is 약칭 (c.compalias).
    cmbFindKey->setListIndex(2);
    cmbFindKey->SetListSize(1900, 5000);
}

int FrmCust_admin::SelectedTab() const { return TabStrip1->currentIndex() + 1; }

void FrmCust_admin::SelectTab(int index) { TabStrip1->setCurrentIndex(index - 1); }

// part is the stored kind, 0 or 1, that is SelectedTab() - 1. Example: part 1 with no hidden rows
// and an empty word gives "... WHERE c.part = 1 AND c.hidden = 0 ORDER BY c.compalias, c.compname,
// c.code". The SELECT field order is the one kGridToQuery and kHiddenField index.
QString FrmCust_admin::ListSQL(int part, bool showHidden, const QString& keyFields,
                               const QString& word, const QString& opText) {
    QString sql = QStringLiteral("SELECT c.compname, c.compalias, c.ceoname") +
                  QStringLiteral(", c.telno1, c.telno2, c.compsn, c.addr1, c.addr2") +
                  QStringLiteral(", c.bigo, c.code, c.status, c.item") +
                  QStringLiteral(", c.fax, c.hpno, c.zipcode") + QStringLiteral(", c.hidden") +
                  QStringLiteral(" FROM customer AS c") + QStringLiteral(" WHERE c.part = ") +
                  QString::number(part);
    if (!showHidden) sql += QStringLiteral(" AND c.hidden = 0");
    if (!word.isEmpty()) sql += " AND " + core::MakeFindCond(keyFields, word, opText);
    sql += QStringLiteral(" ORDER BY c.compalias, c.compname, c.code");
    return sql;
}

QString FrmCust_admin::CountSQL(bool showHidden) {
    // "1=1" lets the hidden condition always be joined with AND. Each result row is (part, count);
    // a kind with no rows gives no row at all.
    QString sql =
        QStringLiteral("SELECT part, COUNT(*) FROM customer") + QStringLiteral(" WHERE 1=1");
    if (!showHidden) sql += QStringLiteral(" AND hidden = 0");
    return sql + QStringLiteral(" GROUP BY part");
}

void FrmCust_admin::QueryList() {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    // The active row number is remembered so the same row can be reselected after the refill.
    // Example: row 7 before and 5 rows after falls back to row 1.
    const int lastRow = spList->ActiveRow();
    // Clearing first means a failed query still leaves an empty grid rather than stale rows.
    spList->SetMaxRows(0);

    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(SelectedTab() - 1, chkShowHidden->isChecked(),
                                           cmbFindKey->Text2(), htName->Text(), cmbFindOP->Text()));
    // A failed query (-1, already shown) leaves the list empty.
    const int rows = n > 0 && rs ? n : 0;
    spList->SetMaxRows(rows);
    if (rows > 0) {
        std::vector<shell::SpreadField> fields;
        // Each pair is (grid column, query field). For example, column 1 takes field 9 (c.code),
        // and column 15 takes field 4 (c.telno2).
        for (int c = colCode; c <= colCount; ++c) fields.emplace_back(c, kGridToQuery[c - 1]);
        shell::FillSpreadFromRS(spList, rs.get(), fields);
        PaintHiddenRows(spList, *rs, kHiddenField);
    }
    if (lastRow >= 1 && lastRow <= rows)
        spList->SetActiveCell(colName, lastRow);
    else if (rows > 0)
        spList->SetActiveCell(colName, 1);
    // Runs even on an empty grid, so the selection state always matches the new contents.
    SelectActiveRow();
    if (rows == 0 && isVisible()) shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    core::CloseRS(rs);
}

void FrmCust_admin::DispRecordCount() {
    QTabBar* bar = TabStrip1->tabBar();
    auto tag = [bar](int i) { return bar->tabData(i).toString(); };
    const core::ErrorSite site = core::InForm(QStringLiteral("DispRecordCount"), kForm);
    core::GuardStep(site, [&] {
        // Every tab is first reset to 0, because CountSQL returns no row for a kind that has no
        // customers.
        for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, tag(i) + U(" :  총 0 건"));
    });
    core::RecordsetPtr rs;
    core::OpenRS(rs, CountSQL(chkShowHidden->isChecked()));
    long long total = 0;
    if (rs) {
        for (; !rs->Eof(); rs->MoveNext()) {
            const long long count = static_cast<long long>(core::Val(rs->Value(1)));
            // The count is added before the part check, so an unknown kind still counts. Example:
            // rows (0,12), (1,30), (2,3) give tabs 12 and 30, one reported error for part 2, and a
            // total of 45.
            total += count;
            // A kind of customer no tab shows (a row another tool stored) is
            // reported; it still counts in the total, and the next kind goes on.
            core::GuardStep(site, [&] {
                const int part = static_cast<int>(core::Val(rs->Value(0)));
                if (part < 0 || part >= bar->count())
                    throw core::AppError(core::errIndexOutOfBounds,
                                         QStringLiteral("Index out of bounds"));
                bar->setTabText(part, tag(part) + U(" :  총 ") + QString::number(count) + U(" 건"));
            });
        }
    }
    // The label shows the sum over all kinds, not the selected tab's count.
    lblRecCount->setText(QString::number(total));
    core::CloseRS(rs);
}

void FrmCust_admin::OnTabChanged() {
    // Skips both the shading and the query while loading, when SelectTab fires this before the
    // grid exists.
    if (!isVisible()) return;
    shell::SetSpreadShadowColor(this, SelectedTab() == 1 ? kSupplierShade : kCustomerShade);
    QueryList();
}

void FrmCust_admin::AddRec() {
    auto* dlg = platform::Load<FrmCust_save>();
    // The new customer's kind defaults to the shown tab. For example, tab 2 passes 1, which the
    // dialog selects in its kind box.
    dlg->SetFormMode(rmNew, SelectedTab() - 1, this, QString());
    OpenRecordDialog(dlg, pnlBottom, platform::MDIFrame(), true, true);
    spList->setFocus();
}

void FrmCust_admin::EditRec() {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        SayChooseRowFirst(U("수정"));
        return;
    }
    auto* dlg = platform::Load<FrmCust_save>();
    // Kind 0 is passed only to fill the slot: in edit mode the dialog ignores it and loads the
    // stored kind from the record.
    dlg->SetFormMode(rmEdit, 0, this, code);
    OpenRecordDialog(dlg, pnlTop, platform::MDIFrame(), false, false);
    spList->setFocus();
}

bool FrmCust_admin::DelCustRec(const QString& code) {
    // Refuses the delete while any sales slip, purchase slip or tax invoice names the code in its
    // ccode column; only then does the DELETE run.
    return DeleteUnlessInUse(code,
                             {{"sale_m", "ccode", "매출전표"},
                              {"buy_m", "ccode", "매입전표"},
                              {"taxlist", "ccode", "세금계산서"}},
                             "DELETE FROM customer WHERE code = '" + core::SQLEsc(code) + "'");
}

void FrmCust_admin::DeleteRecs() {
    // Counts are refreshed only when DeleteSelectedRows reports a change.
    if (DeleteSelectedRows([this](const QString& code) { return DelCustRec(code); }))
        DispRecordCount();
    spList->setFocus();
}

void FrmCust_admin::WriteRowFromDialog(int row, FrmCust_save* Frm) {
    const std::pair<int, int> map[] = {
        {colCode, cfCode},   {colName, cfCompName}, {colAlias, cfCompAlias}, {colCeo, cfCeoName},
        {colTel1, cfTelNo1}, {colHp, cfHpNo},       {colFax, cfFax},         {colSn, cfCompSn},
        {colZip, cfZipcode}, {colAddr1, cfAddr1},   {colAddr2, cfAddr2},     {colStatus, cfStatus},
        {colItem, cfItem},   {colMemo, cfBigo},     {colTel2, cfTelNo2}};
    // Columns take the dialog's box texts as typed, in the same column order as the grid.
    for (auto [col, field] : map) spList->SetText(col, row, Frm->htField[field]->Text());
    // Hidden customers are drawn in red, and others in colour 0, matching what PaintHiddenRows
    // gives after a query.
    spList->SetForeColor(Target::Row(row), Frm->chkHidden->isChecked() ? kRed : 0);
}

void FrmCust_admin::SyncUpdateCust(FrmCust_save* Frm, int& eUpdateMode) {
    // When the saved record's kind does not belong to the shown tab, it has no row here. Example:
    // tab 1 shown while the dialog's kind index is 1 (tab 2), so 1 != 2. On a rewrite the edited
    // row is dropped, and the counts change either way.
    if (SelectedTab() != Frm->cmbField->ListIndex() + 1) {
        if (eUpdateMode == eUpdateRewrite) shell::DeleteSpreadRow(spList, -2, false, true);
        DispRecordCount();
        return;
    }
    const int row = SyncTargetRow(eUpdateMode);
    // Only an append changes the per-kind counts; a rewrite keeps them.
    if (eUpdateMode == eUpdateAppend) DispRecordCount();
    // A row number below 1 means SyncTargetRow found no row to write.
    if (row < 1) return;
    WriteRowFromDialog(row, Frm);
    // Keeps the current column but never goes below column 1, so the cursor lands on the saved
    // row.
    spList->SetActiveCell(qMax(1, spList->ActiveCol()), row);
}

QString FrmCust_admin::PrintHeadCenter() const {
    // The tab text carries the count, so a printout heads with, for example, "( 【 매입처 】 :  총 12 건
    // )".
    return QStringLiteral("( ") + TabStrip1->tabText(TabStrip1->currentIndex()) +
           QStringLiteral(" )");
}

void FrmCust_admin::LayoutList() {
    // The tab strip fills pnlList inside its margins; the grid lies over the
    // strip's client area, below its tab row.
    const int listW = pnlList->width(), listH = pnlList->height();
    // Keeps the same margin on the right and bottom as the strip's offset on the left and top,
    // clamped at zero for a tiny panel.
    TabStrip1->resize(std::max(0, listW - 2 * TabStrip1->x()),
                      std::max(0, listH - 2 * TabStrip1->y()));
    const int tabRow = platform::PxToTwips(TabStrip1->tabBar()->sizeHint().height());
    // The grid height is the strip height minus the tab row and a further 90 twips, worked in
    // twips. Example: a 7370-twip strip with a 360-twip tab row leaves 6920 twips.
    spList->resize(
        std::max(0, listW - 2 * spList->x()),
        platform::TwipsToPx(std::max(0, platform::PxToTwips(TabStrip1->height()) - tabRow - 90)));
}

void RegisterCustWindows() {
    // The factory creates a fresh window each time the shell opens the entry by name.
    shell::RegisterWindow(kForm, [] { return new FrmCust_admin; });
}

}  // namespace masterdata
