#pragma once
// The registration-number rule of the record dialogs, run when the number box
// loses the focus: a valid resident number of 13 characters gains its "-", a
// valid business number is rewritten 3-2-5, any other non-empty text asks
// whether to correct it (Yes puts the focus back into the box).
namespace controls {
class HCText;
}

namespace masterdata {

void CheckRegNo(controls::HCText* box);

}  // namespace masterdata
