#pragma once
// The windows and printouts name the Korean system fonts of the platform the
// program was designed for; these Linux fonts stand in with the same widths
// (a fixed-pitch face with double-width Hangul for "굴림체"), so text widths,
// right alignment and page counts stay stable.
namespace platform {

// "굴림체" -> NanumGothicCoding, "굴림" -> NanumGothic, "MS Sans Serif" -> DejaVu Sans.
// Call once at start-up, after the application object exists.
void InstallFontSubstitutes();

}  // namespace platform
