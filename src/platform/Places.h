#pragma once
// Where the program keeps its files. Environment overrides let tests and
// several installations live side by side.
#include <QString>

namespace platform {

// The program folder: FormIni/, LimitRec.INI, ExpExcel/, SQLLog_*.dat, dbs/, Image/.
// $SALVENOR_HOME, else ${XDG_DATA_HOME:-~/.local/share}/salvenor. Created on demand.
// Always ends without a separator.
QString ProgramFolder();
// Per-user settings store folder: $SALVENOR_CONFIG_DIR, else
// ${XDG_CONFIG_HOME:-~/.config}/salvenor.
QString ConfigFolder();
// Installed read-only resources (dbs/, Image/ seeds): $SALVENOR_RESOURCES, else
// the "resources" folder beside the executable's source tree or install prefix.
QString ResourceFolder();
// Copies the seed files (dbs/dbPost.db, Image/mainbg.jpg) into the program folder
// when they are missing there. Safe to call more than once.
void SeedProgramFolder();
// A path inside the program folder.
QString AppFile(const QString& relative);

}  // namespace platform
