/*
 * Holds one row per searchable field across three parallel lists: the shown list 0 with checkable
 * captions, and hidden lists 1 and 2 with that row's columns and operator. AddFItem appends to all
 * three lists. SelDefFItem and ReadSetting then lay the defaults and the stored choices over them,
 * and GetSQL joins the conditions of the ticked rows. Every settings key starts with parentName_,
 * so setParentName must come before SelDefFItem and ReadSetting. While the window is visible, each
 * tick or operator change is stored at once, and StoredSQL reads the same keys without a window.
 */
#include "masterdata/frmFindFldList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

#include "core/Session.h"
#include "core/modMainSQL.h"
#include "core/muString.h"
#include "core/muVerifyRule.h"
#include "platform/Panels.h"
#include "platform/SettingsStore.h"
#include "shell/Controls.h"
#include "shell/FormStyle.h"

using core::U;

namespace masterdata {

namespace {

const QString kConfig = QStringLiteral("Config");

QString App() { return core::gSession().gAppName; }

}  // namespace

static shell::FormFrame frmFindFldListFrame() {
    shell::FormFrame f = shell::DialogFrame(U("검색범위 선택"), 2535, 3495);
    f.formStyle = false;  // the chooser keeps its own look
    return f;
}

frmFindFldList::frmFindFldList()
    : BusinessForm(QStringLiteral("frmFindFldList"), frmFindFldListFrame()) {
    // With the close button and the system menu gone, the window closes only by btnClose, Esc or
    // Alt+F4, and all three hide it rather than unload it.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);

    QFont font(U("굴림"));
    font.setPointSizeF(9);
    setFont(font);

    shell::Controls ui(this);
    chkAll = ui.Add<QCheckBox>(QStringLiteral("chkAll"), U("전체(&A)"), {90, 60, 2300, 300});

    // Only list 0 is placed and seen; its row i pairs with row i of the hidden lists 1 and 2.
    lstFindFld[0] =
        ui.Add<QListWidget>(QStringLiteral("lstFindFld(0)"), QString(), {60, 390, 2415, 2130});
    // The other two members of the array are never shown, so never placed.
    for (int i = 1; i < 3; ++i) {
        lstFindFld[i] = new QListWidget(this);
        shell::SetControlName(lstFindFld[i], QStringLiteral("lstFindFld(%1)").arg(i));
        lstFindFld[i]->setVisible(false);
    }

    cmbFindOP = ui.Add<QComboBox>(QStringLiteral("cmbFindOP"), QString(), {60, 2580, 2415, 330});
    cmbFindOP->setToolTip(U("검색연산(Ctrl+F3)"));

    btnClose = ui.Put(new platform::ChameleonButton(this, QStringLiteral("btnClose")),
                      QStringLiteral("btnClose"), QString(), {660, 2985, 1215, 420});
    btnClose->SetCaption(U("닫기 &C"));

    connect(lstFindFld[0], &QListWidget::itemChanged, this, &frmFindFldList::OnItemChanged);
    // Both a row change and a click on the row that is already current bring the operator box in
    // line with that field.
    connect(lstFindFld[0], &QListWidget::currentRowChanged, this, [this] { SyncOperatorBox(); });
    connect(lstFindFld[0], &QListWidget::itemClicked, this, [this] { SyncOperatorBox(); });
    connect(chkAll, &QCheckBox::clicked, this, &frmFindFldList::OnAllClicked);
    connect(cmbFindOP, &QComboBox::currentIndexChanged, this, &frmFindFldList::OnOperatorPicked);
    connect(btnClose, &QPushButton::clicked, this, [this] { Hide(); });
}

// Empties all three lists and the owner name, so an owner adds its fields and sets its name after
// the load, not before.
void frmFindFldList::Window_Load() {
    for (QListWidget* l : lstFindFld) l->clear();
    parentName_.clear();
    syncing_ = false;
    // Filling the box picks an entry; with the guard on that stores nothing.
    syncing_ = true;
    shell::SetFindOpCombo(cmbFindOP, 0);
    syncing_ = false;
}

void frmFindFldList::AddFItem(const QString& caption, const QString& FieldName,
                              const QString& opsql) {
    auto* item = new QListWidgetItem(caption);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    lstFindFld[0]->addItem(item);
    lstFindFld[1]->addItem(FieldName);
    lstFindFld[2]->addItem(opsql);
}

// For parentName_ "FrmCust_sel" and i = 2 this gives "FrmCust_sel_2"; the operator key adds "_OP",
// giving "FrmCust_sel_2_OP".
QString frmFindFldList::TickKey(int i) const { return parentName_ + u'_' + QString::number(i); }

void frmFindFldList::SelDefFItem(qint16 Index) {
    // An index outside the added fields is ignored. The default tick applies only when the stored
    // tick text is empty, so a stored "0" keeps a field the user unticked unticked.
    if (Index < 0 || Index >= FieldCount()) return;
    if (platform::GetSetting(App(), kConfig, TickKey(Index)).isEmpty())
        lstFindFld[0]->item(Index)->setCheckState(Qt::Checked);
}

void frmFindFldList::ReadSetting() {
    const QHash<QString, QString> stored = platform::GetAllSettings(App(), kConfig);
    const int n = FieldCount();
    bool all = n > 0;
    for (int i = 0; i < n; ++i) {
        // Only "1" ticks; a missing key reads as "0" and leaves the tick SelDefFItem set, so this
        // never unticks a default.
        if (stored.value(TickKey(i), QStringLiteral("0")) == u"1")
            lstFindFld[0]->item(i)->setCheckState(Qt::Checked);
        const QString op = stored.value(TickKey(i) + QStringLiteral("_OP"));
        if (!op.isEmpty()) lstFindFld[2]->item(i)->setText(op);
        all = all && FieldTicked(i);
    }
    chkAll->setChecked(all);
}

void frmFindFldList::SetFields(const QList<FindFieldDef>& fields) {
    for (const FindFieldDef& f : fields) AddFItem(f.caption, f.columns, f.op);
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].defaultTicked) SelDefFItem(static_cast<qint16>(i));
    ReadSetting();
}

namespace {

// One ticked field's part of the condition; a telephone field looks for the
// word in the stored telephone form.
QString FieldCondition(const QString& columns, const QString& op, const QString& sFindWd) {
    // Example: for columns "c.telno" and a 7-character word, the word is matched in the form
    // ConvTelNo gives it; a 4-character word, or a conversion shorter than 5 characters, is
    // matched as typed.
    QString value = sFindWd;
    const QString lower = columns.toLower();
    if ((lower.contains(QStringLiteral("hpno")) || lower.contains(QStringLiteral("telno"))) &&
        sFindWd.length() >= 5) {
        const QString tel = core::ConvTelNo(sFindWd);
        if (tel.length() >= 5) value = tel;
    }
    return core::MakeFindCond(columns, value, op);
}

}  // namespace

// Matches SetFields followed by GetSQL: a field counts when its stored tick is "1", or when it is
// ticked by default and its tick text is empty; its operator is the stored one if not empty, else
// the field's own. Example: a default field with no stored keys gives its own condition.
QString frmFindFldList::StoredSQL(const QString& owner, const QList<FindFieldDef>& fields,
                                  const QString& sFindWd) {
    const QHash<QString, QString> stored = platform::GetAllSettings(App(), kConfig);
    QStringList parts;
    for (int i = 0; i < fields.size(); ++i) {
        const QString key = owner + u'_' + QString::number(i);
        const QString tick = stored.value(key);
        if (!(tick == u"1" || (fields[i].defaultTicked && tick.isEmpty()))) continue;
        const QString op = stored.value(key + QStringLiteral("_OP"));
        parts << FieldCondition(fields[i].columns, op.isEmpty() ? fields[i].op : op, sFindWd);
    }
    return parts.join(QStringLiteral(" OR "));
}

qint16 frmFindFldList::SelCount() const {
    qint16 n = 0;
    for (int i = 0; i < FieldCount(); ++i) n += FieldTicked(i) ? 1 : 0;
    return n;
}

QString frmFindFldList::GetSQL(const QString& sFindWd) const {
    QStringList parts;
    for (int i = 0; i < FieldCount(); ++i)
        if (FieldTicked(i)) parts << FieldCondition(FieldColumns(i), FieldOperator(i), sFindWd);
    return parts.join(QStringLiteral(" OR "));
}

int frmFindFldList::FieldCount() const { return lstFindFld[0]->count(); }

bool frmFindFldList::FieldTicked(int i) const {
    const QListWidgetItem* item = lstFindFld[0]->item(i);
    return item && item->checkState() == Qt::Checked;
}

QString frmFindFldList::FieldColumns(int i) const {
    const QListWidgetItem* item = lstFindFld[1]->item(i);
    return item ? item->text() : QString();
}

QString frmFindFldList::FieldOperator(int i) const {
    const QListWidgetItem* item = lstFindFld[2]->item(i);
    return item ? item->text() : QString();
}

void frmFindFldList::OnItemChanged(QListWidgetItem* item) {
    // Ticks set while hidden, during the owner's load, are not stored, so defaults never become a
    // stored choice by themselves.
    if (!isVisible()) return;
    const int i = lstFindFld[0]->row(item);
    if (i < 0) return;
    platform::SaveSetting(
        App(), kConfig, TickKey(i),
        item->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
}

void frmFindFldList::OnAllClicked() {
    // A partly checked box is left alone; otherwise every row takes the box's state, each row
    // whose tick changes is stored by OnItemChanged, and chkAll itself is never stored.
    if (!isVisible() || !chkAll->isEnabled() || chkAll->checkState() == Qt::PartiallyChecked)
        return;
    const Qt::CheckState state = chkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < FieldCount(); ++i) lstFindFld[0]->item(i)->setCheckState(state);
}

void frmFindFldList::OnOperatorPicked(int index) {
    // syncing_ is on while SyncOperatorBox or Window_Load moves the box, so only a user's pick is
    // stored.
    if (syncing_ || !isVisible() || index < 0) return;
    const int i = lstFindFld[0]->currentRow();
    if (i < 0 || i >= FieldCount()) return;  // no highlighted field: nothing to store
    // The operator comes from the entry's text, is stored under the field's _OP key and is written
    // into hidden list 2, so GetSQL uses it at once.
    const QString op = shell::FindOpMode(cmbFindOP->itemText(index));
    platform::SaveSetting(App(), kConfig, TickKey(i) + QStringLiteral("_OP"), op);
    lstFindFld[2]->item(i)->setText(op);
}

void frmFindFldList::SyncOperatorBox() {
    if (!isVisible()) return;
    const int i = lstFindFld[0]->currentRow();
    if (i < 0 || i >= FieldCount()) return;
    syncing_ = true;
    const QString op = FieldOperator(i);
    for (int k = 0; k < cmbFindOP->count(); ++k) {
        if (shell::FindOpMode(cmbFindOP->itemText(k)) == op) {
            cmbFindOP->setCurrentIndex(k);
            break;
        }
    }
    syncing_ = false;
}

void frmFindFldList::Form_Activate() { SyncOperatorBox(); }

void frmFindFldList::Form_QueryUnload(bool& cancel, int unloadMode) {
    // Without a control box the only close by the window system is Alt+F4:
    // like the close button it only hides, keeping the choice.
    if (unloadMode == platform::vbFormControlMenu && isVisible()) {
        cancel = true;
        Hide();
    }
}

void frmFindFldList::Form_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == platform::vbKeyEscape) {  // the close button is the cancel button
        keyCode = 0;
        Hide();
    }
}

}  // namespace masterdata
