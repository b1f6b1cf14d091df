/*
 * Implements the find-or-register lookups for customers and users on top of one shared routine.
 * FindSel_Cust and FindSel_LUser pick a label and a pick list loader and call FindSel_Common,
 * which runs FindRecords, shows the list modally only when the choice is still open, and answers
 * "1" when settled or "0" when registration may follow. On "0" the caller asks the registration
 * question, loads its record dialog in new mode with the typed word, and RegisterNewRecord shows
 * it and reads back the added record. The two Register functions copy the current lookup table,
 * set their own entry and register it back.
 */
#include "masterdata/modMain_sel.h"

#include "controls/FindSelLookups.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "masterdata/FrmCust_save.h"
#include "masterdata/FrmCust_sel.h"
#include "masterdata/PickRec.h"
#include "masterdata/frmLUser_save.h"
#include "masterdata/frmLUser_sel.h"
#include "platform/Seams.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace masterdata {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The kind a customer filter names: its first U+0000-separated field, 0 when empty.
int FilterKind(const QString& filter) {
    if (filter.isEmpty()) return 0;
    // Example: a filter of "1", U+0000, then more text gives section "1" and kind 1.
    return static_cast<int>(core::Val(filter.section(kPickSep, 0, 0)));
}

// The registration question of the customer and user lookups.
bool AskRegistration(const QString& word, const QString& label) {
    // The wording depends on whether a word was typed: a failed search versus an empty table.
    const QString question =
        (!word.isEmpty() ? U("검색한 ") : U("등록된 ")) + label +
        (!word.isEmpty() ? U("가 등록되어 있지 않습니다.") : U("가 없습니다.")) + kCrLf +
        U("신규 등록하겠습니까?");
    // Only a Yes answer leads to registration.
    return core::MyYesNo(question, label + U(" 검색"), true) == platform::vbYes;
}

}  // namespace

void SplitCodeName(const QString& record, QString& code, QString& rest) {
    SplitPickRec(record, code, rest);
}

QString FindSel_Common(const QString& label, const PickListLoader& pickList, const QString& word,
                       QString& code, QString& rest, QWidget* anchor, int hAlign, bool bNewAllowed,
                       const QString& filter, QWidget* owner) {
    // Cleared first so every path that writes nothing returns an empty code.
    code.clear();
    PickList* list = pickList();
    const int n = filter.isEmpty() ? list->FindRecords(word) : list->FindRecords(word, filter);
    if (n != 0) {
        // A single hit whose result FindRecords already set skips the window; several hits, or a
        // hit with no result, need the user to choose.
        if (list->Result().isEmpty() || n > 1) {
            shell::FormSetPos(list, anchor, hAlign, shell::posBelow, 0, 0);
            shell::ShowFormModal(list, owner ? owner : platform::MDIFrame());
        }
        const QString result = list->Result();
        platform::UnloadForm(list);
        // A window closed without a choice leaves Result empty, so nothing is split and code stays
        // "".
        SplitCodeName(result, code, rest);
        return QStringLiteral("1");
    }
    // Registration not allowed: the user is told nothing was found, and "1" ends the lookup with
    // an empty code.
    if (!bNewAllowed) {
        const QString text = !word.isEmpty()
                                 ? U("검색한 ") + label + U("이(가) 등록되어 있지 않습니다.")
                                 : U("등록된 ") + label + U("이(가) 없습니다.");
        core::MyMsg(text, label + U(" 검색"));
        platform::UnloadForm(list);
        return QStringLiteral("1");
    }
    platform::UnloadForm(list);
    return QStringLiteral("0");
}

QString FindSel_Cust(const QString& word, QString& code, const QString& filter, QWidget* anchor,
                     int hAlign, bool bNewAllowed, QWidget* owner) {
    const int kind = FilterKind(filter);
    // Kind 0 gives 매입거래처, kind 1 매출거래처, any other kind plain 거래처.
    const QString label = (kind == 0 ? U("매입") : kind == 1 ? U("매출") : QString()) + U("거래처");
    QString rest;
    const QString handled = FindSel_Common(
        label, [] { return static_cast<PickList*>(platform::Load<FrmCust_sel>()); }, word, code,
        rest, anchor, hAlign, bNewAllowed, filter, owner);
    if (handled == u"1") return rest;
    // Declining returns "" with code already cleared by FindSel_Common.
    if (!AskRegistration(word, label)) return QString();

    auto* dlg = platform::Load<FrmCust_save>();
    dlg->SetFormMode(rmNew, kind, nullptr, word);
    return RegisterNewRecord(dlg, anchor, hAlign, code);
}

QString RegisterNewRecord(RecordDialog* dlg, QWidget* anchor, int hAlign, QString& code) {
    shell::FormSetPos(dlg, anchor, hAlign, shell::posBelow, 0, 0);
    shell::ShowFormModal(dlg, nullptr);
    const QString added = dlg->AddedRec();
    platform::UnloadForm(dlg);
    QString rest;
    // A dialog closed without saving leaves code as the caller had it, which after FindSel_Common
    // is "".
    if (!added.isEmpty()) SplitCodeName(added, code, rest);
    return rest;
}

QString FindSel_LUser(const QString& word, QString& code, QWidget* anchor, int hAlign,
                      bool bNewAllowed, QWidget* owner) {
    const QString label = U("담당자");
    QString rest;
    const QString handled = FindSel_Common(
        label, [] { return static_cast<PickList*>(platform::Load<frmLUser_sel>()); }, word, code,
        rest, anchor, hAlign, bNewAllowed, QString(), owner);
    if (handled == u"1") return rest;
    if (!AskRegistration(word, label)) return QString();

    auto* dlg = platform::Load<frmLUser_save>();
    dlg->SetFormMode(rmNew, nullptr, word);
    return RegisterNewRecord(dlg, anchor, hAlign, code);
}

void RegisterLUserLookup() {
    // Starts from the current table so the other lookups stay registered.
    controls::FindSelLookups table = controls::CurrentFindSelLookups();
    table.FindSel_LUser = &FindSel_LUser;
    controls::RegisterFindSelLookups(table);
}

void RegisterCustLookup() {
    controls::FindSelLookups table = controls::CurrentFindSelLookups();
    table.FindSel_Cust = &FindSel_Cust;
    controls::RegisterFindSelLookups(table);
}

}  // namespace masterdata
