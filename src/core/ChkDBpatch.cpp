/*
 * Checks at start-up that the shared database's structure version equals kDBVersion. For an older
 * structure it runs the guarded upgrade: the user confirms, the version is read again,
 * ChkDBpatch_SUB waits until this client is alone and takes the system lock, the new version is
 * written, and SystemLock(0) releases the lock.
 */
#include "core/ChkDBpatch.h"

#include <QStringList>

#include "core/Errors.h"
#include "core/InstallSettings.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMainFunc.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"

namespace core {
namespace {

const char* const kModule = "modMain_dbPatch";

// Each line passes through U and the lines are joined with CR LF, so {"a", "", "b"} gives
// "a\r\n\r\nb" with no trailing line break.
QString Lines(std::initializer_list<const char*> lines) {
    QStringList l;
    for (const char* s : lines) l << U(s);
    return l.join(QStringLiteral("\r\n"));
}

// The question is a heading, then the notes between two rules of 74 '=' characters, then the final
// yes/no question.
QString UpgradeQuestion() {
    const QString rule(74, u'=');
    return Lines({"< 데이터베이스 구조 업그레이드 >", ""}) + "\r\n" + rule + "\r\n" +
           Lines({"", "현재 버전을 사용하기 위해서는 데이터베이스 구조가 업그레이드 되어야 합니다.",
                  "업그레이드를 진행할시 다음사항에 주의바랍니다.", "",
                  "1. 업그레이드시 모든 컴퓨터를 최신버전으로 재설치해야 합니다.",
                  "   재설치하지 않을 경우 접속을 할수 없습니다.",
                  "   현장이나 매장과 같이 지금당장 재설치를 할수없는 상황의 컴퓨터가 ",
                  "   존재하면 업그레이드를 나중에 진행하길 권장합니다.", ""}) +
           "\r\n" + rule + "\r\n" + Lines({"", "지금 DB업그레이드를 진행하시겠습니까?"});
}

}  // namespace

int16_t ReadDBVersion() {
    return CInt(Val(NullToStr(GetSQLValue("SELECT ver FROM dbversion WHERE dbid='main'"))));
}

bool ChkDBpatch() {
    return Guarded(InModule("ChkDBpatch", kModule), [&] {
        const int16_t ver = ReadDBVersion();
        if (ver == kDBVersion) return true;
        // With kDBVersion at 1, every version from 2 up is newer than this build, and no upgrade
        // is offered for it.
        if (ver >= 2) {
            MyWarning(FormatMsg(Lines({"데이터베이스 구조가 업그레이드 되었습니다.", "",
                                       "프로그램을 재설치하시기 바랍니다.", "", "문의전화: %0", "",
                                       "TarvelSoft"}),
                                {SupportTel()}),
                      QString());
            return false;
        }
        if (ver == 0) {
            MyMsg(Lines({"데이터베이스가 생성되지 않았습니다.", "당사로 연락바랍니다. Tel) "}) +
                      SupportTel(),
                  QString());
            return false;
        }
        // An older structure: the guarded upgrade.
        if (MyYesNo(UpgradeQuestion(), QString(), false) != platform::vbYes) return false;
        if (ReadDBVersion() == kDBVersion) return true;  // another client upgraded meanwhile
        if (!ChkDBpatch_SUB()) return false;
        // The version is written only after ChkDBpatch_SUB has taken the lock. A failed release
        // only warns; the upgrade still returns true.
        ExecSQL("UPDATE dbversion SET ver = " + QString::number(kDBVersion) +
                " WHERE dbid = 'main'");
        if (!SystemLock(0)) MyWarning(U("시스템 차단해제 실패!"));
        return true;
    });
}

bool ChkDBpatch_SUB() {
    return Guarded(InModule("ChkDBpatch_SUB", kModule), [&] {
        for (;;) {
            // The connections are counted again after every Yes, so the user can close the other
            // sessions and retry. No ends without taking the lock.
            const int count = GetCntProcess(gSession().gDBUser, gSession().gDBName);
            if (count <= 1) {
                if (SystemLock(1)) return true;
                MyWarning(U("시스템을 차단할 수 없어 DB업데이트를 할 수 없습니다."));
                return false;
            }
            const QString question =
                Lines({"다른 접속자가 있거나, 이전 프로세스가 아직 살아있기 때문에",
                       "DB업데이트를 진행할 수 없습니다.", "",
                       "다른 유저의 접속을 끊고 이 컴퓨터 혼자서 접속하셔야 합니다.",
                       " * 현재 접속자(프로세스) 수 : "}) +
                QString::number(count) + "\r\n" + Lines({"", "다시 한번 시도하시겠습니까?"});
            if (MyYesNo(question, QString(), true) != platform::vbYes) return false;
        }
    });
}

}  // namespace core
