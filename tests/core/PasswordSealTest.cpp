// The sealed remembered password: what is sealed opens again, and nothing
// changed, foreign, old or sealed under another installation's key opens.
#include <gtest/gtest.h>

#include <QByteArray>

#include "core/InstallSettings.h"
#include "core/PasswordSeal.h"

namespace {

TEST(PasswordSeal, RoundTripTamperOldFormAndOtherKey) {
    for (const char* pwd : {"", "PW1", "비밀번호123", "a=b;c", "       "}) {
        const QString s = core::SealPassword(QString::fromUtf8(pwd));
        ASSERT_TRUE(s.startsWith("enc2:")) << pwd;
        EXPECT_FALSE(s.contains(QString::fromUtf8(pwd)) && *pwd);
        EXPECT_EQ(core::OpenSealedPassword(s), QString::fromUtf8(pwd));
    }
    // Each sealing takes a new nonce: the same password never reads the same twice.
    EXPECT_NE(core::SealPassword("PW1"), core::SealPassword("PW1"));

    // Any changed byte of the nonce, the tag or the text is refused.
    const QString sealed = core::SealPassword("PW1");
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(5).toLatin1());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray bad = raw;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        EXPECT_FALSE(core::OpenSealedPassword("enc2:" + QString::fromLatin1(bad.toBase64())))
            << "byte " << i;
    }
    EXPECT_FALSE(core::OpenSealedPassword("enc2:" + QString::fromLatin1(raw.left(30).toBase64())));
    EXPECT_FALSE(core::OpenSealedPassword("enc2:!!!").has_value());
    EXPECT_FALSE(core::OpenSealedPassword("UFcx").has_value());  // plain Base64 of "PW1"
    EXPECT_FALSE(core::OpenSealedPassword("").has_value());
    // The older keyed-hash form of "PW1" (whatever key it was made under) opens no more.
    EXPECT_FALSE(core::OpenSealedPassword("enc1:AQIDBAUGBwjE+tUr1R8CD9c+qkSXXOYjWHoh").has_value());

    // Another installation's key: the value stays shut.
    const QString key = core::GetInstallSetting("PasswordKey", QString());
    ASSERT_EQ(key.size(), 64);
    ASSERT_TRUE(core::SaveInstallSetting("PasswordKey", QString(64, 'a')));
    EXPECT_FALSE(core::OpenSealedPassword(sealed).has_value());
    ASSERT_TRUE(core::SaveInstallSetting("PasswordKey", key));
    EXPECT_EQ(core::OpenSealedPassword(sealed), QString("PW1"));
}

}  // namespace
