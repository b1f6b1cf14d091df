#pragma once
// The windows and printouts name the Korean system fonts of the platform the
// program was designed for; Linux fonts stand in for them. "굴림체" has a
// fixed-pitch stand-in with the design's widths (half-width Latin and digits,
// double-width Hangul). The stand-in of "굴림" (NanumGothic) is wider in its
// digits and Latin letters than the face the windows were measured with, so
// on screen it is drawn narrower (FitDesignWidth): a grid column of n width
// units holds n digits of its 12-point cells with the cell margins (a
// thirteen-digit barcode in twelve units), and Hangul keeps well inside the
// room the design gave it. Paper keeps the plain stand-in: printed layouts
// are placed in millimetres and measured with it.
#include <QFont>
#include <QStringList>

namespace platform {

// "굴림체" -> NanumGothicCoding, "굴림" -> NanumGothic, "MS Sans Serif" -> DejaVu Sans.
// Call once at start-up, after the application object exists.
void InstallFontSubstitutes();

// Reads the system's font list on a worker thread: the start-up meanwhile reads
// its settings and connects to the database, and the first window finds the
// list ready instead of reading it. Call once, early, after the application
// object exists.
void PrepareFontsInBackground();

// The design face followed by its stand-in ("굴림" -> {"굴림", "NanumGothic"}),
// so a font finds its stand-in without the start-up substitution; a face
// without a stand-in alone.
QStringList StandInFamilies(const QString& family);

// The horizontal stretch (percent) that gives the stand-in of "굴림" the
// design's digit width (0.44 of the font's height instead of 0.61).
constexpr int kGulimStretch = 72;

// Gives a screen font of the face "굴림" (or its stand-in) the design's widths;
// another face made from such a font loses that stretch. Idempotent.
void FitDesignWidth(QFont& f);

// A screen font of a design face: stand-in families and design widths.
QFont DesignFont(const QString& family, double pointSize, bool bold = false);

}  // namespace platform
