/*
 * Each accessor makes its single shared instance on its first call.
 */
#include "core/Session.h"

namespace core {

Session& gSession() {
    static Session s;
    return s;
}

DisplayValues& gDisplay() {
    static DisplayValues d;
    return d;
}

}  // namespace core
