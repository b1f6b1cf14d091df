#pragma once
// The one failure type of the program: a number and a description, the way
// the common error box shows them. Printer access, the database layer and the
// windows all raise it; see docs/architecture.md for who catches it.
#include <QString>
#include <stdexcept>

namespace platform {

class AppError : public std::runtime_error {
  public:
    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString()),
          number_(number),
          description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }

    // A failure whose box the raising helper has shown already (a failed
    // statement). A procedure with a report of its own still reports it, after
    // that box; the top of an event handler shows nothing more
    // (docs/architecture.md, "Errors").
    static AppError Shown(int number, const QString& description) {
        AppError e(number, description);
        e.shown_ = true;
        return e;
    }
    bool AlreadyShown() const { return shown_; }

  private:
    int number_;
    QString description_;
    bool shown_ = false;
};

}  // namespace platform
