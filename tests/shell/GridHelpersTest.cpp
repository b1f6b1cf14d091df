/*
 * Exercises the muSpread60 grid helpers and the layout file they share with FormIni: sheet design,
 * default sizes, total rows, row deletion, the right-click menu, stored widths and settings,
 * shadow colours, and bulk filling from a recordset. ListWindow builds a shown window holding a
 * grid named spList, whose layout keys live in the file FormIniPath gives for the window's name.
 * ScriptedSeams queues answers for popups, input boxes and message boxes and records what was
 * shown, so menu paths run without a user. The FillSpreadFromRS tests use the database fixture and
 * compare each bulk fill with a cell-by-cell SetText reference.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "core/Errors.h"
#include "core/Recordset.h"
#include "core/Session.h"
#include "platform/IniFile.h"
#include "platform/TextLiteral.h"
#include "platform/Units.h"
#include "platform/grid/GridStore.h"
#include "shell/FloatMsg.h"
#include "shell/FormIni.h"
#include "shell/FormStyle.h"
#include "shell/muSpread60.h"
#include "support/DbTestFixture.h"
#include "support/ScriptedSeams.h"

using platform::U;

using namespace shell;
using platform::Target;

namespace {

// A window holding one grid named spList, as the list windows do.
struct ListWindow {
    QWidget frm;
    fpSpread* sp;
    explicit ListWindow(const QString& name = "FrmCust_admin", int cols = 5, int headerRows = 1) {
        frm.setObjectName(name);
        sp = new fpSpread(&frm);
        sp->setObjectName("spList");
        sp->SetMaxCols(cols);
        sp->SetColHeaderRows(headerRows);
        frm.resize(600, 400);
        frm.show();
    }
    // Column 1 holds item r and column 4 holds r * 1000, so nine rows sum to 45000.
    void fill(int rows) {
        sp->SetMaxRows(rows);
        for (int r = 1; r <= rows; ++r) {
            sp->SetText(1, r, QString("item %1").arg(r));
            sp->SetText(4, r, QString::number(r * 1000));
        }
    }
    // Reads a key straight from this window's layout file, so tests see what was written rather
    // than what the grid shows.
    QString ini(const QString& section, const QString& key) {
        return platform::ReadIni(FormIniPath(frm.objectName()), section, key);
    }
};

}  // namespace

TEST(GridHelpers, CommonSpreadDesignListAndEntryGrids) {
    // Starts from default display settings; later the theme flag is switched off and back on.
    core::gDisplay() = core::DisplayValues{};
    ListWindow w("FrmRpt_1_1", 5, 2);
    w.fill(3);
    CommonSpreadDesign(w.sp);
    // List design clears the three filled rows.
    EXPECT_EQ(w.sp->MaxRows(), 0);
    // Rows added after the design pick up the locked state, odd and even row colours and heights
    // set for the whole sheet.
    w.sp->SetMaxRows(4);  // rows added later take the sheet's settings
    EXPECT_TRUE(w.sp->Lock(3, 4));
    EXPECT_EQ(w.sp->OperationMode(), fpSpread::OperationModeSingle);
    EXPECT_EQ(w.sp->SelectBlockOptions(), 0);
    EXPECT_EQ(w.sp->UserColAction(), 1);
    EXPECT_EQ(w.sp->SelBackColor(), 12254974);
    EXPECT_EQ(w.sp->ShadowColor(), 16500913);
    EXPECT_EQ(GetSpreadText(w.sp, 0, 0), "No");
    // Looking up the corner at the second header row index still finds one span of two rows, so
    // both header rows are merged in column 0.
    const platform::grid::Span* corner = w.sp->store().spanAt(0, platform::kSpreadHeader + 1);
    ASSERT_NE(corner, nullptr);  // the corner covers both header rows
    EXPECT_EQ(corner->nrows, 2);
    EXPECT_EQ(w.sp->BackColor(2, 1), ColorOddRow());
    EXPECT_EQ(w.sp->BackColor(2, 2), ColorEvenRow());
    // 16 and 18 are the data and header heights from the default sizes, matching the first
    // DefaultSizes case.
    EXPECT_EQ(w.sp->RowHeight(-1), 16);
    EXPECT_EQ(w.sp->RowHeight(0), 18);
    EXPECT_EQ(w.sp->FontSize(1, 1), 12);
    EXPECT_EQ(GetSpreadText(w.sp, 3, 3), "");

    // With the theme off, the entry grid is expected to keep the shadow colour it had before
    // design.
    core::gDisplay().gUseColorTheme = false;
    ListWindow e("FrmSlip_sale");
    const long shadow = e.sp->ShadowColor();
    e.fill(2);
    // Entry-grid options leave cells editable in permanent replace mode and keep the two filled
    // rows.
    CommonSpreadDesign(e.sp, {.list = false,
                              .clearRows = false,
                              .sortOnHeaderClick = false,
                              .singleSel = false,
                              .oddEven = false});
    EXPECT_TRUE(e.sp->EditModePermanent());
    EXPECT_TRUE(e.sp->EditModeReplace());
    EXPECT_FALSE(e.sp->Lock(1, 1));
    EXPECT_EQ(e.sp->MaxRows(), 2);
    EXPECT_EQ(e.sp->ShadowColor(), shadow);
    // Restores the global flag so later tests see the theme on again.
    core::gDisplay().gUseColorTheme = true;
}

TEST(GridHelpers, DefaultSizes) {
    struct Case {
        int rowHeight, fontSize;
        double expectRows, expectHeader;
    };
    // Each case sets the defaults, then applies them to a grid preset to 25 and 25: 16 gives data
    // 16 and header 18, 18 gives 18 and 20, and a zero height or zero font size leaves both at 25.
    for (const Case& c :
         {Case{16, 12, 16, 18}, Case{18, 12, 18, 20}, Case{0, 12, 25, 25}, Case{16, 0, 25, 25}}) {
        ListWindow w;
        w.sp->SetRowHeight(-1, 25);
        w.sp->SetRowHeight(0, 25);
        SetGridDefRowHeight(c.rowHeight);
        SetGridDefFontSize(c.fontSize);
        ApplyGridDefSize(w.sp);
        EXPECT_EQ(w.sp->RowHeight(-1), c.expectRows) << c.rowHeight << "/" << c.fontSize;
        EXPECT_EQ(w.sp->RowHeight(0), c.expectHeader) << c.rowHeight << "/" << c.fontSize;
    }
    // Puts the defaults back to 16 and 12 for the tests that follow.
    SetGridDefRowHeight(16);
    SetGridDefFontSize(12);
}

TEST(GridHelpers, TotalRowSumsAndRowDeletion) {
    ListWindow w;
    CommonSpreadDesign(w.sp);
    w.sp->SetRowHeadersShow(true);
    // Column 4 becomes a number column with no decimal places and separators shown, checked on row
    // 3 below.
    SetCellTypeNum(w.sp, 4, 0, true, -1, true);
    w.fill(9);
    AddTotalRow(w.sp, 1, true, TotalRowCaption());
    SetSumFormula(w.sp, 4);
    // Nine rows plus the total row make 10; the total sums column 4 over rows 1 to 9, 1000 + ... +
    // 9000 = 45000.
    EXPECT_EQ(w.sp->MaxRows(), 10);
    EXPECT_EQ(w.sp->Formula(4, 10), "SUM(R1C4:R9C4)");
    EXPECT_EQ(GetSpreadText(w.sp, 4, 10), "45000");
    EXPECT_EQ(GetSpreadText(w.sp, 1, 10), U("[합 계]"));
    EXPECT_EQ(w.sp->BackColor(2, 10), 14741728);
    EXPECT_TRUE(w.sp->Lock(5, 10));
    EXPECT_TRUE(w.sp->FontBold(3, 10));
    // The row-header cell of the total row stays non-bold while its data cells are bold.
    EXPECT_FALSE(w.sp->FontBold(0, 10));
    EXPECT_EQ(w.sp->RowHeight(10), w.sp->RowHeight(9));
    EXPECT_EQ(w.sp->TypeNumberDecPlaces(4, 3), 0);
    EXPECT_TRUE(w.sp->TypeNumberShowSep(4, 3));

    // With last argument false the row-3 cell of column 2 ends unlocked on white; with true the
    // column gets the locked-cell colour.
    SetColLock(w.sp, 2, true, false);
    EXPECT_FALSE(w.sp->Lock(2, 3));
    EXPECT_EQ(w.sp->BackColor(2, 3), platform::RGBNum(255, 255, 255));
    SetColLock(w.sp, 2, true, true);
    EXPECT_EQ(w.sp->BackColor(2, 4), ColorLockedCell());

    ListWindow d;
    d.fill(5);
    // Rows 6 and 7 are added blank after the five filled rows.
    d.sp->SetMaxRows(7);
    d.sp->SetActiveCell(1, 3);
    // From seven rows with row 3 active, four remain and item 4 moves up to row 3, so row 3 and
    // both blank trailing rows are gone; a floating message confirms the deletion.
    DeleteSpreadRow(d.sp, -2, true, true);
    EXPECT_EQ(d.sp->MaxRows(), 4);
    EXPECT_EQ(GetSpreadText(d.sp, 1, 3), "item 4");
    ASSERT_NE(CurrentFloatMsg(), nullptr);
    EXPECT_EQ(CurrentFloatMsg()->property("text").toString(), U("자료를 삭제하였습니다."));
}

TEST(GridHelpers, ContextMenuScripts) {
    struct Case {
        int command;
        QStringList typed;  // input-box answers in order
        int msgAnswer;      // for the reset question
        double rows, header, font, headerFont;
        const char* key;     // layout key written, nullptr for none
        const char* stored;  // its value
        int prompts;
    };
    // Each case starts from rows 25, header 25 and font 15. 5 and 120 are asked again before 30 is
    // taken, making three prompts. Height 10 gives header 12, while 30 gives header 20. Zero or
    // text resets to 16, 18 and 12 yet is still stored. An empty answer or the current value
    // writes nothing. Font 14 gives header font 10.
    const Case cases[] = {
        {1, {"5", "120", "30"}, 0, 30, 20, 15, 15, "RowHeight", "30", 3},
        {1, {"10"}, 0, 10, 12, 15, 15, "RowHeight", "10", 1},
        {1, {"0"}, 0, 16, 18, 12, 12, "RowHeight", "0", 1},
        {1, {"abc"}, 0, 16, 18, 12, 12, "RowHeight", "abc", 1},
        {1, {""}, 0, 25, 25, 15, 15, nullptr, nullptr, 1},
        {1, {"25"}, 0, 25, 25, 15, 15, nullptr, nullptr, 1},  // the current value
        {2, {"25", "14"}, 0, 25, 25, 14, 10, "FontSize", "14", 2},
        {2, {"0"}, 0, 16, 18, 12, 12, "FontSize", "0", 1},
        {2, {""}, 0, 25, 25, 15, 15, nullptr, nullptr, 1},
        {3, {}, platform::vbNo, 25, 25, 15, 15, nullptr, nullptr, 0},
        {0, {}, 0, 25, 25, 15, 15, nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedSeams seams;
        ListWindow w("FrmProd_admin");
        // Deleted for each case because the test checks whether the menu created the file.
        DelFormIni("FrmProd_admin");
        w.fill(3);
        w.sp->SetRowHeight(-1, 25);
        w.sp->SetRowHeight(0, 25);
        w.sp->SetFontSize(Target::Sheet(), 15);
        w.sp->SetFontSize(Target::Row(0), 15);
        seams.popupAnswers << c.command;
        for (const QString& t : c.typed) seams.inputAnswers << t;
        // Only the reset command asks a question, so a zero answer queues nothing.
        if (c.msgAnswer) seams.msgAnswers << c.msgAnswer;
        // Even with an empty name argument the keys land in the spList_General section.
        ShowGridPopupMenu(&w.frm, w.sp, QString());
        const QString what = QString("command %1, %2").arg(c.command).arg(c.typed.join('/'));
        EXPECT_EQ(w.sp->RowHeight(-1), c.rows) << what.toStdString();
        EXPECT_EQ(w.sp->RowHeight(0), c.header) << what.toStdString();
        EXPECT_EQ(w.sp->FontSize(2, 2), c.font) << what.toStdString();
        EXPECT_EQ(w.sp->FontSize(2, 0), c.headerFont) << what.toStdString();
        EXPECT_EQ(seams.inputPrompts.size(), c.prompts) << what.toStdString();
        EXPECT_EQ(QFileInfo::exists(FormIniPath("FrmProd_admin")), c.key != nullptr)
            << what.toStdString();
        if (c.key) {
            EXPECT_EQ(w.ini("spList_General", c.key), c.stored) << what.toStdString();
        }
        // Every case shows the same six-item menu once: height first, a separator third and a last
        // item with id 0.
        ASSERT_EQ(seams.popups.size(), 1);
        const QList<platform::PopupItem>& items = seams.popups[0];
        ASSERT_EQ(items.size(), 6);
        EXPECT_EQ(items[0].id, 1);
        EXPECT_EQ(items[0].text, U("그리드 【줄높이】변경"));
        EXPECT_TRUE(items[2].separator);
        EXPECT_EQ(items[5].id, 0);
    }
}

TEST(GridHelpers, ContextMenuResetDeletesTheLayoutFile) {
    testsupport::ScriptedSeams seams;
    ListWindow w("FrmTax_2");
    w.fill(2);
    // Writing one setting creates the layout file the reset is expected to delete.
    SaveSpreadIni_Gn(&w.frm, w.sp, "FontSize", "14");
    ASSERT_TRUE(QFileInfo::exists(FormIniPath("FrmTax_2")));
    w.sp->SetRowHeight(-1, 40);
    seams.popupAnswers << 3;
    // Yes to the question, then accepting the completion notice.
    seams.AcceptBoxes(2);  // the question (Yes), the notice
    ShowGridPopupMenu(&w.frm, w.sp);
    EXPECT_FALSE(QFileInfo::exists(FormIniPath("FrmTax_2")));
    // The reset also puts the row height back to the default 16.
    EXPECT_EQ(w.sp->RowHeight(-1), 16);
    ASSERT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(seams.shown[0].style, 36);
    EXPECT_EQ(seams.shown[0].text,
              U("해당폼의 폼의 위치 및 크기, 그리드의 각 칸의 넓이\r\n\r\n, 줄높이, "
                "글자크기등이 모두 초기화 됩니다.\r\n\r\n초기화 하시겠습니까?"));
    EXPECT_TRUE(seams.shown[1].text.startsWith(U("초기화를 완료하였습니다.")));
}

TEST(GridHelpers, LayoutFileGridSectionsRoundTrip) {
    DelFormIni("FrmCust_sel");
    {
        ListWindow w("FrmCust_sel", 4);
        // Wiring makes a user column drag store its width and a right click open the menu.
        ConnectGridLayout(&w.frm, w.sp);
        const double widths[] = {12.375, 7, 20.125, 3.5};
        for (int c = 1; c <= 4; ++c) {
            w.sp->SetColWidth(c, widths[c - 1]);
            // Widths are stored under spList_ColsWidth keyed by column number, written exactly as
            // 12.375.
            SaveSpreadColWidth(&w.frm, w.sp, c);
        }
        SaveSpreadIni_Gn(&w.frm, w.sp, "FontSize", "14");
        SaveSpreadIni_Gn(&w.frm, w.sp, "RowHeight", "20");
        EXPECT_EQ(w.ini("spList_ColsWidth", "1"), "12.375");

        // Wired: the user dragging a column stores it; a right click opens the menu.
        w.sp->view()->horizontalHeader()->resizeSection(1, 100);
        // Dragging header section 1 to 100 pixels stores 12.5 under column 2.
        EXPECT_EQ(w.ini("spList_ColsWidth", "2"), "12.5");
        w.sp->SetColWidth(2, 7);
        // A width set by code is not stored, so the dragged value remains until SaveSpreadColWidth
        // runs.
        EXPECT_EQ(w.ini("spList_ColsWidth", "2"), "12.5");  // set by the window: not stored
        SaveSpreadColWidth(&w.frm, w.sp, 2);
        testsupport::ScriptedSeams seams;
        QTest::mouseClick(w.sp->view()->viewport(), Qt::RightButton, {}, QPoint(20, 10));
        EXPECT_EQ(seams.popups.size(), 1);
    }
    // Hand edits: garbage, a value longer than 9 characters, a column the grid no longer has.
    const QString path = FormIniPath("FrmCust_sel");
    platform::WriteIni(path, "spList_ColsWidth", "2", "wide");
    // Values are cut to nine characters, so 9.12345678999 loads as 9.1234567; column 4 is still
    // stored although this grid has three columns.
    platform::WriteIni(path, "spList_ColsWidth", "3", "9.12345678999");
    ListWindow w("FrmCust_sel", 3);
    // The garbage width for column 2 is ignored, so this width of 9 is expected to survive the
    // load.
    w.sp->SetColWidth(2, 9);
    LoadFormIni(&w.frm);
    EXPECT_EQ(w.sp->ColWidth(1), 12.375);
    EXPECT_EQ(w.sp->ColWidth(2), 9);
    EXPECT_DOUBLE_EQ(w.sp->ColWidth(3), 9.1234567);
    EXPECT_EQ(w.sp->FontSize(1, 1), 14);
    EXPECT_EQ(w.sp->FontSize(1, 0), 14);
    // A stored row height of 20 gives header 22, and font 14 applies to cells and header alike.
    EXPECT_EQ(w.sp->RowHeight(-1), 20);
    EXPECT_EQ(w.sp->RowHeight(0), 22);

    // "0" leaves the grid as the window set it up; values no menu accepts are not applied.
    platform::WriteIni(path, "spList_General", "FontSize", "0");
    // A zero font keeps the designed 9, and a row height of 99999 is not applied.
    platform::WriteIni(path, "spList_General", "RowHeight", "99999");
    ListWindow z("FrmCust_sel", 3);
    z.sp->SetFontSize(Target::Sheet(), 9);
    const double designed = z.sp->RowHeight(-1);
    LoadFormIni(&z.frm);
    EXPECT_EQ(z.sp->FontSize(1, 1), 9);
    EXPECT_EQ(z.sp->RowHeight(-1), designed);
    DelFormIni("FrmCust_sel");
}

TEST(GridHelpers, ShadowColourOfEveryGridOfTheWindow) {
    ListWindow w("FrmCust_admin");
    auto* second = new fpSpread(&w.frm);
    second->setObjectName("spCList");
    // Every grid of the window takes the colour, whatever its name.
    SetSpreadShadowColor(&w.frm, kHeaderColorPurchase);
    EXPECT_EQ(w.sp->ShadowColor(), 13101563);
    EXPECT_EQ(second->ShadowColor(), 13101563);
    SetSpreadShadowColor(&w.frm, kHeaderColorNormal);
    // The normal header colour equals the shadow colour CommonSpreadDesign set in the first test.
    EXPECT_EQ(second->ShadowColor(), 16500913);
}

// ---- FillSpreadFromRS ----------------------------------------------------------------

namespace {

// Columns: 1 code, 2 name, 3 part (number), 4 a NULL, 5 amount (number, 2 places),
// 6 a text that is no number in a number column, 7 "", 8 an amount with separators.
const char* kFillSql =
    "SELECT code, compname, part, NULL AS nothing, CONCAT('-', code, '.5') AS amount, "
    "compalias AS notnum, '' AS blank, '1,234-' AS sepneg FROM customer ORDER BY code";

// Columns 3, 5, 6 and 8 are number cells, column 5 with two decimal places; the others keep their
// type.
void DesignFillGrid(fpSpread* sp) {
    sp->SetMaxCols(8);
    SetCellTypeNum(sp, 3);
    SetCellTypeNum(sp, 5, 2);
    SetCellTypeNum(sp, 6);
    SetCellTypeNum(sp, 8);
}

// Every cell of rows 1..rows as the grid stores and shows it.
QStringList Cells(fpSpread* sp) {
    // Encodes each cell as column, row, stored kind, Text and DisplayText, row by row, so two
    // grids compare equal only if every cell matches in all three.
    QStringList out;
    for (int r = 1; r <= sp->MaxRows(); ++r)
        for (int c = 1; c <= sp->MaxCols(); ++c) {
            const platform::grid::CellVal v = sp->store().get(c, r);
            out << QString("%1,%2:%3|%4|%5")
                       .arg(c)
                       .arg(r)
                       .arg(static_cast<int>(v.kind))
                       .arg(sp->Text(c, r), sp->DisplayText(c, r));
        }
    return out;
}

}  // namespace

using FillSpreadFromRSTest = DbTest;

TEST_F(FillSpreadFromRSTest, CellsEndAsSetTextLeavesThem) {
    // Three customers cover a plain name, a doubled quote with an escaped backslash, and an empty
    // name with a numeric alias.
    ASSERT_EQ(
        core::ExecSQL(U("INSERT INTO customer (code, compname, compalias, part) VALUES "
                        "('000001', '대한상사', '대한', 1), ('000002', 'O''Neil \\\\ 똠', '', 2), "
                        "('000003', '', '77', 0)")),
        3);
    core::RecordsetPtr rs;
    ASSERT_EQ(core::OpenRS(rs, kFillSql), 3);

    // The reference: one SetText per cell from the field's value.
    ListWindow ref("FrmRef", 8), bulk("FrmBulk", 8);
    DesignFillGrid(ref.sp);
    DesignFillGrid(bulk.sp);
    ref.sp->SetMaxRows(3);
    // Field index c - 1 matches grid column c because the SQL lists its fields in column order.
    for (int r = 0; r < 3; ++r)
        for (int c = 1; c <= 8; ++c) ref.sp->SetText(c, r + 1, rs->Cell(r, c - 1));

    // Fields named in any order, letter case and by position.
    rs->MoveNext();  // neither the current row nor a filter matters
    // Position 0 names the code field and names match in any letter case; the return is the count
    // of rows written.
    EXPECT_EQ(FillSpreadFromRS(bulk.sp, rs.get(),
                               {{8, "sepneg"},
                                {2, "COMPNAME"},
                                {1, 0},
                                {3, "part"},
                                {4, "nothing"},
                                {5, "Amount"},
                                {6, "notnum"},
                                {7, "blank"}}),
              3);
    EXPECT_EQ(bulk.sp->MaxRows(), 3);
    EXPECT_EQ(Cells(bulk.sp), Cells(ref.sp));
    EXPECT_TRUE(bulk.sp->ReDraw());

    // Spot checks of what the table compares.
    EXPECT_EQ(bulk.sp->Text(2, 2), U("O'Neil \\ 똠"));
    EXPECT_EQ(bulk.sp->Value(3, 2), 2);
    // -000001.5 from CONCAT becomes -1.5, shown with two places.
    EXPECT_EQ(bulk.sp->DisplayText(5, 1), "-1.50");
    // A trailing minus with a separator reads as -1234.
    EXPECT_EQ(bulk.sp->Value(8, 1), -1234);
    EXPECT_EQ(bulk.sp->Value(6, 3), 77);
    // A text that is no number leaves a number cell empty, while 77 in row 3 becomes a number.
    EXPECT_EQ(bulk.sp->store().get(6, 1).kind, platform::grid::ValKind::Empty);  // "대한"
    EXPECT_EQ(bulk.sp->store().get(4, 1).kind, platform::grid::ValKind::Empty);  // NULL
    EXPECT_EQ(bulk.sp->store().get(7, 1).kind, platform::grid::ValKind::Empty);  // ""
    EXPECT_TRUE(seams.shown.isEmpty());
}

TEST_F(FillSpreadFromRSTest, IntoExistingRowsWithATotalAndCellSettings) {
    ASSERT_EQ(core::ExecSQL("INSERT INTO customer (code, compname, part) VALUES "
                            "('000001', 'a', 1), ('000002', 'b', 2)"),
              2);
    ListWindow w("FrmBulk", 8);
    DesignFillGrid(w.sp);
    // Row 1 stays; row 2 holds an old value in a column the fill leaves alone and a
    // text cell type over number column 6; row 4 sums column 3 over rows 1-3.
    w.sp->SetMaxRows(3);
    w.sp->SetText(1, 1, "kept");
    w.sp->SetText(3, 1, "10");
    w.sp->SetText(7, 2, "old");
    w.sp->SetCellType(Target::Cell(6, 2), fpSpread::CellTypeEdit);
    // Row 4 totals column 3 over rows 1 to 3; only row 1 holds a value, so it starts at 10.
    AddTotalRow(w.sp, 1);
    SetSumFormula(w.sp, 3);
    ASSERT_EQ(w.sp->Value(3, 4), 10);

    core::RecordsetPtr rs;
    ASSERT_EQ(core::OpenRS(rs, "SELECT code, part FROM customer ORDER BY code"), 2);
    w.sp->SetReDraw(false);
    // The fourth argument starts the fill at row 2, so the two records go into rows 2 and 3 and
    // row 4 stays the total.
    EXPECT_EQ(FillSpreadFromRS(w.sp, rs.get(), {{1, "code"}, {3, "part"}, {6, "code"}}, 2), 2);
    EXPECT_FALSE(w.sp->ReDraw());  // the caller's setting stays
    EXPECT_EQ(w.sp->MaxRows(), 4);
    EXPECT_EQ(w.sp->Text(1, 1), "kept");
    EXPECT_EQ(w.sp->Text(7, 2), "old");
    EXPECT_EQ(w.sp->Text(1, 3), "000002");
    // A cell with its own text type keeps the code as text, while row 3 follows the number column.
    EXPECT_EQ(w.sp->store().get(6, 2).kind, platform::grid::ValKind::Text);  // its own type
    EXPECT_EQ(w.sp->Text(6, 2), "000001");
    EXPECT_EQ(w.sp->store().get(6, 3).kind, platform::grid::ValKind::Number);
    // 10 from row 1 plus parts 1 and 2 gives 13.
    EXPECT_EQ(w.sp->Value(3, 4), 10 + 1 + 2);  // the total catches up while painting is off
    w.sp->SetReDraw(true);
    EXPECT_EQ(w.sp->DisplayText(3, 4), "13");
}

TEST_F(FillSpreadFromRSTest, EmptyResultUnknownFieldAndNoRecordset) {
    ListWindow w("FrmBulk", 8);
    DesignFillGrid(w.sp);
    w.sp->SetMaxRows(1);
    w.sp->SetText(1, 1, "x");
    core::RecordsetPtr rs;
    ASSERT_EQ(core::OpenRS(rs, "SELECT code, part FROM customer"), 0);
    // No rows: the fill returns 0 and leaves the grid as it was.
    EXPECT_EQ(FillSpreadFromRS(w.sp, rs.get(), {{1, "code"}, {3, "part"}}), 0);
    // A null recordset also returns 0.
    EXPECT_EQ(FillSpreadFromRS(w.sp, nullptr, {{1, "code"}}), 0);
    EXPECT_EQ(w.sp->MaxRows(), 1);
    EXPECT_EQ(w.sp->Text(1, 1), "x");

    ASSERT_EQ(core::ExecSQL("INSERT INTO customer (code) VALUES ('000001')"), 1);
    ASSERT_EQ(core::OpenRS(rs, "SELECT code, part FROM customer"), 1);
    // An unknown name and position 2 of a two-field result both raise error 3265.
    for (const std::vector<SpreadField>& bad :
         {std::vector<SpreadField>{{1, "code"}, {3, "nosuch"}},
          std::vector<SpreadField>{{1, "code"}, {3, 2}}}) {
        try {
            FillSpreadFromRS(w.sp, rs.get(), bad);
            ADD_FAILURE() << "no error";
        } catch (const core::AppError& e) {
            EXPECT_EQ(e.number(), 3265);
        }
        // Even the valid first field is not written, so fields are checked before any cell
        // changes.
        EXPECT_EQ(w.sp->Text(1, 1), "x");  // nothing written
    }
}
