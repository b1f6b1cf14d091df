#pragma once
// A small trading month (May 2024) with the cases the reports must get right:
// returns, a day of returns only, a day of zero amounts, both ends of the
// period, a slip without lines, lines of a deleted slip, two customers with
// one short name, a hidden customer, a customer code with a quote.
#include <QAction>
#include <QApplication>
#include <QStringList>
#include <QTest>

#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "reports/ReportWindows.h"
#include "reports/RptFrame.h"
#include "shell/FloatMsg.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"
#include "support/DbTestFixture.h"
#include "support/HookOverride.h"
#include "support/MainFrameFixture.h"

inline const char* kMayFixture = R"SQL(
INSERT INTO customer (code, compname, compalias, part, hidden) VALUES
 ('000001', '(주)행복마트', '행복마트', 1, 0),
 ('000002', '행복마트 2호점', '행복마트', 1, 0),
 ('A''B01', '에이비상사', '에이비상사', 1, 0),
 ('000009', '숨김상회', '숨김상회', 1, 1),
 ('S00001', '(주)해돋이식품', '해돋이식품', 0, 0);
INSERT INTO sale_m (idx, dealdate, ccode, seq) VALUES
 (1, '2024-04-30', '000001', 1), (2, '2024-05-01', '000001', 1), (3, '2024-05-02', '000001', 1),
 (4, '2024-05-03', '000001', 1), (5, '2024-05-10', '000001', 1), (6, '2024-05-31', '000001', 1),
 (7, '2024-05-31', '000001', 2), (8, '2024-06-01', '000001', 1), (9, '2024-05-01', '000002', 1),
 (10, '2024-05-15', 'A''B01', 1), (11, '2024-05-05', '000009', 1);
INSERT INTO sale_d (idx1, idx2, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total) VALUES
 (1, 1, '사과주스 1L', 12, 9999, 0, 1, 0, 9999),
 (2, 3, '사과주스 1L', 24, 3000, 250, -1, 0, -3000),
 (2, 1, '사과주스 1L', 12, 5000, 420, 2, 0, 10000),
 (2, 2, '생수 2L', 6, 3000, 500, 0, 10, 5000),
 (3, 1, '생수 2L', 6, 3000, 500, 0, -4, -2000),
 (4, 1, '녹차 500ml', 20, 8000, 400, 0, 0, 0),
 (6, 1, '사과주스 1L', 12, 7000, 600, 1, 0, 7000),
 (7, 1, '생수 2L', 6, 3000, 500, 0, 2, 1000),
 (7, 2, '생수 2L', 6, 3000, 500, 0, 4, 2000),
 (8, 1, '생수 2L', 6, 3000, 500, 0, 1, 8888),
 (9, 1, '생수 2L', 6, 5000, 500, 10, 0, 50000),
 (10, 1, '녹차 500ml', 20, 4400, 220, 1, 0, 4400),
 (11, 1, '녹차 500ml', 20, 1500, 75, 1, 0, 1500),
 (99, 1, '생수 2L', 6, 3000, 500, 0, 1, 123456);
INSERT INTO buy_m (idx, dealdate, ccode, seq) VALUES
 (1, '2024-05-01', 'S00001', 1), (2, '2024-05-20', 'S00001', 1), (3, '2024-05-20', '000001', 1);
INSERT INTO buy_d (idx1, idx2, pname, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total) VALUES
 (1, 1, '생수 2L', 6, 10000, 0, 2, 0, 20000),
 (1, 2, '녹차 500ml', 20, 5000, 0, -1, 0, -5000),
 (2, 1, '생수 2L', 6, 0, 500, 0, 6, 3000),
 (3, 1, '생수 2L', 6, 0, 500, 0, 6, 777);
)SQL";

class ReportTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->Exec(QString::fromUtf8(kMayFixture));
        reports::RegisterWindows();
    }
    void TearDown() override {
        testsupport::UnloadAllFormsForTest();
        DbTest::TearDown();
    }

    template <class F>
    F* Open() {
        F* f = platform::Load<F>();
        f->Show();
        f->activateWindow();
        QApplication::processEvents();
        return f;
    }

    // The window registered as `name`, brought up as the menu would (FormFocus).
    static reports::RptFrame* FocusByName(const char* name) {
        platform::Form* form = shell::WindowInstance(name);
        if (!form) return nullptr;
        shell::FormFocus(form);
        return qobject_cast<reports::RptFrame*>(form);
    }

    // Opens F on the period d1 ~ d2 for the customer `code` (shown as `name`)
    // and presses F5.
    template <class F>
    F* Query(const char* d1, const char* d2, const QString& code, const char* name) {
        F* f = Open<F>();
        SetPeriod(f, d1, d2);
        Choose(f, code, QString::fromUtf8(name));
        Key(f->spList, Qt::Key_F5);
        return f;
    }
    static void SetPeriod(reports::RptFrame* f, const char* d1, const char* d2) {
        f->hmDate->setText1(QString::fromLatin1(d1));
        f->hmDate->setText2(QString::fromLatin1(d2));
    }
    // A customer as the lookup leaves it: the name shown, the code chosen.
    static void Choose(reports::RptFrame* f, const QString& code, const QString& name) {
        f->fbCust->setText(name);
        f->fbCust->setCODE(code);
    }
    // A report's entry of the main window's menus: the menu action's name,
    // the window it opens and, when given, the window's caption.
    struct MenuEntry {
        const char* menu;
        const char* window;
        const char* caption = nullptr;
    };
    // In the main window (opened), each entry is enabled and opens its window
    // as a child window of the main frame, 15300 twips wide at the top,
    // centred on the frame's inner width; a second click brings back the same
    // window.
    static void ExpectMenusOpen(std::initializer_list<MenuEntry> entries) {
        shell::frmMain* main = shell::frmMain::Open();
        ASSERT_NE(main, nullptr);
        QApplication::processEvents();  // laid out, as it is long before a menu is used
        for (const MenuEntry& e : entries) {
            SCOPED_TRACE(e.window);
            QAction* a = main->Menu(QString::fromLatin1(e.menu));
            ASSERT_NE(a, nullptr);
            EXPECT_TRUE(a->isEnabled());
            a->trigger();
            QApplication::processEvents();
            platform::Form* f = platform::FindForm(QString::fromLatin1(e.window));
            ASSERT_NE(f, nullptr);
            EXPECT_NE(f->SubWindow(), nullptr);
            if (e.caption) {
                EXPECT_EQ(f->Caption(), QString::fromUtf8(e.caption));
            }
            EXPECT_EQ(f->Top(), 0);
            EXPECT_EQ(f->Width(), 15300);
            EXPECT_NEAR(f->Left(), (main->ScaleWidth() - 15300) / 2, 15);  // to the pixel
            const int loaded = platform::Forms().size();
            a->trigger();
            EXPECT_EQ(platform::FindForm(QString::fromLatin1(e.window)), f);
            EXPECT_EQ(platform::Forms().size(), loaded);
        }
    }
    static void Key(QWidget* w, Qt::Key key) {
        QTest::keyClick(w, key);
        QApplication::processEvents();
    }
    // Data and total rows, columns 1..MaxCols, as the grid gives the texts.
    static QList<QStringList> Rows(platform::fpSpread* sp) {
        QList<QStringList> rows;
        for (int r = 1; r <= sp->MaxRows(); ++r) {
            QStringList row;
            for (int c = 1; c <= sp->MaxCols(); ++c) row << shell::GetSpreadText(sp, c, r);
            rows << row;
        }
        return rows;
    }
    // A child window loads the main frame when none is there; closing it must
    // not end the test program.
    testsupport::HookOverride<shell::MainShutdownHooks> shutdown_{
        shell::MainShutdown(), shell::MainShutdownHooks{[] {}, [] {}}};

    static QStringList L(std::initializer_list<const char*> cells) {
        QStringList out;
        for (const char* c : cells) out << QString::fromUtf8(c);
        return out;
    }
};
