// The deletion window against a real database: the date boundary across the
// three tables, repeated runs, the question, an incomplete date, the default
// date and a failing statement.
#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>

#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/Units.h"
#include "shell/WindowRegistry.h"
#include "slips/FrmClearData.h"
#include "slips/RegisterWindows.h"
#include "support/DbTestFixture.h"

using slips::FrmClearData;

namespace {

using core::U;

// TearDown unloads any window left open, so that each Open call starts from a freshly loaded
// instance.
class ClearData : public DbTest {
  protected:
    void TearDown() override {
        if (auto* f = platform::Loaded<FrmClearData>()) f->Unload();
        DbTest::TearDown();
    }

    // One slip header per table and date, each with one line; one invoice per date.
    void Seed(const QStringList& dates) {
        // seq counts the dates from 1, which gives each date's headers their own sequence number.
        int seq = 0;
        for (const QString& d : dates) {
            ++seq;
            for (const char* t : {"buy_m", "sale_m"}) {
                db->Exec(QStringLiteral("INSERT INTO %1 (dealdate, ccode, seq) VALUES ('%2', "
                                        "'C00001', %3)")
                             .arg(QString::fromLatin1(t), d)
                             .arg(seq));
                // The line table is named after its header table by swapping the suffix: buy_m
                // becomes buy_d and sale_m becomes sale_d.
                const QString lines = QString::fromLatin1(t).replace("_m", "_d");
                // MAX(idx) ties the new line to the header inserted just before it, as long as idx
                // grows with each insert.
                db->Exec(QStringLiteral("INSERT INTO %1 (idx1, idx2) SELECT MAX(idx), 1 FROM %2")
                             .arg(lines, QString::fromLatin1(t)));
            }
            db->Exec("INSERT INTO taxlist (part, ccode, issuedate) VALUES (1, 'C00001', '" + d +
                     "')");
        }
    }
    int Count(const char* table, const QString& where = QString()) {
        return db
            ->Value(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(table) +
                    (where.isEmpty() ? QString() : " WHERE " + where))
            .toInt();
    }
    // The result list as the user sees it, one string per row.
    QStringList Lines(FrmClearData* f) {
        QStringList out;
        for (int i = 0; i < f->List1->count(); ++i) out << f->List1->item(i)->text();
        return out;
    }
    // The three result lines in the window's order: purchases, sales, invoices. A failing
    // statement appears as -1.
    static QStringList Listed(int buy, int sale, int tax) {
        return {U("매입: ") + QString::number(buy) + U("건 삭제"),
                U("매출: ") + QString::number(sale) + U("건 삭제"),
                U("계산서: ") + QString::number(tax) + U("건 삭제")};
    }
    FrmClearData* Open() {
        slips::RegisterWindows();  // the main window's entry opens it by name
        auto* f = qobject_cast<FrmClearData*>(shell::LoadWindow("FrmClearData"));
        EXPECT_NE(f, nullptr);
        return f;
    }
    // Clicks the start button answering the question with `answer` (6 Yes, 7 No);
    // `errors` error boxes of failing statements are expected on the way.
    void Run(FrmClearData* f, int answer, int errors = 0) {
        // The answer is queued before the click because the question comes up synchronously inside
        // the click.
        seams.msgAnswers.enqueue(answer);
        seams.AcceptBoxes(errors);
        // Only Yes leads to the completion box, so only Yes scripts it.
        if (answer == 6) seams.AnswerBox(U("삭제가 완료되었습니다."));
        f->btnDel0->click();
    }
};

TEST_F(ClearData, OpensAsItsOwnWindowWithLastYearBeforeLast) {
    // Worked example: with the clock at the start of 2031 the default date is 2029-12-31, the last
    // day of the year before last.
    seams.clock = QDateTime(QDate(2031, 1, 1), QTime(9, 0));
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsMDIChild());
    EXPECT_EQ(f->windowTitle(), U("자료 삭제"));
    EXPECT_EQ(f->hdField->Text(), "2029-12-31");
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_EQ(f->btnDel0->objectName(), "btnDel(0)");
    EXPECT_EQ(f->btnDel0->text(), U("삭제시작      "));
    EXPECT_EQ(f->btnClose->text(), U("닫기 &C   "));
    auto* warn = f->findChild<QLabel*>("Label1(3)");
    ASSERT_NE(warn, nullptr);
    EXPECT_EQ(warn->text(), U("삭제후 복구는 불가합니다!"));
    EXPECT_EQ(warn->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Its designed size, centred on the screen, the controls where the table puts them.
    using platform::TwipsToPx;
    EXPECT_EQ(f->size(), QSize(TwipsToPx(5520), TwipsToPx(5730)));
    EXPECT_EQ(f->Left(), (platform::ScreenWidth() - f->Width()) / 2);
    EXPECT_EQ(f->Top(), (platform::ScreenHeight() - f->Height()) / 2);
    EXPECT_EQ(f->hdField->geometry(),
              QRect(TwipsToPx(2580), TwipsToPx(1140), TwipsToPx(1740), TwipsToPx(360)));
    EXPECT_EQ(f->List1->geometry(),
              QRect(TwipsToPx(360), TwipsToPx(2940), TwipsToPx(4755), TwipsToPx(2460)));
    EXPECT_EQ(warn->pos(), QPoint(TwipsToPx(360), TwipsToPx(540)));
}

// Deletion keeps rows dated after the chosen day and removes that day itself. Picking 2023-12-31
// takes the 12-30 and 12-31 rows, two per table, and picking it again finds none, so the list
// shows zeros.
TEST_F(ClearData, DeletesUpToAndIncludingTheDayThenListsZeros) {
    Seed({"2023-12-30", "2023-12-31", "2024-01-01"});
    struct Case {
        const char* date;
        int deleted;  // of each kind
        QStringList left;
    };
    const Case cases[] = {
        {"2023-12-29", 0, {"2023-12-30", "2023-12-31", "2024-01-01"}},
        {"2023-12-31", 2, {"2024-01-01"}},
        {"2023-12-31", 0, {"2024-01-01"}},  // the same day again
        {"2024-01-01", 1, {}},
    };
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        f->hdField->setText(QString::fromLatin1(c.date));
        seams.shown.clear();
        Run(f, 6);
        EXPECT_EQ(Lines(f), Listed(c.deleted, c.deleted, c.deleted));
        ASSERT_EQ(seams.shown.size(), 2);
        EXPECT_EQ(seams.shown[0].text, U("정말 삭제하시겠습니까?\r\n삭제후 복구는 불가합니다."));
        EXPECT_EQ(seams.shown[1].text, U("삭제가 완료되었습니다."));
        // Each table is checked through its own date column: dealdate for slip headers, issuedate
        // for invoices.
        for (const auto& [table, column] :
             {std::pair{"buy_m", "dealdate"}, {"sale_m", "dealdate"}, {"taxlist", "issuedate"}}) {
            QStringList left;
            for (const QStringList& r :
                 db->Rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1")
                              .arg(QString::fromLatin1(column), QString::fromLatin1(table))))
                left << r.value(0);
            EXPECT_EQ(left, c.left) << table;
        }
    }
    // Slip lines are never touched.
    EXPECT_EQ(Count("buy_d"), 3);
    EXPECT_EQ(Count("sale_d"), 3);
}

TEST_F(ClearData, NoDeletesNothingAndKeepsTheList) {
    Seed({"2020-01-01"});
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    f->hdField->setText("2020-01-01");
    // No leaves the list empty, because nothing ran.
    seams.msgAnswers.enqueue(7);
    f->btnDel0->click();
    EXPECT_EQ(f->List1->count(), 0);
    Run(f, 6);
    ASSERT_EQ(Lines(f), Listed(1, 1, 1));
    // Reseeding gives the next question something to delete. The list from the earlier Yes run
    // must stay unchanged.
    Seed({"2020-01-01"});
    // No is the default button: an unanswered question deletes nothing.
    seams.shown.clear();
    seams.AcceptBoxes(1);  // Enter: No is the default
    f->btnDel0->click();
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.shown[0].answer, 7);
    EXPECT_EQ(Lines(f), Listed(1, 1, 1));
    EXPECT_EQ(Count("buy_m") + Count("sale_m") + Count("taxlist"), 3);
}

TEST_F(ClearData, IncompleteDateShowsTheDateMessageAndDeletesNothing) {
    Seed({"2020-01-01"});
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    for (const char* typed : {"2024-1", "", "2024-02-30"}) {
        SCOPED_TRACE(typed);
        // The text goes straight into the inner date box, so a malformed or impossible date such
        // as 2024-02-30 reaches the check unchanged.
        f->hdField->meDate->setText(QString::fromLatin1(typed));
        seams.shown.clear();
        seams.AcceptBoxes(1);
        f->btnDel0->click();
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].text, QString::fromUtf8(controls::kDateMsgText));
        EXPECT_EQ(seams.shown[0].title, QString::fromUtf8(controls::kDateMsgTitle));
        EXPECT_EQ(f->List1->count(), 0);
        EXPECT_EQ(Count("buy_m") + Count("sale_m") + Count("taxlist"), 3);
    }
}

TEST_F(ClearData, FailingStatementListsMinusOneWhileTheOthersRun) {
    Seed({"2020-01-01"});
    // Without sale_m only the sales statement fails. The purchase and invoice deletions still run,
    // and the completion box still follows.
    db->Exec("DROP TABLE sale_m");
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    f->hdField->setText("2020-01-01");
    seams.shown.clear();
    Run(f, 6, 1);
    EXPECT_EQ(Lines(f), Listed(1, -1, 1));
    // Three boxes appear in order: the question, the failing statement's error, and the
    // completion.
    ASSERT_EQ(seams.shown.size(), 3);
    EXPECT_TRUE(seams.shown[1].text.startsWith("Error 1146")) << seams.shown[1].text.toStdString();
    EXPECT_EQ(seams.shown[2].text, U("삭제가 완료되었습니다."));
    EXPECT_EQ(Count("buy_m") + Count("taxlist"), 0);
}

TEST_F(ClearData, DateTextIsEscaped) {
    // Each single quote in the date is doubled, so the whole text stays one string literal in the
    // comparison.
    EXPECT_EQ(FrmClearData::DeleteSQL("buy_m", "dealdate", "2024-12-31' OR '1'='1"),
              "DELETE FROM buy_m WHERE dealdate <= '2024-12-31'' OR ''1''=''1'");
}

TEST_F(ClearData, CloseUnloadsAndReopensAfresh) {
    Seed({"2020-01-01"});
    auto* f = Open();
    ASSERT_NE(f, nullptr);
    f->hdField->setText("2020-01-01");
    Run(f, 6);
    f->btnClose->click();
    EXPECT_EQ(platform::Loaded<FrmClearData>(), nullptr);
    auto* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->List1->count(), 0);
    // Reopening starts afresh. The list is empty again, and under the test's default clock the
    // date shows 2024-12-31.
    EXPECT_EQ(g->hdField->Text(), "2024-12-31");
}

}  // namespace
