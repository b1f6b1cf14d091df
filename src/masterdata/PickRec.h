#pragma once
// How a chosen or newly saved record travels between the record dialogs, the
// pick lists and the lookups: one text, the code, U+0000, then the rest.
//
//   PickRec      (customers, users): code, U+0000, display name
//   ProdPickRec  (products): 11 fields joined by U+0000 — code, name, packqnt,
//                buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1,
//                saleprice_bx2, saleprice_ea2, box-barcode flag, piece-barcode flag
#include <QString>
#include <QStringList>

namespace masterdata {

// The field separator of pick records.
inline constexpr QChar kPickSep = QChar(u'\0');

// code + U+0000 + name.
QString MakePickRec(const QString& code, const QString& name);
// The fields joined by U+0000 (a ProdPickRec is made of its 11 fields).
QString JoinPickFields(const QStringList& fields);

// The split rule every receiver applies: when the first U+0000 stands at
// position 2 or later (1-based, so at least one character of code before it),
// `code` receives the text before it and `rest` the text after it, and the
// result is true. A record without U+0000, or one that begins with it, yields
// no code: neither output is written and the result is false.
bool SplitPickRec(const QString& record, QString& code, QString& rest);

}  // namespace masterdata
