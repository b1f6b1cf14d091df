/*
 * Reads and writes the shared look properties, ForeColor, BackStyle and BorderStyle, through a
 * property bag, each with 0 as its default.
 */
#include "controls/DateControl.h"

namespace controls {

void DateControl::ReadLook(const platform::PropertyBag& bag) {
    foreColor_ = bag.Read("ForeColor", 0).toLongLong();
    backStyle_ = bag.Read("BackStyle", 0).toInt();
    borderStyle_ = bag.Read("BorderStyle", 0).toInt();
}

void DateControl::WriteLook(platform::PropertyBag& bag) const {
    // ForeColor is written as qlonglong, matching the toLongLong read in ReadLook.
    bag.Write("ForeColor", static_cast<qlonglong>(foreColor_), 0LL);
    bag.Write("BackStyle", backStyle_, 0);
    bag.Write("BorderStyle", borderStyle_, 0);
}

}  // namespace controls
