// The real message box and printer dialog of the system (not the scripted
// ones of the other tests).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/Seams.h"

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

// What the printer dialog offers, every control a user can reach in it: the
// printer list and its two buttons, never the job settings of Qt's dialog (range,
// copies, order, file, properties), which nothing reads.
QString ControlName(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && w->objectName().isEmpty())
        return b->text().remove('&');
    return w->objectName();
}

QStringList ReachableControls(QWidget* dlg) {
    QStringList names;
    for (QWidget* w : dlg->findChildren<QWidget*>())
        if (w->isVisibleTo(dlg) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            names << ControlName(w);
    names.sort();
    return names;
}

TEST(SystemPrinterDialog, OffersThePrinterAndNothingItWouldThrowAway) {
    platform::ResetSeams();
    QStringList offered, shown, afterKeys, tabStops, expected;
    QString title;
    bool fileBox = true;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        auto* printers = dlg->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        for (int i = 0; i < printers->count(); ++i)
            if (!printers->itemText(i).isEmpty()) offered << printers->itemText(i);
        auto* box = dlg->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
        expected = QStringList{"printers", QString::fromUtf8("확인"),
                               box->button(QDialogButtonBox::Cancel)->text().remove('&')};
        expected.sort();
        shown = ReachableControls(dlg);
        auto* file = dlg->findChild<QLineEdit*>("filename");
        fileBox = file && file->isVisibleTo(dlg);
        // The keys that opened the job settings and walked into them: the
        // letters of the options button and of the file box, Tab round the
        // dialog, arrows.
        dlg->activateWindow();
        QApplication::setActiveWindow(dlg);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dlg; }));
        for (const char letter : {'O', 'F'})
            QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
        for (int i = 0; i < 12; ++i) {
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            QTest::keyClick(f, i % 3 == 2 ? Qt::Key_Down : Qt::Key_Tab);
            f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            if (!tabStops.contains(ControlName(f))) tabStops << ControlName(f);
        }
        tabStops.sort();
        afterKeys = ReachableControls(dlg);
        dlg->reject();
    });
    platform::ShowPrinterDialog();
    EXPECT_EQ(offered, QPrinterInfo::availablePrinterNames());
    EXPECT_EQ(title.toStdString(), "프린터 설정");
    EXPECT_FALSE(fileBox);
    auto text = [](const QStringList& names) { return names.join(", ").toStdString(); };
    EXPECT_EQ(text(shown), text(expected));
    EXPECT_EQ(text(afterKeys), text(expected));
    EXPECT_EQ(text(tabStops), text(expected));
}
