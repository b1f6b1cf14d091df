#include "slips/FrmClearData.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "core/MsgBoxes.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "shell/Controls.h"
#include "shell/WindowRegistry.h"

namespace slips {

namespace {

using core::U;

shell::FormFrame ClearDataFrame() {
    shell::FormFrame fs = shell::DialogFrame(U("자료 삭제"), 5520, 5730);
    fs.place = shell::Place::ScreenCentred;
    fs.keyPreview = false;  // the window has no keys of its own
    return fs;
}

}  // namespace

FrmClearData::FrmClearData() : BusinessForm(QStringLiteral("FrmClearData"), ClearDataFrame()) {
    const shell::FontLook gulim{U("굴림"), 12};
    shell::Controls ui(this);
    // The labels size themselves to their text.
    ui.Add<QLabel>("Label1(0)", U("전표자료를 삭제합니다. (매입, 매출, 계산서)"), {360, 240},
                   gulim);
    auto* warn = ui.Add<QLabel>("Label1(3)", U("삭제후 복구는 불가합니다!"), {360, 540}, gulim);
    QPalette pal = warn->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    warn->setPalette(pal);
    ui.Add<QLabel>("Label1(2)", U("삭제일자:"), {480, 1200}, gulim);
    ui.Add<QLabel>("Label1(5)", U("처음 ~"), {1740, 1200}, gulim);
    ui.Add<QLabel>("Label1(6)", U("까지"), {4380, 1200}, gulim);
    ui.Add<QLabel>("Label1(1)", U("<처리결과>"), {420, 2580}, gulim);
    hdField = ui.Add<controls::HCDate>("hdField", "", {2580, 1140, 1740, 360}, {U("굴림체"), 12});
    btnDel0 =
        ui.Add<platform::ChameleonButton>("btnDel(0)", U("삭제시작      "), {420, 1920, 3060, 480});
    btnClose =
        ui.Add<platform::ChameleonButton>("btnClose", U("닫기 &C   "), {3720, 1920, 1380, 480});
    List1 = ui.Add<QListWidget>("List1", "", {360, 2940, 4755, 2460}, gulim);

    connect(btnDel0, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmClearData::Window_Load() {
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
    const QString prompt =
        U("정말 삭제하시겠습니까?") + QStringLiteral("\r\n") + U("삭제후 복구는 불가합니다.");
    if (core::MyYesNo(prompt, QString(), false) != 6) return;

    List1->clear();
    const QString lastDate = hdField->Text();
    struct Kind {
        const char* table;
        const char* column;
        const char* label;
    };
    static constexpr Kind kinds[] = {
        {"buy_m", "dealdate", "매입"},
        {"sale_m", "dealdate", "매출"},
        {"taxlist", "issuedate", "계산서"},
    };
    // Each kind on its own: a failing statement (already reported) lists -1
    // and the others still run.
    for (const Kind& k : kinds) {
        const int n = core::ExecSQL(
            DeleteSQL(QString::fromLatin1(k.table), QString::fromLatin1(k.column), lastDate),
            false);
        List1->addItem(U(k.label) + QStringLiteral(": ") + QString::number(n) + U("건 삭제"));
    }
    core::MyMsg(U("삭제가 완료되었습니다."));
}

}  // namespace slips
