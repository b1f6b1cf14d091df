// The real message box and printer dialog of the system (not the scripted
// ones of the other tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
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

// The printer dialog reads nothing back: it offers the printers, never a
// file to print into.
TEST(SystemPrinterDialog, OffersThePrintersAndNoFile) {
    platform::ResetSeams();
    QStringList offered;
    bool fileBox = true;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        auto* printers = dlg->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        for (int i = 0; i < printers->count(); ++i)
            if (!printers->itemText(i).isEmpty()) offered << printers->itemText(i);
        auto* file = dlg->findChild<QLineEdit*>("filename");
        fileBox = file && file->isVisibleTo(dlg);
        dlg->reject();
    });
    platform::ShowPrinterDialog();
    EXPECT_EQ(offered, QPrinterInfo::availablePrinterNames());
    EXPECT_FALSE(fileBox);
}
