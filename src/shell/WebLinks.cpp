/*
 * Opens the remote-support and home-page addresses after a Yes/No question. Each address is read
 * from the installation settings, with a built-in default.
 */
#include "shell/WebLinks.h"

#include "core/InstallSettings.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/Seams.h"

using core::U;

namespace shell {
namespace {

QString Url(const char* key, const char* def) {
    const QString v =
        core::GetInstallSetting(QString::fromLatin1(key), QString::fromLatin1(def)).trimmed();
    // A blank stored value counts as missing, so the default is used.
    return v.isEmpty() ? QString::fromLatin1(def) : v;
}

}  // namespace

QString RemoteSupportURL() { return Url(kRemoteSupportUrlKey, kDefaultRemoteSupportUrl); }
QString HomePageURL() { return Url(kHomePageUrlKey, kDefaultHomePageUrl); }

void RunRemoteSupport() {
    ConfirmOpenURL(RemoteSupportURL(), U("원격지원서비스를 실행하시겠습니까?"), false);
}

void GoHomePage() {
    ConfirmOpenURL(HomePageURL(), U("고객지원센터 홈페이지로 이동하시겠습니까?"), false);
}

void ConfirmOpenURL(const QString& url, const QString& prompt, bool bNoAsk) {
    // Only a No answer stops here; any other result of the box goes on to open the address.
    if (!bNoAsk && platform::SysMsgBox(prompt, platform::vbYesNo + platform::vbQuestion,
                                       core::gSession().gAppName) == platform::vbNo)
        return;
    OpenURL(url);
}

void OpenURL(const QString& url) { platform::OpenDocument(url, core::gSession().gAppName); }

}  // namespace shell
