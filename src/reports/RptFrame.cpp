/*
 * Provides the shared frame of the report windows. The constructor builds a top panel holding one
 * filter box (a period, a day or a month, as the design says), an optional customer search box and
 * four buttons, and a list panel with the grid. Window_Load sets the default filter and calls
 * InitList, which applies the common grid design and then the subclass's InitColumns. A query runs
 * CmdQuery, then BeforeQuery, then DispList. DispList runs the subclass's QuerySql, passes the
 * result to FillRows, which usually loads through FillColumns and ColumnBlock, and then adds the
 * total row, the SumCols sums and AfterFill. Any change to a filter empties the grid, so the rows
 * shown always belong to the filter shown.
 */
#include "reports/RptFrame.h"

#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QLabel>
#include <charconv>

#include "controls/HCDate.h"
#include "controls/HCTerm.h"
#include "controls/ucFindBox.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Panels.h"
#include "platform/PlainDecimal.h"
#include "platform/WaitCursor.h"
#include "printing/cuFpPreview.h"
#include "shell/Controls.h"
#include "shell/ExportExcel.h"
#include "shell/FloatMsg.h"
#include "shell/muFormCtrl.h"
#include "shell/muSpread60.h"

namespace reports {

namespace {

using core::U;

// Key codes the window handles itself.
constexpr int kKeyEsc = 27;

// The columns of a fill as the grid's bulk load reads them.
class ColumnBlock : public platform::fpSpread::BlockSource {
  public:
    // Only references are kept, so the block must not outlive the recordset and the column list
    // passed to FillColumns.
    ColumnBlock(const core::Recordset& rs, const std::vector<RptColumn>& cols)
        : rs_(rs), cols_(cols), texts_(cols.size()) {}
    // A computed cell points into texts_[i], which the next ReadRow overwrites. Each row's views
    // are valid only until the next row is read. Field cells point directly into the recordset.
    void ReadRow(int index, std::string_view* cells) const override {
        for (size_t i = 0; i < cols_.size(); ++i) {
            const RptColumn& c = cols_[i];
            if (c.text) {
                texts_[i].clear();
                c.text(index, texts_[i]);
                cells[i] = texts_[i];
            } else {
                cells[i] = rs_.CellView(index, c.field);
            }
        }
    }

  private:
    const core::Recordset& rs_;
    const std::vector<RptColumn>& cols_;
    mutable std::vector<std::string> texts_;  // the computed texts of the row being read
};

}  // namespace

void AppendNumber(std::string& out, double value) {
    // Fixed notation: the grid reads plain decimals without a detour.
    char buf[400];
    // 400 characters hold the fixed-notation form of any double, since even the largest has only
    // about 309 digits. For example, 1234.5 becomes "1234.5".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out.append(buf, r.ptr);
}

double NumberAt(const core::Recordset& rs, int row, int field) {
    double v = 0;
    // First the fast parse of the cell's view. Only if that fails does core::Val read the cell
    // text.
    if (platform::ParsePlainDecimal(rs.CellView(row, field), v)) return v;
    return core::Val(rs.Cell(row, field));
}

RptFrame::RptFrame(const RptDesign& design)
    : ReportWindow(design.name, ReportFrame(design.caption)), design_(design) {
    // The controls and spList are created here, before any subclass constructor body runs, so
    // subclasses can design the grid in their own constructors.
    BuildControls();
}

RptFrame::~RptFrame() = default;

void RptFrame::BuildControls() {
    const shell::FontLook fixed12{U("굴림체"), 12};
    const shell::FontLook gulim12{U("굴림"), 12};
    shell::Controls ui(this);
    pnlTop = ui.Put(new platform::SSPanel(this), "pnlTop", "", {0, 0, 15015, 600});

    shell::Controls top(pnlTop);
    QWidget* filter = nullptr;
    // Exactly one of hmDate, hdDate and hdMonth is created. FilterBox, FilterText and
    // SetDefaultFilter all depend on that. A negative filterLeft selects the default left
    // position.
    switch (design_.filter) {
        case RptFilter::Period:
            hmDate = top.Add<controls::HCTerm>(
                "hmDate", "", {design_.filterLeft >= 0 ? design_.filterLeft : 120, 120, 3795, 360},
                fixed12);
            connect(hmDate, &controls::HCTerm::Change, this, [this] { EmptyGrid(); });
            filter = hmDate;
            break;
        case RptFilter::Date:
        case RptFilter::Month: {
            controls::DateBoxControl* box = nullptr;
            if (design_.filter == RptFilter::Date) {
                box = hdDate = top.Add<controls::HCDate>(
                    "hdDate", "",
                    {design_.filterLeft >= 0 ? design_.filterLeft : 120, 120, 1740, 360});
            } else {
                box = hdMonth = top.Add<controls::HCMonth>(
                    "hdMonth", "",
                    {design_.filterLeft >= 0 ? design_.filterLeft : 180, 120, 1440, 360});
            }
            box->meDate->setFont(shell::MakeFont(fixed12, box->meDate->font()));
            box->setAutoTab(false);
            connect(box, &controls::DateBoxControl::Change, this, [this] { EmptyGrid(); });
            // Enter queries only when the text is a valid date. A month gets "-01" added first, so
            // "YYYY-MM" is checked as "YYYY-MM-01". Any other key, or an invalid date, does
            // nothing here.
            connect(box, &controls::DateBoxControl::KeyPress, this, [this, box](int& keyAscii) {
                if (keyAscii != platform::vbKeyReturn) return;
                const QString t = box->Text();
                const bool valid =
                    design_.filter == RptFilter::Date
                        ? QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid()
                        : QDate::fromString(t + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"))
                              .isValid();
                if (valid) CmdQuery();
            });
            connect(box, &controls::DateBoxControl::DateClick, this, [this] { CmdQuery(); });
            filter = box;
            break;
        }
    }

    if (design_.customer != RptCustomer::None) {
        lblCust = top.Add<QLabel>("lblCust", U("업체:"), {4140, 180}, gulim12);
        fbCust = top.Add<controls::ucFindBox>("fbCust", "", {4710, 120, 4590, 360}, gulim12);
        // The box searches customers only, cannot add new ones, and keeps focus on its own instead
        // of tabbing on.
        fbCust->setFindType(controls::ucFindBox::ftCust);
        fbCust->setbAddNew(false);
        fbCust->setAutoTab(false);
        fbCust->setIMEMode(10);  // Hangul
        // A successful find queries at once. A failed find clears the grid, so rows of the
        // previous customer do not stay shown.
        connect(fbCust, &controls::ucFindBox::AfterFind, this, [this](bool& succ) {
            if (succ)
                CmdQuery();
            else
                EmptyGrid();
        });
    }

    auto button = [&](const char* name, const char* text, int left) {
        auto* b = top.Put(new platform::ChameleonButton(pnlTop), QString::fromLatin1(name), U(text),
                          {left, 60, 1380, 480}, gulim12);
        // Click focus keeps the buttons out of the Tab chain. The query button joins it below when
        // the design asks for that.
        b->setFocusPolicy(Qt::ClickFocus);
        return b;
    };
    btnQuery = button("btnQuery", "조회 F5  ", 9420);
    btnPrint = button("btnPrint", "인쇄 F7  ", 10800);
    btnExcel = button("btnExcel", "엑셀 F8  ", 12180);
    btnClose = button("btnClose", "닫기 &C   ", 13560);
    if (design_.queryTabStop) btnQuery->setFocusPolicy(Qt::StrongFocus);
    connect(btnQuery, &QPushButton::clicked, this, [this] { CmdQuery(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { CmdPrint(); });
    connect(btnExcel, &QPushButton::clicked, this, [this] { CmdExcel(); });
    ConnectClose(btnClose);

    pnlList = ui.Put(new platform::SSPanel(this), "pnlList", "", {0, 570, 15015, 8160});
    spList = shell::Controls(pnlList).Add<platform::fpSpread>(
        "spList", "",
        design_.wideGrid ? shell::Twips{60, 60, 14955, 8115} : shell::Twips{45, 45, 14910, 8070});
    // Registers the two panels and the grid with the frame's resizing.
    SetReportPanels(pnlTop, pnlList, spList);

    // Tab order: the filter box, the customer box, the query button where it
    // is a tab stop, the grid.
    QWidget* prev = filter;
    // The customer box is added to the tab chain only where it exists.
    if (fbCust) {
        setTabOrder(prev, fbCust);
        prev = fbCust;
    }
    if (design_.queryTabStop) {
        setTabOrder(prev, btnQuery);
        prev = btnQuery;
    }
    setTabOrder(prev, spList);
}

// The checks follow creation order. Only one box exists, so the first non-null one is the filter.
QWidget* RptFrame::FilterBox() const {
    if (hmDate) return hmDate;
    if (hdDate) return hdDate;
    return hdMonth;
}

void RptFrame::SetDefaultFilter() {
    if (hmDate) hmDate->ThisMonth();
    if (hdDate) hdDate->ToDay();
    if (hdMonth) hdMonth->ToDay();
}

// The defaults are set before InitList, and the customer box is cleared with its search limited to
// "1" for Sales designs and "0" otherwise.
void RptFrame::Window_Load() {
    SetDefaultFilter();
    if (fbCust) {
        fbCust->setText(QString());
        fbCust->setFilterVal(design_.customer == RptCustomer::Sales ? QStringLiteral("1")
                                                                    : QStringLiteral("0"));
    }
    InitList();
}

// Setting keyCode to 0 consumes the key. Esc closes the window only when focus is already in the
// filter box or one of its children; otherwise it moves focus back to that box.
void RptFrame::Form_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    switch (keyCode) {
        case kKeyEsc: {
            keyCode = 0;
            QWidget* box = FilterBox();
            QWidget* focus = QApplication::focusWidget();
            if (focus && (focus == box || box->isAncestorOf(focus)))
                Unload();
            else
                box->setFocus();
            break;
        }
        case platform::vbKeyF5:
            keyCode = 0;
            CmdQuery();
            break;
        case platform::vbKeyF7:
            keyCode = 0;
            CmdPrint();
            break;
        case platform::vbKeyF8:
            keyCode = 0;
            CmdExcel();
            break;
        default:
            break;
    }
}

void RptFrame::EmptyGrid() {
    // The grid is cleared only while the window is visible, so filter changes made before it shows
    // do not clear anything.
    if (isVisible()) spList->SetMaxRows(0);
}

void RptFrame::CmdQuery() {
    // BeforeQuery can stop the query before the grid is touched.
    if (!BeforeQuery()) return;
    DispList();
    // Focus moves to the grid only when rows came back, so an empty result leaves focus where it
    // was.
    if (spList->MaxRows() > 0) spList->setFocus();
}

void RptFrame::CmdPrint() {
    // The report's orientation, margins of 0.3, 0.2, 0.5 and 0.5, and the filter text as the
    // second header line.
    printing::SpreadPreview(spList, Name(), Caption(), core::gDisplay().gOfficeName, FilterText(),
                            design_.printOrientation, 0.3, 0.2, 0.5, 0.5, true, 1, QString());
}

void RptFrame::CmdExcel() { shell::ExportToExcelFile(spList); }

QString RptFrame::FilterText() const {
    if (hmDate) {
        // For example "( d1 ~ d2, name )", with the customer part present only where the customer
        // box exists.
        QString t =
            QStringLiteral("( ") + hmDate->Text1() + QStringLiteral(" ~ ") + hmDate->Text2();
        if (fbCust) t += QStringLiteral(", ") + fbCust->Text();
        return t + QStringLiteral(" )");
    }
    const QString box = hdDate ? hdDate->Text() : hdMonth->Text();
    return QStringLiteral("( ") + box + QStringLiteral(" )");
}

void RptFrame::FillColumns(const core::Recordset& rs, const std::vector<RptColumn>& cols) {
    std::vector<int> gridCols;
    for (const RptColumn& c : cols) {
        // A field the result lacks fails as reading it would, before anything is written.
        if (!c.text && (c.field < 0 || c.field >= rs.FieldCount())) rs.Fields(c.field);
        gridCols.push_back(c.col);
    }
    // Data rows start at grid row 1 because row 0 holds the headers. An empty result loads
    // nothing.
    if (rs.TotalRows() > 0) spList->LoadBlock(1, rs.TotalRows(), gridCols, ColumnBlock(rs, cols));
}

void RptFrame::InitList() {
    // Clicking a header does not re-sort, so rows stay in the order the statement returned.
    shell::CommonSpreadDesign(spList, {.sortOnHeaderClick = false});
    InitColumns();
}

void RptFrame::DispList() {
    // A report with a customer box needs a chosen customer. Without one it warns, returns focus to
    // the box and runs no statement.
    if (fbCust && fbCust->CODE().isEmpty()) {
        core::MyMsg(U("거래처가 선택되지 않았습니다."), QString());
        fbCust->setFocus();
        return;
    }
    // Both guards last until DispList returns, on every path.
    const platform::WaitCursor wait;
    const platform::ReDrawOff quiet(spList);
    // Old rows are removed before the query, so a failed or empty query leaves the grid empty.
    spList->SetMaxRows(0);

    core::RecordsetPtr rs;
    const int n = core::OpenRS(rs, QuerySql());
    // A failed statement (-1) has told the user already and leaves the grid
    // empty; there is no result to read.
    if (n > 0) {
        // The row count is set before FillRows, which writes rows 1 to n.
        spList->SetMaxRows(n);
        FillRows(*rs);
        if (spList->MaxRows() > 0) spList->SetActiveCell(1, 1);
        // The total row goes after the data rows, and each SumCols column then gets its sum
        // formula.
        shell::AddTotalRow(spList, TotalLabelCol(), true, shell::TotalRowCaption());
        for (int col : SumCols()) shell::SetSumFormula(spList, col);
        AfterFill();
    } else if (n == 0 && isVisible()) {
        shell::FloatMsg(U("검색된 결과가 없습니다."), 500);
    }
    // The recordset is closed on every path past the open, including a failed one.
    core::CloseRS(rs);
}

}  // namespace reports
