#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "platform/Cp949.h"
#include "platform/IniFile.h"
#include "platform/Places.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/TextLiteral.h"
#include "support/ScriptedSeams.h"
#include "support/TinyDisk.h"

using namespace platform;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every file of a folder, hidden ones too (a temporary file left behind would be one).
QStringList FilesIn(const QString& dir) {
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

}  // namespace

TEST(SettingsStore, MissingIsNotEmptyAndValuesSurvive) {
    const QString app = U("Tarvel공통");
    const QString sec = U("메인배경");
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
    ASSERT_TRUE(WriteIni(f, U("창이름"), "k", U("값")));
    ASSERT_TRUE(WriteIni(f, "FORMPOSITION", "left", "300"));  // rewritten in place
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = FromCp949(file.readAll());
    EXPECT_EQ(text, U("[FormPosition]\r\nleft=300\r\nTOP=45\r\n[창이름]\r\nk=값\r\n"));
    EXPECT_EQ(ReadIni(f, "formPOSITION", "Left", ""), "300");
    EXPECT_EQ(ReadIni(f, U("창이름"), "K", ""), U("값"));
    ASSERT_TRUE(WriteIni(f, "FormPosition", "Width", "  123456789012  "));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Width", "", 10), "123456789");  // buffer of 10
    ASSERT_TRUE(DeleteIniKey(f, "FormPosition", "TOP"));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Top", "none"), "none");
    ASSERT_TRUE(DeleteIniSection(f, "FormPosition"));
    EXPECT_EQ(ReadIni(f, "FormPosition", "Left", "none"), "none");
    EXPECT_EQ(ReadIni(f, U("창이름"), "k", ""), U("값"));
}

// A write the reader would not read back as the same key and value is refused: a line
// break would start lines of its own (a section, a key), a name the reader takes apart
// would never be found again, a line too long (the key's, or the section's that the write
// adds) would leave the file unread. The file stays as it was, and the refusal says why;
// IniRefusal answers "" exactly for what WriteIni writes.
TEST(IniFile, ASectionKeyOrValueItsReaderWouldNotReadBackIsNotWritten) {
    const QString at64KiB(65533, 'a');  // with "[]" or "z=" and the CR: 65536 bytes
    const struct {
        const char* what;
        QString section, key, value;
        const char* why;  // "" when it is written
    } cases[] = {
        {"LF in a value", "A", "k", "a\n[B]\nz=1", "값에 줄바꿈 문자가 있습니다."},
        {"CR LF in a value", "A", "k", "a\r\n[B]\r\nz=1", "값에 줄바꿈 문자가 있습니다."},
        {"CR in a value", "A", "k", "a\r[B]", "값에 줄바꿈 문자가 있습니다."},
        {"a line break in a key", "A", "k\n[B]\nz", "1", "키 이름에 줄바꿈 문자가 있습니다."},
        {"a line break in a section", "A]\r\n[B", "z", "1", "섹션 이름에 줄바꿈 문자가 있습니다."},
        {"] in a section", "B]x", "z", "1", "섹션 이름에 \"]\" 문자가 있습니다."},
        {"blanks around a section", " B ", "z", "1", "섹션 이름의 앞이나 뒤에 공백이 있습니다."},
        {"= in a key", "B", "z=1", "2", "키 이름에 \"=\" 문자가 있습니다."},
        {"a key read as a comment", "B", ";z", "1", "키 이름이 \";\" 문자로 시작합니다."},
        {"a key read as a section", "B", "[z", "1", "키 이름이 \"[\" 문자로 시작합니다."},
        {"blanks around a key", "B", " z", "1", "키 이름의 앞이나 뒤에 공백이 있습니다."},
        {"no key", "B", "", "1", "키 이름이 비어 있습니다."},
        {"a key line of 64 KiB", "B", "z", at64KiB, ""},
        {"a key line over 64 KiB", "B", "z", at64KiB + "a",
         "한 줄이 너무 깁니다: 65537바이트 (최대 65536바이트)."},
        {"a line over 64 KiB", "B", "z", QString(70000, 'a'),
         "한 줄이 너무 깁니다: 70003바이트 (최대 65536바이트)."},
        {"a section line of 64 KiB", at64KiB, "z", "1", ""},
        {"a section line over 64 KiB", at64KiB + "a", "z", "1",
         "한 줄이 너무 깁니다: 65537바이트 (최대 65536바이트)."},
        {"a section of 70,000 characters", QString(70000, 'B'), "z", "1",
         "한 줄이 너무 깁니다: 70003바이트 (최대 65536바이트)."},
        {"a section of two-byte characters over 64 KiB", U("가").repeated(32767), "z", "1",
         "한 줄이 너무 깁니다: 65537바이트 (최대 65536바이트)."},
        // What reads back stays writable: blanks and quotes inside a value, "=" and "]" in it.
        {"a value of blanks, quotes, = and ]", "A", "k", "a = [B] ; \"q\"", ""},
        // The file is code page 949: a character it lacks would come back as "?".
        {"é in a value", "A", "k", U("café1"),
         "값에 저장할 수 없는 문자가 있습니다: [é](U+00E9) (한글 완성형 코드(CP949)에 없는 "
         "문자는 사용할 수 없습니다.)"},
        {"an emoji in a value, twice", "A", "k", U("pw😀x😀"),
         "값에 저장할 수 없는 문자가 있습니다: [😀](U+1F600) (한글 완성형 코드(CP949)에 없는 "
         "문자는 사용할 수 없습니다.)"},
        {"a key outside the code page", "B", U("Grüñ"), "1",
         "키 이름에 저장할 수 없는 문자가 있습니다: [ü](U+00FC), [ñ](U+00F1) (한글 완성형 "
         "코드(CP949)에 없는 문자는 사용할 수 없습니다.)"},
        {"a section outside the code page", U("✓B"), "z", "1",
         "섹션 이름에 저장할 수 없는 문자가 있습니다: [✓](U+2713) (한글 완성형 코드(CP949)에 "
         "없는 문자는 사용할 수 없습니다.)"},
        {"Hangul, Hanja and symbols of the code page", U("창이름 漢字"), U("키 똠"),
         U("값 ㄱ ※①℃㈜×·§±™€ 漢字"), ""},
        {"plain ASCII", "Plain", "Key_1", "Value 1-2,3.", ""},
    };
    QTemporaryDir dir;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString f = dir.path() + QString("/Form%1.ini").arg(++row);
        ASSERT_TRUE(WriteIni(f, "A", "kept", "1"));
        const QByteArray before = ReadAll(f);
        const QString why = U(c.why);
        EXPECT_EQ(IniRefusal(c.section, c.key, c.value), why);
        EXPECT_EQ(WriteIni(f, c.section, c.key, c.value), why.isEmpty());
        EXPECT_EQ(ReadIni(f, "A", "kept", "none"), "1");
        if (why.isEmpty()) {
            EXPECT_EQ(ReadIni(f, c.section, c.key, "none", c.value.size() + 1), c.value);
            continue;
        }
        EXPECT_EQ(ReadAll(f), before);
        EXPECT_EQ(ReadIni(f, c.section, c.key, "none"), "none");
        EXPECT_EQ(ReadIni(f, "B", "z", "none"), "none");
    }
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
    EXPECT_EQ(in.readAll(),
              QByteArray("; comment\r\n[A]\r\nx = \"quoted\" \r\nz=2\r\n\r\n[B]\r\ny=1\r\n"));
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
    EXPECT_TRUE(seams.lastMsg().startsWith(U("설정을 저장할 수 없습니다.")));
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

TEST(SettingsStore, FullDiskKeepsEveryFileAsItWasAndSaysSo) {
    testsupport::ScriptedSeams seams;
    const QString folder = ConfigFolder();
    testsupport::TinyDisk disk(folder, 64);
    ASSERT_TRUE(disk.ok()) << disk.why().toStdString();

    const QString app = "Salvenor";
    const QString path = SettingsFilePath(app);
    const auto Value = [](int i) {
        return U("값 %1: a printer's name, an offset, a remembered login").arg(i);
    };
    for (int i = 0; i < 40; ++i)  // a file of about two kilobytes, as a shop's is
        ASSERT_TRUE(
            SaveSetting(app, "Config", QString("key%1").arg(i, 2, 10, QChar('0')), Value(i)));
    ASSERT_TRUE(SaveSetting(app, "Printer", "offset", "15"));
    const QString layout = folder + "/FrmTest.ini";
    ASSERT_TRUE(WriteIni(layout, "FormPosition", "Left", "120"));
    const QByteArray settingsBefore = ReadAll(path), layoutBefore = ReadAll(layout);
    ASSERT_GT(settingsBefore.size(), 2000);
    ASSERT_TRUE(disk.Fill());

    // Settings writes fail and tell the user, once for the file.
    seams.msgAnswers << vbOK;
    const std::function<bool()> settingsWrites[] = {
        [&] { return SaveSetting(app, "Config", "key00", "changed"); },
        [&] { return SaveSetting(app, "New", "big", QString(20000, 'x')); },
        [&] { return DeleteSetting(app, "Config", "key01"); },
        [&] { return DeleteSection(app, "Config"); },
    };
    for (const auto& write : settingsWrites) {
        EXPECT_FALSE(write());
        EXPECT_EQ(ReadAll(path), settingsBefore);
    }
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.lastMsg().startsWith(U("설정을 저장할 수 없습니다.")));
    EXPECT_TRUE(seams.lastMsg().contains(path));
    EXPECT_TRUE(seams.lastMsg().contains("No space left on device"))
        << seams.lastMsg().toStdString();
    EXPECT_EQ(GetSetting(app, "Config", "key00"), Value(0));

    // Layout files: the write fails (its caller tells the user), the file stays.
    EXPECT_FALSE(WriteIni(layout, "FormPosition", "Left", "9999"));
    EXPECT_FALSE(WriteIni(layout, "FormPosition", "Top", "15"));
    EXPECT_FALSE(DeleteIniKey(layout, "FormPosition", "Left"));
    EXPECT_EQ(ReadAll(layout), layoutBefore);
    EXPECT_EQ(FilesIn(folder), (QStringList{".filler", "FrmTest.ini", "Salvenor.ini"}));

    // With room again, writes go through and a later failure is told anew.
    disk.Free();
    EXPECT_TRUE(SaveSetting(app, "Config", "key00", "changed"));
    EXPECT_EQ(GetSetting(app, "Config", "key00"), "changed");
    EXPECT_EQ(GetSetting(app, "Config", "key39"), Value(39));
    EXPECT_TRUE(WriteIni(layout, "FormPosition", "Left", "9999"));
    EXPECT_EQ(ReadIni(layout, "FormPosition", "Left"), "9999");
    ASSERT_TRUE(disk.Fill());
    seams.msgAnswers << vbOK;
    EXPECT_FALSE(SaveSetting(app, "Config", "key00", "again"));
    EXPECT_EQ(seams.shown.size(), 2);
    EXPECT_EQ(FilesIn(folder), (QStringList{".filler", "FrmTest.ini", "Salvenor.ini"}));
}

// A damaged file (one endless line, a file of hundreds of megabytes) is refused
// unread: every key reads its default, the user is told once naming the file,
// and no write replaces it.
TEST(SettingsStore, DamagedFilesAreRefusedUnreadAndLeftAlone) {
    testsupport::ScriptedSeams seams;
    struct Case {
        const char* name;
        std::function<void(QFile&)> make;
    };
    const Case cases[] = {
        {"one line of 200 MiB",
         [](QFile& f) {
             f.write("[Config]\nkept=1\nk=");
             f.resize(200LL * 1024 * 1024);  // sparse: made at once
         }},
        {"a line just over 64 KiB",
         [](QFile& f) { f.write("[Config]\nkept=1\nk=" + QByteArray(64 * 1024, 'a') + "\n"); }},
        {"a file over 4 MiB of short lines",
         [](QFile& f) {
             f.write("[Config]\nkept=1\n");
             f.write(("k=" + QByteArray(60, 'b') + "\n").repeated(70000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString app = QString("Damaged %1").arg(&c - cases);
        const QString settings = SettingsFilePath(app);
        const QString layout = ConfigFolder() + "/" + app + ".layout.ini";
        for (const QString& path : {settings, layout}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            c.make(f);
        }
        const auto stamp = [](const QString& path) {
            const QFileInfo info(path);
            return std::make_pair(info.size(), info.lastModified());
        };
        const auto settingsBefore = stamp(settings), layoutBefore = stamp(layout);
        ASSERT_GT(settingsBefore.first, 64 * 1024);

        seams.AcceptBoxes(3);  // settings read, settings write, layout read: once each
        EXPECT_EQ(GetSetting(app, "Config", "kept", "default"), "default");
        EXPECT_TRUE(GetAllSettings(app, "Config").isEmpty());
        EXPECT_FALSE(SaveSetting(app, "Config", "kept", "2"));
        EXPECT_EQ(ReadIni(layout, "Config", "kept", "default"), "default");
        EXPECT_EQ(ReadIni(layout, "Config", "k", "default"), "default");
        EXPECT_FALSE(WriteIni(layout, "Config", "kept", "2"));
        EXPECT_FALSE(DeleteIniKey(layout, "Config", "kept"));
        ASSERT_EQ(seams.shown.size(), 3);
        const QString read = U("설정 파일을 읽을 수 없습니다.");
        EXPECT_TRUE(seams.shown[0].text.startsWith(read));
        EXPECT_TRUE(seams.shown[0].text.contains(settings));
        EXPECT_TRUE(seams.shown[1].text.startsWith(U("설정을 저장할 수 없습니다.")));
        EXPECT_TRUE(seams.shown[2].text.startsWith(read));
        EXPECT_TRUE(seams.shown[2].text.contains(layout));
        EXPECT_EQ(stamp(settings), settingsBefore);
        EXPECT_EQ(stamp(layout), layoutBefore);

        // Once the user has removed the file the program reads and writes as usual.
        seams.shown.clear();
        ASSERT_TRUE(QFile::remove(settings));
        ASSERT_TRUE(QFile::remove(layout));
        EXPECT_TRUE(SaveSetting(app, "Config", "kept", "2"));
        EXPECT_EQ(GetSetting(app, "Config", "kept"), "2");
        EXPECT_TRUE(WriteIni(layout, "Config", "kept", "2"));
        EXPECT_EQ(ReadIni(layout, "Config", "kept"), "2");
        EXPECT_TRUE(seams.shown.isEmpty());
    }
}

// A value the reader would refuse is refused by the writer: the settings store
// says so naming the file, the key and the reason, the INI writer answers
// false, and each file stays as it was, every key still readable.
TEST(SettingsStore, AValueItsReaderWouldRefuseIsNotWritten) {
    testsupport::ScriptedSeams seams;
    const QString app = QStringLiteral("LongValue");
    const QString settings = SettingsFilePath(app);
    const QString layout = ConfigFolder() + "/" + app + ".layout.ini";
    QFile::remove(settings);
    QFile::remove(layout);
    ASSERT_TRUE(SaveSetting(app, "Config", "kept", "1"));
    ASSERT_TRUE(WriteIni(layout, "Config", "kept", "1"));
    const QByteArray settingsBefore = ReadAll(settings), layoutBefore = ReadAll(layout);
    struct Case {
        const char* what;
        QString value;
        const char* why;
        bool iniRefuses;  // the INI file's line (code page 949, unescaped) is too long too
    } cases[] = {
        {"a line over 64 KiB", QString(70000, 'a'), "한 줄이 너무 깁니다: 70005바이트", true},
        {"a line over 64 KiB once escaped", QString(40000, '\n'),
         "한 줄이 너무 깁니다: 80005바이트", false},
        {"Hangul over 64 KiB in UTF-8", QString(30000, QChar(0xAC00)),
         "한 줄이 너무 깁니다: 90005바이트", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seams.shown.clear();
        seams.AcceptBoxes(1);
        EXPECT_FALSE(SaveSetting(app, "Config", "long", c.value));
        ASSERT_EQ(seams.shown.size(), 1);
        const QString& text = seams.shown[0].text;
        EXPECT_TRUE(text.startsWith(U("설정을 저장하지 않았습니다.")));
        EXPECT_TRUE(text.contains(settings));
        EXPECT_TRUE(text.contains(QString::fromUtf8("[Config] long: ") + QString::fromUtf8(c.why)))
            << text.toStdString();
        EXPECT_EQ(ReadAll(settings), settingsBefore);
        EXPECT_EQ(GetSetting(app, "Config", "kept", "default"), "1");
        if (c.iniRefuses) {
            EXPECT_FALSE(WriteIni(layout, "Config", "long", c.value));
            EXPECT_EQ(ReadAll(layout), layoutBefore);
        }
        EXPECT_EQ(ReadIni(layout, "Config", "kept", "default"), "1");
        EXPECT_EQ(seams.shown.size(), 1);
    }
    // A file over 4 MiB of lines each within the bound is refused the same way.
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[Many]\n");
        for (int i = 0; i < 69; ++i)
            f.write("k" + QByteArray::number(i) + "=" + QByteArray(60000, 'b') + "\n");
    }
    const QByteArray full = ReadAll(settings);
    ASSERT_EQ(GetSetting(app, "Many", "k68").size(), 60000);
    seams.shown.clear();
    seams.AcceptBoxes(1);
    EXPECT_FALSE(SaveSetting(app, "Many", "more", QString(60000, 'b')));
    ASSERT_EQ(seams.shown.size(), 1);
    EXPECT_TRUE(seams.shown.last().text.contains(U("파일이 너무 큽니다")));
    EXPECT_EQ(ReadAll(settings), full);
    EXPECT_EQ(GetSetting(app, "Config", "kept", "default"), "1");
    // Values within the bounds are stored as before.
    EXPECT_TRUE(SaveSetting(app, "Config", "kept", "2"));
    EXPECT_EQ(GetSetting(app, "Config", "kept"), "2");
}
