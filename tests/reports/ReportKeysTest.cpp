// The report windows' keys that ask something, answered from the keyboard
// and with the mouse: each asks once and acts once.
#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "reports/DailyLedgers.h"

using reports::RptFrame;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TEST_F(ReportTest, KeysThatAskActOnceHoweverAnswered) {
    using testsupport::ScriptedSeams;
    using Answer = std::function<void(ScriptedSeams&)>;
    auto key = [](Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) -> Answer {
        return [=](ScriptedSeams& s) { s.PressInBox(k, mods); };
    };
    // Every report: F8 on an empty grid says there is nothing to export.
    const char* names[] = {"FrmRpt_1_1", "FrmRpt_1_2", "FrmRpt_1_3", "FrmRpt_3",   "FrmRpt_6_1",
                           "FrmRpt_6_2", "FrmRpt_2",   "FrmRpt_7_1", "FrmRpt_7_2", "FrmRpt_5_1",
                           "FrmRpt_5_2", "FrmRpt_5_3", "FrmTax_3_1", "FrmTax_3_2", "FrmRpt_4"};
    for (const char* name : names) {
        RptFrame* f = FocusByName(name);
        ASSERT_NE(f, nullptr) << name;
        for (const Answer& a : {key(Qt::Key_Return), key(Qt::Key_Escape),
                                Answer([](ScriptedSeams& s) { s.ClickInBox(platform::vbOK); })}) {
            SCOPED_TRACE(name);
            const int boxes = seams.shown.size();
            a(seams);
            Key(f->spList, Qt::Key_F8);
            ASSERT_EQ(seams.shown.size(), boxes + 1);
            EXPECT_TRUE(seams.lastMsg().startsWith(U("엑셀로 보낼 데이터가 없습니다.")));
        }
    }

    // With rows: the export question, answered every way; the query key once.
    auto* f = Open<reports::FrmRpt_1_1>();
    SetPeriod(f, "2024-05-01", "2024-05-31");
    Choose(f, "000001", U("행복마트"));
    Key(f->spList, Qt::Key_F5);
    ASSERT_EQ(f->spList->MaxRows(), 5);
    const struct {
        const char* what;
        Answer answer;
        int exported;
    } cases[] = {
        {"Enter", key(Qt::Key_Return), 1},
        {"Esc", key(Qt::Key_Escape), 0},
        {"Alt+Y", key(Qt::Key_Y, Qt::AltModifier), 1},
        {"Alt+N", key(Qt::Key_N, Qt::AltModifier), 0},
        {"No clicked", [](ScriptedSeams& s) { s.ClickInBox(platform::vbNo); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int boxes = seams.shown.size(), exported = seams.opened.size();
        c.answer(seams);
        Key(f->spList, Qt::Key_F8);
        EXPECT_EQ(seams.shown.size(), boxes + 1);
        EXPECT_EQ(seams.opened.size(), exported + c.exported);
        EXPECT_EQ(f->spList->MaxRows(), 5);
    }
}

}  // namespace
