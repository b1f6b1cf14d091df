#include "slips/SlipStorage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/StoredTables.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "platform/Cp949.h"
#include "platform/PlainDecimal.h"
#include "platform/TextEntry.h"
#include "shell/muSpread60.h"
#include "slips/SlipLines.h"

namespace slips {

namespace {

const QString kModule = QStringLiteral("FrmSlip_sale");

using core::U;

long long WholeOf(double v) { return std::isfinite(v) ? std::llround(v) : 0; }

// Renumberings of one new line before its save gives up: each one follows a
// line another workstation stored under the number just tried.
constexpr int kLineRenumberings = 5;

// Numbers a new slip's header tries before the save gives up: each one
// follows a header another workstation stored under the number just tried.
constexpr int kNumberings = 3;

// What the rows of a reading of the stored slip (SlipStatements::ReadStored)
// hold: one header and its lines by rising line number; lines out of that
// order (never when `sorted`); two headers; or two lines under one line
// number (`twice`).
enum class RowsAre { InOrder, OutOfOrder, TwoHeaders, TwoLines };

RowsAre Examine(const core::Recordset& rs, int first, bool sorted, long long& twice) {
    const std::string_view header = rs.CellView(0, 0);
    long long before = 0;
    RowsAre are = RowsAre::InOrder;
    for (int r = 0; r < rs.TotalRows(); ++r) {
        if (rs.CellView(r, 0) != header) return RowsAre::TwoHeaders;
        const std::string_view idx2 = rs.CellView(r, first);
        long long number = 0;
        std::from_chars(idx2.data(), idx2.data() + idx2.size(), number);
        if (r > 0 && are == RowsAre::InOrder) {
            if (number == before) {
                twice = number;
                are = RowsAre::TwoLines;
            } else if (number < before && !sorted) {
                are = RowsAre::OutOfOrder;
            }
        }
        before = number;
    }
    return are;
}

}  // namespace

double CellNum(platform::fpSpread* grid, int col, int row) {
    return core::Val(shell::GetSpreadText(grid, col, row));
}

double CellValue(platform::fpSpread* grid, int col, int row) { return grid->Value(col, row); }

bool SlipStorage::OutcomeUnknown() { return core::cuMySQL::OutcomeUnknown(core::GetDBErrNo()); }

void SlipStorage::TellNothingToSave(const QString& title) {
    core::MyMsg(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."), title);
}

std::function<void(const QString& sql)>& SlipStorage::StatementObserver() {
    static std::function<void(const QString& sql)> f;
    return f;
}

int SlipStorage::Exec(const QString& sql, bool bSilentUniq) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::ExecSQL(sql, bSilentUniq);
}

int SlipStorage::Open(core::RecordsetPtr& rs, const QString& sql) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::OpenRS(rs, sql);
}

int SlipStorage::OpenForWrite(core::RecordsetPtr& rs, const QString& sql) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::OpenRSForWrite(rs, sql);
}

int SlipStorage::Look(core::RecordsetPtr& rs, const QString& sql) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::OpenRSOnWriteConn(rs, sql);
}

QString SlipStorage::Value(const QString& sql) {
    if (StatementObserver()) StatementObserver()(sql);
    return core::GetSQLValue(sql);
}

SlipStorage::SlipStorage(platform::fpSpread* grid, int busimode)
    : grid_(grid),
      busimode_(busimode),
      tableM_(busimode == busiSales ? QStringLiteral("sale_m") : QStringLiteral("buy_m")),
      tableD_(busimode == busiSales ? QStringLiteral("sale_d") : QStringLiteral("buy_d")),
      sql_(tableM_, tableD_, busimode == busiSales) {
    saleNo = QStringLiteral("0");
}

void SlipStorage::Clear() {
    sDeletedIdx2.clear();
    idx_ = 0;
    saleNo = QStringLiteral("0");
    for (QString& b : bigo) b.clear();
    bSlipChanged = false;
    lostSeq_ = 0;
    adoptedEmpty_ = false;
    numberUnsettled_ = false;
    ForgetLines();
}

// Nothing is known any more of the lines the window had: before another slip,
// or when the grid is filled anew from the database.
void SlipStorage::ForgetLines() {
    numbers_.clear();
    lostRows_.clear();
    renumbered_ = false;
}

// Whether the server takes the texts of every line this save writes: each
// within its column and in code page 949. The first that is not is named, and
// the save stops before its first statement.
bool SlipStorage::TextsFit() {
    // One text of the save against its column as the server has it (an older
    // installation may have made it shorter than the program's own width): the
    // field is named as "<field>에" and "<field><particle>" in the warnings.
    const auto fits = [](const QString& text, const QString& field, const QString& subject,
                         const QString& table, const QString& column) {
        if (const QStringList lacked = platform::Cp949Lacks(text); !lacked.isEmpty()) {
            core::MyWarning(field + U("에 저장할 수 없는 문자가 있습니다: ") +
                                platform::NamedChars(lacked) +
                                U("\r\n(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)"
                                  "\r\n전표는 저장되지 않았습니다."),
                            "");
            return false;
        }
        int used = 0, length = 0;
        if (!core::FitsColumn(table, column, text, &used, &length)) {
            core::MyWarning(subject + U(" 너무 깁니다. (%1자, 최대 %2자)\r\n전표는 저장되지 "
                                        "않았습니다.")
                                          .arg(used)
                                          .arg(length),
                            "");
            return false;
        }
        return true;
    };
    // The remarks travel with the header, which is written before the lines.
    for (int i = 0; i < 3; ++i) {
        const QString field = U("비고 %1번째 줄").arg(i + 1);
        if (!fits(bigo[i], field, field + U("이"), tableM_, QStringLiteral("prnbigo%1").arg(i + 1)))
            return false;
    }
    for (int row = 1; row < grid_->MaxRows(); ++row) {
        if (shell::GetSpreadText(grid_, colDirty, row) != QLatin1String("1")) continue;
        const QString line = U("%1번째 품목의 ").arg(row);
        for (const TextField& f : kTexts) {
            if (!fits(shell::GetSpreadText(grid_, f.col, row), line + U(f.caption),
                      line + U(f.subject), tableD_, QLatin1String(f.name)))
                return false;
        }
    }
    return true;
}

bool SlipStorage::SaveData(bool bSilent) {
    linesReloaded_ = false;
    screen_ = Screen::Unchecked;
    stopWhy_.clear();
    const int rows = grid_->MaxRows();
    if (!bSlipChanged) {
        if (rows > 1 && !bSilent) core::MyMsg(U("수정된 내용이 없습니다."), U("저장"));
        return true;
    }
    // No line to write, and a header stored (or perhaps stored, after its
    // insert lost its reply): the slip goes as a whole, and none of its texts
    // is written, so none is checked. Else nothing was ever stored (a removed
    // line is one of a stored header's).
    if (rows <= 1) {
        if (idx_ != 0 || HeaderInDoubt()) return GoAsWhole(false, bSilent);
        if (!bSilent) TellNothingToSave(U("저장"));
        return true;
    }
    // Lines to write: an adopted header is this slip's again.
    adoptedEmpty_ = false;
    bool fits = false;
    try {
        fits = TextsFit();
    } catch (const core::AppError& e) {
        // No column length to check against: refused before anything is written.
        core::ReportUnlessShown(e, core::InForm(QStringLiteral("SaveData"), kModule));
    }
    if (!fits) return false;
    for (const QString& part : sDeletedIdx2.split(';', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long idx2 = part.toLong(&ok);
        if (!ok) continue;
        // Deleted by an earlier attempt: the number may hold a new line since.
        if (const auto line = numbers_.constFind(idx2); line == numbers_.cend() || !line->removeDue)
            continue;
        const LineWrite r = DeleteLine(idx2);
        if (r == LineWrite::ChangedElsewhere) return StopChangedElsewhere();
        if (r == LineWrite::SlipDeletedElsewhere) return TellSlipDeletedElsewhere();
        if (r == LineWrite::Failed) {
            core::MyWarning(U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)"), "");
            return false;
        }
    }
    // A header this save inserts holds no line but the ones it writes.
    const bool fresh = idx_ == 0;
    if (!SaveDataSub_M()) return false;

    if (progressStart) progressStart(rows - 1);
    progressShown_ = true;
    for (int row = 1; row <= rows - 1; ++row) {
        if (shell::GetSpreadText(grid_, colDirty, row) == QLatin1String("1")) {
            if (!SaveDataSub_D(row)) {
                EndProgress();
                return stopWhy_.isEmpty() ? false : StopChangedElsewhere();
            }
        }
        if (progressValue) progressValue(row);
    }
    EndProgress();
    bSlipChanged = false;
    sDeletedIdx2.clear();
    const Screen shown = ShowStoredAfterSave(fresh);
    return shown != Screen::Gone && shown != Screen::Doubled;
}

// A save told done leaves the slip as stored on screen. Another workstation
// may have changed, removed or added lines that this save did not write since
// the window read them: the slip is then shown as stored, and the window says
// why. When a line of this save went past another workstation's line, that is
// known without looking, and the slip is read once to be shown; a slip whose
// header this save inserted holds only what it wrote, and is not read; any
// other is read once and filled in only when it differs. Unread, the screen
// keeps the lines as this save stored them. Gone, the slip was deleted
// elsewhere since its last line went in, and the screen stays as the user
// left it, as a new slip.
SlipStorage::Screen SlipStorage::ShowStoredAfterSave(bool fresh) {
    if (!renumbered_) return screen_ = fresh ? Screen::Stored : CheckScreen();
    const std::vector<ShownLine> shown = ScreenLines();
    switch (ReloadLines()) {
        case Stored::Read:
            screen_ = Compare(shown, ScreenLines());
            // Numbered past another's line, so never the same.
            if (screen_ == Screen::Stored) screen_ = Screen::OthersAdded;
            return screen_;
        case Stored::Gone:
            TellSlipDeletedElsewhere();
            return screen_ = Screen::Gone;
        case Stored::Doubled:  // told, and the slip is off the screen
            return screen_ = Screen::Doubled;
        case Stored::Unread:
            break;
    }
    return screen_ = Screen::Unread;
}

// The lines on screen, in their order, each with what the window knows it
// holds: after a save, every line as it was loaded or written.
std::vector<SlipStorage::ShownLine> SlipStorage::ScreenLines() const {
    std::vector<ShownLine> lines;
    const int rows = grid_->MaxRows() - 1;  // the entry row holds no line
    lines.reserve(static_cast<size_t>(std::max(0, rows)));
    for (int row = 1; row <= rows; ++row) {
        ShownLine l;
        const QString idx2 = shell::GetSpreadText(grid_, colIdx2, row);
        // A line with no number is not stored (a stored line's may be 0).
        l.idx2 = idx2.isEmpty() ? -1 : static_cast<long>(idx2.toLongLong());
        if (const auto line = numbers_.constFind(l.idx2);
            !idx2.isEmpty() && line != numbers_.cend() && line->holds.size() == 1 &&
            !line->inDoubt) {
            l.known = true;
            l.v = line->holds.first();
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

// The same lines in the same order, each holding the same: the stored slip.
// Else a line the screen shows that is not stored so (changed or removed
// elsewhere, or not known) is the change the user is told of; with none, the
// slip holds lines the screen lacks.
SlipStorage::Screen SlipStorage::Compare(const std::vector<ShownLine>& shown,
                                         const std::vector<ShownLine>& stored) {
    const auto same = [](const ShownLine& a, const ShownLine& b) {
        return a.known && b.known && a.idx2 == b.idx2 && a.v == b.v;
    };
    if (std::equal(shown.cbegin(), shown.cend(), stored.cbegin(), stored.cend(), same))
        return Screen::Stored;
    for (const ShownLine& l : shown) {
        const auto it = std::find_if(stored.cbegin(), stored.cend(),
                                     [&](const ShownLine& s) { return s.idx2 == l.idx2; });
        if (it == stored.cend() || !same(l, *it)) return Screen::OthersChanged;
    }
    return Screen::OthersAdded;
}

SlipStorage::Screen SlipStorage::CheckScreen() {
    // Nothing stored to compare with, or changes not saved yet: not the stored
    // slip, and nothing to show over what was typed.
    if (idx_ == 0 || bSlipChanged) return screen_ = Screen::Unread;
    core::RecordsetPtr rs;
    const int n = Look(rs, sql_.ReadStored("m.idx = " + IntText(idx_)));
    if (n < 0) return screen_ = Screen::Unread;
    if (n == 0) {
        core::CloseRS(rs);
        TellSlipDeletedElsewhere();
        return screen_ = Screen::Gone;
    }
    // A header with no line comes as one row whose idx2 is NULL, read as "".
    const int first = SlipStatements::kHeaderFields;
    const int lines = rs->CellView(0, first).empty() ? 0 : rs->TotalRows();
    std::vector<ShownLine> stored;
    stored.reserve(static_cast<size_t>(lines));
    for (int r = 0; r < lines; ++r)
        stored.push_back({static_cast<long>(rs->Cell(r, first).toLongLong()), true,
                          sql_.StoredLine(*rs, r, first)});
    core::CloseRS(rs);
    const Screen seen = Compare(ScreenLines(), stored);
    if (seen == Screen::Stored) return screen_ = seen;
    // Shown as stored by a reading of its own, which sees a change made since the first.
    switch (ReloadLines()) {
        case Stored::Read:
            return screen_ = seen;
        case Stored::Gone:
            TellSlipDeletedElsewhere();
            return screen_ = Screen::Gone;
        case Stored::Doubled:
            return screen_ = Screen::Doubled;
        case Stored::Unread:
            break;
    }
    return screen_ = Screen::Unread;
}

// A line this window was to write or remove holds something else: another
// workstation changed it, or deleted it and stored a line of its own under its
// number; a line whose insert is in doubt may also never have been stored, its
// number taken by another workstation's new line. Which of these it was cannot
// be told from the row, so the words name each that can be true. The product
// is the one this window had.
SlipStorage::LineWrite SlipStorage::ChangedElsewhere(StopCause cause, const QString& pname) {
    const QString name = pname.trimmed();
    const QString line = name.isEmpty() ? U("품목") : U("품목(%1)").arg(name);
    switch (cause) {
        case StopCause::Changing:
            stopWhy_ = U("저장하려던 %1을 다른 작업장에서 수정했거나, 삭제하고 그 자리에 다른 "
                         "품목을 저장했습니다.")
                           .arg(line);
            break;
        case StopCause::Removing:
            stopWhy_ = U("삭제하려던 %1을 다른 작업장에서 수정했거나, 삭제하고 그 자리에 다른 "
                         "품목을 저장했습니다.")
                           .arg(line);
            break;
        case StopCause::InDoubt:
            stopWhy_ = U("저장 결과를 알 수 없었던 %1을 다른 작업장에서 수정했거나, 그 자리에 "
                         "다른 작업장의 새 품목이 저장되었습니다.")
                           .arg(line);
            break;
    }
    return LineWrite::ChangedElsewhere;
}

// A line this window had written is gone when it is written again: the change
// stays on screen as a new line for the next save, which the user decides on.
void SlipStorage::TellDeletedElsewhere() {
    bSlipChanged = true;
    EndProgress();
    core::MyWarning(U("다른 작업장에서 삭제된 품목입니다.\r\n"
                      "다시 저장하면 새 품목으로 저장됩니다."),
                    "");
}

// The progress of the line writes goes before any box of the save: the user
// reads why the save stopped over the screen as it is left.
void SlipStorage::EndProgress() {
    if (!std::exchange(progressShown_, false)) return;
    if (progressEnd) progressEnd();
}

// A save's own warning: the progress of its line writes is no longer on
// screen when the user reads why they stopped.
void SlipStorage::Warn(const QString& text) {
    EndProgress();
    core::MyWarning(text, "");
}

// Nothing more is written; the grid shows the slip as stored, so the user sees
// what is there before changing it again. What this save had not written yet
// is gone from the screen, and the message says so.
bool SlipStorage::StopChangedElsewhere() { return ShowStored(stopWhy_, true); }

// A stop: `why`, then what the screen shows, and when `typedLost`, that what
// was typed is gone from it. When the stored slip cannot be read, the screen
// stays as it was, and so does what this window knows of each line: the next
// save or delete stops at the same change again rather than write over it.
// When the reading finds no header, another workstation deleted the slip
// since the stop looked at it: that is the stop, told as at any slip deleted
// elsewhere, the screen kept as the user left it; but where the slip was to
// go as a whole (`slipGoes`), it went, as the user asked.
bool SlipStorage::ShowStored(const QString& why, bool typedLost, bool slipGoes) {
    EndProgress();
    switch (ReloadLines()) {
        case Stored::Read:
            break;
        case Stored::Gone:
            return slipGoes ? TellGoneAsAsked() : TellSlipDeletedElsewhere();
        case Stored::Unread:
            core::MyWarning(why + U("\r\n저장된 전표를 읽지 못해 화면을 그대로 둡니다. 전표를 "
                                    "다시 불러와 확인해 주세요."),
                            "");
            return false;
        case Stored::Doubled:  // told, and the slip is off the screen
            return false;
    }
    sDeletedIdx2.clear();
    core::MyWarning(why + U("\r\n저장된 전표를 다시 표시합니다.") +
                        (typedLost ? U(" 저장되지 않은 내용은 다시 입력해 주세요.") : QString()),
                    "");
    return false;
}

// The grid filled anew with the slip as stored (ReadStored), then an entry row.
SlipStorage::Stored SlipStorage::ReloadLines() {
    Stored read = Stored::Unread;
    {
        const platform::ReDrawOff quiet(grid_);
        read = ReadStored("m.idx = " + IntText(idx_), nullptr);
        if (read == Stored::Doubled) {
            // Neither shown nor written to from here: the window holds no slip.
            sDeletedIdx2.clear();
            idx_ = 0;
            saleNo = QStringLiteral("0");
            lostSeq_ = 0;
            adoptedEmpty_ = false;
            numberUnsettled_ = false;
            ForgetLines();
            grid_->SetMaxRows(0);
            bSlipChanged = false;
        } else if (read != Stored::Read) {
            return read;
        }
        AddRow(grid_);
    }
    linesReloaded_ = true;
    if (screenChanged) screenChanged();
    if (read == Stored::Doubled) core::MyWarning(doubledWhy_, "");
    return read;
}

// Deletes a removed line, but only as this window knows it: a line whose
// insert's outcome is unknown by its number and what that insert wrote, a
// saved line by the values it was loaded with or last written with. Gone is
// done (never stored, or deleted elsewhere too). Still there under its number
// but holding something else, it is another workstation's change or line, and
// the save stops: deleting it would lose that, and calling the removal saved
// would not be true.
SlipStorage::LineWrite SlipStorage::DeleteLine(long idx2) {
    const LineNumber line = numbers_.value(idx2);
    // Every record holds the values its line was loaded, written or tried
    // with (a removal runs only for a number that has one).
    const LineStates& states = line.holds;
    const int n = Exec(sql_.LineDelete(idx_, idx2, states));
    if (n < 0) return LineWrite::Failed;
    if (n == 0) {
        bool exists = false;
        if (!LineRowExists(idx2, exists)) return LineWrite::Failed;
        if (exists)
            return HeaderFirst([&] {
                return ChangedElsewhere(line.inDoubt ? StopCause::InDoubt : StopCause::Removing,
                                        states.first().pname);
            });
    }
    // Free now: a new line of this window may take the number, and a retry
    // must not delete that.
    numbers_.remove(idx2);
    return LineWrite::Done;
}

// After a master insert whose reply was lost, the row may exist: it is ours when
// it has that number, our user and no line yet (another client's slip of the
// same number would be found only in the instant between its two inserts).
// False while that cannot be told: a new header now could leave ours behind as
// an empty slip.
bool SlipStorage::AdoptLostMasterInsert() {
    if (!LostInsertPending()) return true;
    core::RecordsetPtr rs;
    const int n = Look(
        rs, "SELECT m.idx FROM " + tableM_ +
                " AS m WHERE m.dealdate = " + core::SQLQuote(dealdate) +
                " AND m.ccode = " + core::SQLQuote(ccode) + " AND m.seq = " + IntText(lostSeq_) +
                " AND m.regucode = " + core::SQLQuote(core::gSession().gUserCode) +
                " AND NOT EXISTS (SELECT 1 FROM " + tableD_ + " AS d WHERE d.idx1 = m.idx)");
    if (n < 0) return false;  // unknown still: ask again next time
    const long seq = lostSeq_;
    lostSeq_ = 0;
    if (n == 0) {
        core::CloseRS(rs);
        return true;
    }
    idx_ = rs->Value("idx").toLongLong();
    saleNo = IntText(seq);
    core::CloseRS(rs);
    numberUnsettled_ = !sql_.NumberKeyed();
    return true;
}

// Without the header key nothing keeps two workstations that store a new slip
// of one customer and day at once from both taking the next number. Each
// looks, after its insert and before its first line, for the first header
// stored under its number (by id: in the order they were stored; the look
// waits for a header being stored at that moment). The header that is not
// the first gives the number up: it is deleted, and the save stores it anew
// under the next number, so that the number told is its own. A header moved
// to another number instead would keep its older id, and could come after a
// header already settled there while taking itself for the first. Until the
// look and the deletion are done, the next save settles the number first.
SlipStorage::Number SlipStorage::SettleNumber() {
    core::RecordsetPtr rs;
    const int n = Look(rs, sql_.NumberHolder(idx_));
    if (n < 0) {
        core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
        return Number::Failed;
    }
    // Gone: this save's own deletion whose reply was lost (no other window
    // has the header yet), stored anew as one given up.
    const long long first = n > 0 ? rs->Cell(0, 1).toLongLong() : 0;
    core::CloseRS(rs);
    if (first == idx_) {
        numberUnsettled_ = false;
        return Number::Own;
    }
    if (n > 0 && Exec(sql_.HeaderDelete(idx_)) < 0) {
        core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
        return Number::Failed;
    }
    idx_ = 0;
    saleNo = QStringLiteral("0");
    numberUnsettled_ = false;
    return Number::GivenUp;
}

bool SlipStorage::SaveDataSub_M() {
    // The warnings after a failed statement (its own box came first) tell that
    // the save stopped at the header, with no line written (removed ones stay deleted).
    return core::Guarded(core::InForm("SaveDataSub_M", kModule), [&]() -> bool {
        // A row left by a lost attempt is taken over and updated like a saved one
        // (the remarks may have changed since).
        if (idx_ == 0 && !AdoptLostMasterInsert()) {
            core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
            return false;
        }
        if (idx_ != 0) {
            const QString sql =
                "UPDATE " + tableM_ + " SET" + " prnbigo1 = " + core::SQLQuote(bigo[0]) +
                ",prnbigo2 = " + core::SQLQuote(bigo[1]) +
                ",prnbigo3 = " + core::SQLQuote(bigo[2]) + " WHERE idx = " + IntText(idx_);
            const int n = Exec(sql);
            bool exists = n > 0;
            // 0 rows: unchanged remarks, or a slip another workstation deleted.
            if (n < 0 || (n == 0 && !MasterRowExists(exists))) {
                core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
                return false;
            }
            if (!numberUnsettled_) return exists || TellSlipDeletedElsewhere();
            // Its number given up (or its deletion in doubt): stored anew below.
            const Number own = SettleNumber();
            if (own != Number::GivenUp) return own == Number::Own;
        }
        long n = GetMaxSaleNo(dealdate, ccode);
        int attempts = 0;
        for (;;) {
            ++n;
            if (Exec(sql_.MasterInsert(dealdate, ccode, n, bigo, core::gSession().gUserCode),
                     true) > 0) {
                saleNo = IntText(n);
                idx_ = core::GetInsertID();
                lostSeq_ = 0;
                if (sql_.NumberKeyed()) return true;
                numberUnsettled_ = true;
                const Number own = SettleNumber();
                if (own != Number::GivenUp) return own == Number::Own;
                // Another header came first: past it.
                n = std::max(n, GetMaxSaleNo(dealdate, ccode));
                if (++attempts >= kNumberings) {
                    core::MyWarning(U("자료 저장중 Master에서 키값중복이 발생했습니다."), "");
                    return false;
                }
                continue;
            }
            if (core::GetDBErrNo() != core::cuMySQL::kDuplicateKey) {
                if (OutcomeUnknown()) {
                    lostSeq_ = n;
                    lostDate_ = dealdate;
                    lostCode_ = ccode;
                }
                core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
                return false;
            }
            if (++attempts >= kNumberings) {
                core::MyWarning(U("자료 저장중 Master에서 키값중복이 발생했습니다."), "");
                return false;
            }
        }
    });
}

// What the grid's row writes: each number as its cell holds it, which the cell
// shows rounded to the column's decimals (a value stored by a workstation whose
// settings show more of them, or by another program). Read through its shown
// text, a value the user did not touch would be written back rounded, beside a
// total of the unrounded one. The total is the stored rule over the values
// written, in the server's arithmetic (a double each), so that a line's total
// is always its prices times its quantities; the margin (sales) is added by
// the save. The statements write every number exactly.
LineValues SlipStorage::RowValues(int row) const {
    LineValues v;
    for (const TextField& f : kTexts) v.*f.value = shell::GetSpreadText(grid_, f.col, row);
    for (int i = 0; i < kNumbersCompared; ++i)
        if (kNumbers[i].col != colTotal)
            v.*kNumbers[i].value = CellValue(grid_, kNumbers[i].col, row);
    v.total = v.price_bx * v.qnt_bx + v.price_ea * v.qnt_ea;
    return v;
}

// Inserts a new line under idx2, or under the next free number when another
// workstation stored a line under idx2 since this slip was loaded. A duplicate
// is this save's own row when an earlier insert of this number lost its reply
// and the stored row holds what that insert wrote; it is then updated to the
// line's values of now, on condition that it still holds that. When it holds
// something else, it may still be that row, changed since by another
// workstation that loaded it: inserting the line again under another number
// would store it twice, so the save stops there as for a stale edit, and the
// other workstation's change stays. Gone by the time it is looked at (or
// updated), it was deleted elsewhere: told as a loaded line's deletion is.
SlipStorage::LineWrite SlipStorage::InsertLine(int row, long& idx2, const LineValues& v) {
    for (int renumbered = 0;; ++renumbered) {
        const int n = Exec(sql_.LineInsert(idx_, v, idx2), true);
        if (n >= 1) {
            lostRows_.remove(row);
            numbers_.insert(idx2, LineNumber{{v}});
            return LineWrite::Done;
        }
        // No row: no header (nothing stored), or, without the line key, the
        // number taken, which a keyed table refuses as a duplicate.
        bool taken = false;
        if (n == 0) {
            if (sql_.LineKeyed()) return LineWrite::SlipDeletedElsewhere;
            switch (HeaderStill()) {
                case Header::There:
                    taken = true;
                    break;
                case Header::Gone:
                    return LineWrite::SlipDeletedElsewhere;
                case Header::Unknown:
                    return LineWrite::Failed;
            }
        }
        if (!taken && OutcomeUnknown()) {
            // Each unknown attempt of the number may be the one stored; what
            // the number held before this insert (a line deleted elsewhere,
            // or none) is not there, or the insert would have met it.
            LineNumber& line = numbers_[idx2];
            if (!line.inDoubt) line = LineNumber{{}, true};
            if (!line.holds.contains(v)) line.holds << v;
            lostRows_.insert(row, idx2);
            return LineWrite::Failed;
        }
        if (!taken && core::GetDBErrNo() != core::cuMySQL::kDuplicateKey) return LineWrite::Failed;
        if (numbers_.value(idx2).inDoubt) return TakeOverLine(row, idx2, v);
        if (renumbered >= kLineRenumberings) return LineWrite::Failed;
        core::RecordsetPtr rs;
        const int found =
            Open(rs, "SELECT MAX(idx2) AS top FROM " + tableD_ + " WHERE idx1 = " + IntText(idx_));
        if (found < 0) return LineWrite::Failed;
        const long top = found > 0 ? static_cast<long>(WholeOf(core::Val(rs->Value("top")))) : 0;
        core::CloseRS(rs);
        // Past this window's own numbers too: a saved line further down that
        // another workstation deleted is not in the table, but its next write
        // goes by its number, and must not meet this line there.
        idx2 = std::max({idx2, top, HighestOwnNumber()}) + 1;
        renumbered_ = true;
    }
}

// Every saved line on screen has a record, so the records alone tell.
long SlipStorage::HighestOwnNumber() const {
    long top = 0;
    for (auto it = numbers_.cbegin(); it != numbers_.cend(); ++it) top = std::max(top, it.key());
    return top;
}

// The row under idx2 that an earlier insert of this line may have stored: the
// line's values of now go into it while it holds what an insert of it wrote.
// Another workstation may change or delete it between the look and the
// update, so an update that matches no row is looked at again, as the update
// of a loaded line is.
SlipStorage::LineWrite SlipStorage::TakeOverLine(int row, long idx2, const LineValues& v) {
    const LineStates lost = numbers_.value(idx2).holds;
    // Gone: nothing under the number is this window's any more, and the line
    // stays on screen as a new one.
    const auto deletedElsewhere = [&] {
        numbers_.remove(idx2);
        lostRows_.remove(row);
        TellDeletedElsewhere();
        return LineWrite::DeletedElsewhere;
    };
    bool exists = false, holds = false;
    if (!LookAtLine(idx2, lost, exists, holds)) return LineWrite::Failed;
    if (!exists) return HeaderFirst(deletedElsewhere);
    if (!holds) return HeaderFirst([&] { return ChangedElsewhere(StopCause::InDoubt, v.pname); });
    // Until this update is known to be done, the row stays one whose outcome
    // is unknown: it holds what an insert or this wrote.
    const int n = Exec(sql_.LineUpdate(idx_, v, idx2, lost));
    if (n < 0) {
        if (OutcomeUnknown() && !lost.contains(v)) numbers_[idx2].holds << v;
        return LineWrite::Failed;
    }
    // 0 rows: it held these values already (the server counts changed rows),
    // or it or the slip was changed or deleted since the look.
    if (n == 0) {
        if (!LookAtLine(idx2, {v}, exists, holds)) return LineWrite::Failed;
        const LineWrite r = HeaderFirst([&] {
            if (!exists) return deletedElsewhere();
            if (!holds) return ChangedElsewhere(StopCause::Changing, v.pname);
            return LineWrite::Done;
        });
        if (r != LineWrite::Done) return r;
    }
    // A saved line from now on: the row whose insert tried this number no
    // longer has one in doubt, and the line is changed or removed by what it
    // holds now.
    lostRows_.remove(row);
    numbers_.insert(idx2, LineNumber{{v}});
    return LineWrite::Done;
}

bool SlipStorage::SaveDataSub_D(int row) {
    long idx2 = 0;
    // An empty number is a new line; any number, 0 too, is a stored line's own.
    bool stored = false;
    const QString detailFailed = U("자료 저장중 Detail에서 오류가 발생했습니다.");
    const core::ErrorSite site =
        core::ErrMsgReport(U("자료를 저장하는 중 오류가 발생했습니다.(Detail)"));
    auto step = [&site](auto fn) { return core::GuardStep(site, fn); };
    step([&] {
        const QString number = shell::GetSpreadText(grid_, colIdx2, row);
        stored = !number.isEmpty();
        idx2 = static_cast<long>(WholeOf(core::Val(number)));
    });
    LineValues now = RowValues(row);
    if (IsSales()) {
        // A failed look is no price: the margin the daily settlement and the
        // rankings add up would be wrong, so the save stops at this line.
        bool priced = false;
        const bool ran = step([&] {
            core::RecordsetPtr rs;
            const int n = Open(rs, "SELECT buyprice_bx1, buyprice_ea1 FROM products WHERE code = " +
                                       core::SQLQuote(shell::GetSpreadText(grid_, colPCode, row)));
            if (n < 0) return;
            priced = true;
            if (n >= 1) {
                now.magin = now.total - (now.qnt_bx * core::Val(rs->Value("buyprice_bx1")) +
                                         now.qnt_ea * core::Val(rs->Value("buyprice_ea1")));
            }
            core::CloseRS(rs);
        });
        if (!ran || !priced) {
            Warn(detailFailed);
            return false;
        }
    }
    // The warnings after a failed statement (its own box came first) tell that
    // the save stopped at the lines; the ones written so far stay written.
    if (stored) {
        const int n = Exec(sql_.LineUpdate(idx_, now, idx2, numbers_.value(idx2).holds));
        if (n < 0) {
            // The row may hold either the old values or these now.
            if (const auto line = numbers_.find(idx2);
                OutcomeUnknown() && line != numbers_.end() && !line->holds.contains(now))
                line->holds << now;
            Warn(detailFailed);
            return false;
        }
        // 0 rows: the same values again (the server counts changed rows), a
        // slip or a line another workstation deleted, or a line that no longer
        // holds what this window had.
        if (n == 0) {
            bool exists = false, same = false;
            if (!LookAtLine(idx2, {now}, exists, same)) {
                Warn(detailFailed);
                return false;
            }
            const LineWrite r = HeaderFirst([&] {
                if (exists && !same) return ChangedElsewhere(StopCause::Changing, now.pname);
                if (!exists) {
                    // The change is kept on screen as a new line for the next save.
                    numbers_.remove(idx2);
                    grid_->SetText(colIdx2, row, QString());
                    TellDeletedElsewhere();
                    return LineWrite::DeletedElsewhere;
                }
                return LineWrite::Done;
            });
            switch (r) {
                case LineWrite::Done:
                    break;
                case LineWrite::SlipDeletedElsewhere:
                    return TellSlipDeletedElsewhere();
                case LineWrite::Failed:
                    Warn(detailFailed);
                    return false;
                case LineWrite::ChangedElsewhere:
                case LineWrite::DeletedElsewhere:
                    return false;
            }
        }
        numbers_.insert(idx2, LineNumber{{now}});
    } else {
        idx2 = row == 1 ? 1 : static_cast<long>(WholeOf(CellNum(grid_, colIdx2, row - 1))) + 1;
        // After a lost reply the number that insert tried comes first (it may
        // differ from the one above plus 1: that insert went past another
        // workstation's line, or a line above was removed since).
        idx2 = lostRows_.value(row, idx2);
        switch (InsertLine(row, idx2, now)) {
            case LineWrite::Done:
                break;
            case LineWrite::Failed:
                Warn(detailFailed);
                return false;
            case LineWrite::SlipDeletedElsewhere:
                return TellSlipDeletedElsewhere();
            case LineWrite::ChangedElsewhere:
            case LineWrite::DeletedElsewhere:
                return false;
        }
        grid_->SetText(colIdx2, row, IntText(idx2));
    }
    grid_->SetText(colDirty, row, QString());
    return true;
}

// The looks that judge what a write did read on the write connection, whose
// writes they judge (a second server for reads may lag behind it), and are no
// part of the SQL log, which keeps what the program writes.
bool SlipStorage::MasterRowExists(bool& exists) {
    core::RecordsetPtr rs;
    const int n = Look(rs, "SELECT idx FROM " + tableM_ + " WHERE idx = " + IntText(idx_));
    core::CloseRS(rs);
    exists = n > 0;
    return n >= 0;
}

bool SlipStorage::LookAtLine(long idx2, const LineStates& states, bool& exists, bool& holds) {
    core::RecordsetPtr rs;
    const int n = Look(rs, "SELECT (" + sql_.Holds(states) + ") AS same FROM " + tableD_ +
                               sql_.LineWhere(idx_, idx2));
    exists = n > 0;
    // A NULL in the row makes the comparison NULL, which reads as "": not held.
    holds = exists && rs->Value(0) == QLatin1String("1");
    core::CloseRS(rs);
    return n >= 0;
}

bool SlipStorage::LineRowExists(long idx2, bool& exists) {
    core::RecordsetPtr rs;
    const int n = Look(rs, "SELECT idx2 FROM " + tableD_ + sql_.LineWhere(idx_, idx2));
    core::CloseRS(rs);
    exists = n > 0;
    return n >= 0;
}

SlipStorage::Header SlipStorage::HeaderStill() {
    bool exists = false;
    if (!MasterRowExists(exists)) return Header::Unknown;
    return exists ? Header::There : Header::Gone;
}

// A line that reads as changed or gone elsewhere, or a write that changed no
// row, may be a leftover of a slip another workstation deleted: whatever its
// row holds, the slip itself is gone, and blaming the line would show the
// deleted slip as stored. So every such stop asks the header first, after the
// line's own look: a header still there then was there when the line was
// looked at (a deleted header never comes back), and `onLine` judges the line.
SlipStorage::LineWrite SlipStorage::HeaderFirst(const std::function<LineWrite()>& onLine) {
    switch (HeaderStill()) {
        case Header::There:
            return onLine();
        case Header::Gone:
            return LineWrite::SlipDeletedElsewhere;
        case Header::Unknown:
            break;
    }
    return LineWrite::Failed;
}

// Another workstation deleted the slip before this save wrote its header or
// a line: nothing more is written, and the slip on screen, as the user left
// it, becomes a new one that the next save stores whole. Lines this save wrote
// before the deletion stay under the deleted header, as a deleted slip's own
// lines do. The window shows the slip as new before the user reads why.
bool SlipStorage::TellSlipDeletedElsewhere() {
    BecomeNewSlip();
    EndProgress();
    if (screenChanged) screenChanged();
    core::MyWarning(U("다른 작업장에서 삭제된 전표입니다.\r\n"
                      "다시 저장하면 새 전표로 저장됩니다."),
                    "");
    return false;
}

// The slip on screen was deleted elsewhere: its number and every line number
// are forgotten, so that the next save stores it whole as a new slip.
void SlipStorage::BecomeNewSlip() {
    idx_ = 0;
    saleNo = QStringLiteral("0");
    sDeletedIdx2.clear();
    lostSeq_ = 0;
    adoptedEmpty_ = false;
    numberUnsettled_ = false;
    ForgetLines();
    for (int row = 1; row < grid_->MaxRows(); ++row) {
        grid_->SetText(colIdx2, row, QString());
        grid_->SetText(colDirty, row, QStringLiteral("1"));
    }
    bSlipChanged = true;
}

long SlipStorage::GetMaxSaleNo(const QString& date, const QString& code) {
    return core::Guarded(core::InForm("GetMaxSaleNo", kModule), [&] {
        const QString v =
            Value("SELECT MAX(seq) FROM " + tableM_ + " WHERE dealdate = " + core::SQLQuote(date) +
                  " AND ccode = " + core::SQLQuote(code));
        return static_cast<long>(WholeOf(core::Val(v)));
    });
}

// The slip of the date, customer and number on screen, read as one (ReadStored).
bool SlipStorage::LoadSlip() {
    bool found = false, unread = false, doubled = false;
    {
        const platform::ReDrawOff quiet(grid_);
        idx_ = 0;
        grid_->SetMaxRows(0);
        for (QString& b : bigo) b.clear();
        lostSeq_ = 0;
        adoptedEmpty_ = false;
        numberUnsettled_ = false;
        ForgetLines();
        // Unread, nothing of it is on screen: a slip shown without its lines
        // would be saved with them typed again.
        switch (ReadStored("m.dealdate = " + core::SQLQuote(dealdate) +
                               " AND m.ccode = " + core::SQLQuote(ccode) +
                               " AND m.seq = " + IntText(WholeOf(core::Val(saleNo))),
                           bigo)) {
            case Stored::Read:
                found = true;
                break;
            case Stored::Gone:
                core::MyMsg(U("존재하지 않는 거래번호 입니다."), "");
                break;
            case Stored::Unread:
                unread = true;  // not known to be missing
                break;
            case Stored::Doubled:
                doubled = true;
                break;
        }
    }
    if (doubled) core::MyWarning(doubledWhy_, "");
    // The failed statement's box came first.
    if (unread) core::MyWarning(U("전표를 불러오지 못했습니다. 다시 조회해 주세요."), "");
    bSlipChanged = false;
    return found;
}

// The stored slip, read as one: its header and its lines in one statement,
// which reads them as they stood at one instant, on the write connection
// (what a save met is judged there; a second server for reads may lag behind
// it). Read apart, the header could be looked at before another workstation
// deleted the slip, and its leftover lines read after: a deleted slip shown as
// stored, which the next save would store again as this window's. `which`
// picks the header (alias m). Read, the lines fill the grid's first rows (no
// entry row), the header's id and, when asked, its remarks come with them,
// and what each line holds is remembered for the next change or removal of
// it: its texts as stored, its numbers as the server's exact text of them, and
// which of them are NULL. Gone (no such header) or unread, the grid and what
// this window knows of the slip stay as they were.
SlipStorage::Stored SlipStorage::ReadStored(const QString& which, QString* remarks) {
    core::RecordsetPtr rs;
    // The line table's columns bear names the header table has none of.
    // Without the line key the lines are sorted by the server (no key orders
    // them), as they are in the rare reading whose plan did not follow the key.
    RowsAre are = RowsAre::OutOfOrder;
    long long twice = 0;
    for (bool sorted = !sql_.LineKeyed(); are == RowsAre::OutOfOrder; sorted = true) {
        if (rs) core::CloseRS(rs);
        const int n = Look(rs, sql_.ReadStored(which, sorted));
        if (n < 0) return Stored::Unread;  // a failed OpenRS leaves no recordset to close
        if (n == 0) {
            core::CloseRS(rs);
            return Stored::Gone;
        }
        are = Examine(*rs, SlipStatements::kHeaderFields, sorted, twice);
    }
    // Two headers under the slip's number, or two of its lines under one line
    // number (tables without their keys): no one slip the window could show
    // or save, so nothing of it is shown.
    if (are != RowsAre::InOrder) {
        const QString slip = U("거래일 %1, 거래처 %2의 %3번 전표")
                                 .arg(dealdate, ccode, IntText(WholeOf(core::Val(saleNo))));
        doubledWhy_ =
            are == RowsAre::TwoHeaders
                ? slip + U("는 같은 번호로 저장된 전표가 둘 이상 있어 하나의 전표로 불러오거나 "
                           "저장할 수 없습니다.\r\n중복된 전표를 정리한 뒤 다시 불러와 주세요.")
                : slip + U("에는 같은 품목번호(%1)로 저장된 품목이 둘 이상 있어 하나의 전표로 "
                           "불러오거나 저장할 수 없습니다.\r\n중복된 품목을 정리한 뒤 다시 "
                           "불러와 주세요.")
                             .arg(twice);
        core::CloseRS(rs);
        return Stored::Doubled;
    }
    idx_ = rs->Cell(0, 0).toLongLong();
    if (remarks)
        for (int i = 0; i < 3; ++i) remarks[i] = rs->Cell(0, 1 + i);
    // A header with no line comes as one row without a line: its idx2 is NULL,
    // read as "", which a stored line's never is.
    const int first = SlipStatements::kHeaderFields;
    const int lines = rs->CellView(0, first).empty() ? 0 : rs->TotalRows();
    ForgetLines();
    grid_->SetMaxRows(0);
    if (lines > 0) {
        grid_->SetMaxRows(lines);
        numbers_.reserve(lines);
        for (int r = 0; r < lines; ++r) {
            const int row = r + 1;
            const LineValues v = sql_.StoredLine(*rs, r, first);
            for (int i = 0; i < kTextCount; ++i)
                grid_->SetText(kTexts[i].col, row, rs->Cell(r, first + 1 + i));
            for (int i = 0; i < kNumbersCompared; ++i) {
                // The total is the grid's formula; quantities of 0 stay empty, and
                // so does a NULL. Each cell holds the very number the line's record
                // holds (the columns show it rounded), which a save writes back
                // unless the user changes it.
                const int col = kNumbers[i].col;
                if (col == colTotal || (v.nulls & (1u << (kTextCount + i)))) continue;
                if ((col != colQntBx && col != colQntEa) || v.*kNumbers[i].value != 0)
                    grid_->SetValue(col, row, v.*kNumbers[i].value);
            }
            const QString idx2 = rs->Cell(r, first);
            grid_->SetText(colIdx2, row, idx2);
            numbers_.insert(static_cast<long>(idx2.toLongLong()), LineNumber{{v}});
        }
    }
    core::CloseRS(rs);
    return Stored::Read;
}

double SlipStorage::PrevPurchaseSum() {
    const long long seq = WholeOf(core::Val(saleNo));
    QString sql =
        "SELECT SUM(d.total) FROM buy_m AS m, buy_d AS d WHERE m.idx = d.idx1"
        " AND m.ccode = " +
        core::SQLQuote(ccode) + " AND ( dealdate < " + core::SQLQuote(dealdate);
    if (seq != 0)
        sql += " OR ( dealdate = " + core::SQLQuote(dealdate) + " AND seq < " + IntText(seq) + ")";
    else
        sql += " OR ( dealdate = " + core::SQLQuote(dealdate) + ")";
    sql += ")";
    return core::Val(Value(sql));
}

// Whether a new slip's header insert lost its reply for the date and customer
// on screen: the header may be stored under the number it tried.
bool SlipStorage::LostInsertPending() const {
    return lostSeq_ != 0 && lostDate_ == dealdate && lostCode_ == ccode;
}

bool SlipStorage::HeaderInDoubt() const {
    return adoptedEmpty_ || (idx_ == 0 && LostInsertPending());
}

void SlipStorage::RemoveLine(int row) {
    const QString idx2 = shell::GetSpreadText(grid_, colIdx2, row);
    const auto line = numbers_.find(static_cast<long>(WholeOf(core::Val(idx2))));
    if (!idx2.isEmpty() && line != numbers_.end()) {
        sDeletedIdx2 += ";" + IntText(line.key());
        line->removeDue = true;
    } else if (const auto tried = lostRows_.constFind(row);
               tried != lostRows_.cend() && numbers_.value(*tried).inDoubt) {
        // Its insert may have been stored: the save deletes it by that number
        // and what the insert wrote, whatever the number held before.
        sDeletedIdx2 += ";" + IntText(*tried);
        numbers_.find(*tried)->removeDue = true;
    }
    grid_->DeleteRows(row, 1);
    QHash<int, long> shifted;
    for (auto it = lostRows_.cbegin(); it != lostRows_.cend(); ++it)
        if (it.key() != row) shifted.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    lostRows_ = shifted;
    grid_->SetMaxRows(grid_->MaxRows() - 1);
    bSlipChanged = true;
}

}  // namespace slips
