#pragma once
// The tax-invoice registers against a small seeded database: suppliers and
// sales customers with slips and invoices around month and quarter ends, the
// windows opened in the main frame as its menu opens them, and typing into
// the grid as a user types.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "controls/HCDate.h"
#include "core/muString.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"
#include "slips/RegisterWindows.h"
#include "slips/TaxRegister.h"
#include "support/HookOverride.h"
#include "support/MainFrameFixture.h"

namespace taxtest {

using core::U;

inline const char* kTaxFixture = R"SQL(
INSERT INTO customer (code, compname, compalias, part, hidden) VALUES
 ('S00001', '(주)해돋이식품', '해돋이식품', 0, 0),
 ('S00002', '바다수산', '바다수산', 0, 0),
 ('S00003', '숨김물산', '숨김물산', 0, 1),
 ('C00001', '행복마트', '행복마트', 1, 0),
 ('C00002', '숨김상회', '숨김상회', 1, 1),
 ('C00003', '새벽슈퍼', '새벽슈퍼', 1, 0);
INSERT INTO buy_m (idx, dealdate, ccode, seq) VALUES
 (1, '2024-05-01', 'S00001', 1), (2, '2024-05-31', 'S00001', 1), (3, '2024-04-30', 'S00001', 1),
 (4, '2024-06-01', 'S00002', 1);
INSERT INTO buy_d (idx1, idx2, total) VALUES
 (1, 1, 20000), (1, 2, -5000), (2, 1, 3000), (3, 1, 999), (4, 1, 777);
INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES
 (1, '2024-04-01', 'C00001', 1), (2, '2024-06-30', 'C00001', 1), (3, '2024-06-30', 'C00001', 2),
 (4, '2024-03-31', 'C00001', 1), (5, '2024-07-01', 'C00001', 1), (6, '2024-05-15', 'C00002', 1),
 (7, '2024-05-15', 'S00001', 1);
INSERT INTO sale_d (idx1, idx2, total) VALUES
 (1, 1, 10000), (1, 2, -1000), (2, 1, 5000), (3, 1, 2500), (4, 1, 111), (5, 1, 222),
 (6, 1, 4000), (7, 1, 333);
INSERT INTO taxlist (idx, part, taxtype, ccode, issuedate, pname, amount, tax) VALUES
 (11, 0, 1, 'S00001', '2024-05-03', '식잡외', 9091, 909),
 (12, 0, 1, 'S00001', '2024-05-10', '식잡외', 5000, 500),
 (13, 0, 2, 'S00002', '2024-05-07', '식잡외', 7000, 0),
 (14, 0, 1, 'S00002', '2024-06-01', '식잡외', 100, 10),
 (21, 1, 1, 'C00001', '2024-04-30', '식잡외', 8182, 818),
 (22, 1, 1, 'C00001', '2024-06-10', '식잡외', 1000, 100),
 (23, 1, 1, 'C00001', '2024-06-30', '식잡외', 6818, 682),
 (24, 1, 2, 'C00003', '2024-05-31', '식잡외', 3000, 0),
 (25, 1, 1, 'C00003', '2024-07-31', '식잡외', 10, 1);
)SQL";

class TaxTest : public testsupport::DbMainFrameTest {
  protected:
    void SetUp() override {
        DbMainFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seams.clock = QDateTime(QDate(2024, 5, 20), QTime(9, 0));
        db->Exec(U(kTaxFixture));
    }
    void RegisterWindows() override { slips::RegisterWindows(); }

    // Opens the register as the main window's entry does.
    template <class F>
    F* Open() {
        shell::FormFocus(
            shell::WindowInstance(platform::FormClassName(F::staticMetaObject.className())));
        auto* f = platform::Loaded<F>();
        EXPECT_NE(f, nullptr);
        if (f) f->activateWindow();
        QApplication::processEvents();
        return f;
    }

    static void SetDate(slips::TaxRegister* f, const char* date) {
        f->hdDeal->setText(QString::fromLatin1(date));
    }
    static void Query(slips::TaxRegister* f, const char* date) {
        SetDate(f, date);
        f->btnQuery->click();
        QApplication::processEvents();
    }

    // Opens the editor on (col, row) and types `text` over the cell; the
    // editor stays open.
    static QLineEdit* StartTyping(slips::TaxRegister* f, int col, int row, const QString& text) {
        f->spList->setFocus();
        f->spList->SetActiveCell(col, row);
        QApplication::processEvents();
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        EXPECT_NE(ed, nullptr) << "no editor on " << col << "," << row;
        if (!ed) return nullptr;
        ed->selectAll();
        if (text.isEmpty())
            QTest::keyClick(ed, Qt::Key_Backspace);
        else
            QTest::keyClicks(ed, text);
        return ed;
    }
    // Types and ends the edit with Enter.
    static void Type(slips::TaxRegister* f, int col, int row, const QString& text) {
        QLineEdit* ed = StartTyping(f, col, row, text);
        if (ed) QTest::keyClick(ed, Qt::Key_Return);
        QApplication::processEvents();  // the grid ends the edit
        QApplication::processEvents();  // what follows it (the sales register moves down)
    }

    // Data and total rows, columns 1..last, as the grid gives the texts.
    static QList<QStringList> Rows(platform::fpSpread* sp, int last) {
        QList<QStringList> rows;
        for (int r = 1; r <= sp->MaxRows(); ++r) {
            QStringList row;
            for (int c = 1; c <= last; ++c) row << shell::GetSpreadText(sp, c, r);
            rows << row;
        }
        return rows;
    }
    static QStringList L(std::initializer_list<const char*> cells) {
        QStringList out;
        for (const char* c : cells) out << QString::fromUtf8(c);
        return out;
    }
    // One stored invoice as "part taxtype ccode issuedate pname amount tax", "" when none.
    QString Invoice(qint64 idx) {
        return db->Value(QStringLiteral("SELECT CONCAT_WS(' ', part, taxtype, ccode, issuedate, "
                                        "pname, amount, tax) FROM taxlist WHERE idx = ") +
                         QString::number(idx));
    }
    // Writes other than the queries the register ran.
    QStringList statements;
    testsupport::HookOverride<std::function<void(const QString&)>> observe_{
        slips::TaxRegister::StatementObserver(), [this](const QString& s) { statements << s; }};
};

}  // namespace taxtest
