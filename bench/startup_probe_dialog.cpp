// The peer of the start-up benchmark: a plain Qt login dialog (two labels, an id
// box, a password box and two buttons) that first makes the program's database
// connection (the client library on euckr, to the server, user, password and
// database of SALVENOR_PEER_HOST, _PORT, _USER, _PASSWORD, _DB), shown the same
// way the program's login window is timed. It links Qt Widgets and the client
// library only, as such a program would.
#include <mysql.h>

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "platform/StartupProbe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::InstallStartupProbe({"frmLogin"});
    MYSQL* c = mysql_init(nullptr);
    mysql_options(c, MYSQL_SET_CHARSET_NAME, "euckr");
    const QByteArray host = qgetenv("SALVENOR_PEER_HOST"), user = qgetenv("SALVENOR_PEER_USER"),
                     pw = qgetenv("SALVENOR_PEER_PASSWORD"), db = qgetenv("SALVENOR_PEER_DB");
    if (!mysql_real_connect(c, host.constData(), user.constData(), pw.constData(), db.constData(),
                            qEnvironmentVariableIntValue("SALVENOR_PEER_PORT"), nullptr, 0)) {
        std::fprintf(stderr, "connect: %s\n", mysql_error(c));
        return 1;
    }
    QDialog dlg;
    dlg.setObjectName("frmLogin");
    dlg.setWindowTitle("Login");
    auto* lay = new QGridLayout(&dlg);
    lay->addWidget(new QLabel("ID"), 0, 0);
    lay->addWidget(new QLineEdit, 0, 1);
    lay->addWidget(new QLabel("Password"), 1, 0);
    auto* pwd = new QLineEdit;
    pwd->setEchoMode(QLineEdit::Password);
    lay->addWidget(pwd, 1, 1);
    lay->addWidget(new QPushButton("OK"), 2, 0);
    lay->addWidget(new QPushButton("Cancel"), 2, 1);
    dlg.show();
    const int rc = app.exec();
    mysql_close(c);
    return rc;
}
