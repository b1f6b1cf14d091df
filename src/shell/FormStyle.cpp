#include "shell/FormStyle.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMetaObject>

#include "platform/Units.h"

namespace shell {
namespace {

const char* const kFindOps[] = {"*s*: 검색어를 포함", "s* : 검색어로 시작", "*s : 검색어로 끝남",
                                "=  : 검색어와 일치"};

QComboBox* InnerCombo(QWidget* w) {
    if (auto* c = qobject_cast<QComboBox*>(w)) return c;
    return w ? w->findChild<QComboBox*>() : nullptr;
}

}  // namespace

QString FindOpItem(int idx) {
    return idx >= 0 && idx < 4 ? QString::fromUtf8(kFindOps[idx]) : QString();
}

QString FindOpMode(const QString& itemText) { return itemText.left(3).remove(' '); }

void SetFindOpCombo(QWidget* combo, int idx) {
    QComboBox* box = InnerCombo(combo);
    if (!box) return;
    box->clear();
    for (const char* item : kFindOps) box->addItem(QString::fromUtf8(item));
    box->setCurrentIndex(idx >= 0 && idx < box->count() ? idx : -1);

    constexpr int kDropWidth = 2500, kDropHeight = 2000;  // twips
    if (combo->metaObject()->indexOfMethod("SetListSize(int,int)") >= 0) {
        QMetaObject::invokeMethod(combo, "SetListSize", Q_ARG(int, kDropWidth),
                                  Q_ARG(int, kDropHeight));
        return;
    }
    box->view()->setMinimumWidth(platform::TwipsToPx(kDropWidth));
    box->setMaxVisibleItems(
        qMax(1, platform::TwipsToPx(kDropHeight) / qMax(1, box->view()->sizeHintForRow(0))));
}

}  // namespace shell
