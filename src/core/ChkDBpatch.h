#pragma once
// Start-up checks of the shared database: the structure version this build
// expects, with the guarded upgrade of an older structure, and the slip tables'
// engine.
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

// Tells the user, in one warning, which slip tables (sale_m, sale_d, buy_m,
// buy_d) are stored by an engine without transactions (MyISAM, Aria, MEMORY,
// ...), what that leaves unprotected and how to convert them. The program goes
// on either way; a failed read of the tables' engines shows its statement's box
// only. Run once per start, after the structure check.
void ChkSlipEngines();

}  // namespace core
