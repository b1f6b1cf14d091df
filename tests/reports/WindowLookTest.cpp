// Every window as it comes up with the demo shop's data: the input controls
// show the font and the enabled state their window's control table gives
// them, and the texts of the grids and captions fit the room they are given.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "controls/DateEdit.h"
#include "controls/HCCombo.h"
#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/HCText.h"
#include "controls/ucFindBox.h"
#include "core/Session.h"
#include "masterdata/ListWindow.h"
#include "masterdata/RegisterWindows.h"
#include "platform/Fonts.h"
#include "platform/Forms.h"
#include "platform/Panels.h"
#include "platform/grid/GridView.h"
#include "platform/grid/fpSpread.h"
#include "printing/PrintingWindows.h"
#include "printing/cuFpPreview.h"
#include "printing/fuSPPrint_Preview.h"
#include "printing/muSpreadPrint.h"
#include "reports/ReportWindows.h"
#include "reports/RptFrame.h"
#include "shell/RegisterWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"
#include "slips/FrmSlip_sale.h"
#include "slips/RegisterWindows.h"
#include "slips/SlipFixture.h"
#include "support/DbTestFixture.h"
#include "support/MainFrameFixture.h"
#include "support/TestPrinters.h"

namespace {

// The boxes a composite control shows its value in.
QList<QWidget*> InnerBoxes(QWidget* w) {
    if (auto* t = qobject_cast<controls::HCText*>(w)) return {t->txtBox()};
    if (auto* c = qobject_cast<controls::HCCombo*>(w)) return {c->cmbMain()};
    if (auto* d = qobject_cast<controls::DateBoxControl*>(w)) return {d->meDate};
    if (auto* f = qobject_cast<controls::ucFindBox*>(w)) return {f->txtName};
    if (auto* p = qobject_cast<controls::HCTerm*>(w)) {
        QList<QWidget*> boxes;
        for (auto* b : p->findChildren<controls::DateEdit*>()) boxes << b;
        return boxes;
    }
    return {};
}

// The font a control says it shows (its Font property).
QFont ControlFont(QWidget* w) {
    if (auto* d = qobject_cast<controls::DateBoxControl*>(w)) return d->Font();
    if (auto* p = qobject_cast<controls::HCTerm*>(w)) return p->Font();
    return w->font();
}

// The controls whose own Enabled also paints the box.
bool PaintsWhenDisabled(QWidget* w) {
    return qobject_cast<controls::HCText*>(w) || qobject_cast<controls::ucFindBox*>(w);
}

QString Describe(const QFont& f) {
    return QStringLiteral("%1 %2%3")
        .arg(f.family())
        .arg(f.pointSizeF())
        .arg(f.bold() ? " bold" : "");
}
bool SameLook(const QFont& a, const QFont& b) {
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold() &&
           a.italic() == b.italic();
}

QString Where(const platform::Form* f, const QWidget* w) {
    return f->Name() + "." + platform::CtrlName(w);
}

class EveryWindow : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        db->LoadFile(SALVENOR_SOURCE_DIR "/db/demo.sql");
        core::Session& s = core::gSession();
        s.gUserCode = "00";
        s.gLoginID = "ADMIN";
        shell::RegisterWindows();
        printing::RegisterWindows();
        masterdata::RegisterWindows();
        slips::RegisterWindows();
        reports::RegisterWindows();
        lookups = std::make_unique<slipstest::ScriptedProdLookup>();
        main = shell::frmMain::Open();
        ASSERT_TRUE(main && main->IsLoaded());
        busiest = db->Value(
            "SELECT dealdate FROM sale_m GROUP BY dealdate ORDER BY COUNT(*) DESC, dealdate "
            "LIMIT 1");
    }
    void TearDown() override {
        testsupport::UnloadAllFormsForTest();
        lookups.reset();
        DbTest::TearDown();
    }

    // Every window the program opens by name, brought up as its menu does.
    void ForEachWindow(const std::function<void(platform::Form*)>& check, bool fill = false) {
        for (const QString& name : shell::RegisteredWindows()) {
            SCOPED_TRACE(name.toStdString());
            platform::Form* f = shell::WindowInstance(name);
            ASSERT_NE(f, nullptr);
            shell::FormFocus(f);
            ASSERT_TRUE(f->IsLoaded());
            ASSERT_TRUE(QTest::qWaitFor([f] { return f->isVisible(); }));
            if (fill) {
                ASSERT_NO_FATAL_FAILURE(Fill(f));
            }
            check(f);
            testsupport::ScopedYesToAll yes;  // a window that asks before it closes
            platform::UnloadForm(f, platform::vbFormCode);
        }
    }

    // The window showing the demo shop's data: a report over the demo year
    // (the month with most slips), a list of everything, the slip with most lines.
    void Fill(platform::Form* f) {
        if (auto* term = f->findChild<controls::HCTerm*>("hmDate")) {
            term->setText1("2026-01-01");
            term->setText2("2026-12-31");
        }
        if (auto* month = f->findChild<controls::HCMonth*>("hdMonth"))
            month->setText(busiest.left(7));
        if (auto* day = f->findChild<controls::HCDate*>("hdDate")) day->setText(busiest);
        if (auto* cust = f->findChild<controls::ucFindBox*>("fbCust")) {
            const bool suppliers = cust->FilterVal() == "0";
            const QStringList c =
                db->Rows(QStringLiteral("SELECT c.code, c.compalias FROM %1 m JOIN customer c ON "
                                        "c.code = m.ccode GROUP BY c.code ORDER BY COUNT(*) DESC, "
                                        "c.code LIMIT 1")
                             .arg(suppliers ? "buy_m" : "sale_m"))
                    .value(0);
            ASSERT_EQ(c.size(), 2);
            cust->setText(c[1]);
            cust->setCODE(c[0]);
        }
        if (auto* query = f->findChild<QAbstractButton*>("btnQuery")) {
            query->click();
        } else if (auto* list = qobject_cast<masterdata::ListWindow*>(f)) {
            list->QueryList();
        } else if (auto* slip = qobject_cast<slips::FrmSlip_sale*>(f)) {
            ASSERT_NO_FATAL_FAILURE(LoadFullestSlip(slip));
        }
        QApplication::processEvents();
    }
    void LoadFullestSlip(slips::FrmSlip_sale* w) {
        w->InitForm(1);
        const QStringList slip =
            db->Rows(
                  "SELECT m.dealdate, m.ccode, m.seq FROM sale_m m JOIN sale_d d ON d.idx1 = m.idx"
                  " GROUP BY m.idx ORDER BY COUNT(*) DESC, m.idx LIMIT 1")
                .value(0);
        ASSERT_EQ(slip.size(), 3);
        w->hdDeal->setText(slip[0]);
        w->fbCust->txtName->setFocus();
        w->fbCust->setText(slip[1]);
        QTest::keyClick(w->fbCust->txtName, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->htSaleNo->Enabled(); }));
        w->htSaleNo->setText(slip[2]);
        QTest::keyClick(w->htSaleNo->txtBox(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->spList->MaxRows() > 3; }));
    }

    testsupport::TestPrinters printers{{"Test Printer"}};
    std::unique_ptr<slipstest::ScriptedProdLookup> lookups;
    // Closing the main frame leaves the test program running.
    testsupport::HookOverride<shell::MainShutdownHooks> noShutdown_{
        shell::MainShutdown(), shell::MainShutdownHooks{[] {}, [] {}}};
    QString busiest;  // the day with most sales slips
    shell::frmMain* main = nullptr;
};

}  // namespace

TEST_F(EveryWindow, InputControlsShowTheirTablesFontAndEnabledState) {
    QStringList wrong;
    int checked = 0;
    ForEachWindow([&](platform::Form* f) {
        for (QWidget* w : f->findChildren<QWidget*>()) {
            const QList<QWidget*> boxes = InnerBoxes(w);
            if (boxes.isEmpty()) continue;
            ++checked;
            for (QWidget* box : boxes) {
                if (!SameLook(box->font(), ControlFont(w)))
                    wrong << Where(f, w) + ": shows " + Describe(box->font()) + ", table gives " +
                                 Describe(ControlFont(w));
                if (box->isEnabled() != w->isEnabled())
                    wrong << Where(f, w) + ": inner box enabled " +
                                 QString::number(box->isEnabled());
            }
            if (!PaintsWhenDisabled(w)) continue;
            // Enabled set the way the windows set it, through QWidget.
            QWidget* box = boxes.first();
            const bool was = w->isEnabled();
            w->setEnabled(false);
            const QColor off = box->palette().color(QPalette::Base);
            w->setEnabled(true);
            const QColor on = box->palette().color(QPalette::Base);
            w->setEnabled(was);
            if (off != QColor(224, 224, 224) || on != QColor(Qt::white))
                wrong << Where(f, w) + ": Enabled paints " + off.name() + " / " + on.name();
        }
    });
    EXPECT_GT(checked, 40);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
}

// The fonts the slip window's table gives its two largest boxes.
TEST_F(EveryWindow, SlipWindowBoxesTakeTheirTableFonts) {
    main->Menu("mnuSlip(10)")->trigger();
    auto* w = qobject_cast<slips::FrmSlip_sale*>(platform::FindForm("FrmSlip_sale"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->htBarCode->txtBox()->font().pointSizeF(), 20.25);
    EXPECT_TRUE(w->htBarCode->txtBox()->font().bold());
    EXPECT_EQ(w->htSaleNo->txtBox()->font().pointSizeF(), 12);
    EXPECT_EQ(w->fbCust->txtName->font().pointSizeF(), 12);
    EXPECT_EQ(w->hdDeal->meDate->font().pointSizeF(), 12);
    // Disabled by the window while no customer is chosen: greyed.
    EXPECT_FALSE(w->htSaleNo->txtBox()->isEnabled());
    EXPECT_EQ(w->htSaleNo->txtBox()->palette().color(QPalette::Base), QColor(224, 224, 224));
}

namespace {

// The room of a text: what the widget's style leaves for it.
int TextRoom(QWidget* w) {
    QStyle* st = w->style();
    if (auto* b = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        return st->subElementRect(QStyle::SE_CheckBoxContents, &o, b).width() - 2;
    }
    if (auto* b = qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        return st->subElementRect(QStyle::SE_RadioButtonContents, &o, b).width() - 2;
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        o.icon = b->icon();
        o.iconSize = b->iconSize();
        int room = st->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        if (!b->icon().isNull()) room -= b->iconSize().width() + 4;
        return room;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        return st->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c)
                   .width() -
               2;
    }
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->contentsRect().width() - 2 * l->margin() - std::max(0, l->indent());
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? st->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        const QMargins m = e->textMargins();
        return st->subElementRect(QStyle::SE_LineEditContents, &o, e).width() - m.left() -
               m.right() - 2 * 2;  // the line edit's own margin each side
    }
    if (auto* f = qobject_cast<QFrame*>(w)) return f->contentsRect().width();
    return w->width();
}

// The text a widget shows on one line, empty when it shows none or wraps.
QString ShownText(QWidget* w) {
    if (auto* p = qobject_cast<platform::SSPanel*>(w)) return p->DisplayText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return QString(b->text()).remove('&');
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->wordWrap() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return {};
        return l->text().contains('\n') ? QString() : QString(l->text()).remove('&');
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->echoMode() == QLineEdit::Normal ? e->displayText() : QString();
    return {};
}

// The grid's visible cells that do not fit: header rows, then the data rows
// on screen, each measured as the screen draws it.
QStringList CutCells(const QString& where, platform::fpSpread* sp) {
    using platform::kSpreadHeader;
    QStringList cut;
    const auto room = [sp](int col, int ncols) {
        int w = 0;
        for (int c = col; c < col + ncols; ++c)
            if (!sp->ColHidden(c)) w += sp->colWidthPx(c);
        return w - 4;  // the painter's 1.5 pt each side
    };
    const auto check = [&](int col, int row, const platform::grid::CellLook& l, int ncols) {
        if (l.text.isEmpty() || l.type == platform::fpSpread::CellTypeCheckBox) return;
        const QFont f = platform::grid::CellDeviceFont(l.font, 4.0 / 3.0, true);
        const QString text = l.type == platform::fpSpread::CellTypeButton ? l.buttonText : l.text;
        const double need = QFontMetricsF(f).horizontalAdvance(text);
        const int has =
            room(col, ncols) -
            (l.type == platform::fpSpread::CellTypeButton && !l.picture.isNull() ? 24 : 0);
        if (need > has)
            cut << QStringLiteral("%1 [%2,%3] \"%4\" needs %5 px, has %6 (%7)")
                       .arg(where)
                       .arg(col)
                       .arg(row)
                       .arg(text)
                       .arg(std::ceil(need))
                       .arg(has)
                       .arg(Describe(l.font));
    };
    const QTableView* v = sp->view();
    for (int c = 1; c <= sp->MaxCols(); ++c) {
        if (sp->ColHidden(c) || sp->colWidthPx(c) <= 0) continue;
        for (int k = 0; sp->ColHeadersShow() && k < sp->ColHeaderRows(); ++k) {
            int c0 = c, r0 = 0, nc = 1, nr = 1;
            if (sp->GetCellSpan(c, kSpreadHeader + k, c0, r0, nc, nr) && c0 != c) continue;
            check(c, kSpreadHeader + k, sp->headerLook(c, k), nc);
        }
        const int first = v->rowAt(0), last = v->rowAt(v->viewport()->height() - 1);
        for (int r = first < 0 ? 1 : first + 1;
             r <= (last < 0 ? sp->MaxRows() : last + 1) && r <= sp->MaxRows(); ++r) {
            if (sp->joinsAbove(c, r)) continue;
            int c0 = c, r0 = r, nc = 1, nr = 1;
            if (sp->GetCellSpan(c, r, c0, r0, nc, nr) && c0 != c) continue;
            check(c, r, sp->cellLook(c, r), nc);
        }
    }
    return cut;
}

}  // namespace

// Every grid cell and caption on screen shows its whole text. The texts the
// designed room cannot hold in any face (the original's face is no narrower)
// are listed with the reason; the grids show them whole in their text tips.
TEST_F(EveryWindow, TextsFitTheirRoom) {
    struct Known {
        const char* where;
        const char* why;
    };
    const Known known[] = {
        {"FrmCust_admin.spList [6,", "mobile numbers of 13 characters in a column made for 12"},
        {"FrmCust_admin.spList [10,", "addresses in a column of 8.5 units"},
        {"FrmCust_admin.spList [11,", "address details longer than their column"},
        {"FrmCust_admin.spList [14,", "notes in a column of 5.5 units"},
        {"FrmCust_admin.cmbMain", "the match box of 870 twips; its dropped list is 2500 wide"},
        {"FrmRpt_4.spList [34,", "a three-digit total in bold in a column of 3 units"},
    };
    QStringList cut;
    int measured = 0;
    const auto measure = [&](platform::Form* f) {
        for (auto* sp : f->findChildren<platform::fpSpread*>()) {
            if (!sp->isVisible()) continue;
            cut << CutCells(Where(f, sp), sp);
            ++measured;
        }
        for (QWidget* w : f->findChildren<QWidget*>()) {
            // The grids' own parts (editors, headers) are measured as cells.
            bool inGrid = false;
            for (QWidget* p = w->parentWidget(); p && !inGrid; p = p->parentWidget())
                inGrid = qobject_cast<platform::fpSpread*>(p) != nullptr;
            if (!w->isVisible() || inGrid) continue;
            const QString text = ShownText(w);
            if (text.isEmpty()) continue;
            ++measured;
            const double need = QFontMetricsF(w->font()).horizontalAdvance(text);
            const int has = TextRoom(w);
            if (need > has)
                cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4")
                           .arg(Where(f, w), text)
                           .arg(std::ceil(need))
                           .arg(has);
        }
    };
    ForEachWindow(measure, true);
    // The print preview, over the customer list.
    auto* list = qobject_cast<masterdata::ListWindow*>(shell::LoadWindow("FrmCust_admin"));
    ASSERT_NE(list, nullptr);
    list->QueryList();
    const QString savedApp =
        std::exchange(printing::gPrinting().gPrintAppName, QStringLiteral("WindowLookTest"));
    bool previewed = false;
    seams.modalHandlers.enqueue([&](QWidget* w) {
        auto* pv = qobject_cast<printing::fuSPPrint_Preview*>(w);
        ASSERT_NE(pv, nullptr);
        measure(pv);
        previewed = true;
        pv->Unload();
    });
    printing::SpreadPreview(list->ListGrid(), list->objectName(), "list", "shop", "", 1, 0.5, 0.5,
                            0.5, 0.5, true, 1);
    printing::gPrinting().gPrintAppName = savedApp;
    EXPECT_TRUE(previewed);

    EXPECT_GT(measured, 200);
    QStringList unknown;
    for (const QString& c : cut)
        if (std::none_of(std::begin(known), std::end(known),
                         [&](const Known& k) { return c.startsWith(QString::fromUtf8(k.where)); }))
            unknown << c;
    EXPECT_TRUE(unknown.isEmpty()) << unknown.size() << " texts cut:\n"
                                   << unknown.join("\n").toStdString();
    for (const Known& k : known)  // each reason still stands (else drop it from the list)
        EXPECT_TRUE(std::any_of(cut.begin(), cut.end(),
                                [&](const QString& c) { return c.startsWith(k.where); }))
            << k.where << " fits now";
}

namespace {

// The caption a control shows (a button, a label, a frame, a panel), or "".
QString CaptionOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* p = qobject_cast<platform::SSPanel*>(w)) return p->Caption();
    return {};
}

// The letter a caption underlines ("수정 &E": Qt::Key_E), or 0.
int CaptionLetter(const QString& caption) {
    const QKeySequence k = QKeySequence::mnemonic(caption);
    return k.isEmpty() ? 0 : k[0].key();
}

}  // namespace

// A child window shares the main frame's window and so its menu bar's Alt+letters: each
// letter that a caption of the active child names reaches the child's control (a button is
// pressed, a label's buddy or a frame's first box takes the focus); the rest open the menu
// bar's entry.
TEST_F(EveryWindow, ChildWindowsCaptionLettersComeBeforeTheMenuBars) {
    QHash<int, QAction*> menu;
    for (QAction* a : main->menuBar->actions())
        if (const int key = CaptionLetter(a->text())) menu.insert(key, a);
    ASSERT_TRUE(menu.contains(Qt::Key_E));
    auto alt = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    };
    QStringList pressed;
    int children = 0;
    ForEachWindow([&](platform::Form* f) {
        if (!f->SubWindow()) return;  // a window of its own holds no menu bar
        ++children;
        main->activateWindow();
        QApplication::setActiveWindow(main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }));
        QWidget* home = QApplication::focusWidget();
        ASSERT_TRUE(home && f->isAncestorOf(home));
        QSet<int> named;
        for (QWidget* c : f->findChildren<QWidget*>()) {
            const int key = CaptionLetter(CaptionOf(c));
            if (!key || !c->isVisible() || !c->isEnabled()) continue;
            named.insert(key);
            if (!menu.contains(key)) continue;
            SCOPED_TRACE(Where(f, c).toStdString());
            pressed << Where(f, c);
            if (auto* b = qobject_cast<QAbstractButton*>(c)) {
                // Pressed is enough: what the button then does is its window's business.
                const QSignalBlocker quiet(b);
                const bool checked = b->isChecked();
                alt(key);
                EXPECT_TRUE(b->isDown());
                EXPECT_TRUE(QTest::qWaitFor([b] { return !b->isDown(); }));
                b->setChecked(checked);
            } else {
                QWidget* to = nullptr;
                if (auto* l = qobject_cast<QLabel*>(c)) to = l->buddy();
                if (qobject_cast<QGroupBox*>(c))
                    for (QWidget* in : c->findChildren<QWidget*>())
                        if (!to && (in->focusPolicy() & Qt::TabFocus) && in->isVisible()) to = in;
                ASSERT_NE(to, nullptr) << "the caption's letter leads nowhere";
                alt(key);
                EXPECT_EQ(QApplication::focusWidget(), to);
            }
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_TRUE(seams.shown.isEmpty());
            home->setFocus();
        }
        for (auto it = menu.cbegin(); it != menu.cend(); ++it) {
            if (named.contains(it.key())) continue;
            SCOPED_TRACE(it.value()->text().toStdString());
            if (QMenu* m = it.value()->menu()) {
                alt(it.key());
                EXPECT_TRUE(
                    QTest::qWaitFor([m] { return QApplication::activePopupWidget() == m; }));
                m->close();
                if (QApplication::focusWidget() == main->menuBar)  // the bar keeps the keyboard
                    QTest::keyClick(main->menuBar, Qt::Key_Escape);
            } else {
                // The entry asks first (remote support, home page, exit); No leaves it.
                seams.msgAnswers.enqueue(platform::vbNo);
                alt(it.key());
                EXPECT_EQ(seams.shown.size(), 1);
                seams.shown.clear();
            }
            home->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == home; }));
        }
    });
    EXPECT_GT(children, 10);
    // The record lists' "수정 &E" meets the menu bar's " 원격지원(&E) ".
    for (const char* list :
         {"FrmCust_admin.btnRecEdit", "FrmProd_admin.btnRecEdit", "frmLUser_admin.btnRecEdit"})
        EXPECT_TRUE(pressed.contains(QString::fromLatin1(list))) << list;
}
