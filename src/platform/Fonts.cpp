#include "platform/Fonts.h"

#include <QFont>
#include <QString>

namespace platform {

void InstallFontSubstitutes() {
    QFont::insertSubstitution(QString::fromUtf8("굴림체"), QStringLiteral("NanumGothicCoding"));
    QFont::insertSubstitution(QString::fromUtf8("굴림"), QStringLiteral("NanumGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

}  // namespace platform
