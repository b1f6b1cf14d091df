#pragma once
// The remote-support and home-page links of the main window's menu bar. The
// addresses are installation settings (install.ini of the program folder,
// section [Install]) so an installation can point them at other pages.
#include <QString>

namespace shell {

// Setting keys and their defaults.
inline constexpr const char* kRemoteSupportUrlKey = "RemoteSupportURL";
inline constexpr const char* kHomePageUrlKey = "HomePageURL";
inline constexpr const char* kDefaultRemoteSupportUrl = "http://www.tarvelsoft.co.kr/remote";
inline constexpr const char* kDefaultHomePageUrl = "http://www.tarvelsoft.co.kr";

QString RemoteSupportURL();
QString HomePageURL();

void RunRemoteSupport();
void GoHomePage();
// Asks `prompt` (Yes/No, Yes the default) unless bNoAsk, then opens `url`.
void ConfirmOpenURL(const QString& url, const QString& prompt, bool bNoAsk);
// Opens `url` in the desktop's default browser; when there is none, a box names the address.
void OpenURL(const QString& url);

}  // namespace shell
