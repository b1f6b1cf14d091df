#pragma once
// The product lookup: a scanned barcode or typed word to a chosen product.
#include <QString>

class QWidget;

namespace masterdata {

// The ten fields of the chosen product's pick record after its code, joined
// by U+0000 (name, pieces per box, six prices, box-barcode flag,
// piece-barcode flag); "" and `code` "" when nothing was chosen.
QString FindSel_Prod(const QString& word, QString& code, QWidget* anchor, int hAlign,
                     bool bNewAllowed, const QString& filter, QWidget* owner);

// Puts FindSel_Prod into the lookup table of the input controls, keeping the
// other lookups registered there.
void RegisterProdLookup();

}  // namespace masterdata
