#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QThreadPool>

#include "platform/TextLiteral.h"

namespace platform {

namespace {

const QHash<QString, QString>& StandIns() {
    static const QHash<QString, QString> table = {
        {U("굴림"), QStringLiteral("NanumGothic")},
        {U("굴림체"), QStringLiteral("NanumGothicCoding")},
        {U("바탕"), QStringLiteral("NanumMyeongjo")},
        {U("돋움"), QStringLiteral("NanumGothic")},
        {U("돋움체"), QStringLiteral("NanumGothicCoding")},
    };
    return table;
}

}  // namespace

void InstallFontSubstitutes() {
    QFont::insertSubstitution(U("굴림체"), QStringLiteral("NanumGothicCoding"));
    QFont::insertSubstitution(U("굴림"), QStringLiteral("NanumGothic"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
}

void PrepareFontsInBackground() {
    // Shared by every thread and guarded by Qt: the first window finds the list
    // read. (Opening faces here as well gained nothing: the windows' own thread
    // makes its font engines anyway and waited on the worker instead.)
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
}

QStringList StandInFamilies(const QString& family) {
    QStringList families{family};
    if (const QString s = StandIns().value(family); !s.isEmpty()) families << s;
    return families;
}

void FitDesignWidth(QFont& f) {
    const QString face = f.families().value(0, f.family());
    if (StandIns().value(face, face) == QLatin1String("NanumGothic"))
        f.setStretch(kGulimStretch);
    else if (f.stretch() == kGulimStretch)  // taken over from a "굴림" font it was made from
        f.setStretch(QFont::AnyStretch);
}

QFont DesignFont(const QString& family, double pointSize, bool bold) {
    QFont f;
    f.setFamilies(StandInFamilies(family));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    FitDesignWidth(f);
    return f;
}

}  // namespace platform
