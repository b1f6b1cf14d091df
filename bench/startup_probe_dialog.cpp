// The peer of the start-up benchmark's login-window measure: the program's login
// window written again in plain Qt, a QDialog with the same controls at the same
// places (twips, 15 to the pixel), the same Korean texts, faces, style sheets and
// painted backdrop, so that the comparison is the program's start against the
// same window, not against a smaller one. It first makes the program's database
// connection (the client library on euckr, to the server, user, password and
// database of SALVENOR_PEER_HOST, _PORT, _USER, _PASSWORD, _DB) and asks whether
// the remembered id has a password, as the window's load does; the password box
// then shows the hint for an id without one. It links Qt Widgets and the client
// library only, as such a program would: the design face "굴림" is named with its
// stand-in and drawn narrower by the font's stretch, no font substitution.
#include <mysql.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <cstdio>

#include "platform/StartupProbe.h"

namespace {

int Px(int twips) { return static_cast<int>(twips / 15.0 + 0.5); }

QRect PxRect(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// "굴림" at the design's widths: its stand-in is wider in digits and Latin letters.
QFont Gulim(double points) {
    QFont f;
    f.setFamilies({QString::fromUtf8("굴림"), QStringLiteral("NanumGothic")});
    f.setPointSizeF(points);
    f.setBold(true);
    f.setStretch(72);
    return f;
}

class LoginDialog : public QDialog {
  public:
    using QDialog::QDialog;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor(40, 70, 120));
        g.setColorAt(1, QColor(20, 110, 110));
        // In bands, as the program fills it: one fill of the whole window starts the
        // raster engine's worker threads, which the program avoids; the peer must
        // not pay a cost the program does not.
        constexpr int kBand = 48;
        for (int y = 0; y < height(); y += kBand)
            p.fillRect(QRect(0, y, width(), std::min(kBand, height() - y)), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSize(16);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(Px(900), Px(200), width(), Px(600)), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Salvenor"));
    }
};

}  // namespace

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
    bool emptyPassword = true;
    if (mysql_query(c, "SELECT loginpwd FROM local_user WHERE loginid = 'ADMIN' AND hidden = 0") ==
        0) {
        if (MYSQL_RES* res = mysql_store_result(c)) {
            if (MYSQL_ROW row = mysql_fetch_row(res); row && row[0] && *row[0])
                emptyPassword = false;
            mysql_free_result(res);
        }
    }

    LoginDialog dlg;
    dlg.setObjectName("frmLogin");
    dlg.setWindowTitle(QString::fromUtf8("Salvenor 로그인"));
    dlg.setFixedSize(Px(5340), Px(3450));
    const QString field = "background-color: rgb(238, 255, 238);";

    auto* txtPass = new QLineEdit(&dlg);
    txtPass->setGeometry(PxRect(1500, 1920, 1335, 315));
    txtPass->setStyleSheet("QLineEdit { " + field + " }");
    if (emptyPassword)
        txtPass->setText(QString::fromUtf8("엔터를 치세요"));
    else
        txtPass->setEchoMode(QLineEdit::Password);

    auto* cmbUser = new QComboBox(&dlg);
    cmbUser->setFont(Gulim(9.75));
    cmbUser->setGeometry(PxRect(1500, 1500, 2070, 315));
    cmbUser->setEditable(true);
    cmbUser->setInsertPolicy(QComboBox::NoInsert);
    cmbUser->setStyleSheet("QComboBox { " + field + " }");
    cmbUser->setEditText("ADMIN");

    auto* chkSavePwd = new QCheckBox(QString::fromUtf8("저장"), &dlg);
    chkSavePwd->setGeometry(PxRect(2940, 1965, 690, 225));
    chkSavePwd->setStyleSheet("QCheckBox { background-color: white; }");

    auto* btnLogin = new QPushButton(&dlg);
    btnLogin->setGeometry(PxRect(3660, 1500, 720, 735));
    btnLogin->setIcon(dlg.style()->standardIcon(QStyle::SP_DialogOkButton));
    btnLogin->setIconSize(QSize(32, 32));
    btnLogin->setToolTip(QString::fromUtf8("로그인"));
    btnLogin->setStyleSheet("QPushButton { background-color: white; }");
    btnLogin->setDefault(true);

    auto* btnAdmin = new QPushButton(QString::fromUtf8("관리자 ID (ADMIN)"), &dlg);
    btnAdmin->setGeometry(PxRect(900, 900, 1950, 315));
    btnAdmin->setAutoDefault(false);
    QPalette pal = btnAdmin->palette();
    pal.setColor(QPalette::Button, QColor(192, 192, 255));
    pal.setColor(QPalette::Window, QColor(192, 192, 255));
    btnAdmin->setPalette(pal);
    btnAdmin->setAutoFillBackground(true);

    auto* lblVer = new QLabel("V1.0", &dlg);
    lblVer->setFont(Gulim(12));
    lblVer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVer->setStyleSheet("QLabel { color: rgb(224, 224, 224); background: transparent; }");
    lblVer->adjustSize();
    lblVer->move(Px(4530), Px(1620));

    dlg.show();
    txtPass->setFocus();
    const int rc = app.exec();
    mysql_close(c);
    return rc;
}
