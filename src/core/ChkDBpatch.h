#pragma once
// Start-up checks of the shared database: the structure version this build
// expects, with the guarded upgrade of an older structure.
#include <cstdint>

namespace core {

// The structure version this build expects.
inline constexpr int16_t kDBVersion = 1;

// True when the database may be used. An uncreated (0) or newer (2 or more)
// database gives a notice and false; an older one (negative) offers the upgrade,
// which runs only while this client is the database user's only connection and
// holds the system lock meanwhile.
bool ChkDBpatch();
// Waits (asking the user) until this client is the only connection, then takes
// the system lock; true when the lock was taken.
bool ChkDBpatch_SUB();

// The version row of "main" read as a number (missing, NULL or empty reads 0),
// rounded half to even. Fails with an AppError after a failed query or when the
// value is beyond the 16-bit range.
int16_t ReadDBVersion();

}  // namespace core
