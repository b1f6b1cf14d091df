// The real message box and printer dialog, the seams' defaults (not the
// scripted ones of the other tests).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "platform/PrinterAccess.h"
#include "platform/Seams.h"
#include "platform/TextLiteral.h"
#include "support/TestPrinters.h"

using platform::U;

TEST(SystemMessageBox, AnEmptyTitleStaysBlankAndAGivenOneIsShown) {
    platform::ResetSeams();
    for (const QString& title : {QString(), QStringLiteral("Salvenor")}) {
        QString shownTitle;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownTitle = box->windowTitle();
            box->accept();
        });
        EXPECT_EQ(platform::SysMsgBox("text", platform::vbOKOnly, title), platform::vbOK);
        // Blank but not empty: an empty title would show the program's name.
        if (title.isEmpty()) {
            EXPECT_FALSE(shownTitle.isEmpty());
            EXPECT_TRUE(shownTitle.trimmed().isEmpty());
        } else {
            EXPECT_EQ(shownTitle, title);
        }
    }
}

// The printer dialog is judged by what a user meets in it, never by the names
// of its parts: each control shown that can take the focus, as the user knows
// it (a button by its caption, a list by its rows, a choice box by its
// entries); anything else by its kind and name, so that an unexpected part
// stands out in the comparison.
QString Offer(const QWidget* w) {
    if (!w) return QStringLiteral("(no focus)");
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().remove('&');
    if (auto* v = qobject_cast<const QAbstractItemView*>(w)) {
        QStringList rows;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            rows << v->model()->index(r, 0).data().toString();
        return "list: " + rows.join(", ");
    }
    if (auto* c = qobject_cast<const QComboBox*>(w)) {
        QStringList entries;
        for (int i = 0; i < c->count(); ++i) entries << c->itemText(i);
        return "choice: " + entries.join(", ");
    }
    return QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
}

// Shown: visible, enabled or greyed out. Reachable: visible, enabled and on the
// Tab chain.
QString Controls(QWidget* dlg, bool reachableOnly) {
    QStringList offers;
    for (QWidget* w : dlg->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dlg) || w->focusPolicy() == Qt::NoFocus) continue;
        if (reachableOnly && !(w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))) continue;
        offers << Offer(w);
    }
    offers.sort();
    return offers.join(" | ");
}

// The list the user moves in (a list's header is an item view too, but takes
// no focus).
QAbstractItemView* ListIn(QWidget* dlg) {
    for (auto* v : dlg->findChildren<QAbstractItemView*>())
        if (v->isVisibleTo(dlg) && v->focusPolicy() != Qt::NoFocus) return v;
    return nullptr;
}

// The printers the list highlights.
QString Highlighted(QWidget* dlg) {
    QStringList rows;
    if (QAbstractItemView* v = ListIn(dlg))
        for (const QModelIndex& i : v->selectionModel()->selectedRows())
            rows << i.data().toString();
    return rows.join(", ");
}

QAbstractButton* ButtonCaptioned(QWidget* dlg, const QString& caption) {
    for (auto* b : dlg->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(dlg) && b->text().remove('&') == caption) return b;
    return nullptr;
}

bool Activate(QWidget* dlg) {
    dlg->activateWindow();
    QApplication::setActiveWindow(dlg);
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == dlg; });
}

void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    QTest::keyClick(f, static_cast<Qt::Key>(key), mods);
}

// Opens the printer dialog and runs `steps` on it once it is shown. A dialog
// the steps leave open is cancelled, so that a failed step ends the test
// instead of leaving it waiting; the answer says whether the steps closed it.
bool WithPrinterDialog(const std::function<void(QDialog*)>& steps) {
    bool closedBySteps = false;
    QTimer::singleShot(0, [&] {
        QPointer<QDialog> dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg) {
            ADD_FAILURE() << "no dialog is shown";
            return;
        }
        steps(dlg);
        closedBySteps = !dlg || !dlg->isVisible();
        if (!closedBySteps) dlg->reject();
    });
    platform::ShowPrinterDialog();
    return closedBySteps;
}

const QStringList kPrinters{"PDF-A", "PDF-B", "PDF-C"};

TEST(SystemPrinterDialog, OffersThePrintersAndItsTwoButtonsOnly) {
    platform::ResetSeams();
    testsupport::TestPrinters printers(kPrinters);
    ASSERT_TRUE(platform::SetPrinterByName("PDF-B"));
    QString title, shown, reachable, firstFocus, highlighted, afterKeys;
    QStringList tabStops;
    WithPrinterDialog([&](QDialog* dlg) {
        title = dlg->windowTitle();
        shown = Controls(dlg, false);
        reachable = Controls(dlg, true);
        highlighted = Highlighted(dlg);
        ASSERT_TRUE(Activate(dlg));
        firstFocus = Offer(QApplication::focusWidget());
        // Keys that would open a part held back or walk into it: the letters
        // of an options, print or file part, Tab round the dialog, arrows.
        for (const char letter : {'O', 'P', 'F'}) Key(letter, Qt::AltModifier);
        for (int i = 0; i < 12; ++i) {
            Key(i % 3 == 2 ? Qt::Key_Down : Qt::Key_Tab);
            if (!tabStops.contains(Offer(QApplication::focusWidget())))
                tabStops << Offer(QApplication::focusWidget());
        }
        afterKeys = Controls(dlg, false);
    });
    const QString list = "list: PDF-A, PDF-B, PDF-C";
    QStringList offers{U("확인"), U("취소"), list};
    offers.sort();
    const QString expected = offers.join(" | ");
    EXPECT_EQ(title.toStdString(), U("프린터 설정").toStdString());
    EXPECT_EQ(shown.toStdString(), expected.toStdString());
    EXPECT_EQ(reachable.toStdString(), expected.toStdString());
    EXPECT_EQ(afterKeys.toStdString(), expected.toStdString());
    tabStops.sort();
    EXPECT_EQ(tabStops.join(" | ").toStdString(), expected.toStdString());
    EXPECT_EQ(firstFocus.toStdString(), list.toStdString());
    EXPECT_EQ(highlighted.toStdString(), "PDF-B");
    EXPECT_EQ(platform::CurrentPrinterName().toStdString(), "PDF-B");  // cancelled
}

TEST(SystemPrinterDialog, OKMakesTheChosenPrinterCurrentAndCancelChangesNothing) {
    platform::ResetSeams();
    auto click = [](const char* caption) {
        return [caption](QDialog* dlg) {
            QAbstractButton* b = ButtonCaptioned(dlg, U(caption));
            ASSERT_NE(b, nullptr) << caption;
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    auto keys = [](std::vector<int> list) {
        return [list](QDialog*) {
            for (int k : list) Key(k);
        };
    };
    // A real double click, as the window system delivers it: a click, then a second press
    // that comes as the double click, and its release.
    auto doubleClick = [](QAbstractItemView* view, QPoint at) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
    };
    struct Case {
        const char* what;
        QStringList printers;
        std::function<void(QDialog*)> steps;
        QString current;  // after the dialog, from "PDF-B"
    } cases[] = {
        {"Down, Enter", kPrinters, keys({Qt::Key_Down, Qt::Key_Return}), "PDF-C"},
        {"Up, keypad Enter", kPrinters, keys({Qt::Key_Up, Qt::Key_Enter}), "PDF-A"},
        {"Home, Tab to OK, Space", kPrinters, keys({Qt::Key_Home, Qt::Key_Tab, Qt::Key_Space}),
         "PDF-A"},
        {"Down, Esc", kPrinters, keys({Qt::Key_Down, Qt::Key_Escape}), "PDF-B"},
        {"Down, Tab twice to Cancel, Enter", kPrinters,
         keys({Qt::Key_Down, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}), "PDF-B"},
        {"click PDF-C, click OK", kPrinters,
         [&](QDialog* dlg) {
             QAbstractItemView* view = ListIn(dlg);
             ASSERT_NE(view, nullptr);
             const QModelIndex last = view->model()->index(2, 0);
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(last).center());
             click("확인")(dlg);
         },
         "PDF-C"},
        {"Down, click Cancel", kPrinters,
         [&](QDialog* dlg) {
             keys({Qt::Key_Down})(dlg);
             click("취소")(dlg);
         },
         "PDF-B"},
        {"double click PDF-A", kPrinters,
         [&](QDialog* dlg) {
             QAbstractItemView* view = ListIn(dlg);
             ASSERT_NE(view, nullptr);
             doubleClick(view, view->visualRect(view->model()->index(0, 0)).center());
         },
         "PDF-A"},
        {"Down, double click below the printers, Esc", kPrinters,
         [&](QDialog* dlg) {
             keys({Qt::Key_Down})(dlg);
             QAbstractItemView* view = ListIn(dlg);
             ASSERT_NE(view, nullptr);
             const QRect last = view->visualRect(view->model()->index(2, 0));
             const QPoint below(last.center().x(), last.bottom() + last.height());
             ASSERT_TRUE(view->viewport()->rect().contains(below));
             ASSERT_FALSE(view->indexAt(below).isValid());
             doubleClick(view, below);
             ASSERT_TRUE(dlg->isVisible()) << "a double click on no printer closed the dialog";
             keys({Qt::Key_Escape})(dlg);
         },
         "PDF-B"},
        {"no printer, Enter", {}, keys({Qt::Key_Return}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestPrinters printers(c.printers);
        if (!c.printers.isEmpty()) {
            ASSERT_TRUE(platform::SetPrinterByName("PDF-B"));
        }
        const bool closed = WithPrinterDialog([&](QDialog* dlg) {
            ASSERT_TRUE(Activate(dlg));
            c.steps(dlg);
        });
        EXPECT_TRUE(closed);
        EXPECT_EQ(platform::CurrentPrinterName().toStdString(), c.current.toStdString());
    }
}
