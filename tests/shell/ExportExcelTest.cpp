/*
 * Checks ExportToExcelFile end to end against a scripted report grid: the workbook it writes, the
 * message boxes and file opening it routes through the scripted seams, and the grid state it must
 * leave behind. Report builds the shared grid with two header rows, three data rows and a summed
 * total row. ReadXlsx reads the written file back into cell values and bold flags keyed by cell
 * reference. The three tests cover a full export, missing data or a refused question, and an
 * export folder that cannot be created.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "platform/Places.h"
#include "platform/TextLiteral.h"
#include "shell/ExportExcel.h"
#include "shell/muSpread60.h"
#include "support/ScriptedSeams.h"
#include "support/XlsxReader.h"

using platform::U;

using namespace shell;
using platform::Target;

namespace {

// A report grid: two header rows, three data rows and a total row.
struct Report {
    QWidget frm;
    fpSpread* sp;
    Report() {
        frm.setObjectName("FrmRpt_2_1");
        sp = new fpSpread(&frm);
        sp->setObjectName("spList");
        sp->SetMaxCols(4);
        sp->SetColHeaderRows(2);
        CommonSpreadDesign(sp, {.sortOnHeaderClick = false});
        SetCellTypeNum(sp, 3);
        SetCellTypeNum(sp, 4);
        const char* heads[2][4] = {{"일자", "거래처", "매출", "매출"}, {"", "", "수량", "금액"}};
        for (int k = 0; k < 2; ++k)
            for (int c = 1; c <= 4; ++c)
                sp->SetText(c, platform::kSpreadHeader + k, QString::fromUtf8(heads[k][c - 1]));
        sp->SetMaxRows(3);
        // The amounts sum to 1200000 - 35000 + 8800 = 1173800, and the quantities r * 10 sum to 10
        // + 20 + 30 = 60; both totals are checked in the workbook and in the grid.
        const int amounts[] = {1200000, -35000, 8800};
        for (int r = 1; r <= 3; ++r) {
            sp->SetText(1, r, QString("2026-12-0%1").arg(r));
            // Codes with leading zeros such as 000121 are expected in the workbook exactly as
            // typed, not as numbers.
            sp->SetText(2, r, QString("00012%1").arg(r));
            sp->SetText(3, r, QString::number(r * 10));
            sp->SetText(4, r, QString::number(amounts[r - 1]));
        }
        AddTotalRow(sp, 1);
        SetSumFormula(sp, 3);
        SetSumFormula(sp, 4);
        sp->SetLock(Target::Cell(2, 2), false);
        frm.show();
    }
};

QString ExportFolder() { return platform::ProgramFolder() + "/ExpExcel"; }

}  // namespace

TEST(ExportExcel, WorkbookWithHeaderRowsNumbersAndTotal) {
    testsupport::ScriptedSeams seams;
    Report r;
    // The export asks before writing, and this Yes lets it go on.
    seams.msgAnswers << platform::vbYes;  // export?
    const QString path = ExportToExcelFile(r.sp);
    // The workbook and a LOG.TXT with the same base name land in the ExpExcel subfolder of the
    // program folder.
    EXPECT_EQ(path, ExportFolder() + "/Exp261214_103000.xlsx");
    EXPECT_TRUE(QFileInfo::exists(ExportFolder() + "/Exp261214_103000LOG.TXT"));
    EXPECT_EQ(seams.opened, QStringList{path});
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown[0].text.startsWith(U("엑셀로 자료를 내보내기")));

    const testsupport::XlsxSheet s = testsupport::ReadXlsx(path);
    EXPECT_EQ(s.sheetName, "Sheet1");
    struct Cell {
        const char* ref;
        const char* value;
        bool bold;
    };
    // Sheet rows are offset by the two header rows: grid row 1 is sheet row 3 and the total row 4
    // is sheet row 6, so nothing lies at A7.
    const Cell cells[] = {
        {"A1", "일자", true},        {"C1", "매출", true},    {"D2", "금액", true},
        {"A3", "2026-12-01", false}, {"B3", "000121", false}, {"D3", "1200000", false},
        {"D4", "-35000", false},     {"A6", "[합 계]", true}, {"C6", "60", true},
        {"D6", "1173800", true},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(s.value.value(c.ref), QString::fromUtf8(c.value)) << c.ref;
        EXPECT_EQ(s.bold.value(c.ref), c.bold) << c.ref;
    }
    EXPECT_FALSE(s.value.contains("A7"));

    // The grid is as before: rows, total formula and value; every cell locked.
    EXPECT_EQ(r.sp->MaxRows(), 4);
    EXPECT_EQ(GetSpreadText(r.sp, 1, 1), "2026-12-01");
    EXPECT_EQ(r.sp->Formula(4, 4), "SUM(R1C4:R3C4)");
    EXPECT_EQ(GetSpreadText(r.sp, 4, 4), "1173800");
    EXPECT_TRUE(r.sp->Lock(2, 2));
    EXPECT_FALSE(r.sp->FontBold(1, 1));
    EXPECT_TRUE(r.sp->ReDraw());
}

TEST(ExportExcel, NothingWrittenWithoutDataOrConsent) {
    testsupport::ScriptedSeams seams;
    // Removing the folder first lets the check after the refused export show that nothing, not
    // even the folder, was created.
    QDir(ExportFolder()).removeRecursively();
    QWidget frm;
    auto* empty = new fpSpread(&frm);
    empty->SetMaxCols(3);
    // Rows exist but every one is blank, so the grid counts as holding no data.
    empty->SetMaxRows(5);  // rows, but none holds data
    seams.AcceptBoxes(1);  // nothing to send
    EXPECT_EQ(ExportToExcelFile(empty), "");
    EXPECT_EQ(seams.lastMsg(), U("엑셀로 보낼 데이터가 없습니다.\r\n자료 검색후 엑셀로 보내세요."));
    EXPECT_EQ(seams.shown.last().style, platform::vbInformation);

    Report r;
    seams.msgAnswers << platform::vbNo;
    EXPECT_EQ(ExportToExcelFile(r.sp), "");
    EXPECT_FALSE(QFileInfo::exists(ExportFolder()));
    EXPECT_TRUE(seams.opened.isEmpty());
    EXPECT_EQ(r.sp->MaxRows(), 4);
}

TEST(ExportExcel, UnwritableFolderReportsFailureAndRestoresTheGrid) {
    testsupport::ScriptedSeams seams;
    QDir(ExportFolder()).removeRecursively();
    {
        // A plain file at the folder's path makes creating the export folder fail.
        QFile blocker(ExportFolder());  // a file where the folder should be
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Report r;
    seams.AcceptBoxes(1);  // the failure
    // noAsk skips the question, so the failure message is the only box shown.
    EXPECT_EQ(ExportToExcelFile(r.sp, {.noAsk = true}), "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("엑셀로 내보내기에 실패했습니다.")));
    EXPECT_EQ(seams.shown[0].style, platform::vbExclamation);
    EXPECT_TRUE(seams.opened.isEmpty());
    EXPECT_EQ(r.sp->MaxRows(), 4);
    EXPECT_EQ(GetSpreadText(r.sp, 4, 4), "1173800");
    // Removes the blocking file so later tests can create the folder.
    QFile::remove(ExportFolder());
}
