#include "platform/Handlers.h"

#include <QCoreApplication>
#include <exception>

#include "platform/AppError.h"
#include "platform/Seams.h"

namespace platform {
namespace {

// A program without the application object's report still says what failed.
void PlainReport(QObject*) {
    QString text;
    try {
        throw;
    } catch (const AppError& e) {
        text = QStringLiteral("Error %1 (%2)").arg(e.number()).arg(e.description());
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = QStringLiteral("Unknown failure");
    }
    SysMsgBox(text, vbOKOnly, QCoreApplication::applicationName());
}

HandlerFailureReport gReport = &PlainReport;

}  // namespace

void SetHandlerFailureReport(HandlerFailureReport report) {
    gReport = report ? report : &PlainReport;
}

void ReportHandlerFailure(QObject* sender) { gReport(sender); }

}  // namespace platform
