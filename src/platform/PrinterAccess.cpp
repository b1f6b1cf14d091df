/*
 * Gives the program one current Printer, chosen by name from the system printers or, when
 * SALVENOR_PRINTERS is set, from test printers that write numbered PDF files. A process-wide
 * Global holds the chosen name and a Printer built on first use; changing or reloading the printer
 * ends any open job first. A Printer opens its job at the first Painter call and holds page ends
 * from NewPage until drawing resumes. EndDoc sends the job and KillDoc discards it.
 */
#include "platform/PrinterAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

#include "platform/Places.h"
#include "platform/TextLiteral.h"

namespace platform {
namespace {

const char* const kTestPrintersVar = "SALVENOR_PRINTERS";
const char* const kPrintDirVar = "SALVENOR_PRINT_DIR";

QStringList TestPrinterNames() {
    QStringList names;
    // Names are split on ";", trimmed, and empty names and duplicates are dropped in order: " a;
    // b;;a" gives a and b.
    for (const QString& part : qEnvironmentVariable(kTestPrintersVar).split(';')) {
        const QString n = part.trimmed();
        if (!n.isEmpty() && !names.contains(n)) names << n;
    }
    return names;
}

QString DefaultPrinterName() {
    const QStringList list = InstalledPrinters();
    if (list.isEmpty()) return QString();
    // With test printers the system default is ignored and the first listed name is taken.
    if (!UsingTestPrinters()) {
        const QString def = QPrinterInfo::defaultPrinterName();
        // A system default that is not in the list falls back to the first installed printer.
        if (!def.isEmpty() && list.contains(def)) return def;
    }
    return list.first();
}

// Folder of one test printer's output; the name is data, so it may not climb
// out of the print folder.
QString TestPrinterFolder(const QString& name) {
    QString base = qEnvironmentVariable(kPrintDirVar);
    if (base.isEmpty()) base = AppFile(QStringLiteral("PrintOut"));
    QString safe = name;
    // A "/" becomes "_", and "." or ".." becomes "_": "../x" turns into ".._x", a folder inside
    // the base.
    safe.replace('/', '_');
    if (safe == "." || safe == "..") safe = "_";
    return base + '/' + safe;
}

QString NextJobFile(const QString& folder) {
    static const QRegularExpression re(QStringLiteral("^job-(\\d+)\\.pdf$"));
    int highest = 0;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) {
        const auto m = re.match(f);
        // The next number follows the highest existing job-N.pdf; other files are ignored. With
        // job-0007.pdf present, the next file is job-0008.pdf.
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    return folder + QStringLiteral("/job-%1.pdf").arg(highest + 1, 4, 10, QChar('0'));
}

AppError Failed(const QString& name) {
    return AppError(errPrinterFailed, U("프린터를 사용할 수 없습니다: ") + name);
}

struct Global {
    bool chosen = false;  // the start-up choice has been made
    QString current;
    // Built by CurrentPrinter on first use and dropped whenever the chosen name changes or
    // printers are reloaded.
    std::unique_ptr<Printer> printer;
};

// Ends a job left open when the printer changes or the program ends. Its failure
// is only logged: only a document that failed half-way, and was reported then,
// leaves a job open, and at the end no window is left to tell.
void EndQuietly(Printer* p) {
    if (!p) return;
    try {
        p->EndDoc();
    } catch (const AppError& e) {
        qWarning("printer %s: %s", qPrintable(p->DeviceName()), qPrintable(e.description()));
    }
}

Global& G() {
    // Lives until the application object goes; a job still open then is sent.
    static Global* g = [] {
        auto* made = new Global;
        qAddPostRoutine([] {
            Global& gl = G();
            EndQuietly(gl.printer.get());
            gl.printer.reset();
        });
        return made;
    }();
    return *g;
}

}  // namespace

struct Printer::Impl {
    QString name;
    bool test = false;
    std::unique_ptr<QPrinter> dev;
    std::unique_ptr<QPainter> painter;
    int copies = 1;
    bool landscape = false;
    QString docName;
    int page = 1;     // page the drawing goes to
    int pending = 0;  // page ends not yet passed to the device
    QString lastFile;

    // A job is open while the painter is active, that is from Begin until end or abort.
    bool Active() const { return painter && painter->isActive(); }

    void Configure() {
        dev->setCopyCount(copies);
        dev->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        dev->setDocName(docName);
    }

    void Begin() {
        if (test) {
            const QString folder = TestPrinterFolder(name);
            if (!QDir().mkpath(folder)) throw Failed(name);
            // Each test job goes to a new numbered file in its printer's folder, chosen when the
            // job starts.
            dev->setOutputFileName(NextJobFile(folder));
        } else if (dev->outputFormat() != QPrinter::NativeFormat) {
            // Qt turns an unknown printer into a PDF writer without a file.
            throw Failed(name);
        }
        Configure();
        // The painter is reused from job to job; begin on the device is what starts a job.
        if (!painter) painter = std::make_unique<QPainter>();
        if (!painter->begin(dev.get())) throw Failed(name);
        painter->setBackgroundMode(Qt::TransparentMode);
    }
};

Printer::Printer(const QString& deviceName, bool testPrinter) : d(std::make_unique<Impl>()) {
    d->name = deviceName;
    d->test = testPrinter;
    d->dev = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Test printers write A4 PDF at 1200 dpi with no margins, so the whole page can be drawn on.
    // Real printers keep full-page off, so drawing is placed within their printable area.
    if (testPrinter) {
        d->dev->setOutputFormat(QPrinter::PdfFormat);
        d->dev->setResolution(1200);
        d->dev->setPageSize(QPageSize(QPageSize::A4));
        d->dev->setFullPage(true);
        d->dev->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        d->dev->setPrinterName(deviceName);
        d->dev->setFullPage(false);
    }
    d->dev->setCreator(QCoreApplication::applicationName());
    d->Configure();
}

Printer::~Printer() {
    if (d->Active()) {
        // A Printer destroyed with a job still open aborts the job instead of sending it.
        d->dev->abort();
        d->painter->end();
    }
}

const QString& Printer::DeviceName() const { return d->name; }
int Printer::Copies() const { return d->copies; }
void Printer::SetCopies(int n) {
    // Copies below 1 become 1. During an open job, settings are only stored and reach the device
    // at the next job's Begin.
    d->copies = std::max(1, n);
    if (!d->Active()) d->Configure();
}
bool Printer::Landscape() const { return d->landscape; }
void Printer::SetLandscape(bool landscape) {
    d->landscape = landscape;
    if (!d->Active()) d->Configure();
}
void Printer::SetDocName(const QString& name) {
    d->docName = name;
    if (!d->Active()) d->Configure();
}

double Printer::Resolution() const { return d->dev->resolution(); }

QSizeF Printer::PrintableSizeMm() const { return d->dev->pageRect(QPrinter::Millimeter).size(); }

double Printer::TextWidthMm(const QString& text, const QFont& font) {
    const QFontMetricsF fm(font, d->dev.get());
    // Device dots are converted to millimetres as dots times 25.4 over the resolution: 1200 dots
    // at 1200 dpi is 25.4 mm.
    return fm.horizontalAdvance(text) * 25.4 / Resolution();
}

void Printer::DrawTextMm(double xMm, double yMm, const QString& text, const QFont& font,
                         const QColor& color) {
    QPainter& p = Painter();
    p.save();
    // The transform is reset so the position is measured from the page origin whatever earlier
    // drawing set. save and restore hand the painter back unchanged, and the ascent is added so
    // yMm is the top of the text.
    p.resetTransform();
    p.setFont(font);
    p.setPen(color);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF fm(font, d->dev.get());
    p.drawText(QPointF(MmToDots(xMm), MmToDots(yMm) + fm.ascent()), text);
    p.restore();
}

QPainter& Printer::Painter() {
    // The first drawing opens the job. Queued page ends reach the device only now, so a NewPage
    // that no drawing follows never adds a blank page.
    if (!d->Active()) d->Begin();
    while (d->pending > 0) {
        if (!d->dev->newPage()) throw Failed(d->name);
        --d->pending;
    }
    return *d->painter;
}

bool Printer::JobOpen() const { return d->Active(); }
int Printer::JobPage() const { return d->page; }

void Printer::NewPage() {
    // Only counts the page end; nothing reaches the device until the next Painter call.
    ++d->pending;
    ++d->page;
}

void Printer::EndDoc() {
    // The counters are reset even when no job is open, so a NewPage with no drawing after it is
    // forgotten.
    d->pending = 0;
    d->page = 1;
    if (!d->Active()) return;
    const bool ok = d->painter->end();
    // The file name is recorded before the result is checked, so LastOutputFile names the file
    // even when ending the job failed.
    if (d->test) d->lastFile = d->dev->outputFileName();
    if (!ok) throw Failed(d->name);
}

void Printer::KillDoc() {
    d->pending = 0;
    d->page = 1;
    if (!d->Active()) return;
    d->dev->abort();
    d->painter->end();
    // An aborted test job leaves no PDF behind.
    if (d->test) QFile::remove(d->dev->outputFileName());
}

const QString& Printer::LastOutputFile() const { return d->lastFile; }

QStringList InstalledPrinters() {
    // While SALVENOR_PRINTERS is set, the list comes from it alone and system printers are not
    // consulted.
    if (UsingTestPrinters()) return TestPrinterNames();
    return QPrinterInfo::availablePrinterNames();
}

bool HasPrinters() { return !InstalledPrinters().isEmpty(); }

bool UsingTestPrinters() { return qEnvironmentVariableIsSet(kTestPrintersVar); }

QString CurrentPrinterName() {
    Global& g = G();
    // Before the first choice, and while no printer was installed, the
    // default printer is taken as soon as there is one.
    if (!g.chosen || g.current.isEmpty()) {
        g.current = DefaultPrinterName();
        g.chosen = true;
    }
    return g.current;
}

bool SetPrinterByName(const QString& name) {
    if (!InstalledPrinters().contains(name, Qt::CaseSensitive)) return false;
    Global& g = G();
    // Called for its effect: it settles the start-up choice before g.current is compared.
    CurrentPrinterName();
    // Choosing the current printer again, while it is built, keeps its open job.
    if (g.current == name && g.printer) return true;
    EndQuietly(g.printer.get());
    g.printer.reset();
    g.current = name;
    g.chosen = true;
    return true;
}

void ReloadPrinters() {
    Global& g = G();
    EndQuietly(g.printer.get());
    g.printer.reset();
    g.current.clear();
    // The next CurrentPrinterName picks the default again from a freshly read list.
    g.chosen = false;
}

Printer& CurrentPrinter() {
    const QString name = CurrentPrinterName();
    // With no printer installed this throws errNoPrinter instead of returning.
    if (name.isEmpty()) throw AppError(errNoPrinter, U("설치된 프린터가 없습니다."));
    Global& g = G();
    // Whether the new Printer is a test printer follows the environment at the moment it is built.
    if (!g.printer) g.printer.reset(new Printer(name, UsingTestPrinters()));
    return *g.printer;
}

}  // namespace platform
