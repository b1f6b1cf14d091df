#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Cp949.h"
#include "platform/IniFile.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedSeams.h"

using namespace platform;

TEST(SettingsStore, MissingIsNotEmptyAndValuesSurvive) {
    const QString app = QString::fromUtf8("Tarvel공통");
    const QString sec = QString::fromUtf8("메인배경");
    EXPECT_FALSE(FindSetting(app, sec, "k").has_value());
    EXPECT_EQ(GetSetting(app, sec, "k", "dflt"), "dflt");
    SaveSetting(app, sec, "k", "");
    ASSERT_TRUE(FindSetting(app, sec, "k").has_value());
    EXPECT_EQ(GetSetting(app, sec, "k", "dflt"), "");
    SaveSetting(app, sec, "multi", "a=b\\c\r\nd");
    SaveSetting(app, "other", "k", "x");
    EXPECT_EQ(GetSetting(app, sec, "multi"), "a=b\\c\r\nd");
    EXPECT_EQ(GetSetting(app, "other", "k"), "x");
    DeleteSetting(app, sec, "k");
    EXPECT_FALSE(FindSetting(app, sec, "k").has_value());
    DeleteSection(app, "other");
    EXPECT_FALSE(FindSetting(app, "other", "k").has_value());
    EXPECT_EQ(QFile(SettingsFilePath(app)).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
}

TEST(IniFile, ProfileStringBehaviour) {
    QTemporaryDir dir;
    const QString f = dir.path() + "/sub/Form.ini";
    EXPECT_EQ(ReadIni(f, "S", "k", "  def  "), "def");  // no file: trimmed default
    ASSERT_TRUE(WriteIni(f, "FormPosition", "Left", "120"));
    ASSERT_TRUE(WriteIni(f, "formposition", "TOP", "45"));
    ASSERT_TRUE(WriteIni(f, QString::fromUtf8("창이름"), "k", QString::fromUtf8("값")));
    ASSERT_TRUE(WriteIni(f, "FORMPOSITION", "left", "300"));  // rewritten in place
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromCp949(file.readAll());
    EXPECT_EQ(text, QString::fromUtf8("[FormPosition]\r\nleft=300\r\nTOP=45\r\n[창이름]\r\nk=값\r\n"));
    EXPECT_EQ(ReadIni(f, "formPOSITION", "Left", ""), "300");
    EXPECT_EQ(ReadIni(f, QString::fromUtf8("창이름"), "K", ""), QString::fromUtf8("값"));
    ASSERT_TRUE(WriteIni(f, "FormPosition", "Width", "  123456789012  "));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Width", "", 10), "123456789");  // buffer of 10
    ASSERT_TRUE(DeleteIniKey(f, "FormPosition", "TOP"));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Top", "none"), "none");
    ASSERT_TRUE(DeleteIniSection(f, "FormPosition"));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Left", "none"), "none");
    EXPECT_EQ(ReadIni(f, QString::fromUtf8("창이름"), "k", ""), QString::fromUtf8("값"));
}

TEST(IniFile, KeepsForeignLinesAndComments) {
    QTemporaryDir dir;
    const QString f = dir.path() + "/x.ini";
    {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("; comment\r\n[A]\r\nx = \"quoted\" \r\n\r\n[B]\r\ny=1\r\n");
    }
    EXPECT_EQ(ReadIni(f, "a", "X"), "quoted");
    ASSERT_TRUE(WriteIni(f, "A", "z", "2"));
    QFile in(f);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("; comment\r\n[A]\r\nx = \"quoted\" \r\nz=2\r\n\r\n[B]\r\ny=1\r\n"));
}

TEST(SettingsStore, FailedWriteIsReportedOnceAndChangesNothing) {
    testsupport::ScriptedSeams seams;
    seams.strict = true;
    const QString app = "SettingsWriteFailure";
    const QString path = SettingsFilePath(app);
    QFile::remove(path);
    ASSERT_TRUE(SaveSetting(app, "Config", "kept", "1"));
    // A folder standing where the file belongs: it can be neither read nor replaced.
    ASSERT_TRUE(QFile::rename(path, path + ".keep"));
    ASSERT_TRUE(QDir().mkpath(path));

    seams.msgAnswers << vbOK;
    EXPECT_FALSE(SaveSetting(app, "Config", "k", "v"));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(QString::fromUtf8("설정을 저장할 수 없습니다.")));
    EXPECT_TRUE(seams.lastMsg().contains(path));
    EXPECT_EQ(seams.shown.last().style, vbOKOnly + vbExclamation);
    EXPECT_FALSE(LastSettingsError().isEmpty());
    // The same file failing again tells nobody twice.
    EXPECT_FALSE(DeleteSetting(app, "Config", "kept"));
    EXPECT_FALSE(DeleteSection(app, "Config"));
    EXPECT_EQ(seams.shown.size(), 1);

    ASSERT_TRUE(QDir(path).removeRecursively());
    ASSERT_TRUE(QFile::rename(path + ".keep", path));
    EXPECT_EQ(GetSetting(app, "Config", "kept"), "1");  // the old file is untouched
    EXPECT_FALSE(FindSetting(app, "Config", "k").has_value());
    EXPECT_TRUE(SaveSetting(app, "Config", "k", "v"));
    EXPECT_TRUE(LastSettingsError().isEmpty());

    // After a success a new failure is told again.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    seams.msgAnswers << vbOK;
    EXPECT_FALSE(SaveSetting(app, "Config", "k", "w"));
    EXPECT_EQ(seams.shown.size(), 2);
    QDir(path).removeRecursively();
}
