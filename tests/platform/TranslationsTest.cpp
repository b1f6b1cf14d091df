// Qt's own texts in Korean, whatever the locale of the machine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include "platform/TextLiteral.h"
#include "platform/Translations.h"

using platform::U;

TEST(QtTranslations, StandardButtonsSpeakKoreanUnderAnEnglishLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Before installing, the English default gives the untranslated text, so the Korean below
    // comes from the installed translator.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    QTranslator* tr = platform::InstallQtTranslations();
    ASSERT_NE(tr, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), U("취소"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), U("예(&Y)"));
    // The translator and the default locale are put back so later tests in the same process see
    // neither.
    QCoreApplication::removeTranslator(tr);
    delete tr;
    QLocale::setDefault(before);
}
