// The lookup box showing the record of a code its host already knows, with
// the names read from the test database.
#include <gtest/gtest.h>

#include <QApplication>

#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "core/muString.h"
#include "support/DbTestFixture.h"

using controls::ucFindBox;

namespace {

using core::U;

class FindBoxName : public DbTest {
  protected:
    // Returns early when the base setup skipped or failed, so no insert runs without a database.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // One customer, one product and one user, matching the codes in the cases below.
        db->Exec(
            U("INSERT INTO customer (code, compname, compalias, part) "
              "VALUES ('000001', '(주)한빛상사', '한빛', 1)"));
        db->Exec(U("INSERT INTO products (code, name) VALUES ('P00001', '새우깡 90g')"));
        db->Exec(U("INSERT INTO local_user (code, loginid, name) VALUES ('01', 'KIM', '김철수')"));
        core::gSession().gAppName = "Salvenor";
        box.show();
    }

    ucFindBox box;
};

}  // namespace

// The find type picks the record kind: 0 customer, 1 product, 2 user. A non-empty param gives the
// customer's company name instead of its short name. In every case the box keeps the code it was
// given and raises no AfterFind.
TEST_F(FindBoxName, ShowsTheNameOfAKnownCode) {
    int raised = 0;
    QObject::connect(&box, &ucFindBox::AfterFind, [&](bool&) { ++raised; });
    struct Case {
        long type;
        QString code;
        QString param;
        QString name;
    } cases[] = {
        {0, "000001", "", U("한빛")},           // the short name
        {0, "000001", "1", U("(주)한빛상사")},  // any sParam: the company name
        {1, "P00001", "", U("새우깡 90g")},
        {2, "01", "", U("김철수")},
        {0, "999999", "", ""},  // no such record: name empty, code kept
        {0, "0'1", "", ""},
    };
    for (const Case& c : cases) {
        box.setFindType(c.type);
        box.setText("old");
        // Reset for each case, so each check counts only that case's events.
        raised = 0;
        box.FindName(c.code, c.param);
        EXPECT_EQ(box.Text(), c.name) << c.code.toStdString();
        EXPECT_EQ(box.CODE(), c.code);
        EXPECT_EQ(raised, 0);
    }
    // An empty code clears both the name and the code.
    box.FindName("");
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(box.CODE(), "");

    // For find type 7 the box shows one message box, keeps its old text and still takes the code.
    box.setFindType(7);
    box.setText("kept");
    seams.ExpectBox("fixme");
    box.FindName("01");
    EXPECT_EQ(seams.lastMsg(), "fixme");
    EXPECT_EQ(box.Text(), "kept");
    EXPECT_EQ(box.CODE(), "01");
    EXPECT_EQ(seams.shown.size(), 1);
}
