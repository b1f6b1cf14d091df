// The floor of the start-up benchmark: a plain Qt dialog with one label and two
// buttons, shown the same way the program's login window is timed.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::InstallStartupProbe("frmLogin");
    QDialog dlg;
    dlg.setObjectName("frmLogin");
    auto* lay = new QVBoxLayout(&dlg);
    lay->addWidget(new QLabel("ID"));
    lay->addWidget(new QPushButton("OK"));
    lay->addWidget(new QPushButton("Cancel"));
    dlg.show();
    return app.exec();
}
