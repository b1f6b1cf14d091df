#pragma once
// The paper print engine: draws a document onto pre-printed paper, each text
// item at a position in millimetres from an origin that the document kind's
// stored offsets shift, so the user can move the whole printout until it
// lines up with the boxes on the paper.
//
// One document is one job, drawn on the current printer (platform/PrinterAccess.h):
//   const printing::PrnSettings s = printing::ReadPrnSettings(printing::PrnStatement);
//   printing::PrnInit(nullptr, s.printer, s.marginL, s.marginT, 1);
//   printing::PrintText(20, 30, text);                 // page 1
//   printing::PrnNewPage();                            // then page 2 ...
//   if (platform::HasPrinters()) platform::CurrentPrinter().EndDoc();  // the caller's step
//   printing::PrnEnd();   // makes the printer current again that was before PrnInit
// EndDoc may throw platform::AppError (the output could not be written).
//
// Failures: PrnInit and PrintText report a failing step in the box
// "Error <n> (<description>) in procedure PrnInit of Module modPrint" (or
// PrintText). One document shows at most one such box: after the first, the
// engine stays silent until the next PrnInit, so a document drawn with no
// printer installed gives one box, not one per text item.
//
// Module-level state, one job at a time, user-interface thread only.
#include <QString>
#include <cstdint>

class QPaintDevice;

namespace printing {

// Document kinds; the kind name is the prefix of the kind's setting keys.
enum PrnKindValue : int16_t { PrnTaxInvoice = 0, PrnStatement = 1, PrnA4Plain = 3 };
// "세금계산서", "거래명세표", "A4일반"; "" for a value with no kind.
QString PrnKindName(int16_t kind);

// Setting keys (per-user settings, application gAppName, section "Config").
QString PrnPrinterKey(int16_t kind);  // kind name + "_Printer"
QString PrnMarginTKey(int16_t kind);  // kind name + "_Margin_T"
QString PrnMarginLKey(int16_t kind);  // kind name + "_Margin_L"

// The leading number of a text: optional sign, digits, "." as the decimal
// point; 0 when the text does not begin with a number ("2.5mm" -> 2.5).
double LeadingNumber(const QString& text);

// What a caller reads before a job: the kind's printer ("" = the current
// printer) and its offsets in millimetres (0 when absent).
struct PrnSettings {
    QString printer;
    double marginT = 0;
    double marginL = 0;
};
PrnSettings ReadPrnSettings(int16_t kind);

// Starts a job. Target: pass nullptr, the job then draws on the printer (no
// other drawing target is supported). PrinterName "" keeps the current
// printer; a name that is not installed is ignored without a message. Origin
// = (MarginL - 4, MarginT - 6) mm. Copies above 1 set the printer's copy count.
// Font "굴림체" 9 pt, black, regular; page counter 1.
void PrnInit(QPaintDevice* Target, const QString& PrinterName, double MarginL, double MarginT,
             int16_t Copies);
// Draws one text item with (X, Y) millimetres from the origin; Y is the top of
// the line and X its left edge (Align 0), centre (1) or right edge (2).
// ForeColor (red + 256 green + 65536 blue) and Bold apply to every call;
// FontSize (points) only when above 0 and FontName only when not empty, so
// they carry over to the following calls.
void PrintText(double X, double Y, const QString& Text, int32_t ForeColor = 0, int16_t FontSize = 0,
               bool Bold = false, const QString& FontName = QString(), int Align = 0);
// Ends the page and starts the next one; the page counter goes up by 1.
void PrnNewPage();
// Closes the engine's side of the job after the caller has ended the document.
void PrnEnd();
// Makes the installed printer with exactly this device name current; nothing
// happens, and nothing is reported, when none matches.
void SetPrinterByName(const QString& PrinterName);
// Page counter: 1 after PrnInit, plus 1 for each PrnNewPage.
int16_t GetPrnPage();

}  // namespace printing
