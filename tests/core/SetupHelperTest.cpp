// salvenor-setup, the program the scripts write installation settings with, run as they
// run it: its exit status, what it says on the error output, and the file it leaves.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "core/Codecs.h"
#include "core/InstallSettings.h"
#include "platform/Cp949.h"
#include "platform/TextLiteral.h"

using platform::U;

namespace {

struct SetupRun {
    int status = -1;
    QString said;  // the error output
};

// Runs `salvenor-setup args` with its program folder in `home`.
SetupRun RunSetup(const QString& home, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SALVENOR_HOME", home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(SALVENOR_SETUP_PROGRAM), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "salvenor-setup did not finish: " << p.errorString().toStdString();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// The file's bytes; "<no file>" when there is none.
QByteArray Contents(const QString& path) {
    QFile f(path);
    if (!f.exists()) return "<no file>";
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The password the program connects with when the connection settings keep their
// default, read from `file` as its own installation settings file; "<unreadable>" when
// it would stop at start instead.
QString PasswordProgramReads(const QString& file) {
    const QString own = core::InstallSettingsFile();
    QFile::remove(own);
    if (!QFile::copy(file, own)) return "<no copy>";
    QString pwd;
    const bool read = core::TryBase64Decode(core::DefaultServerPWD(), &pwd);
    QFile::remove(own);
    return read ? pwd : "<unreadable>";
}

}  // namespace

// A key or value the file would not read back is refused as such, with why, and the file
// (or its absence) stays as it was; a file that cannot be written is told as that.
// DefaultPWD takes the plain password, and the program must read that password back.
TEST(SetupHelper, InstallSettingTellsARefusalApartFromAFailedWrite) {
    const QByteArray kept = "[Install]\r\nDefaultIP=10.0.0.1\r\n";
    const QString noPwdChars =
        U("salvenor-setup: refused [Install] DefaultPWD: 암호에 쓸 수 없는 문자가 있습니다: "
          "%2 (접속 설정의 암호는 한 글자를 1바이트로 저장하므로 ASCII 문자(영문자, 숫자, "
          "기호, 공백)만 쓸 수 있습니다.) (%1 is unchanged)\n");
    const QString badKey =
        U("salvenor-setup: refused [Install] Bad=Key: 키 이름에 \"=\" 문자가 있습니다. "
          "(%1 is unchanged)\n");
    const struct {
        const char* what;
        QString key, value;
        bool fileThere;
        int status;
        QString said;  // with %1 for the file's path
        QByteArray after;
        QString reads = QString();  // the password the program reads, when a DefaultPWD
    } cases[] = {
        {"a key written", "DBPort", "3307", true, 0, "", kept + "DBPort=3307\r\n"},
        {"a file made", "DBPort", "3307", false, 0, "", "[Install]\r\nDBPort=3307\r\n"},
        {"= in the key", "Bad=Key", "1", true, 2, badKey, kept},
        {"= in the key, no file", "Bad=Key", "1", false, 2, badKey, "<no file>"},
        {"a key read as a comment", ";DBPort", "1", true, 2,
         U("salvenor-setup: refused [Install] ;DBPort: 키 이름이 \";\" 문자로 시작합니다. "
           "(%1 is unchanged)\n"),
         kept},
        {"a line break in the value", "DBPort", "1\n[Other]", true, 2,
         U("salvenor-setup: refused [Install] DBPort: 값에 줄바꿈 문자가 있습니다. "
           "(%1 is unchanged)\n"),
         kept},
        {"a line over 64 KiB", "SupportTel", QString(70000, 'a'), true, 2,
         U("salvenor-setup: refused [Install] SupportTel: 한 줄이 너무 깁니다: 70012바이트 "
           "(최대 65536바이트). (%1 is unchanged)\n"),
         kept},
        // The file is code page 949: the password would be stored with "?" in their place.
        {"é in the value", "LauncherDBPassword", U("café1"), true, 2,
         U("salvenor-setup: refused [Install] LauncherDBPassword: 값에 저장할 수 없는 문자가 "
           "있습니다: "
           "[é](U+00E9) (한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.) "
           "(%1 is unchanged)\n"),
         kept},
        {"an emoji in the value, no file", "LauncherDBPassword", U("pw😀"), false, 2,
         U("salvenor-setup: refused [Install] LauncherDBPassword: 값에 저장할 수 없는 문자가 "
           "있습니다: "
           "[😀](U+1F600) (한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.) "
           "(%1 is unchanged)\n"),
         "<no file>"},
        {"Hangul and Hanja written", "SupportTel", U("상담 漢字 ※ 02-1234"), true, 0, "",
         kept + platform::ToCp949(U("SupportTel=상담 漢字 ※ 02-1234\r\n"))},
        // Stored as typed, "secret1" would be read as another password, and blanks,
        // "=" or ";" would be taken apart by the file.
        {"a password", "DefaultPWD", "secret1", true, 0, "", kept + "DefaultPWD=c2VjcmV0MQ==\r\n",
         "secret1"},
        {"a password of blanks and marks", "defaultpwd", " p=w;1 ", false, 0, "",
         "[Install]\r\ndefaultpwd=IHA9dzsxIA==\r\n", " p=w;1 "},
        {"the longest password", "DefaultPWD", QString(765, '~'), false, 0, "",
         "[Install]\r\nDefaultPWD=" + QByteArray("fn5+").repeated(255) + "\r\n", QString(765, '~')},
        {"Hangul in a password", "DefaultPWD", U("비밀번호1"), true, 2,
         noPwdChars.arg("%1", U("[비](U+BE44), [밀](U+BC00), [번](U+BC88), [호](U+D638)")), kept},
        // Its byte 0xE9 would be decoded to é, which goes to the server in code page 949,
        // as "?".
        {"é in a password", "DefaultPWD", U("café1"), true, 2,
         noPwdChars.arg("%1", U("[é](U+00E9)")), kept},
        {"an emoji in a password, no file", "DefaultPWD", U("pw😀"), false, 2,
         noPwdChars.arg("%1", U("[😀](U+1F600)")), "<no file>"},
        {"a password too long to be read whole", "DefaultPWD", QString(766, '~'), true, 2,
         U("salvenor-setup: refused [Install] DefaultPWD: 암호가 너무 깁니다: 766자 "
           "(최대 765자). (%1 is unchanged)\n"),
         kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString file = home.path() + "/install.ini";
        if (c.fileThere) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(kept), kept.size());
        }
        const SetupRun run = RunSetup(home.path(), {"install-setting", c.key, c.value});
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.said.toStdString(),
                  (c.said.isEmpty() ? QString() : c.said.arg(file)).toStdString());
        EXPECT_EQ(Contents(file), c.after);
        if (!c.reads.isNull()) {
            EXPECT_EQ(PasswordProgramReads(file).toStdString(), c.reads.toStdString());
        }
    }

    // A folder where the file belongs: the write itself fails.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString file = home.path() + "/install.ini";
    ASSERT_TRUE(QDir().mkdir(file));
    const SetupRun run = RunSetup(home.path(), {"install-setting", "DBPort", "3307"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.said.toStdString(),
              ("salvenor-setup: cannot write " + file + "\n").toStdString());
}
