// The real message box of the system (not the scripted one of the other tests).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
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
