#include "masterdata/FrmCust_save.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

#include "controls/HCCombo.h"
#include "controls/HCText.h"
#include "controls/fuZipcode.h"
#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/modMainFunc.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "core/muVerifyRule.h"
#include "masterdata/PickRec.h"
#include "masterdata/RegNoRule.h"
#include "platform/Panels.h"
#include "platform/Seams.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "platform/VbControl.h"
#include "shell/FormStyle.h"
#include "shell/muFormCtrl.h"

namespace masterdata {

namespace {

using platform::TwipsToPx;

const QString kConfig = QStringLiteral("Config");
const QString kAutoCodeKey = QStringLiteral("NewCust_AutoCode");
const QString kIdCheckKey = QString::fromUtf16(u"주민번호체크");
constexpr int kCodeWidth = 6;
// customer.compalias holds 100 characters; the short-name box has no limit of its own.
constexpr int kAliasChars = 100;

QString App() { return core::gSession().gAppName; }
QString Q(const QString& text) { return core::SQLQuote(text); }

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsToPx(left), TwipsToPx(top), TwipsToPx(width), TwipsToPx(height));
}

}  // namespace

FrmCust_save::FrmCust_save()
    : RecordDialog(QStringLiteral("FrmCust_save"),
                   shell::DialogFrame(QString::fromUtf16(u"거래처 추가, 수정"), 9945, 6210), true) {
    QFont font(QStringLiteral("굴림"));
    font.setPointSize(12);
    setFont(font);

    pnlMain = new platform::SSPanel(this, QStringLiteral("pnlMain"));
    Place(pnlMain, 0, 0, 9945, 6210);

    // Rows of label and box, two columns.
    constexpr int kTop = 150, kStep = 450, kH = 360;
    constexpr int kL1 = 120, kB1 = 1440, kW1 = 3300;
    constexpr int kL2 = 4980, kB2 = 6300, kW2 = 3480;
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
        return t;
    };

    label(3, u"*거래구분", kL1, 0);
    cmbField = new controls::HCCombo(pnlMain);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    cmbField->setBackColor(0x0080FFFFL);
    Place(cmbField, kB1, kTop, kW1, kH);
    label(0, u"*코    드", kL2, 0);
    box(0, kB2, 0, 1800);
    chkAutoCode = new QCheckBox(QString::fromUtf16(u"자동(&A)"), pnlMain);
    chkAutoCode->setObjectName(QStringLiteral("chkAutoCode"));
    Place(chkAutoCode, kB2 + 1900, kTop, 1300, kH);

    label(1, u"*상 호 명", kL1, 1);
    box(1, kB1, 1, kW1);
    label(8, u" 사업자번호", kL2, 1);
    box(6, kB2, 1, kW2);
    label(20, u"*약    칭", kL1, 2);
    box(16, kB1, 2, kW1);
    label(5, u" 전화번호1", kL2, 2);
    box(3, kB2, 2, kW2);
    label(4, u" 성    명", kL1, 3);
    box(2, kB1, 3, kW1);
    label(2, u" 전화번호2", kL2, 3);
    box(9, kB2, 3, kW2);
    label(9, u" 업    태", kL1, 4);
    box(7, kB1, 4, kW1);
    label(6, u" 팩스번호", kL2, 4);
    box(4, kB2, 4, kW2);
    label(11, u" 종    목", kL1, 5);
    box(8, kB1, 5, kW1);
    label(7, u" 휴대폰", kL2, 5);
    box(5, kB2, 5, kW2);
    label(12, u" 우편번호", kL1, 6);
    box(10, kB1, 6, 1500);
    btnZipcode = new platform::ChameleonButton(pnlMain, QStringLiteral("btnZipcode"));
    btnZipcode->SetCaption(QStringLiteral("..."));
    Place(btnZipcode, kB1 + 1560, kTop + 6 * kStep, 420, kH);
    label(10, u" 단가구분", kL2, 6);
    cmbPriceType = new QComboBox(pnlMain);
    cmbPriceType->setObjectName(QStringLiteral("cmbPriceType"));
    cmbPriceType->addItems({QString::fromUtf16(u"도매가"), QString::fromUtf16(u"소매가")});
    cmbPriceType->setCurrentIndex(-1);
    Place(cmbPriceType, kB2, kTop + 6 * kStep, kW2, kH);
    label(13, u" 주    소", kL1, 7);
    box(11, kB1, 7, kB2 + kW2 - kB1);
    box(12, kB1, 8, kB2 + kW2 - kB1);
    label(14, u" 메    모", kL1, 9);
    box(13, kB1, 9, kB2 + kW2 - kB1);

    const int bottom = kTop + 10 * kStep + 120;
    chkContinueAdd = new QCheckBox(QString::fromUtf16(u"계속 등록하기(&N)"), pnlMain);
    chkContinueAdd->setObjectName(QStringLiteral("chkContinueAdd"));
    chkContinueAdd->setVisible(false);
    Place(chkContinueAdd, kL1, bottom, 2200, kH);
    chkHidden = new QCheckBox(QString::fromUtf16(u"관리안함(숨김)"), pnlMain);
    chkHidden->setObjectName(QStringLiteral("chkHidden"));
    chkHidden->setStyleSheet(QStringLiteral("QCheckBox { color: red; font-weight: bold; }"));
    Place(chkHidden, kL1 + 2400, bottom, 2200, kH);
    btnSave = new platform::ChameleonButton(pnlMain, QStringLiteral("btnSave"));
    btnSave->SetCaption(QString::fromUtf16(u"저장 F2"));
    Place(btnSave, kB2 + kW2 - 2800, bottom - 60, 1380, 480);
    btnClose = new platform::ChameleonButton(pnlMain, QStringLiteral("btnClose"));
    btnClose->SetCaption(QString::fromUtf16(u"닫기 &C"));
    Place(btnClose, kB2 + kW2 - 1380, bottom - 60, 1380, 480);
    // Leaving a box for the close button runs no leave check.
    platform::SetCausesValidation(btnClose, false);

    // Design input settings.
    htField[0]->setConvertCase(1);
    htField[0]->setIMEMode(8);
    htField[0]->setLocked(true);
    for (int i : {1, 16, 2, 6, 7, 8, 10, 11, 12, 13}) htField[i]->setIMEMode(10);
    for (int i : {3, 9, 4, 5}) htField[i]->setAcceptType(3);

    // Focus order: the fields top to bottom, left column first.
    QWidget* order[] = {cmbField,    htField[0],  htField[1],  htField[16],  htField[2],
                        htField[7],  htField[8],  htField[10], htField[6],   htField[3],
                        htField[9],  htField[4],  htField[5],  cmbPriceType, htField[11],
                        htField[12], htField[13], chkHidden,   btnSave,      btnClose};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    SetupAutoCode(chkAutoCode, htField[0], kAutoCodeKey);
    connect(htField[1], &controls::HCText::Validate, this, &FrmCust_save::OnCompNameValidate);
    connect(htField[0], &controls::HCText::Validate, this, &FrmCust_save::OnCodeValidate);
    connect(htField[6], &controls::HCText::LostFocus, this, &FrmCust_save::OnCompSnLostFocus);
    connect(htField[10], &controls::HCText::KeyPress, this, &FrmCust_save::OnZipKeyPress);
    // Any change of the postal code empties the address: loading and the address
    // search set the code first and the address after it.
    connect(htField[10], &controls::HCText::Change, this,
            [this] { htField[11]->setText(QString()); });
    connect(btnZipcode, &QPushButton::clicked, this, &FrmCust_save::OnZipcodeClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveCurrent(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Unload(); });
}

void FrmCust_save::Window_Load() {
    ResetContract();
    LoadAutoCode();
    cmbField->Clear();
    for (const QString& item : core::CustPartItems(false)) cmbField->AddItem(item);
    cmbField->setListIndex(0);
    cmbField->setEnabled(false);
    const std::pair<int, long> lengths[] = {{0, 6},   {1, 40},  {2, 20}, {6, 15}, {3, 14},
                                            {9, 14},  {4, 14},  {5, 14}, {7, 40}, {8, 40},
                                            {11, 60}, {12, 40}, {13, 50}};
    for (auto [i, n] : lengths) htField[i]->setMaxLength(n);
    ClearRec();
}

void FrmCust_save::SetFormMode(int Mode, int custtype, platform::Form* Frm, const QString& param) {
    SetContract(Mode, Frm);
    if (Mode == rmNew) {
        SetCaption(QString::fromUtf16(u"거래처 - 『신규입력』"));
        if (!param.isEmpty()) {
            htField[1]->setText(param);
            htField[16]->setText(core::GetCompAlias(param));
        }
        // A kind the box has no item for leaves the box as it is.
        if (custtype >= 0 && custtype < cmbField->ListCount()) cmbField->setListIndex(custtype);
    } else if (Mode == rmEdit) {
        SetCaption(QString::fromUtf16(u"거래처 - 『수정』"));
        LockCodeForEdit();
        DispRec(param);
    }
}

void FrmCust_save::ClearRec() {
    for (controls::HCText* t : htField)
        if (t) t->setText(t->AcceptType() == 1 ? QStringLiteral("0") : QString());
    chkHidden->setChecked(false);
    if (isVisible()) {
        if (htField[0]->Locked())
            htField[1]->setFocus();
        else
            htField[0]->setFocus();
    }
}

void FrmCust_save::DispRec(const QString& code) {
    core::RecordsetPtr rs;
    try {
        if (core::OpenRS(rs, "SELECT * FROM customer WHERE code = " + Q(code)) <= 0) {
            core::CloseRS(rs);
            return;
        }
        cmbField->setListIndex(static_cast<int>(core::Val(rs->Value("part"))));
        htField[0]->setText(rs->Value("code"));
        htField[1]->setText(rs->Value("compname"));
        htField[2]->setText(rs->Value("ceoname"));
        htField[3]->setText(rs->Value("telno1"));
        htField[9]->setText(rs->Value("telno2"));
        htField[4]->setText(rs->Value("fax"));
        htField[5]->setText(rs->Value("hpno"));
        htField[6]->setText(rs->Value("compsn"));
        htField[7]->setText(rs->Value("status"));
        htField[8]->setText(rs->Value("item"));
        htField[10]->setText(rs->Value("zipcode"));
        htField[11]->setText(rs->Value("addr1"));
        htField[12]->setText(rs->Value("addr2"));
        htField[13]->setText(rs->Value("bigo"));
        chkHidden->setChecked(core::Val(rs->Value("hidden")) == 1);
        htField[16]->setText(rs->Value("compalias"));
        const int price = static_cast<int>(core::Val(rs->Value("pricetype")));
        cmbPriceType->setCurrentIndex(price >= 0 && price < cmbPriceType->count() ? price : -1);
    } catch (const core::AppError& e) {
        core::ShowErrorBox(e, QStringLiteral("DispRec"), QStringLiteral("FrmCust_save"),
                           QStringLiteral("Form"));
    }
    core::CloseRS(rs);
}

void FrmCust_save::OnCompNameValidate(bool& cancel) {
    Q_UNUSED(cancel);
    if (htField[1]->bChanged()) htField[16]->setText(core::GetCompAlias(htField[1]->Text()));
}

void FrmCust_save::OnCodeValidate(bool& cancel) {
    if (mode_ != rmNew || chkAutoCode->isChecked()) return;
    try {
        const QString code = htField[0]->Text();
        if (!code.isEmpty() && code.size() < kCodeWidth) {
            const QString q =
                QString::fromUtf16(u"코드는 ") + QString::number(kCodeWidth) +
                QString::fromUtf16(u"자리를 사용하길 권장합니다. 나머지를 자동으로 채울까요?");
            if (core::MyYesNo(q, QString(), false) == platform::vbYes)
                htField[0]->setText(core::GetNextCode("customer", "code", kCodeWidth, code, ""));
        } else if (core::ChkDupValue("customer", "code", code, QString(), false)) {
            core::MyMsg(QString::fromUtf16(u"『") + code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            cancel = true;
        }
    } catch (const core::AppError&) {
        cancel = true;  // the failed statement has been shown
    }
}

void FrmCust_save::OnCompSnLostFocus() {
    if (core::Val(platform::GetSetting(App(), kConfig, kIdCheckKey, QStringLiteral("1"))) != 1)
        return;
    CheckRegNo(htField[6]);
}

void FrmCust_save::OnZipKeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    keyAscii = 0;
    if (htField[11]->Text().isEmpty() && !htField[10]->Text().isEmpty())
        OnZipcodeClick();
    else
        htField[13]->setFocus();
}

void FrmCust_save::OnZipcodeClick() {
    controls::FindZipAddr(htField[10], htField[11], htField[12]);
}

bool FrmCust_save::SaveCurrent() {
    if (shell::CheckRequired(htField[1], QString::fromUtf16(u"상호명"), false)) return false;
    if (htField[16]->Text().trimmed().isEmpty()) {
        htField[16]->setText(core::GetCompAlias(htField[1]->Text()));
        if (htField[16]->Text().trimmed().isEmpty()) htField[16]->setText(htField[1]->Text());
    }
    // The short name's column holds 100 characters: cut where the user sees it.
    if (htField[16]->Text().size() > kAliasChars)
        htField[16]->setText(htField[16]->Text().left(kAliasChars));
    try {
        if (mode_ == rmNew && chkAutoCode->isChecked())
            htField[0]->setText(
                core::GetNextCode("customer", "code", kCodeWidth, htField[0]->Text(), ""));
    } catch (const core::AppError&) {
        return false;  // the failed statement has been shown
    }
    if (shell::CheckRequired(htField[0], QString::fromUtf16(u"코드"), false)) return false;
    if (!SaveRec()) return false;
    FinishSave(MakePickRec(htField[0]->Text(), htField[1]->Text()));
    return true;
}

FrmCust_save::Values FrmCust_save::CurrentValues() const {
    Values v;
    v.code = htField[0]->Text();
    v.compname = htField[1]->Text();
    v.compalias = htField[16]->Text();
    v.ceoname = htField[2]->Text();
    v.compsn = htField[6]->Text();
    v.telno1 = htField[3]->Text();
    v.telno2 = htField[9]->Text();
    v.fax = htField[4]->Text();
    v.hpno = htField[5]->Text();
    v.zipcode = core::LeftByte(htField[10]->Text(), 7);
    v.addr1 = htField[11]->Text();
    v.addr2 = htField[12]->Text();
    v.status = htField[7]->Text();
    v.item = htField[8]->Text();
    v.regdate = platform::Now().date().toString(QStringLiteral("yyyy-MM-dd"));
    v.part = cmbField->ListIndex();
    v.bigo = htField[13]->Text();
    v.hidden = chkHidden->isChecked() ? 1 : 0;
    v.pricetype = cmbPriceType->currentIndex();
    return v;
}

QString FrmCust_save::InsertSQL(const Values& v) {
    QString sql = QStringLiteral("INSERT INTO customer");
    sql += QStringLiteral(" (code, compname, compalias, ceoname, compsn");
    sql += QStringLiteral(", telno1, telno2, fax, hpno");
    sql += QStringLiteral(", zipcode, addr1, addr2, status, item, regdate");
    sql += QStringLiteral(", part, bigo, hidden, pricetype");
    sql += QStringLiteral(" ) VALUES (");
    sql += " " + Q(v.code);
    for (const QString* t :
         {&v.compname, &v.compalias, &v.ceoname, &v.compsn, &v.telno1, &v.telno2, &v.fax, &v.hpno,
          &v.zipcode, &v.addr1, &v.addr2, &v.status, &v.item, &v.regdate})
        sql += "," + Q(*t);
    sql += ", " + QString::number(v.part);
    sql += "," + Q(v.bigo);
    sql += ", " + QString::number(v.hidden);
    sql += ", " + QString::number(v.pricetype);
    sql += QStringLiteral(" )");
    return sql;
}

QString FrmCust_save::UpdateSQL(const Values& v) {
    const QStringList sets = {
        "compname = " + Q(v.compname),
        "compalias = " + Q(v.compalias),
        "ceoname = " + Q(v.ceoname),
        "compsn = " + Q(v.compsn),
        "telno1 = " + Q(v.telno1),
        "telno2 = " + Q(v.telno2),
        "fax = " + Q(v.fax),
        "hpno = " + Q(v.hpno),
        "zipcode = " + Q(v.zipcode),
        "addr1 = " + Q(v.addr1),
        "addr2 = " + Q(v.addr2),
        "status = " + Q(v.status),
        "item = " + Q(v.item),
        "part = " + QString::number(v.part),
        "bigo = " + Q(v.bigo),
        "hidden = " + QString::number(v.hidden),
        "pricetype = " + QString::number(v.pricetype),
    };
    return QStringLiteral("UPDATE customer") + QStringLiteral(" SET ") + sets.join(", ") +
           " WHERE code = " + Q(v.code);
}

QString FrmCust_save::TelDupSQL(const QString& t, const QString& exclusion) {
    QString sql = QStringLiteral("SELECT COUNT(*)") + QStringLiteral(" FROM customer") +
                  " WHERE (telno1 = " + Q(t) + " OR telno2 = " + Q(t) + " OR hpno = " + Q(t) + ")";
    if (!exclusion.isEmpty()) sql += " AND " + exclusion;
    return sql;
}

bool FrmCust_save::SaveRec() {
    const Values v = CurrentValues();
    const QString exclusion = mode_ == rmEdit ? "code <> " + Q(v.code) : QString();
    try {
        if (core::ChkDupValue("customer", "compname", v.compname, exclusion, true,
                              QString::fromUtf16(u"상호명")))
            return false;
        if (core::ChkDupValue("customer", "compalias", v.compalias, exclusion, true,
                              QString::fromUtf16(u"약칭")))
            return false;
        if (!v.telno1.isEmpty() &&
            core::Val(core::GetSQLValue(TelDupSQL(v.telno1, exclusion))) > 0) {
            const QString q = QString::fromUtf16(u"『") + v.telno1 +
                              QString::fromUtf16(u"』는 이미 등록된 전화번호 입니다.") +
                              QStringLiteral("\r\n\r\n") +
                              QString::fromUtf16(u"그래도, 등록하시겠습니까?");
            if (core::MyYesNo(q, QString(), false) != platform::vbYes) return false;
        }
        if (mode_ == rmNew && core::ChkDupValue("customer", "code", v.code, QString(), false)) {
            core::MyMsg(QString::fromUtf16(u"『") + v.code +
                        QString::fromUtf16(u"』는 이미 존재하는 코드입니다."));
            return false;
        }
    } catch (const core::AppError&) {
        return false;  // a check query failed and has been shown: nothing written
    }
    const QString sql = mode_ == rmNew ? InsertSQL(v) : UpdateSQL(v);
    if (core::ExecSQL(sql, false) > 0) return true;
    core::MyMsg(QString::fromUtf16(u"수정된 내용이 없거나, 자료저장을 실패하였습니다."));
    return false;
}

void FrmCust_save::CallOpener(platform::Form* opener, int& eUpdateMode) {
    if (auto* target = dynamic_cast<CustSyncTarget*>(opener))
        target->SyncUpdateCust(this, eUpdateMode);
}

}  // namespace masterdata
