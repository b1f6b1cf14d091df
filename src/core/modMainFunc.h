#pragma once
// Small shared procedures of the application: the short form of a company name
// and the system lock that guards a database structure upgrade.
#include <QString>
#include <cstdint>

namespace core {

// The name without the company-form marks "(주)", "(유)" and "㈜"; nothing else
// (blanks beside a mark included) changes.
QString GetCompAlias(const QString& name);

// Option rows of the system lock.
inline constexpr char kLockReason[] = "시스템차단사유";
inline constexpr char kLockHolder[] = "시스템차단자리";
inline constexpr char kLockTime[] = "시스템차단시간";

// reason != 0 takes the lock: writes the reason, this computer's name and the
// local time ("yyyy-MM-dd HH:mm:ss"). reason 0 releases it (reason "0" only; the
// last holder and time stay). True when the writes were issued; a failed write
// has been shown by SetOption and does not change the result.
bool SystemLock(int16_t reason);

}  // namespace core
