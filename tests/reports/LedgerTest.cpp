// The ledgers' rows and total rows over the May fixture.
#include "platform/TextLiteral.h"
#include "reports/DailyLedgers.h"
#include "reports/ProductLedgers.h"
#include "reports/ReportFixture.h"

using platform::U;

using namespace reports;

namespace {

using Table = QList<QStringList>;

}  // namespace

// Each case opens a daily ledger on May 2024, picks the customer only where the window has a
// customer box, presses F5 and checks both the row texts and the look of the total row.
TEST_F(ReportTest, DailyLedgersRowsAndTotals) {
    // `what` labels a failing case, `open` builds the window, `code` and `name` are the customer
    // as the lookup would leave them (blank for the site ledger), and `rows` holds the expected
    // texts, total row last.
    struct Case {
        const char* what;
        std::function<RptFrame*()> open;
        QString code, name;
        Table rows;
    };
    const Case cases[] = {
        {"sales customer: returns, returns only, zero amounts, both ends; no empty slip, no "
         "orphan lines, no other customer of the same short name",
         [this] { return Open<FrmRpt_1_1>(); },
         "000001",
         U("행복마트"),
         {L({"2024-05-01", "15000", "3000", "12000"}), L({"2024-05-02", "0", "2000", "-2000"}),
          L({"2024-05-03", "0", "0", "0"}), L({"2024-05-31", "10000", "0", "10000"}),
          L({"[합 계]", "25000", "5000", "20000"})}},
        {"a customer code with a quote",
         [this] { return Open<FrmRpt_1_1>(); },
         "A'B01",
         U("에이비상사"),
         {L({"2024-05-15", "4400", "0", "4400"}), L({"[합 계]", "4400", "0", "4400"})}},
        {"supplier: purchase slips only",
         [this] { return Open<FrmRpt_6_1>(); },
         "S00001",
         U("해돋이식품"),
         {L({"2024-05-01", "20000", "5000", "15000"}), L({"2024-05-20", "3000", "0", "3000"}),
          L({"[합 계]", "23000", "5000", "18000"})}},
        {"every sales customer, hidden ones too; no purchase slip",
         [this] { return Open<FrmRpt_3>(); },
         QString(),
         QString(),
         {L({"2024-05-01", "65000", "3000", "62000"}), L({"2024-05-02", "0", "2000", "-2000"}),
          L({"2024-05-03", "0", "0", "0"}), L({"2024-05-05", "1500", "0", "1500"}),
          L({"2024-05-15", "4400", "0", "4400"}), L({"2024-05-31", "10000", "0", "10000"}),
          L({"[합 계]", "80900", "5000", "75900"})}},
    };
    // The cases run one after another on fresh windows, because each iteration unloads its window
    // at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RptFrame* f = c.open();
        // Both ends are inclusive: rows dated 2024-05-01 and 2024-05-31 must appear.
        SetPeriod(f, "2024-05-01", "2024-05-31");
        // FrmRpt_3 has no customer box (fbCust is null), so it reads every sales customer,
        // including the hidden 000009 on 2024-05-05.
        if (f->fbCust) Choose(f, c.code, c.name);
        Key(f->spList, Qt::Key_F5);
        EXPECT_EQ(Rows(f->spList), c.rows);
        // The total row is always the last one, so MaxRows is its row number.
        const int total = f->spList->MaxRows();
        // The total is a live sum over the data rows. For the supplier case total is 3, so the
        // formula is SUM(R1C3:R2C3).
        EXPECT_EQ(f->spList->Formula(3, total), QString("SUM(R1C3:R%1C3)").arg(total - 1));
        EXPECT_TRUE(f->spList->FontBold(1, total));
        EXPECT_EQ(f->spList->BackColor(2, total), shell::kTotalRowColor);
        // After a query the cursor stands on the first data cell, row 1 and column 1.
        EXPECT_EQ(f->spList->ActiveRow(), 1);
        EXPECT_EQ(f->spList->ActiveCol(), 1);
        // The net column shows negatives in red, as with the -2000 returns-only day on 2024-05-02.
        EXPECT_TRUE(f->spList->TypeNegRed(4, 1));
        // On failure, the streamed text is the last message box, which shows what the query
        // complained of.
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        platform::UnloadForm(f);
    }
}

// The detail ledger lists each slip's lines in entry order, and the last column carries the slip
// total on the slip's last line only.
TEST_F(ReportTest, DetailLedgerSlipTotalsOnLastLines) {
    auto* f = Query<FrmRpt_1_2>("2024-05-01", "2024-05-31", "000001", "행복마트");
    // A quantity or price cell stays blank when its quantity is zero. For example, the 생수 line
    // shows only the piece count 10 and the piece price 500. Slip 1 of 05-01 sums to
    // 10000+5000-3000 = 12000 on its third line, and slip 2 of 05-31 sums to 1000+2000 = 3000. The
    // total row gives boxes 2-1+1 = 2 and pieces 10-4+2+4 = 12.
    const Table expected = {
        L({"2024-05-01", "1", "사과주스 1L", "2", "", "5000", "", "10000", ""}),
        L({"2024-05-01", "1", "생수 2L", "", "10", "", "500", "5000", ""}),
        L({"2024-05-01", "1", "사과주스 1L", "-1", "", "3000", "", "-3000", "12000"}),
        L({"2024-05-02", "1", "생수 2L", "", "-4", "", "500", "-2000", "-2000"}),
        L({"2024-05-03", "1", "녹차 500ml", "", "", "", "", "0", "0"}),
        L({"2024-05-31", "1", "사과주스 1L", "1", "", "7000", "", "7000", "7000"}),
        L({"2024-05-31", "2", "생수 2L", "", "2", "", "500", "1000", ""}),
        L({"2024-05-31", "2", "생수 2L", "", "4", "", "500", "2000", "3000"}),
        L({"[합 계]", "", "", "2", "12", "", "", "20000", ""}),
    };
    // The lines of slip 1 come out as idx2 1, 2, 3 even though the fixture inserts idx2 3 before
    // 1.
    EXPECT_EQ(Rows(f->spList), expected);
    // A slip's date and number stand once over its lines; slip 1 and 2 of one
    // day share the date cell, not the number cell.
    EXPECT_TRUE(f->spList->joinsAbove(1, 2));
    EXPECT_TRUE(f->spList->joinsAbove(2, 3));
    // Row 4 is a new slip on 05-02. Its number cell does not join row 3, although both read "1".
    EXPECT_FALSE(f->spList->joinsAbove(2, 4));
    EXPECT_TRUE(f->spList->joinsAbove(1, 7));
    // Rows 6 and 7 share the date 05-31 but are slips 1 and 2, so only the date cell joins.
    EXPECT_FALSE(f->spList->joinsAbove(2, 7));
    EXPECT_TRUE(f->spList->joinsAbove(2, 8));

    // The purchase twin reads the purchase slips of the supplier.
    auto* g = Query<FrmRpt_6_2>("2024-05-01", "2024-05-31", "S00001", "해돋이식품");
    // Buy slip 3 belongs to 000001 and does not show. Slip 1 nets 20000-5000 = 15000, and the
    // boxes total 2-1 = 1.
    const Table purchases = {
        L({"2024-05-01", "1", "생수 2L", "2", "", "10000", "", "20000", ""}),
        L({"2024-05-01", "1", "녹차 500ml", "-1", "", "5000", "", "-5000", "15000"}),
        L({"2024-05-20", "1", "생수 2L", "", "6", "", "500", "3000", "3000"}),
        L({"[합 계]", "", "", "1", "6", "", "", "18000", ""}),
    };
    EXPECT_EQ(Rows(g->spList), purchases);
}

// The product summary has one row per name and pack size over the customer's period.
TEST_F(ReportTest, ProductSummaryOneRowPerNameAndPack) {
    auto* f = Query<FrmRpt_1_3>("2024-05-01", "2024-05-31", "000001", "행복마트");
    // Example: 사과주스 in 12-packs sums 2+1 = 3 boxes and 10000+7000 = 17000, while its 24-pack
    // return stays a separate row. 생수 sums 10-4+2+4 = 12 pieces and 6000.
    const Table expected = {
        L({"녹차 500ml", "20", "", "", "", "", "0"}),
        L({"사과주스 1L", "12", "3", "", "", "", "17000"}),
        L({"사과주스 1L", "24", "-1", "", "", "", "-3000"}),
        L({"생수 2L", "6", "", "12", "", "", "6000"}),
        L({"[합 계]", "", "2", "12", "", "", "20000"}),
    };
    EXPECT_EQ(Rows(f->spList), expected);
    // The name cell of the 24-pack row joins the 12-pack row above it, since both carry the same
    // name.
    EXPECT_TRUE(f->spList->joinsAbove(1, 3));
    // Both price columns stay blank in every row and are hidden.
    EXPECT_TRUE(f->spList->ColHidden(5));
    EXPECT_TRUE(f->spList->ColHidden(6));
}

// The statements as written, the filter values escaped once; a blank date box
// gives an empty text.
TEST(LedgerSql, StatementsAsWrittenWithEscapedValues) {
    // The code holds a quote and a single backslash. The expected SQL doubles each, giving
    // 'A''B\\' in the statement text.
    const QString code = "A'B\\";
    // `built` is what the builder returns and `expected` is the exact statement text. They are
    // compared whole, spacing included.
    const struct {
        QString built, expected;
    } cases[] = {
        {DailyLedgerSql(SlipSide::Sale, &code, "2024-05-01", "2024-05-31"),
         "SELECT m.dealdate, SUM(IF(d.total>=0, d.total,0)) AS sumsale, SUM(d.total) AS sumtot "
         "FROM sale_m AS m, sale_d AS d WHERE m.idx = d.idx1 AND m.ccode = 'A''B\\\\' AND "
         "m.dealdate BETWEEN '2024-05-01' AND '2024-05-31' GROUP BY m.dealdate ORDER BY "
         "m.dealdate"},
        {DailyLedgerSql(SlipSide::Buy, &code, "", "2024-05-31"),
         "SELECT m.dealdate, SUM(IF(d.total>=0, d.total,0)) AS sumbuy, SUM(d.total) AS sumtot "
         "FROM buy_m AS m, buy_d AS d WHERE m.idx = d.idx1 AND m.ccode = 'A''B\\\\' AND "
         "m.dealdate BETWEEN '' AND '2024-05-31' GROUP BY m.dealdate ORDER BY m.dealdate"},
        {DailyLedgerSql(SlipSide::Sale, nullptr, "2024-05-01", "2024-05-31"),
         "SELECT m.dealdate, SUM(IF(d.total>=0, d.total,0)) AS sumsale, SUM(d.total) AS sumtot "
         "FROM sale_m AS m, sale_d AS d WHERE m.idx = d.idx1 AND m.dealdate BETWEEN "
         "'2024-05-01' AND '2024-05-31' GROUP BY m.dealdate ORDER BY m.dealdate"},
        // A slip's lines in the order they were entered.
        {DetailLedgerSql(SlipSide::Sale, code, "2024-05-01", "2024-05-31"),
         "SELECT m.dealdate, m.seq, d.pname, d.qnt_bx, d.qnt_ea, d.price_bx, d.price_ea, d.total "
         "FROM sale_m AS m, sale_d AS d WHERE m.idx = d.idx1 AND m.ccode = 'A''B\\\\' AND "
         "m.dealdate BETWEEN '2024-05-01' AND '2024-05-31' ORDER BY m.dealdate, m.seq, d.idx2"},
        {DetailLedgerSql(SlipSide::Buy, code, "2024-05-01", ""),
         "SELECT m.dealdate, m.seq, d.pname, d.qnt_bx, d.qnt_ea, d.price_bx, d.price_ea, d.total "
         "FROM buy_m AS m, buy_d AS d WHERE m.idx = d.idx1 AND m.ccode = 'A''B\\\\' AND "
         "m.dealdate BETWEEN '2024-05-01' AND '' ORDER BY m.dealdate, m.seq, d.idx2"},
        // One name in two pack sizes: the smaller pack first.
        {ProductSummarySql(code, "2024-05-01", "2024-05-31"),
         "SELECT d.pname, d.packqnt, SUM(d.qnt_bx) AS sumqntbx, SUM(d.qnt_ea) AS sumqntea, "
         "SUM(d.total) AS sumtot FROM sale_m AS m, sale_d AS d WHERE m.idx = d.idx1 AND m.ccode "
         "= 'A''B\\\\' AND m.dealdate BETWEEN '2024-05-01' AND '2024-05-31' GROUP BY d.pname, "
         "d.packqnt ORDER BY d.pname, d.packqnt"},
    };
    // A null code pointer drops the ccode condition, a blank date becomes BETWEEN '' and the buy
    // side switches tables and the sumbuy alias.
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

// Each ledger's columns: header, width in characters, and for number cells the
// decimal places, vertical centring and merge mode; every number cell has
// separators and red negatives.
TEST_F(ReportTest, LedgerColumnsAsDesigned) {
    // The expected design of one grid column.
    struct Col {
        const char* header;
        double width;  // 0: the grid's default
        int dec;       // -1: a text cell
        bool vcenter;
        // The grid's merge mode, compared as the number the grid reports.
        int merge;
        bool hidden;
    };
    // Only the daily ledgers centre their amount cells vertically.
    const Col daily[] = {{"일자", 12, -1, false, 0, false},
                         {"매출액", 12, 0, true, 0, false},
                         {"반품액", 12, 0, true, 0, false},
                         {"순매출액", 12, 0, true, 0, false}};
    const Col dailyBuy[] = {{"일자", 12, -1, false, 0, false},
                            {"매입액", 12, 0, true, 0, false},
                            {"반품액", 12, 0, true, 0, false},
                            {"순매입액", 12, 0, true, 0, false}};
    // The date cell and the slip number cell carry different merge modes, which match the joins
    // checked in the detail ledger test.
    const Col detail[] = {{"일자", 12, -1, false, 1, false},   {"거래", 6, 0, false, 2, false},
                          {"품명", 38.5, -1, false, 0, false}, {"박스", 9, 0, false, 0, false},
                          {"낱개", 9, 0, false, 0, false},     {"박스가", 11, 0, false, 0, false},
                          {"낱개가", 11, 0, false, 0, false},  {"금액", 12, 0, false, 0, false},
                          {"거래합계", 12, 0, false, 0, false}};
    // 입수 has width 0, so its width is not checked. The two price columns are the hidden ones.
    const Col summary[] = {{"품명", 38.5, -1, false, 1, false}, {"입수", 0, 0, false, 0, false},
                           {"박스", 9, 0, false, 0, false},     {"낱개", 9, 0, false, 0, false},
                           {"박스가", 11, 0, false, 0, true},   {"낱개가", 11, 0, false, 0, true},
                           {"매출액", 12, 0, false, 0, false}};
    const struct {
        std::function<RptFrame*()> open;
        const char* name;
        std::vector<Col> cols;
    } windows[] = {
        {[this] { return Open<FrmRpt_1_1>(); }, "FrmRpt_1_1", {std::begin(daily), std::end(daily)}},
        {[this] { return Open<FrmRpt_6_1>(); },
         "FrmRpt_6_1",
         {std::begin(dailyBuy), std::end(dailyBuy)}},
        {[this] { return Open<FrmRpt_3>(); }, "FrmRpt_3", {std::begin(daily), std::end(daily)}},
        {[this] { return Open<FrmRpt_1_2>(); },
         "FrmRpt_1_2",
         {std::begin(detail), std::end(detail)}},
        {[this] { return Open<FrmRpt_6_2>(); },
         "FrmRpt_6_2",
         {std::begin(detail), std::end(detail)}},
        {[this] { return Open<FrmRpt_1_3>(); },
         "FrmRpt_1_3",
         {std::begin(summary), std::end(summary)}},
    };
    // Each window's name is added to the failure trace.
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        platform::fpSpread* sp = w.open()->spList;
        // The ASSERT stops the test before w.cols could be indexed past its end.
        ASSERT_EQ(sp->MaxCols(), static_cast<int>(w.cols.size()));
        // Column 0 is hidden in every ledger.
        EXPECT_TRUE(sp->ColHidden(0));
        // Grid columns are 1-based and row 0 holds the headers, so expectation c-1 belongs to
        // column c.
        for (int c = 1; c <= sp->MaxCols(); ++c) {
            SCOPED_TRACE(c);
            const Col& e = w.cols[static_cast<size_t>(c - 1)];
            EXPECT_EQ(sp->Text(c, 0), QString::fromUtf8(e.header));
            // A width of 0 means the width is left unchecked.
            if (e.width > 0) {
                EXPECT_EQ(sp->ColWidth(c), e.width);
            }
            EXPECT_EQ(sp->ColHidden(c), e.hidden);
            EXPECT_EQ(sp->ColMerge(c), e.merge);
            // Text cells are only checked not to be number cells. The number settings below apply
            // to the rest.
            if (e.dec < 0) {
                EXPECT_NE(sp->CellType(c, 1), platform::fpSpread::CellTypeNumber);
                continue;
            }
            EXPECT_EQ(sp->CellType(c, 1), platform::fpSpread::CellTypeNumber);
            EXPECT_EQ(sp->TypeNumberDecPlaces(c, 1), e.dec);
            EXPECT_TRUE(sp->TypeNumberShowSep(c, 1));
            EXPECT_TRUE(sp->TypeNegRed(c, 1));
            EXPECT_EQ(sp->TypeVAlign(c, 1) == platform::fpSpread::VAlignCenter, e.vcenter);
        }
    }
}
