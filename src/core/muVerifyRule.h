#pragma once
// Rules for Korean numbers: dashing a telephone number typed as a search word,
// and the check digits of resident and business registration numbers.
#include <QString>

namespace core {

// The telephone number with dashes ("0311234567" -> "031-123-4567"). dst, when
// given, receives the number without its area code ("123-4567"), or the whole
// result when there is no area code. A text of 5 characters or fewer, or one
// that leaves 4 digits or fewer, comes back unchanged and dst is not written.
QString ConvTelNo(const QString& src, QString* dst = nullptr);

// Check digit of the resident registration number (dashes anywhere ignored).
bool IDNo_Check(const QString& s);
// Check digit of the business registration number (dashes anywhere ignored).
bool BizNo_Check(const QString& s);

}  // namespace core
