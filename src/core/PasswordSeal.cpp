/*
 * Seals a password with libsodium's secretbox under a per-installation key kept as hex in the
 * install settings, and opens it again. SealPassword creates the key on first use;
 * OpenSealedPassword only reads an existing one, so opening never makes a key. The sealed form is
 * the prefix, then Base64 of the nonce followed by the box.
 */
#include "core/PasswordSeal.h"

#include <sodium.h>

#include <QByteArray>

#include "core/InstallSettings.h"

namespace core {
namespace {

const char* const kPasswordKeySetting = "PasswordKey";
const char* const kSealPrefix = "enc2:";

bool SodiumReady() {
    // sodium_init runs once per process; a failure makes every later call return an empty key.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The installation's key; empty when it cannot be made or kept.
QByteArray PasswordKey(bool create) {
    if (!SodiumReady()) return QByteArray();
    const QString name = QString::fromLatin1(kPasswordKeySetting);
    const QByteArray stored = QByteArray::fromHex(GetInstallSetting(name, QString()).toLatin1());
    // Only a stored value that decodes to exactly the key length counts; any other value is
    // treated as no key.
    if (stored.size() == crypto_secretbox_KEYBYTES) return stored;
    if (!create) return QByteArray();
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    const QString hex = QString::fromLatin1(key.toHex());
    // The setting is read back after saving, so a key that did not persist gives an empty key and
    // no seal.
    if (!SaveInstallSetting(name, hex) || GetInstallSetting(name, QString()) != hex)
        return QByteArray();
    return key;
}

const unsigned char* Bytes(const QByteArray& b) {
    return reinterpret_cast<const unsigned char*>(b.constData());
}

}  // namespace

QString SealPassword(const QString& plain) {
    const QByteArray key = PasswordKey(true);
    if (key.isEmpty()) return QString();
    const QByteArray msg = plain.toUtf8();
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    randombytes_buf(nonce.data(), static_cast<size_t>(nonce.size()));
    QByteArray box(crypto_secretbox_MACBYTES + msg.size(), Qt::Uninitialized);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(box.data()), Bytes(msg),
                          static_cast<unsigned long long>(msg.size()), Bytes(nonce), Bytes(key));
    // The nonce goes first so opening can split it off at a fixed length.
    return QString::fromLatin1(kSealPrefix) + QString::fromLatin1((nonce + box).toBase64());
}

std::optional<QString> OpenSealedPassword(const QString& sealed) {
    if (!sealed.startsWith(QLatin1String(kSealPrefix))) return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(sealed.mid(int(qstrlen(kSealPrefix))).toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Anything shorter than nonce plus tag (24 + 16 = 40 bytes) cannot hold a box.
    if (raw.size() < head) return std::nullopt;
    const QByteArray key = PasswordKey(false);
    if (key.isEmpty()) return std::nullopt;
    const QByteArray nonce = raw.left(crypto_secretbox_NONCEBYTES);
    const QByteArray box = raw.mid(crypto_secretbox_NONCEBYTES);
    // The plaintext is the box minus its tag: a 5-byte password gives a 21-byte box and 5 bytes
    // out.
    QByteArray msg(box.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(msg.data()), Bytes(box),
                                   static_cast<unsigned long long>(box.size()), Bytes(nonce),
                                   Bytes(key)) != 0)
        return std::nullopt;
    return QString::fromUtf8(msg);
}

}  // namespace core
