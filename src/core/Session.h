#pragma once
// Values of the running session, written at start-up (and at login in
// direct-server mode) and read everywhere.
#include <QString>

namespace core {

struct Session {
    QString gAppName;  // application title; also the settings application name
    QString gDBHost;
    QString gDBUser;
    QString gDBName;
    QString gDBPwd;
    QString gLoginID;
    QString gUserCode;  // "00" is the administrator
    QString gUserName;
    bool gSQLLog = false;
    bool gIsDevMode = false;  // developer mode: windows show internal keys
};

// Shared display values of the current business site and number formats.
struct DisplayValues {
    long gOfficeCode = 0;
    QString gOfficeName;
    int gDecQty = 0;
    int gDecPrice = 0;
    int gDecAmt = 0;
    int gGridDefFontSize = 12;
    int gGridDefRowHeight = 16;
    bool gUseColorTheme = true;
};

Session& gSession();
DisplayValues& gDisplay();

}  // namespace core
