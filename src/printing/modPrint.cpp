/*
 * Draws pre-printed paper documents on the current printer. All shared state lives in the single
 * static EngineState. PrnInit resets that state per document, PrintText measures and draws through
 * Step, and PrnEnd restores the printer PrnInit replaced. Step shows at most one error box per
 * document and stays silent afterwards.
 */
#include "printing/modPrint.h"

#include <QColor>
#include <QFont>
#include <QRegularExpression>

#include "core/Errors.h"
#include "core/Session.h"
#include "core/muString.h"
#include "platform/PrinterAccess.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"

namespace printing {
namespace {

using core::U;
const QString kModule = QStringLiteral("modPrint");

QFont DefaultFont() {
    QFont f(U("굴림체"));
    f.setPointSize(9);
    f.setBold(false);
    return f;
}

struct EngineState {
    bool hasTarget = false;
    double originX = 0, originY = 0;  // millimetres
    QString remembered;               // printer current before the job chose one
    int16_t page = 0;
    QFont font = DefaultFont();
    QColor color = Qt::black;
    bool reported = false;  // this document has shown its error box
};

// A function-local static, so the state is created on first use and shared by every call.
EngineState& S() {
    static EngineState s;
    return s;
}

// Report and go on, but with one box per document rather than one per failing step:
// without a printer every text item of every page would show its own.
template <class Fn>
bool Step(const QString& procedure, Fn fn) {
    EngineState& s = S();
    // The first failure goes through GuardStep, which reports it. Its failed result sets reported,
    // and every later step of the document runs silently.
    if (!s.reported) {
        s.reported = !core::GuardStep(core::InModule(procedure, kModule), fn);
        return !s.reported;
    }
    try {
        fn();
        return true;
    } catch (const std::exception&) {
        return false;  // this document has shown its box
    }
}

platform::Printer& Target() {
    // Calling a drawing step without a successful PrnInit fails here. Inside Step that failure
    // becomes the document's one box.
    if (!S().hasTarget)
        throw core::AppError(core::errObjectNotSet, U("인쇄 작업이 시작되지 않았습니다."));
    return platform::CurrentPrinter();
}

}  // namespace

QString PrnKindName(int16_t kind) {
    switch (kind) {
        case PrnTaxInvoice:
            return U("세금계산서");
        case PrnStatement:
            return U("거래명세표");
        case PrnA4Plain:
            return U("A4일반");
        // A value with no kind gives "", so its keys become bare, e.g. "_Printer".
        default:
            return QString();
    }
}

QString PrnPrinterKey(int16_t kind) { return PrnKindName(kind) + "_Printer"; }
QString PrnMarginTKey(int16_t kind) { return PrnKindName(kind) + "_Margin_T"; }
QString PrnMarginLKey(int16_t kind) { return PrnKindName(kind) + "_Margin_L"; }

double LeadingNumber(const QString& text) {
    // Examples: "-.5x" reads -0.5, "3." reads 3, and "mm2" reads 0.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

PrnSettings ReadPrnSettings(int16_t kind) {
    const QString app = core::gSession().gAppName;
    PrnSettings s;
    s.printer = platform::GetSetting(app, "Config", PrnPrinterKey(kind), QString());
    s.marginT = LeadingNumber(platform::GetSetting(app, "Config", PrnMarginTKey(kind), "0"));
    s.marginL = LeadingNumber(platform::GetSetting(app, "Config", PrnMarginLKey(kind), "0"));
    return s;
}

void PrnInit(QPaintDevice* Target, const QString& PrinterName, double MarginL, double MarginT,
             int16_t Copies) {
    EngineState& s = S();
    const QString proc = QStringLiteral("PrnInit");
    // Cleared first, so a failure in this new document shows its own box.
    s.reported = false;  // a new document
    // Example: stored margins L 10 and T 10 give an origin of (6, 4) mm.
    s.originX = MarginL - 4.0;
    s.originY = MarginT - 6.0;
    s.remembered.clear();
    // hasTarget stays false if the step below throws, so later Target() calls fail too.
    s.hasTarget = false;
    const bool ok = Step(proc, [&] {
        if (Target)
            throw core::AppError(core::errInvalidCall,
                                 U("프린터 외의 출력 대상은 지원하지 않습니다."));
        if (!PrinterName.isEmpty()) {
            // The current printer is remembered only when another is chosen. PrnEnd restores it
            // only in that case.
            s.remembered = platform::CurrentPrinter().DeviceName();
            platform::SetPrinterByName(PrinterName);
        }
        platform::Printer& p = platform::CurrentPrinter();
        s.hasTarget = true;
        if (Copies > 1) p.SetCopies(Copies);
    });
    // Only a successful start resets the font, colour and page counter.
    if (!ok) return;
    s.font = DefaultFont();
    s.color = Qt::black;
    s.page = 1;
}

void PrintText(double X, double Y, const QString& Text, int32_t ForeColor, int16_t FontSize,
               bool Bold, const QString& FontName, int Align) {
    EngineState& s = S();
    const QString proc = QStringLiteral("PrintText");
    // Colour and font changes are kept in the state before drawing, so they carry over even when
    // drawing fails.
    s.color = platform::ColorFromNumber(ForeColor);
    if (FontSize > 0) s.font.setPointSize(FontSize);
    if (!FontName.isEmpty()) s.font.setFamily(FontName);
    s.font.setBold(Bold);
    double shift = 0;
    // Example: Align 1 with a text 40 mm wide shifts it 20 mm left. Any Align other than 1 or 2
    // draws from the left edge, and a failed measurement leaves the shift at 0.
    if (Align == 1 || Align == 2) {
        Step(proc, [&] {
            const double w = Target().TextWidthMm(Text, s.font);
            shift = Align == 1 ? w / 2.0 : w;
        });
    }
    const double x = s.originX + X - shift;
    const double y = s.originY + Y;
    Step(proc, [&] { Target().DrawTextMm(x, y, Text, s.font, s.color); });
}

void PrnNewPage() {
    EngineState& s = S();
    // The counter rises even when no page is sent to a printer.
    ++s.page;
    // A job without a printer has already said so.
    if (s.hasTarget && platform::HasPrinters()) platform::CurrentPrinter().NewPage();
}

void PrnEnd() {
    EngineState& s = S();
    if (s.remembered.isEmpty()) return;
    platform::SetPrinterByName(s.remembered);
    s.remembered.clear();
    s.hasTarget = false;
}

void SetPrinterByName(const QString& PrinterName) { platform::SetPrinterByName(PrinterName); }

int16_t GetPrnPage() { return S().page; }

}  // namespace printing
