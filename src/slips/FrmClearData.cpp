#include "slips/FrmClearData.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "core/MsgBoxes.h"
#include "core/muMySQL_Func.h"
#include "platform/Panels.h"
#include "platform/Units.h"
#include "shell/FormStyle.h"
#include "shell/WindowRegistry.h"

namespace slips {

namespace {

using platform::TwipsToPx;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

QFont Gulim(const char* family) {
    QFont font(QString::fromUtf8(family));
    font.setPointSize(12);
    return font;
}

}  // namespace

FrmClearData::FrmClearData() : Form(QStringLiteral("FrmClearData"), Kind::TopLevel) {
    SetCaption(QString::fromUtf16(u"자료 삭제"));
    SetFixedDialogBorder(5520, 5730);
    const QFont listFont = Gulim("굴림");

    auto label = [&](int idx, const char16_t* text, int left, int top) {
        auto* l = new QLabel(QString::fromUtf16(text), this);
        platform::SetCtrlIndex(l, QStringLiteral("Label1"), idx);
        l->setFont(listFont);
        l->adjustSize();
        l->move(TwipsToPx(left), TwipsToPx(top));
        return l;
    };
    label(0, u"전표자료를 삭제합니다. (매입, 매출, 계산서)", 360, 240);
    QLabel* warn = label(3, u"삭제후 복구는 불가합니다!", 360, 540);
    QPalette pal = warn->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    warn->setPalette(pal);
    label(2, u"삭제일자:", 480, 1200);
    label(5, u"처음 ~", 1740, 1200);
    label(6, u"까지", 4380, 1200);
    label(1, u"<처리결과>", 420, 2580);

    hdField = new controls::HCDate(this);
    hdField->setObjectName(QStringLiteral("hdField"));
    hdField->setFont(Gulim("굴림체"));
    Place(hdField, 2580, 1140, 1740, 360);

    btnDel0 = new platform::ChameleonButton(this, QString());
    platform::SetCtrlIndex(btnDel0, QStringLiteral("btnDel"), 0);
    btnDel0->SetCaption(QString::fromUtf16(u"삭제시작      "));
    Place(btnDel0, 420, 1920, 3060, 480);

    btnClose = new platform::ChameleonButton(this, QStringLiteral("btnClose"));
    btnClose->SetCaption(QString::fromUtf16(u"닫기 &C   "));
    Place(btnClose, 3720, 1920, 1380, 480);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(listFont);
    Place(List1, 360, 2940, 4755, 2460);

    connect(btnDel0, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmClearData::Form_Load() {
    // The icon only: this window has no themed panels of its own.
    shell::SetFormStyle(this, true);
    Move((platform::ScreenWidth() - Width()) / 2, (platform::ScreenHeight() - Height()) / 2);
    // Everything up to the end of the year before last.
    hdField->setText(QString::number(controls::Today().year() - 2) + QStringLiteral("-12-31"));
}

QString FrmClearData::DeleteSQL(const QString& table, const QString& dateColumn,
                                const QString& lastDate) {
    return QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + dateColumn +
           QStringLiteral(" <= '") + core::SQLEsc(lastDate) + QStringLiteral("'");
}

void FrmClearData::OnDelete() {
    // The statements compare date texts, so a partly typed date ("2024-1")
    // would reach far beyond the day meant: only a complete date may run.
    if (!hdField->meDate->HoldsValid()) {
        controls::ShowDateMessage();
        hdField->meDate->FocusBack();
        return;
    }
    const QString prompt = QString::fromUtf16(u"정말 삭제하시겠습니까?") + QStringLiteral("\r\n") +
                           QString::fromUtf16(u"삭제후 복구는 불가합니다.");
    if (core::MyYesNo(prompt, QString(), false) != 6) return;

    List1->clear();
    const QString lastDate = hdField->Text();
    struct Kind {
        const char* table;
        const char* column;
        const char16_t* label;
    };
    static constexpr Kind kinds[] = {
        {"buy_m", "dealdate", u"매입"},
        {"sale_m", "dealdate", u"매출"},
        {"taxlist", "issuedate", u"계산서"},
    };
    // Each kind on its own: a failing statement (already reported) lists -1
    // and the others still run.
    for (const Kind& k : kinds) {
        const int n = core::ExecSQL(
            DeleteSQL(QString::fromLatin1(k.table), QString::fromLatin1(k.column), lastDate),
            false);
        List1->addItem(QString::fromUtf16(k.label) + QStringLiteral(": ") + QString::number(n) +
                       QString::fromUtf16(u"건 삭제"));
    }
    core::MyMsg(QString::fromUtf16(u"삭제가 완료되었습니다."));
}

}  // namespace slips

SALVENOR_REGISTER_WINDOW(slips::FrmClearData)
