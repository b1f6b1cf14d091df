/*
 * Keeps one process-wide table of lookup functions and forwards each call to it. A call whose
 * entry is empty logs a warning and returns an empty result with code cleared.
 */
#include "controls/FindSelLookups.h"

#include <QtGlobal>

namespace controls {

namespace {

FindSelLookups& Table() {
    // The table is built on first use, so registering and calling need no initialisation order
    // between files.
    static FindSelLookups t;
    return t;
}

// Logged, not raised: only a program without the master-data windows (a test program
// of the controls) gets here, and the box then answers as though nothing was picked.
void NotRegistered(const char* name) {
    qWarning("%s was called before the master-data lookups were registered", name);
}

}  // namespace

// The whole struct is copied over the table, so a member left empty in lookups empties the
// installed one too.
void RegisterFindSelLookups(const FindSelLookups& lookups) { Table() = lookups; }

const FindSelLookups& CurrentFindSelLookups() { return Table(); }

QString FindSel_Cust(const QString& word, QString& code, const QString& filter, QWidget* anchor,
                     int hAlign, bool bNewAllowed, QWidget* owner) {
    // code is cleared before the lookup runs, so the caller sees "" both when nothing is
    // registered and when the registered lookup leaves it untouched.
    code.clear();
    if (!Table().FindSel_Cust) {
        NotRegistered("FindSel_Cust");
        return QString();
    }
    return Table().FindSel_Cust(word, code, filter, anchor, hAlign, bNewAllowed, owner);
}

QString FindSel_Prod(const QString& word, QString& code, QWidget* anchor, int hAlign,
                     bool bNewAllowed, const QString& filter, QWidget* owner) {
    code.clear();
    if (!Table().FindSel_Prod) {
        NotRegistered("FindSel_Prod");
        return QString();
    }
    return Table().FindSel_Prod(word, code, anchor, hAlign, bNewAllowed, filter, owner);
}

QString FindSel_LUser(const QString& word, QString& code, QWidget* anchor, int hAlign,
                      bool bNewAllowed, QWidget* owner) {
    code.clear();
    if (!Table().FindSel_LUser) {
        NotRegistered("FindSel_LUser");
        return QString();
    }
    return Table().FindSel_LUser(word, code, anchor, hAlign, bNewAllowed, owner);
}

}  // namespace controls
