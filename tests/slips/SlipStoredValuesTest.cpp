// What a save writes of a stored line it changes: every value the user did not
// touch as it is stored (the grid shows numbers rounded to the column's
// decimals), the line's total by the stored rule over what was written, the
// line under its own number whatever that number is, and texts checked
// against the columns as the server has them.
#include <gtest/gtest.h>

#include "SlipFixture.h"
#include "core/muMySQL_Func.h"

using namespace slipstest;
using slips::SlipStorage;

namespace {

struct Kind {
    const char* name;
    int busimode;
    const char* ccode;
    const char* tableM;
    const char* tableD;
};
const Kind kKinds[] = {{"sales", slips::busiSales, "C00001", "sale_m", "sale_d"},
                       {"purchases", slips::busiPurchase, "S00001", "buy_m", "buy_d"}};

class SlipStoredValues : public SlipDbTest {
  protected:
    // A header (idx 40, number 1) and its lines, as another workstation or
    // program stored them: `lines` is the VALUES list after idx1.
    void StoreSlip(const Kind& k, const QString& lines) {
        db->Exec(QString("DELETE FROM %1; DELETE FROM %2").arg(k.tableM, k.tableD));
        db->Exec(QString("INSERT INTO %1 (idx, dealdate, ccode, seq) VALUES "
                         "(40, '2026-12-14', '%2', 1)")
                     .arg(k.tableM, k.ccode));
        db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_bx, price_ea, "
                         "qnt_bx, qnt_ea, total) VALUES %2")
                     .arg(k.tableD, lines));
    }
    SlipStorage& Open(const Kind& k) {
        SlipStorage& s = Store(k.busimode, k.ccode);
        s.saleNo = "1";
        EXPECT_TRUE(s.LoadSlip());
        slips::AddRow(grid.get());
        statements.clear();
        return s;
    }
    void Change(int col, int row, const QString& text) {
        grid->SetText(col, row, text);
        grid->SetText(slips::colDirty, row, "1");
        store->bSlipChanged = true;
    }
};

// A line stored with decimals the columns do not show (prices, quantities, the
// box quantity, one value of seventeen digits), one field of it changed: every
// other field keeps its stored double, the total is the stored rule over the
// values written (in the server's own arithmetic), and the sales margin the
// rule over them and the product's purchase prices. The grid still shows the
// numbers rounded.
TEST_F(SlipStoredValues, ValuesNotChangedAreWrittenAsStoredAndTheTotalFollowsThem) {
    struct Field {
        const char* name;
        const char* stored;  // as the other program stored it
        int col;
        const char* shown;
    };
    const Field fields[] = {{"packqnt", "0.1e0 + 0.2e0", slips::colPackQnt, "0"},
                            {"price_bx", "1000.5e0", slips::colPriceBx, "1001"},
                            {"price_ea", "12.5e0", slips::colPriceEa, "13"},
                            {"qnt_bx", "0.4e0", slips::colQntBx, "0"},
                            {"qnt_ea", "5e0", slips::colQntEa, "5"}};
    struct Case {
        const char* what;
        int col;  // the one cell the user changes
        QString text;
        const char* field;  // its column ("" for a text)
        const char* written;
    };
    const Case cases[] = {
        {"the piece quantity", slips::colQntEa, "6", "qnt_ea", "6e0"},
        {"the box quantity", slips::colQntBx, "3", "qnt_bx", "3e0"},
        {"the piece price", slips::colPriceEa, "20", "price_ea", "20e0"},
        {"the name", slips::colPName, U("새 이름"), "", ""},
    };
    QString stored = "(40, 1, 'P00003', '" + U("라면") + "'";
    for (const Field& f : fields) stored += QString(", %1").arg(f.stored);
    stored += ", 99999)";  // a total not by the rule: the next write puts it right
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(k.name, c.what).toStdString());
            StoreSlip(k, stored + ", (40, 2, 'P00001', '" + U("새우깡") +
                             "', 20, 11000.25e0, 1000.75e0, 1, 0.5e0, 12345)");
            const QList<QStringList> other =
                db->Rows(QString("SELECT * FROM %1 WHERE idx2 = 2").arg(k.tableD));
            Open(k);
            for (const Field& f : fields)
                EXPECT_EQ(shell::GetSpreadText(grid.get(), f.col, 1), f.shown) << f.name;
            Change(c.col, 1, c.text);
            ASSERT_TRUE(store->SaveData(false));
            EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
            for (const Field& f : fields) {
                const bool changed = QLatin1String(f.name) == QLatin1String(c.field);
                EXPECT_EQ(db->Value(QString("SELECT %1 = %2 FROM %3 WHERE idx2 = 1")
                                        .arg(f.name, changed ? c.written : f.stored, k.tableD)),
                          "1")
                    << f.name << " is "
                    << db->Value(QString("SELECT %1 FROM %2 WHERE idx2 = 1").arg(f.name, k.tableD))
                           .toStdString();
            }
            EXPECT_EQ(db->Value(QString("SELECT total = price_bx*qnt_bx + price_ea*qnt_ea FROM %1 "
                                        "WHERE idx2 = 1")
                                    .arg(k.tableD)),
                      "1")
                << db->Value(QString("SELECT total FROM %1 WHERE idx2 = 1").arg(k.tableD))
                       .toStdString();
            if (k.busimode == slips::busiSales) {
                EXPECT_EQ(db->Value("SELECT d.magin = d.total - (d.qnt_bx*p.buyprice_bx1 + "
                                    "d.qnt_ea*p.buyprice_ea1) FROM sale_d d JOIN products p ON "
                                    "p.code = d.pcode WHERE d.idx2 = 1"),
                          "1");
            }
            // The line not changed is not written.
            EXPECT_EQ(db->Rows(QString("SELECT * FROM %1 WHERE idx2 = 2").arg(k.tableD)), other);
            for (const QString& w : Writes())
                EXPECT_FALSE(w.contains("idx2 = 2")) << w.toStdString();
            // Read again, the screen shows what it showed.
            ASSERT_TRUE(store->LoadSlip());
            for (const Field& f : fields) {
                if (f.col == c.col) continue;
                EXPECT_EQ(shell::GetSpreadText(grid.get(), f.col, 1), f.shown) << f.name;
            }
        }
    }
}

// A line stored under number 0 (another program numbers from 0) is a stored
// line like any other: changed, it is updated under 0, never stored a second
// time as a new line; removed, it is deleted as itself. A line added after it
// goes under the next free number.
TEST_F(SlipStoredValues, ALineUnderNumberZeroIsUpdatedAndRemovedAsItself) {
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        StoreSlip(k, "(40, 0, 'P00001', '" + U("새우깡") +
                         "', 20, 11000, 1000, 2, 0, 22000), (40, 1, 'P00002', '" + U("초코파이") +
                         "', 12, 26000, 2200, 1, 0, 26000)");
        SlipStorage& s = Open(k);
        ASSERT_EQ(grid->MaxRows(), 3);
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 1), "0");
        Change(slips::colQntBx, 1, "3");
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_FALSE(s.LinesReloaded());
        for (const QString& w : Writes())
            EXPECT_FALSE(w.startsWith("INSERT INTO " + QLatin1String(k.tableD))) << w.toStdString();
        EXPECT_EQ(
            db->Rows(
                QString("SELECT idx2, pcode, qnt_bx, total FROM %1 ORDER BY idx2").arg(k.tableD)),
            QList<QStringList>({{"0", "P00001", "3", "33000"}, {"1", "P00002", "1", "26000"}}));
        EXPECT_EQ(shell::GetSpreadText(grid.get(), slips::colIdx2, 1), "0");

        // Changed again (the record of what it holds is the one just written),
        // then removed with a new line added at the end.
        Change(slips::colQntEa, 1, "4");
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(db->Value(QString("SELECT qnt_ea FROM %1 WHERE idx2 = 0").arg(k.tableD)), "4");
        s.RemoveLine(1);
        AddLine("P00003", U("라면"), 40, 32000, 800, 0, 2);
        statements.clear();
        ASSERT_TRUE(s.SaveData(false));
        EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
        EXPECT_EQ(
            db->Rows(QString("SELECT idx2, pcode, qnt_ea FROM %1 ORDER BY idx2").arg(k.tableD)),
            QList<QStringList>({{"1", "P00002", "0"}, {"2", "P00003", "2"}}));
        EXPECT_EQ(db->Value(QString("SELECT COUNT(*) FROM %1").arg(k.tableM)), "1");
    }
}

// A column an older installation made shorter than the program's own width: a
// text longer than the column as the server has it stops the save before its
// first statement, naming the field with the lengths; one as long as the
// column is stored whole.
TEST_F(SlipStoredValues, ATextLongerThanItsShortenedColumnIsRefusedBeforeAnyWrite) {
    struct Case {
        const char* what;
        const char* column;
        bool header;
        QString named;
    };
    const Case cases[] = {
        {"the name", "pname", false, U("1번째 품목의 상품명이")},
        {"a remark", "prnbigo1", true, U("비고 1번째 줄이")},
    };
    for (const Kind& k : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, %2").arg(k.name, c.what).toStdString());
            const QString table = c.header ? k.tableM : k.tableD;
            db->Exec(QString("DELETE FROM %1; DELETE FROM %2").arg(k.tableM, k.tableD));
            db->Exec(QString("ALTER TABLE %1 MODIFY %2 VARCHAR(5) NOT NULL DEFAULT ''")
                         .arg(table, c.column));
            // The program learns its tables when it connects, as at its start.
            core::DBClose();
            ASSERT_TRUE(Connect(false));
            for (const int length : {6, 5}) {
                SlipStorage& s = Store(k.busimode, k.ccode);
                const QString text = QString(U("가나다라마바")).left(length);
                AddLine("P00001", c.header ? U("새우깡") : text, 20, 11000, 1000, 1, 0);
                if (c.header) s.bigo[0] = text;
                statements.clear();
                seams.shown.clear();
                if (length > 5) {
                    seams.ExpectBox(
                        c.named +
                        U(" 너무 깁니다. (6자, 최대 5자)\r\n전표는 저장되지 않았습니다."));
                    EXPECT_FALSE(s.SaveData(false));
                    EXPECT_TRUE(Writes().isEmpty()) << Writes().join('\n').toStdString();
                    EXPECT_EQ(db->Value(QString("SELECT COUNT(*) FROM %1").arg(k.tableM)), "0");
                    EXPECT_TRUE(s.bSlipChanged);
                } else {
                    ASSERT_TRUE(s.SaveData(false));
                    EXPECT_TRUE(seams.shown.isEmpty()) << seams.lastMsg().toStdString();
                    EXPECT_EQ(db->Value(QString("SELECT %1 FROM %2").arg(c.column, table)), text);
                }
            }
            db->Exec(QString("ALTER TABLE %1 MODIFY %2 VARCHAR(%3) NOT NULL DEFAULT ''")
                         .arg(table, c.column, c.header ? "255" : "100"));
        }
    }
}

}  // namespace
