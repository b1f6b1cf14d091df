// Postal-code search: the query a word makes, the window, and the two
// procedures that open it, against small SQLite databases.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include "ZipcodeFixture.h"
#include "controls/fuZipcode.h"
#include "core/Session.h"
#include "platform/Places.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "support/ScriptedSeams.h"
#include "support/TestDatabase.h"

using namespace controls;
using ziptest::U;

namespace {

// Each test starts from the sample database written to the default path after the application name
// is set, with a seams object that scripts message boxes and modal windows.
class Zipcode : public ::testing::Test {
  protected:
    void SetUp() override {
        core::gSession().gAppName = "Salvenor";
        ziptest::WritePostDb(PostDb::DefaultPath(), ziptest::SampleRows());
    }
    testsupport::ScriptedSeams seams;
};

// Grid rows are counted from 1, because row 0 is the heading.
QStringList Codes(const fuZipcode& w) {
    QStringList out;
    for (int r = 1; r <= w.rowCount(); ++r) out << w.row(r).zipcode;
    return out;
}

void PressEnter(QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }

}  // namespace

// A word made only of digits and dashes is matched exactly on ZIPCODE with the dashes removed, so
// "12-34-5" becomes "12345". Anything else, including digits with a space, becomes a name prefix:
// %, _ and backslash each get a backslash in front and % is added, so "50%" binds "50\%%". The
// word is always bound as a parameter, and an empty word selects every row in code order.
TEST(ZipcodeQuery, WordBecomesBoundCondition) {
    struct Case {
        QString word;
        bool byCode;
        QString param;
    } cases[] = {
        {"110-030", true, "110030"},    {"110030", true, "110030"},
        {"12-34-5", true, "12345"},     {U("신사"), false, U("신사%")},
        {U("신"), false, U("신%")},     {"O'Brien", false, "O'Brien%"},
        {"50%", false, "50\\%%"},       {"a_b\\", false, "a\\_b\\\\%"},
        {"110 030", false, "110 030%"},
    };
    for (const Case& c : cases) {
        const PostQuery q = BuildPostQuery(c.word);
        ASSERT_TRUE(q.hasParam) << c.word.toStdString();
        EXPECT_EQ(q.sql.contains("ZIPCODE = ?"), c.byCode) << c.word.toStdString();
        EXPECT_EQ(q.param, c.param) << c.word.toStdString();
        EXPECT_FALSE(q.sql.contains(c.word)) << "the word never enters the statement text";
    }
    const PostQuery all = BuildPostQuery("");
    EXPECT_FALSE(all.hasParam);
    EXPECT_FALSE(all.sql.contains("WHERE"));
    EXPECT_TRUE(all.sql.contains("ORDER BY ZIPCODE"));
}

// Runs the real query on the sample file. The escaped % and _ match only themselves, so "%" and
// "_" find nothing and "50%" finds only the row whose dong holds a percent sign.
TEST_F(Zipcode, SearchByCodeAndByNameStart) {
    PostDb db;
    ASSERT_TRUE(db.open(PostDb::DefaultPath()));
    std::vector<PostRow> rows;
    struct Case {
        QString word;
        QStringList codes;
    } cases[] = {
        {"110-030", {"110030"}},
        {"110030", {"110030"}},
        {U("신사"), {"122210", "122211", "135010"}},  // both 신사동, ordered by code
        {U("신"), {"122210", "122211", "135010"}},
        {"63001", {"63001"}},
        {U("없는동"), {}},
        {"O'Brien", {}},
        {"%", {}},  // a wildcard character is searched for as itself
        {"50%", {"700100"}},
        {"_", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(db.search(c.word, rows))
            << c.word.toStdString() << db.errorText().toStdString();
        QStringList got;
        for (const auto& r : rows) got << r.zipcode;
        EXPECT_EQ(got, c.codes) << c.word.toStdString();
    }
}

// InitForm answers 0 when nothing is found, 1 when a single row is found and taken at once, and 2
// when several rows or an empty word leave the choice to the window. A six-digit code comes back
// with a dash after three digits ("110030" to "110-030"), a five-digit code stays as it is, and
// the address joins sido, gugun and dong with spaces.
TEST_F(Zipcode, InitFormAnswers) {
    struct Case {
        QString word;
        int answer;
        QString post;
        QString addr;
    } cases[] = {
        {"", 2, "", ""},
        {"110-030", 1, "110-030", U("서울특별시 종로구 청운동")},
        {"110030", 1, "110-030", U("서울특별시 종로구 청운동")},
        {"63001", 1, "63001", U("제주특별자치도 제주시 연동")},
        {U("신사"), 2, "", ""},
        {U("없는동"), 0, "", ""},
        {"O'Brien", 0, "", ""},
    };
    for (const Case& c : cases) {
        auto wp = ziptest::OpenZipForm();
        fuZipcode& w = *wp;
        EXPECT_EQ(w.InitForm(c.word), c.answer) << c.word.toStdString();
        EXPECT_EQ(w.Post(), c.post) << c.word.toStdString();
        EXPECT_EQ(w.Addr(), c.addr) << c.word.toStdString();
    }
    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();

    // The one row found has no postal code.
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    seams.ExpectBox(U("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
    EXPECT_EQ(w.InitForm(U("설악")), 0);
    EXPECT_EQ(w.Post(), "");
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_EQ(seams.lastMsg(), U("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
}

// The children are checked by object name because the later lookups go by those names. An empty
// word and an empty grid give information messages and keep the window open; a word with no match
// is named in its message and the focus goes back to the box; a match fills the grid with no
// message and moves the focus there.
TEST_F(Zipcode, WindowSearchMessagesAndTakingRows) {
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    EXPECT_EQ(w.objectName(), "fuZipcode");
    EXPECT_EQ(w.windowTitle(), U("우편번호 검색"));
    auto* txt = w.findChild<QLineEdit*>("txtInput");
    auto* grid = w.findChild<platform::fpSpread*>("spList");
    auto* sel = w.findChild<QPushButton*>("btnSel");
    ASSERT_TRUE(txt && grid && sel && w.findChild<QWidget*>("pnlLabel(2)") &&
                w.findChild<QPushButton*>("btnDBUpdate") && w.findChild<QPushButton*>("btnClose"));
    w.Show();
    QApplication::processEvents();

    seams.ExpectBox(U("검색어를 입력하세요."));
    PressEnter(txt);  // empty box
    EXPECT_EQ(seams.lastMsg(), U("검색어를 입력하세요."));
    EXPECT_EQ(seams.shown.last().style, platform::vbInformation);

    seams.ExpectBox(U("리스트에서 선택하세요."));
    sel->click();  // empty grid
    EXPECT_EQ(seams.lastMsg(), U("리스트에서 선택하세요."));
    EXPECT_TRUE(w.isVisible());

    txt->setText("zz");
    seams.ExpectBox(U("'zz' 를 찾을 수 없습니다."));
    PressEnter(txt);
    EXPECT_EQ(seams.lastMsg(), U("'zz' 를 찾을 수 없습니다."));
    EXPECT_EQ(QApplication::focusWidget(), txt);

    const int before = seams.shown.size();
    txt->setText(U("신사"));
    PressEnter(txt);
    EXPECT_EQ(seams.shown.size(), before);
    EXPECT_EQ(Codes(w), QStringList({"122210", "122211", "135010"}));
    EXPECT_EQ(QApplication::focusWidget(), grid->view());

    // Enter in the grid takes the active row and closes the window.
    grid->SetActiveCell(1, 3);
    PressEnter(grid->view());
    EXPECT_FALSE(w.isVisible());
    // Taking a row hides and unloads the window, and Post and Addr can still be read afterwards.
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.Post(), "135-010");
    EXPECT_EQ(w.Addr(), U("서울특별시 강남구 신사동"));
}

// When the one row found has no code, takeRowAt refuses it with the choose-from-list message. It
// also refuses row 0, the heading, and the window stays open.
TEST_F(Zipcode, DoubleClickAndRowsWithoutCode) {
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    w.Show();
    seams.ExpectBox(U("데이터에 문제가 있어 우편번호를 찾을 수 없습니다."));
    EXPECT_EQ(w.InitForm(U("설")), 0);  // one row, no code
    seams.shown.clear();
    seams.AnswerBox(U("리스트에서 선택하세요."));
    EXPECT_FALSE(w.takeRowAt(1));
    EXPECT_EQ(seams.lastMsg(), U("리스트에서 선택하세요."));
    EXPECT_FALSE(w.takeRowAt(0));  // the heading row
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Post(), "");

    auto* grid = w.findChild<platform::fpSpread*>("spList")->view();
    auto* txt = w.findChild<QLineEdit*>("txtInput");
    txt->setText(U("우"));
    PressEnter(txt);
    ASSERT_EQ(w.rowCount(), 1);
    QApplication::processEvents();
    // The cell rectangle is read after processEvents so the view has laid out its row.
    const QRect cell = grid->visualRect(grid->model()->index(0, 3));
    ASSERT_FALSE(cell.isEmpty());
    // A single click, then a double-click on the dong cell of the only row, takes that row and
    // closes the window.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Post(), "612-020");
}

// F5 searches from the box and sends the focus to the filled grid, F3 returns to the box, and
// Escape unloads the window without a choice.
TEST_F(Zipcode, KeysOfTheWindow) {
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    w.Show();
    QApplication::processEvents();
    auto* txt = w.findChild<QLineEdit*>("txtInput");
    auto* grid = w.findChild<platform::fpSpread*>("spList")->view();
    EXPECT_EQ(QApplication::focusWidget(), txt);  // an empty grid: the search box
    txt->setText(U("신사"));
    QTest::keyClick(txt, Qt::Key_F5);
    EXPECT_EQ(w.rowCount(), 3);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), txt);
    QTest::keyClick(txt, Qt::Key_Escape);
    EXPECT_FALSE(w.IsLoaded());
    EXPECT_EQ(w.Post(), "");
}

// The empty grid has no data rows and five headed columns of fixed width. After a three-row search
// the first row is active, odd rows are white and even rows light grey, the text is black and no
// cell can be edited.
TEST_F(Zipcode, GridIsAReadOnlyListOfFiveColumns) {
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    auto* grid = w.findChild<platform::fpSpread*>("spList");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->MaxRows(), 0);
    ASSERT_EQ(grid->MaxCols(), 5);
    const char* heads[] = {"우편번호", "시/도", "구/군", "동/면", "번지"};
    const double widths[] = {9.25, 10, 10.33, 34.5, 21.37};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(grid->Text(c, 0), U(heads[c - 1]));
        EXPECT_DOUBLE_EQ(grid->ColWidth(c), widths[c - 1]);
    }

    ASSERT_EQ(w.InitForm(U("신사")), 2);
    ASSERT_EQ(grid->MaxRows(), 3);
    EXPECT_EQ(grid->Text(5, 2), U("주공아파트"));
    EXPECT_EQ(grid->ActiveRow(), 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid->BackColor(2, r),
                  r % 2 ? platform::RGBNum(255, 255, 255) : platform::RGBNum(245, 245, 245));
        EXPECT_EQ(grid->ForeColor(2, r), 0);
        EXPECT_FALSE(grid->canEdit(1, r));
    }
    w.Show();
    QApplication::processEvents();
    QTest::keyClick(grid->view(), Qt::Key_Down);
    // A digit key in the grid neither edits nor moves, so only the Down arrow changes the active
    // and selected row to 2.
    QTest::keyClick(grid->view(), Qt::Key_7);
    EXPECT_EQ(grid->ActiveRow(), 2);
    EXPECT_EQ(grid->SelectedRows(), QList<int>({2}));
    EXPECT_EQ(w.row(2).zipcode, "122211");

    // A new search replaces the rows; its fewer rows leave nothing of the old ones behind.
    ASSERT_EQ(w.InitForm("612-020"), 1);
    ASSERT_EQ(grid->MaxRows(), 1);
    EXPECT_EQ(grid->DataRowCnt(), 1);
    EXPECT_EQ(w.row(1).dong, U("우동"));
}

// All 5000 rows, codes 100000 to 104999, match the prefix; the grid holds every one in code order,
// so row 5000 has the largest code, 104999.
TEST_F(Zipcode, ThousandsOfRows) {
    std::vector<PostRow> many;
    for (int i = 0; i < 5000; ++i)
        many.push_back({QString::number(100000 + i), U("경기도"), U("가평군"), U("가나동"), ""});
    ziptest::WritePostDb(PostDb::DefaultPath(), many);
    auto wp = ziptest::OpenZipForm();
    fuZipcode& w = *wp;
    EXPECT_EQ(w.InitForm(U("가")), 2);
    EXPECT_EQ(w.rowCount(), 5000);
    EXPECT_EQ(w.row(5000).zipcode, "104999");
}

// Three failures: no file, a 4096-byte file of 'x' that is not SQLite, and a valid file whose
// table is not named Post. The first two show one message while the window is created; the third
// opens quietly and only fails when a search runs. Every failing search answers 0.
TEST_F(Zipcode, MissingOrBrokenDatabase) {
    QFile::remove(PostDb::DefaultPath());
    {
        // The box is accepted before creation because the missing-file message appears while the
        // window is being built.
        seams.AcceptBoxes(1);  // no database file
        auto wp = ziptest::OpenZipForm();
        fuZipcode& w = *wp;
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.lastMsg(),
                  U("우편번호 DB를 찾을 수 없습니다.") + "\r\n" + PostDb::DefaultPath());
        EXPECT_EQ(seams.shown.last().style, platform::vbExclamation);
        seams.AcceptBoxes(1);
        EXPECT_EQ(w.InitForm("110030"), 0);
        EXPECT_EQ(seams.shown.last().title, U("MDB 오류"));
        EXPECT_TRUE(seams.lastMsg().startsWith(U("Data Base MDB가 선언되지 않았습니다.") + "\r"));
        // Shown anyway, it closes itself.
        w.Show();
        // A window with no database closes itself once shown; qWaitFor waits for that instead of
        // checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
    }
    seams.shown.clear();
    {
        QFile f(PostDb::DefaultPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    {
        seams.AcceptBoxes(1);  // not a database
        auto wp = ziptest::OpenZipForm();
        fuZipcode& w = *wp;
        ASSERT_EQ(seams.shown.size(), 1);
        EXPECT_EQ(seams.shown[0].title, U("오류"));
        EXPECT_TRUE(seams.shown[0].text.startsWith(U("DB 연결 실패") + "\r\n"));
        EXPECT_FALSE(w.hasDatabase());
    }
    seams.shown.clear();
    ziptest::WritePostDb(PostDb::DefaultPath(), ziptest::SampleRows(), "Other");
    {
        auto wp = ziptest::OpenZipForm();
        fuZipcode& w = *wp;
        EXPECT_TRUE(seams.shown.isEmpty());
        seams.AcceptBoxes(1);  // the query fails
        EXPECT_EQ(w.InitForm("110030"), 0);
        EXPECT_EQ(seams.shown.last().title, "Query");
        EXPECT_TRUE(seams.lastMsg().startsWith(U("Jet Data Base Engine의 식을 확인하세요.")));
    }
}

// SearchZipcode takes a single hit without showing a window. It leaves the outputs untouched when
// nothing is found or the window closes without a choice, and otherwise shows fuZipcode modally
// and returns the chosen row with its code dashed.
TEST_F(Zipcode, SearchZipcodeAndFindZipAddr) {
    QString post = "keep", addr = "keep";
    // One hit: taken without showing the window.
    EXPECT_TRUE(SearchZipcode("110-030", post, addr));
    EXPECT_EQ(post, "110-030");
    EXPECT_TRUE(seams.modalShown.isEmpty());

    // Nothing found.
    seams.AnswerBox(U("해당 주소를 찾을 수 없습니다."));
    post = addr = "keep";
    EXPECT_FALSE(SearchZipcode(U("없는동"), post, addr));
    EXPECT_EQ(seams.lastMsg(), U("해당 주소를 찾을 수 없습니다."));
    EXPECT_EQ(post, "keep");

    // An empty word always shows the window; closed without choosing.
    seams.CloseModals(1);
    EXPECT_FALSE(SearchZipcode("", post, addr));
    EXPECT_EQ(seams.modalShown, QStringList({"fuZipcode"}));
    EXPECT_EQ(post, "keep");
    EXPECT_EQ(addr, "keep");

    // Several: the user picks the second row.
    seams.modalHandlers.enqueue([](QWidget* w) {
        auto* dlg = qobject_cast<fuZipcode*>(w);
        ASSERT_TRUE(dlg);
        ASSERT_EQ(dlg->rowCount(), 3);
        EXPECT_TRUE(dlg->takeRowAt(2));
    });
    EXPECT_TRUE(SearchZipcode(U("신사"), post, addr));
    EXPECT_EQ(post, "122-211");
    EXPECT_EQ(addr, U("서울특별시 은평구 신사동"));

    // FindZipAddr fills the two boxes and moves on, or goes back to the code box.
    QWidget form;
    auto* txtPost = new QLineEdit(&form);
    auto* txtAddr = new QLineEdit(&form);
    auto* next = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    txtPost->setText("612020");
    // FindZipAddr searches with the text of the code box. On a single hit it writes the code back
    // with a dash, fills the address and focuses the next widget; with no hit the code box keeps
    // its text and gets the focus.
    FindZipAddr(txtPost, txtAddr, next);
    EXPECT_EQ(txtPost->text(), "612-020");
    EXPECT_EQ(txtAddr->text(), U("부산광역시 해운대구 우동"));
    EXPECT_EQ(QApplication::focusWidget(), next);
    txtPost->setText("999999");
    FindZipAddr(txtPost, txtAddr, next);
    EXPECT_EQ(txtPost->text(), "999999");
    EXPECT_EQ(QApplication::focusWidget(), txtPost);

    // A composite box is reached through the line edit it hands its focus to.
    auto* composite = new QWidget(&form);
    auto* inner = new QLineEdit(composite);
    composite->setFocusProxy(inner);
    inner->setText("110030");
    // A widget that is not a line edit is read through its focus proxy, and the dashed code goes
    // back into that inner line edit.
    FindZipAddr(composite, txtAddr, next);
    EXPECT_EQ(inner->text(), "110-030");
    EXPECT_EQ(txtAddr->text(), U("서울특별시 종로구 청운동"));
}

// The header line and blank lines of the CSV are dropped. Each remaining line must equal a stored
// row joined with commas, in the ZIPCODE order that the empty-word search returns; there must be
// more than 300 rows, and IsPostDatabase must accept the file.
TEST(ZipcodeSeed, ShippedDatabaseMatchesItsSource) {
    // The committed database must be the one the script makes from the CSV.
    QFile csv(SALVENOR_SOURCE_DIR "/db/dbPost.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&csv);
    in.readLine();
    QStringList expected;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty()) expected << line;
    }
    PostDb db;
    ASSERT_TRUE(db.open(SALVENOR_SOURCE_DIR "/resources/dbs/dbPost.db"));
    std::vector<PostRow> rows;
    ASSERT_TRUE(db.search("", rows));
    QStringList got;
    for (const auto& r : rows)
        got << QStringList({r.zipcode, r.sido, r.gugun, r.dong, r.bunji}).join(',');
    EXPECT_GT(got.size(), 300);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(PostDb::IsPostDatabase(SALVENOR_SOURCE_DIR "/resources/dbs/dbPost.db"));
}

// The demo data and the bundled postal-code database agree: the address search
// finds every demo postal code and fills in exactly the stored address.
TEST(ZipcodeDemoData, EveryDemoAddressIsFoundByItsPostalCode) {
    REQUIRE_TEST_DB();
    testsupport::ScriptedSeams seams;
    testsupport::TestDatabase demo;
    demo.LoadFile(SALVENOR_SOURCE_DIR "/db/demo.sql");
    // Customer and office rows are joined into one list, with offices prefixed so the trace shows
    // which table a failing row came from.
    const QList<QStringList> addresses = demo.Rows(
        "SELECT code, zipcode, addr1 FROM customer UNION ALL "
        "SELECT CONCAT('office ', code), zipcode, addr1 FROM office");
    ASSERT_GE(addresses.size(), 31);
    for (const QStringList& a : addresses) {
        SCOPED_TRACE(a.join(' ').toStdString());
        // Each address gets its own window, opened on the bundled database instead of the default
        // path.
        auto w = platform::MakeForm<fuZipcode>(SALVENOR_SOURCE_DIR "/resources/dbs/dbPost.db");
        ASSERT_TRUE(w->hasDatabase());
        EXPECT_EQ(w->InitForm(a[1]), 1);  // one row: taken without showing the window
        EXPECT_EQ(w->Post(), a[1]);
        EXPECT_EQ(w->Addr(), a[2]);
    }
    EXPECT_TRUE(seams.shown.isEmpty());
}
