#pragma once
// Small database procedures several windows share: named options, the name of
// a code, whether a code is still in use, and the search condition of the list
// windows and pick lists.
//
// Every text placed between quotes passes through SQLEsc. In the LIKE match
// modes the search word is matched literally: "%", "_" and "\" typed by the user
// are data, not wildcards.
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;

namespace core {

// The stored value of optname; a missing name is stored with defValue, which is
// returned. Any failure is told once and gives defValue: a failed statement in
// its own box, any other failure in the "오류" box of the options.
QString GetOption(const QString& optname, const QString& defValue);
// Stores value under optname (update or insert); false after a failure, told
// once as for GetOption.
bool SetOption(const QString& optname, const QString& value);

// The name of a code, "" when there is none. GetName_Cust reads the short name
// (compalias) when bAlias. GetName_Cust and GetName_LUser fail with an AppError
// after a failed statement; GetName_Prod gives "".
QString GetName_Cust(const QString& code, bool bAlias = false);
QString GetName_Prod(const QString& code);
QString GetName_LUser(const QString& code);

// True when `value` is still used in table.field (and extraWhere, when given,
// holds); bMsg then tells the user that it cannot be deleted, naming `label`.
// With bQuote the value is compared as text; without it as a number (a value
// that does not read as a number is still compared as quoted text).
// Fails with an AppError after a failed statement.
bool IsCodeInUse(const QString& table, const QString& field, const QVariant& value, bool bQuote,
                 const QString& label, bool bMsg, const QString& extraWhere = QString());

// The comparison for one field, field name left out, starting with a blank:
//   "*s*" " LIKE '%v%'", "s*" " LIKE 'v%'", "*s" " LIKE '%v'", "=" " = 'v'".
// Any other mode shows "fixme" and gives "".
QString MakeLikeCond(const QString& mode, const QString& value);
// The search condition on one field, or on each of a comma-separated list joined
// by OR in one pair of parentheses. mode may be a match-mode combo entry
// ("s* : 검색어로 시작"): its first three characters, trimmed, are used.
// Field names come from code and are used as they stand.
QString MakeFindCond(const QString& fields, const QString& value, const QString& mode);

// The entries of the customer-kind combo: optionally an empty one, then
// "매입처" and "매출처" (without the empty entry the index is the kind `part`).
QStringList CustPartItems(bool bAddBlank);
// Fills a combo with those entries and selects the first.
void SetCustPartCombo(QComboBox* combo, bool bAddBlank);

}  // namespace core
