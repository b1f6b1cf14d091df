#include "slips/RegisterWindows.h"

#include "shell/WindowRegistry.h"
#include "slips/FrmClearData.h"

namespace slips {

void RegisterWindows() {
    // The main window's entry "자료삭제" opens it by name.
    shell::RegisterWindow<FrmClearData>();
}

}  // namespace slips
