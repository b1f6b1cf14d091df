#include "masterdata/FrmOffice_save.h"

#include <QCheckBox>

#include "controls/HCText.h"
#include "controls/fuZipcode.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "masterdata/PickRec.h"
#include "masterdata/RegNoRule.h"
#include "platform/Panels.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "shell/FormStyle.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMain.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

namespace {

using platform::TwipsToPx;

const QString kAutoCodeKey = QStringLiteral("FrmOffice_save_AutoCode");

using core::SQLQuote;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

}  // namespace

FrmOffice_save::FrmOffice_save()
    : RecordDialog(QStringLiteral("FrmOffice_save"),
                   shell::DialogFrame(QString::fromUtf16(u"사업장(지점) 추가, 수정"), 9780, 4950),
                   false) {
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    pnlMain = new platform::SSPanel(this, QStringLiteral("pnlMain"));
    Place(pnlMain, 0, 0, 9780, 4950);

    constexpr int kTop = 150, kStep = 450, kH = 360;
    constexpr int kL1 = 120, kB1 = 1440, kW1 = 3300;
    constexpr int kL2 = 4980, kB2 = 6300, kW2 = 3300;
    constexpr int kLabelW = 1290;
    auto label = [&](int idx, const char16_t* caption, int left, int row) {
        auto* p = new platform::SSPanel(pnlMain);
        platform::SetCtrlIndex(p, QStringLiteral("pnlLabel"), idx);
        p->SetCaption(QString::fromUtf16(caption));
        p->SetBackColor(shell::kPanelMarkerColor);
        p->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Place(p, left, kTop + row * kStep, kLabelW, kH);
    };
    auto box = [&](int idx, int left, int row, int width) {
        auto* t = new controls::HCText(pnlMain);
        platform::SetCtrlIndex(t, QStringLiteral("htField"), idx);
        Place(t, left, kTop + row * kStep, width, kH);
        htField[idx] = t;
    };

    label(0, u"*코    드", kL1, 0);
    box(0, kB1, 0, 1500);
    chkAutoCode = new QCheckBox(QString::fromUtf16(u"자동(&A)"), pnlMain);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    Place(chkAutoCode, kB1 + 1600, kTop, 1300, kH);
    label(1, u"*상    호", kL2, 0);
    box(1, kB2, 0, kW2);
    label(2, u" 대표자명", kL1, 1);
    box(2, kB1, 1, kW1);
    label(3, u" 사업자No", kL2, 1);
    box(6, kB2, 1, kW2);
    label(5, u" 전화번호", kL1, 2);
    box(3, kB1, 2, kW1);
    label(6, u" 팩스번호", kL2, 2);
    box(4, kB2, 2, kW2);
    box(9, kB1, 3, kW1);
    label(7, u" 휴대폰No", kL2, 3);
    box(5, kB2, 3, kW2);
    label(4, u" 업    태", kL1, 4);
    box(7, kB1, 4, kW1);
    label(8, u" 종    목", kL2, 4);
    box(8, kB2, 4, kW2);
    label(12, u" 우편번호", kL1, 5);
    box(10, kB1, 5, 1500);
    btnZipcode = new platform::ChameleonButton(pnlMain, QStringLiteral("btnZipcode"));
    btnZipcode->SetCaption(QStringLiteral("..."));
    Place(btnZipcode, kB1 + 1560, kTop + 5 * kStep, 420, kH);
    label(13, u" 주    소", kL1, 6);
    box(11, kB1, 6, kW1);
    box(12, kB2 - 1320, 6, kW2 + 1320);
    label(14, u" 메    모", kL1, 7);
    box(13, kB1, 7, kB2 + kW2 - kB1);

    const int bottom = kTop + 8 * kStep + 120;
    chkContinueAdd = new QCheckBox(QString::fromUtf16(u"계속 등록하기(&N)"), pnlMain);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setVisible(false);
    Place(chkContinueAdd, kL1, bottom, 2200, kH);
    btnSave = new platform::ChameleonButton(pnlMain, QStringLiteral("btnSave"));
    btnSave->SetCaption(QString::fromUtf16(u"저장 F2  "));
    Place(btnSave, kB2 + kW2 - 2800, bottom - 60, 1380, 480);
    btnClose = new platform::ChameleonButton(pnlMain, QStringLiteral("btnClose"));
    btnClose->SetCaption(QString::fromUtf16(u"닫기 &C   "));
    Place(btnClose, kB2 + kW2 - 1380, bottom - 60, 1380, 480);
    platform::SetCausesValidation(btnClose, false);

    htField[0]->setAcceptType(1);
    htField[0]->setIMEMode(8);
    htField[0]->setLocked(true);
    htField[0]->setBackColor(platform::RGBNum(255, 255, 128));
    for (int i : {1, 2, 6, 7, 8, 10, 11, 12, 13}) htField[i]->setIMEMode(10);
    for (int i : {3, 9, 4, 5}) htField[i]->setAcceptType(3);

    QWidget* order[] = {htField[0],  htField[1],  htField[2], htField[6], htField[3],  htField[9],
                        htField[4],  htField[5],  htField[7], htField[8], htField[10], htField[11],
                        htField[12], htField[13], btnSave,    btnClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    SetupAutoCode(chkAutoCode, htField[0], kAutoCodeKey);
    connect(htField[0], &controls::HCText::Validate, this, &FrmOffice_save::OnCodeValidate);
    connect(htField[6], &controls::HCText::LostFocus, this, [this] { CheckRegNo(htField[6]); });
    connect(htField[10], &controls::HCText::KeyPress, this, &FrmOffice_save::OnZipKeyPress);
    connect(htField[10], &controls::HCText::Change, this,
            [this] { htField[11]->setText(QString()); });
    connect(btnZipcode, &QPushButton::clicked, this,
            [this] { controls::FindZipAddr(htField[10], htField[11], htField[12]); });
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveCurrent(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmOffice_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    const std::pair<int, long> lengths[] = {{0, 4},   {1, 40},  {2, 20}, {6, 15}, {3, 14},
                                            {9, 14},  {4, 14},  {5, 14}, {7, 40}, {8, 40},
                                            {11, 60}, {12, 40}, {13, 50}};
    for (auto [i, n] : lengths) htField[i]->setMaxLength(n);
    ClearRec();
}

void FrmOffice_save::SetFormMode(int Mode, QWidget* Frm, const QString& param) {
    if (Mode != rmNew && Mode != rmEdit) return;
    SetContract(Mode, qobject_cast<platform::Form*>(Frm));
    if (Mode == rmNew) {
        SetCaption(QString::fromUtf16(u"사업장(지점) - 『신규입력』"));
        if (!param.isEmpty()) htField[1]->setText(param);
    } else {
        SetCaption(QString::fromUtf16(u"사업장(지점) - 『수정』"));
        LockCodeForEdit();
        DispRec(static_cast<int>(core::Val(param)));
    }
}

void FrmOffice_save::ClearRec() {
    for (controls::HCText* t : htField)
        if (t) t->setText(t->AcceptType() == 1 ? QStringLiteral("0") : QString());
    if (isVisible()) {
        if (htField[0]->Locked())
            htField[1]->setFocus();
        else
            htField[0]->setFocus();
    }
}

void FrmOffice_save::DispRec(int code) {
    core::RecordsetPtr rs;
    try {
        if (core::OpenRS(rs, "SELECT * FROM office WHERE code = " + QString::number(code)) <= 0) {
            core::CloseRS(rs);
            return;
        }
        const std::pair<int, const char*> cols[] = {
            {0, "code"},     {1, "compname"}, {2, "ceoname"}, {6, "compsn"}, {3, "telno1"},
            {9, "telno2"},   {4, "fax"},      {5, "hpno"},    {7, "status"}, {8, "item"},
            {10, "zipcode"}, {11, "addr1"},   {12, "addr2"},  {13, "bigo"}};
        for (auto [i, col] : cols) htField[i]->setText(rs->Value(QString::fromLatin1(col)));
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, QStringLiteral("DispRec"), QStringLiteral("FrmOffice_save"),
                           QStringLiteral("Form"));
    }
    core::CloseRS(rs);
}

void FrmOffice_save::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || chkAutoCode->isChecked()) return;
    try {
        const QString code = htField[0]->Text();
        if (core::ExistsNumValue("office", "code", static_cast<int>(core::Val(code)))) {
            core::MyMsg(QString::fromUtf16(u"『") + code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            cancel = true;
        }
    } catch (const core::AppError&) {
        cancel = true;  // the failed statement has been shown
    }
}

void FrmOffice_save::OnZipKeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (htField[11]->Text().isEmpty() && !htField[10]->Text().isEmpty()) {
        controls::FindZipAddr(htField[10], htField[11], htField[12]);
        htField[12]->setFocus();
    } else {
        htField[13]->setFocus();
    }
}

bool FrmOffice_save::SaveCurrent() {
    if (shell::CheckRequired(htField[1], QString::fromUtf16(u"상호"), false)) return false;
    if (mode_ == rmNew) {
        if (chkAutoCode->isChecked()) {
            try {
                htField[0]->setText(QString::number(core::GetNextNum("office", "code")));
            } catch (const core::AppError&) {
                return false;  // the failed statement has been shown
            }
        } else if (shell::CheckRequired(htField[0], QString::fromUtf16(u"코드"), true)) {
            return false;
        }
    }
    if (!SaveRec()) return false;
    const QString name = htField[1]->Text();
    QString added;
    if (mode_ == rmNew) {
        added = MakePickRec(htField[0]->Text(), name);
    } else if (static_cast<long>(core::Val(htField[0]->Text())) == core::gDisplay().gOfficeCode) {
        // The panel shows each "&" doubled, so that it is drawn once.
        if (auto* frame = platform::Loaded<shell::frmMain>()) frame->SetSiteName(name);
        core::gDisplay().gOfficeName = name;
    }
    FinishSave(added);
    return true;
}

bool FrmOffice_save::SaveRec() {
    const long code = static_cast<long>(core::Val(htField[0]->Text()));
    auto text = [this](int i) { return SQLQuote(htField[i]->Text()); };
    // Cut first: escaping first could leave half a doubled quote at the end.
    const QString zip = SQLQuote(core::LeftByte(htField[10]->Text(), 7));
    try {
        const QString exclusion =
            mode_ == rmEdit ? QStringLiteral("code <> ") + QString::number(code) : QString();
        if (core::ChkDupValue("office", "compname", htField[1]->Text(), exclusion, true,
                              QString::fromUtf16(u"상호")))
            return false;
        if (mode_ == rmNew && core::ExistsNumValue("office", "code", static_cast<int>(code))) {
            core::MyMsg(QString::fromUtf16(u"『") + htField[0]->Text() +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            return false;
        }
    } catch (const core::AppError&) {
        return false;  // a check query failed and has been shown: nothing written
    }
    QString sql;
    if (mode_ == rmNew) {
        sql = QStringLiteral("INSERT INTO office") +
              " (code, compname, ceoname, compsn, zipcode, addr1, addr2, status" +
              ", item, telno1, telno2, fax, hpno, bigo)" + " VALUES" + " (" + QString::number(code);
        for (const QString& v : {text(1), text(2), text(6), zip, text(11), text(12), text(7),
                                 text(8), text(3), text(9), text(4), text(5), text(13)})
            sql += "," + v;
        sql += QStringLiteral(" )");
    } else {
        sql = QStringLiteral("UPDATE office SET") + " compname = " + text(1) +
              ",ceoname = " + text(2) + ",compsn = " + text(6) + ",status = " + text(7) +
              ",item = " + text(8) + ",zipcode = " + zip + ",addr1 = " + text(11) +
              ",addr2 = " + text(12) + ",telno1 = " + text(3) + ",telno2 = " + text(9) +
              ",fax = " + text(4) + ",hpno= " + text(5) + ",bigo = " + text(13) +
              " WHERE code = " + QString::number(code);
    }
    if (core::ExecSQL(sql, false) > 0) return true;
    core::MyMsg(QString::fromUtf16(u"수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void FrmOffice_save::CallOpener(platform::Form* opener, int& eUpdateMode) {
    // Called by name: an opener that passes itself provides SyncUpdateBPlace.
    QMetaObject::invokeMethod(opener, "SyncUpdateBPlace", Qt::DirectConnection,
                              Q_ARG(QWidget*, this), Q_ARG(int, eUpdateMode));
}

}  // namespace masterdata
