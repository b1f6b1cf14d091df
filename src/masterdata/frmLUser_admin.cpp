#include "masterdata/frmLUser_admin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/LUserGrid.h"
#include "masterdata/frmLUser_save.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/Units.h"
#include "platform/grid/fpSpread.h"
#include "printing/cuFpPreview.h"
#include "shell/Controls.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/muSpread60.h"

namespace masterdata {

namespace {

using platform::PxToTwips;
using platform::TwipsToPx;

const QString kForm = QStringLiteral("frmLUser_admin");
const QString kAdmin = QStringLiteral("00");
constexpr long kRed = platform::RGBNum(255, 0, 0);

QString U(const char16_t* s) { return QString::fromUtf16(s); }

}  // namespace

frmLUser_admin::frmLUser_admin()
    : BusinessForm(kForm, shell::ChildWindowFrame(U(u"사용자 관리"), 10455, 9075)) {
    setFont(shell::MakeFont({QStringLiteral("굴림"), 12}));
    shell::Controls form(this);
    pnlTop = form.Add<platform::SSPanel>("pnlTop", "", {0, 0, 10335, 600});
    pnlBottom = form.Add<platform::SSPanel>("pnlBottom", "", {0, 600, 10335, 600});
    pnlList = form.Add<platform::SSPanel>("pnlList", "", {0, 1200, 10335, 7400});

    shell::Controls top(pnlTop);
    pnlRecCount = top.Add<platform::SSPanel>("pnlRecCount", "", {60, 60, 1965, 480});
    shell::Controls count(pnlRecCount);
    lblRC = count.Add<QLabel>("lblRC", U(u"자료수:"), {60, 90, 900, 300});
    lblRecCount = count.Add<QLabel>("lblRecCount", "0", {960, 90, 900, 300});
    lblRecCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto button = [](shell::Controls& ui, const char* name, const char16_t* caption, int left) {
        return ui.Put(new platform::ChameleonButton, QString::fromLatin1(name), U(caption),
                      {left, 60, 1380, 480});
    };
    btnPrint = button(top, "btnPrint", u"인쇄 F7  ", 6120);
    btnExcel = button(top, "btnExcel", u"엑셀 F8  ", 7500);
    btnClose = button(top, "btnClose", u"닫기 &C   ", 8880);

    shell::Controls bottom(pnlBottom);
    chkShowHidden =
        bottom.Add<QCheckBox>("chkShowHidden", U(u"숨긴 직원 보기"), {150, 180, 2400, 300});
    btnQuery = button(bottom, "btnQuery", u"조회 F5  ", 4740);
    btnRecAdd = button(bottom, "btnRecAdd", u"추가 F2  ", 6120);
    btnRecEdit = button(bottom, "btnRecEdit", u"수정 &E   ", 7500);
    btnRecDel = button(bottom, "btnRecDel", u"삭제 F4  ", 8880);
    btnRecDel->SetForeColor(kRed);

    shell::Controls list(pnlList);
    spList = list.Add<platform::fpSpread>("spList", "", {45, 45, 10245, 7310});

    auto queryAndFocus = [this] {
        QueryList();
        if (spList->MaxRows() > 0) spList->setFocus();
    };
    connect(btnQuery, &QPushButton::clicked, this, queryAndFocus);
    connect(chkShowHidden, &QCheckBox::clicked, this, queryAndFocus);
    connect(btnRecAdd, &QPushButton::clicked, this, &frmLUser_admin::AddRec);
    connect(btnRecEdit, &QPushButton::clicked, this, &frmLUser_admin::EditRec);
    connect(btnRecDel, &QPushButton::clicked, this, &frmLUser_admin::DeleteRec);
    connect(btnPrint, &QPushButton::clicked, this, &frmLUser_admin::PrintList);
    connect(btnExcel, &QPushButton::clicked, this, &frmLUser_admin::ExportList);
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
    connect(spList, &platform::fpSpread::DblClick, this, [this](int, int row) {
        if (row > 0) EditRec();
    });
    connect(spList, &platform::fpSpread::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii != 13) return;
        keyAscii = 0;
        EditRec();
    });
}

void frmLUser_admin::Window_Load() {
    shell::CommonSpreadDesign(spList, true, true, true, true, true);
    InitLUserColumns(spList, 6, 8.5, 13, 53.75);
    if (core::gSession().gUserCode != kAdmin) {
        btnRecAdd->setEnabled(false);
        btnRecDel->setEnabled(false);
        btnQuery->setEnabled(false);
    }
}

void frmLUser_admin::Window_Loaded() {
    DispRecordCount();
    Show();
    QueryList();
}

QString frmLUser_admin::ListSQL(bool showHidden, const QString& userCode) {
    QString sql = QStringLiteral(
                      "SELECT u.code, u.loginid, u.name, u.telno, u.hpno, u.bigo, "
                      "u.hidden") +
                  QStringLiteral(" FROM ") + QStringLiteral("local_user") +
                  QStringLiteral(" AS u") + QStringLiteral(" WHERE u.code <> ''");
    if (!showHidden) sql += QStringLiteral(" AND u.hidden = 0");
    if (userCode != kAdmin) sql += " AND u.code= " + core::SQLQuote(userCode);
    return sql + QStringLiteral(" ORDER BY u.code");
}

void frmLUser_admin::QueryList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    spList->SetReDraw(false);
    const int lastRow = spList->ActiveRow();
    spList->SetMaxRows(0);

    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, ListSQL(chkShowHidden->isChecked(), core::gSession().gUserCode));
    // A failed query (-1, already shown) leaves the list empty.
    const int rows = n > 0 && rs ? n : 0;
    spList->SetMaxRows(rows);
    for (int r = 1; r <= rows && !rs->Eof(); ++r, rs->MoveNext()) {
        SetLUserRow(spList, r, rs->Value(0), rs->Value(2), rs->Value(3), rs->Value(4),
                    rs->Value(5));
        if (rs->Value(6) == u"1") spList->SetForeColor(platform::Target::Row(r), kRed);
    }
    if (rows > 0)
        spList->SetActiveCell(luName, lastRow >= 1 && lastRow <= rows ? lastRow : 1);
    else if (isVisible())
        shell::FloatMsg(U(u"검색된 결과가 없습니다."), 500);
    core::CloseRS(rs);
    spList->SetReDraw(true);
    QApplication::restoreOverrideCursor();
}

void frmLUser_admin::DispRecordCount() {
    try {
        lblRecCount->setText(QString::number(core::GetRecCount(QStringLiteral("local_user"))));
    } catch (const core::AppError&) {
        // the failed statement has been shown; the count stays as it was
    }
}

QString frmLUser_admin::GetRowCode(int row) const {
    if (spList->MaxRows() < 1) return QString();
    return shell::GetSpreadText(spList, luCode, row);
}

void frmLUser_admin::AddRec() {
    if (!btnRecAdd->isEnabled()) return;
    auto* dlg = platform::Load<frmLUser_save>();
    dlg->SetFormMode(rmNew, this, QString());
    // Modal with no owner; the dialog unloads itself.
    OpenRecordDialog(dlg, pnlBottom, nullptr, true, true, false);
    spList->setFocus();
}

void frmLUser_admin::EditRec() {
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        core::MyMsg(U(u"먼저 그리드에서 수정할 자료를 선택하세요."));
    } else {
        auto* dlg = platform::Load<frmLUser_save>();
        dlg->SetFormMode(rmEdit, this, code);
        OpenRecordDialog(dlg, pnlTop, nullptr, false, false, false);
    }
    spList->setFocus();
}

void frmLUser_admin::DeleteRec() {
    if (!btnRecDel->isEnabled()) return;
    const QString code = GetRowCode(-2);
    if (code.isEmpty()) {
        core::MyMsg(U(u"먼저 그리드에서 삭제할 자료를 선택하세요."));
        spList->setFocus();
        return;
    }
    if (core::MyYesNo(U(u"선택된 자료를 정말로 삭제 하시겠습니까?"), QString(), true) ==
        platform::vbNo) {
        spList->setFocus();
        return;
    }
    if (DelUserRec(code)) {
        shell::DeleteSpreadRow(spList, -2, true, true);
        DispRecordCount();
    }
    spList->setFocus();
}

bool frmLUser_admin::DelUserRec(const QString& code) {
    if (code == kAdmin) {
        core::MyMsg(U(u"시스템의 기본자료이므로 삭제할 수 없습니다.") + QStringLiteral("\r\n") +
                    U(u"현재자료를 수정후 사용하세요."));
        return false;
    }
    try {
        const std::pair<const char*, const char16_t*> uses[] = {{"sale_m", u"매출전표"},
                                                                {"buy_m", u"매입전표"}};
        for (auto [table, label] : uses)
            if (core::IsCodeInUse(QString::fromLatin1(table), QStringLiteral("regucode"), code,
                                  true, U(label), true))
                return false;
        if (core::ExecSQL("DELETE FROM local_user WHERE code = " + core::SQLQuote(code), false) > 0)
            return true;
        core::MyWarning(DeleteFailText(), QString());
        return false;
    } catch (const core::AppError& e) {
        core::MyErrMSG(DeleteFailText(), e);
        return false;
    }
}

void frmLUser_admin::SyncUpdateLUser(frmLUser_save* Frm, int& eUpdateMode) {
    // The row keeps its colour: a user hidden by the edit turns red at the next query.
    SyncLUserRow(spList, Frm, eUpdateMode);
    if (eUpdateMode == eUpdateAppend) DispRecordCount();
}

void frmLUser_admin::PrintList() {
    printing::SpreadPreview(spList, kForm, U(u"사용자 리스트"), core::gDisplay().gOfficeName,
                            QString(), 1, 0.5, 0.5, 0.5, 0.5, true, 1, QString());
}

void frmLUser_admin::ExportList() {
    shell::ExportToExcelFile(spList, QStringLiteral("Sheet1"), true, false, false, true, true);
}

void frmLUser_admin::Form_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    switch (keyCode) {
        case 113:  // F2
            AddRec();
            break;
        case 115:  // F4
            DeleteRec();
            break;
        case 116:  // F5
            QueryList();
            break;
        case 118:  // F7
            PrintList();
            break;
        case 119:  // F8
            ExportList();
            break;
        default:
            break;
    }
}

void frmLUser_admin::Window_Resize() {
    const int w = ScaleWidth(), h = ScaleHeight();
    auto left = [](QWidget* c) { return PxToTwips(c->x()); };
    auto top = [](QWidget* c) { return PxToTwips(c->y()); };
    for (QWidget* p : {static_cast<QWidget*>(pnlTop), static_cast<QWidget*>(pnlBottom),
                       static_cast<QWidget*>(pnlList)})
        p->resize(TwipsToPx(w), p->height());
    pnlList->resize(pnlList->width(), TwipsToPx(std::max(0, h - top(pnlList))));
    const int listW = PxToTwips(pnlList->width()), listH = PxToTwips(pnlList->height());
    spList->resize(TwipsToPx(std::max(0, listW - 2 * left(spList))),
                   TwipsToPx(std::max(0, listH - 2 * top(spList))));
}

}  // namespace masterdata
