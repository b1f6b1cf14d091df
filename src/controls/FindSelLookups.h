#pragma once
// The find-or-register lookups of the master-data registers (customer,
// product, staff user) as the input controls reach them.
//
// The lookups live in the master-data subsystem, above this one; it fills
// this table once at start-up (RegisterFindSelLookups), so that the controls
// call them without linking against it. Tests register scripted ones.
//
// Common arguments: `word` the typed search word (may be empty); `code`
// receives the chosen code and is "" when nothing was chosen (the lookup sets
// it to "" first); `anchor` the control the pick list is placed below, or
// null to centre it on the screen; `hAlign` the placement code (0 left edges,
// 1 right edges, 2 centred); `bNewAllowed` whether a new record may be
// registered when nothing is found; `owner` the window that owns the pick
// list, or null for the main window. Each returns only after the user has
// chosen or given up.
#include <QString>
#include <functional>

class QWidget;

namespace controls {

// Placement codes of `hAlign`.
enum FindSelAlign : int { fsAlignLeft = 0, fsAlignRight = 1, fsAlignCenter = 2 };

struct FindSelLookups {
    // The chosen customer's display name. `filter`: the customer kind as its
    // first U+0000-separated field ("0" suppliers, "1" sales customers).
    std::function<QString(const QString& word, QString& code, const QString& filter,
                          QWidget* anchor, int hAlign, bool bNewAllowed, QWidget* owner)>
        FindSel_Cust;
    // The ten fields of the chosen product's pick record after its code (name,
    // packqnt, buyprice_bx1, buyprice_ea1, saleprice_bx1, saleprice_ea1,
    // saleprice_bx2, saleprice_ea2, box-barcode flag, piece-barcode flag),
    // joined by U+0000. `filter` goes unchanged to the product pick list.
    std::function<QString(const QString& word, QString& code, QWidget* anchor, int hAlign,
                          bool bNewAllowed, const QString& filter, QWidget* owner)>
        FindSel_Prod;
    // The chosen staff user's name.
    std::function<QString(const QString& word, QString& code, QWidget* anchor, int hAlign,
                          bool bNewAllowed, QWidget* owner)>
        FindSel_LUser;
};

// Installs the lookups (replacing any installed before).
void RegisterFindSelLookups(const FindSelLookups& lookups);
// The lookups in force; members are empty until registered.
const FindSelLookups& CurrentFindSelLookups();

// Calls through the registered table. A lookup that nobody registered
// chooses nothing: `code` "" and an empty result.
QString FindSel_Cust(const QString& word, QString& code, const QString& filter, QWidget* anchor,
                     int hAlign, bool bNewAllowed, QWidget* owner);
QString FindSel_Prod(const QString& word, QString& code, QWidget* anchor, int hAlign,
                     bool bNewAllowed, const QString& filter, QWidget* owner);
QString FindSel_LUser(const QString& word, QString& code, QWidget* anchor, int hAlign,
                      bool bNewAllowed, QWidget* owner);

}  // namespace controls
