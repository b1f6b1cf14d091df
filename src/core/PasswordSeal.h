#pragma once
// The remembered password of the login is kept sealed, never in the clear:
// authenticated secret-key encryption (libsodium's secretbox, XSalsa20 with a
// Poly1305 tag) under a key of the installation, the installation setting
// "PasswordKey" (32 random bytes in hex), made on first use.
//
// A sealed value reads "enc2:" followed by the Base64 of the 24-byte nonce and
// the box. Values of the older "enc1:" form, or sealed under another key, or
// changed in any byte, do not open.
#include <QString>
#include <optional>

namespace core {

// The sealed text; "" when the installation's key cannot be kept (the
// program folder is not writable): a password sealed with a key that is gone
// at the next start would silently vanish.
QString SealPassword(const QString& plain);
// The password of a sealed text; nothing when it is not one of ours, was sealed
// under another key or was changed.
std::optional<QString> OpenSealedPassword(const QString& sealed);

}  // namespace core
