#include "slips/TaxRegister.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QLineEdit>
#include <QTableView>
#include <cmath>

#include "controls/DateText.h"
#include "controls/HCDate.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Recordset.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/VbControl.h"
#include "platform/WaitCursor.h"
#include "platform/grid/fpSpread.h"
#include "shell/Controls.h"
#include "shell/ReportPanels.h"
#include "shell/muSpread60.h"

using core::U;

namespace slips {

namespace {

bool Within(const QWidget* ancestor, const QWidget* w) {
    return w && ancestor && (w == ancestor || ancestor->isAncestorOf(w));
}

constexpr int kKeyEsc = 27;

}  // namespace

QString CodeKey(const QString& code) { return code.toUpper(); }

QHash<QString, std::vector<int>> RowsByCode(const core::Recordset* rs) {
    QHash<QString, std::vector<int>> out;
    if (!rs) return out;
    const int c = rs->FieldIndex(QStringLiteral("ccode"));
    for (int r = 0; r < rs->TotalRows(); ++r) out[CodeKey(rs->Cell(r, c))].push_back(r);
    return out;
}

void TaxRegister::QueryGrid(const std::function<bool()>& fill) {
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    spList->SetMaxRows(0);
    if (fill()) {
        shell::AddTotalRow(spList, cols_.code, true, shell::TotalRowCaption());
        for (int c : {cols_.total, cols_.supply, cols_.vat}) shell::SetSumFormula(spList, c);
    }
}

std::function<void(const QString&)>& TaxRegister::StatementObserver() {
    static std::function<void(const QString&)> f;
    return f;
}

TaxRegister::TaxRegister(const QString& name, const QString& caption, int part, const TaxCols& cols)
    : ReportWindow(name, shell::ReportFrame(caption, 14055, 9165)), part_(part), cols_(cols) {}

TaxRegister::~TaxRegister() = default;

void TaxRegister::BuildPanels() {
    shell::Controls ui(this);
    pnlTop1 = ui.Add<platform::SSPanel>("pnlTop1", "", {0, 0, 13935, 600});
    pnlList = ui.Add<platform::SSPanel>("pnlList", "", {0, 570, 13935, 8160});
    shell::Controls list(pnlList);
    spList = list.Add<platform::fpSpread>("spList", "", {45, 45, 13845, 8070});
    SetReportPanels(pnlTop1, pnlList, spList);
}

void TaxRegister::WireFrame() {
    cmbVat->addItem(U("1-과세"));
    cmbVat->addItem(U("2-면세"));
    cmbVat->setCurrentIndex(-1);
    // Enter in the date box queries instead of moving on.
    hdDeal->setAutoTab(false);
    connect(hdDeal, &controls::HCDate::Change, this, [this] {
        // A date change may come while the grid still edits (the calendar
        // took the focus away): the typed total is saved first.
        CommitEdit();
        DateChanged();
    });
    connect(hdDeal, &controls::HCDate::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii != platform::vbKeyReturn) return;
        keyAscii = 0;
        CmdQuery();
    });
    connect(hdDeal, &controls::HCDate::DateClick, this, [this] { CmdQuery(); });
    connect(cmbVat, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible()) CmdQuery();
    });
    connect(btnQuery, &QPushButton::clicked, this, [this] { CmdQuery(); });
    // Closing commits an edit in progress first (Window_Unload).
    ConnectClose(btnClose);
    connect(spList, &platform::fpSpread::EditMode, this,
            [this](int col, int row, int mode, bool changeMade) {
                OnEditMode(col, row, mode, changeMade);
            });
}

void TaxRegister::Window_Load() {
    hdDeal->ToDay();
    // Not yet visible: selecting the first type runs no query.
    cmbVat->setCurrentIndex(0);
}

void TaxRegister::Window_Unload(bool& cancel) {
    Q_UNUSED(cancel)
    CommitEdit();
}

int TaxRegister::TaxType() const { return std::max(0, cmbVat->currentIndex()) + 1; }

bool TaxRegister::DateValid() const {
    return QDate::fromString(hdDeal->Text(), QStringLiteral("yyyy-MM-dd")).isValid();
}

void TaxRegister::EmptyGrid() { spList->SetMaxRows(0); }

QLineEdit* TaxRegister::OpenEditor() const {
    const auto editors =
        spList->view()->viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    for (QLineEdit* ed : editors)
        if (!ed->isHidden()) return ed;
    return nullptr;
}

void TaxRegister::CommitEdit() {
    QLineEdit* ed = OpenEditor();
    if (!ed) return;
    // What Enter does in the editor: store the text, close the editor. The
    // grid reports the edit's end (and the save runs) before this returns.
    QAbstractItemDelegate* d = spList->view()->itemDelegate();
    emit d->commitData(ed);
    emit d->closeEditor(ed, QAbstractItemDelegate::NoHint);
}

void TaxRegister::CmdQuery() {
    CommitEdit();
    if (!DateValid()) {
        // A partly typed date would select the wrong invoices and date new ones wrongly.
        controls::ShowDateMessage();
        hdDeal->meDate->setFocus();
        return;
    }
    gridDate_ = hdDeal->Text();
    gridTaxType_ = TaxType();
    DispList();
    if (spList->MaxRows() > 0) spList->setFocus();
}

void TaxRegister::Form_KeyDown(int& keyCode, int shift) {
    if (shift != 0) return;
    if (keyCode == kKeyEsc) {
        keyCode = 0;
        if (Within(hdDeal, QApplication::focusWidget())) {
            Unload();
            return;
        }
        // The edit in progress is dropped with the rows.
        EmptyGrid();
        hdDeal->meDate->setFocus();
        return;
    }
    if (keyCode == platform::vbKeyF5) {
        keyCode = 0;
        CmdQuery();
        return;
    }
    if (RegisterKey(keyCode)) keyCode = 0;
}

void TaxRegister::OnEditMode(int col, int row, int mode, bool changeMade) {
    if (mode != 0 || !changeMade || col != cols_.total) return;
    // Data rows only: the last row is the total row.
    if (row < 1 || row >= spList->MaxRows()) return;
    SaveTaxRow(row);
}

int TaxRegister::Exec(const QString& sql) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::ExecSQL(sql, false);
}

bool TaxRegister::SaveTaxRow(int row) {
    const double total = spList->Value(cols_.total, row);
    const TaxSplit s = SplitTaxTotal(total, gridTaxType_);
    spList->SetValue(cols_.supply, row, s.supply);
    spList->SetValue(cols_.vat, row, s.vat);
    const qint64 key =
        static_cast<qint64>(std::llround(core::Val(shell::GetSpreadText(spList, cols_.key, row))));

    bool ok = true;
    if (total != 0 && key != 0) {
        const int n = Exec(TaxUpdateSql(key, s));
        if (n < 0) {
            ok = false;
        } else if (n == 0 && !TaxInvoiceExists(key)) {
            // Deleted by another client meanwhile: the row no longer names an
            // invoice; a new total typed there inserts one.
            spList->SetText(cols_.key, row, QString());
            ok = false;
        }
    } else if (total != 0) {
        const QString date = NewIssueDate(row);
        const QString code = shell::GetSpreadText(spList, cols_.code, row);
        if (Exec(TaxInsertSql(part_, gridTaxType_, code, date, s)) < 0) {
            ok = false;
        } else {
            spList->SetText(cols_.key, row, QString::number(core::GetInsertID()));
            AfterInsert(row, date);
        }
    } else if (key != 0) {
        if (Exec(TaxDeleteSql(key)) < 0) {
            ok = false;
        } else {
            for (int c : {cols_.total, cols_.supply, cols_.vat, cols_.key})
                spList->SetText(c, row, QString());
        }
    }
    // Besides the statement's own box: the total stands in the grid but is not stored.
    if (!ok) core::MyMsg(U("데이터 저장 중 오류가 발생했습니다."), QString());
    return ok;
}

}  // namespace slips
