#pragma once
// The find-or-register lookups: a typed word becomes a chosen record through
// the pick list of its kind; when nothing is found the user may register one
// in the record dialog of that kind. The lookup box of the input controls and
// the slip window reach them through the table of controls/FindSelLookups.h,
// which RegisterCustLookup() fills for customers.
#include <QString>
#include <functional>

class QWidget;

namespace masterdata {

class PickList;
class RecordDialog;

// Writes `code` and `rest` by the split rule of pick records; when the record
// yields no code (no U+0000, or one at its start) neither is written.
void SplitCodeName(const QString& record, QString& code, QString& rest);

// Loads the pick list of a kind (fresh: its load empties Result).
using PickListLoader = std::function<PickList*()>;

// Runs the pick list for `word`: "1" when handled (code and rest written from
// the choice, or code "" when none), "0" when nothing was found and
// registration is allowed (nothing shown). `filter` goes to FindRecords as its
// param when it is not empty. The pick list is placed below `anchor` (hAlign:
// 0 left edges, 1 right edges, 2 centred), or centred on the screen, and owned
// by `owner`, or by the main window when owner is null. It is unloaded on
// every path.
QString FindSel_Common(const QString& label, const PickListLoader& pickList, const QString& word,
                       QString& code, QString& rest, QWidget* anchor, int hAlign, bool bNewAllowed,
                       const QString& filter, QWidget* owner);

// The registration after a lookup found nothing and the user said Yes: the
// dialog, already given new mode with the word by the caller, is placed below
// `anchor` (or centred on the screen) and shown modally with no owner; its
// AddedRec is read and the dialog unloaded. Returns the text after the code
// and writes `code` ("" and nothing written when the dialog was closed
// without saving).
QString RegisterNewRecord(RecordDialog* dlg, QWidget* anchor, int hAlign, QString& code);

// The customer lookup: the kind is the first U+0000-separated field of
// `filter` ("0" suppliers, "1" sales customers). Returns the display name of
// the chosen or newly registered customer ("" when none; `code` then "").
QString FindSel_Cust(const QString& word, QString& code, const QString& filter, QWidget* anchor,
                     int hAlign, bool bNewAllowed, QWidget* owner);

// The user lookup (label "담당자", the user pick list, no filter): returns the
// name of the chosen or newly registered user ("" when none; `code` then "").
QString FindSel_LUser(const QString& word, QString& code, QWidget* anchor, int hAlign,
                      bool bNewAllowed, QWidget* owner);

// Puts FindSel_LUser into the lookup table of the input controls, keeping the
// other lookups registered there.
void RegisterLUserLookup();

// Puts FindSel_Cust into the lookup table of the input controls, keeping the
// other lookups registered there.
void RegisterCustLookup();

}  // namespace masterdata
