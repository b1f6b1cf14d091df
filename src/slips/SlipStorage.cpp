#include "slips/SlipStorage.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/SchemaColumns.h"
#include "core/Session.h"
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

// Text of a number that is whole by nature (idx, idx2, seq).
QString IntText(long long v) { return core::SqlNumber(static_cast<qint64>(v)); }

long long WholeOf(double v) { return std::isfinite(v) ? std::llround(v) : 0; }

// Whether the statement that just failed may have been applied all the same.
bool OutcomeUnknown() { return core::cuMySQL::OutcomeUnknown(core::GetDBErrNo()); }

// Renumberings of one new line before its save gives up: each one follows a
// line another workstation stored under the number just tried.
constexpr int kLineRenumberings = 5;

// Whole numbers below this have an exact, short decimal form of their own.
constexpr double kPlainWhole = 1e15;

// What the user is told when an emptied or deleted new slip found the header
// its lost insert had stored, and deleted it.
QString InDoubtSlipDeleted(const QString& seq) {
    return U("저장 결과를 알 수 없었던 전표(번호 %1)가 저장되어 있어 삭제했습니다.").arg(seq);
}

// A save with no line on screen and nothing stored to delete.
void TellNothingToSave(const QString& title) {
    core::MyMsg(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."), title);
}

bool PlainWhole(double v) { return std::fabs(v) < kPlainWhole && v == std::trunc(v); }

// The number a statement stores for v: its SQL form, read back.
double AsWritten(double v) { return PlainWhole(v) ? v : core::SqlNumber(v).toDouble(); }

// Appends a number as a literal that the server reads as the very same double: a
// whole number's digits, else the SQL form when that is exact and short (every
// value this window writes is, but a decimal of hundreds of digits is no literal
// the server reads exactly), else the shortest exponent form, which the server
// reads as a double. Appended, as statements carry many of them.
void AppendExactNumber(QString& sql, double v) {
    if (PlainWhole(v)) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<qint64>(v)).ptr;
        sql += QLatin1String(digits, static_cast<qsizetype>(end - digits));
        return;
    }
    constexpr int kShortDecimal = 20;
    const QString decimal = core::SqlNumber(v);
    if (decimal.size() <= kShortDecimal && decimal.toDouble() == v)
        sql += decimal;
    else
        sql += QString::number(v, 'e', QLocale::FloatingPointShortest);
}

// The columns of a line row after idx1 and idx2, each once: the texts, then
// the numbers, the margin last (a sales line's only).
struct TextField {
    const char* name;
    QString LineValues::*value;
    int col;
    const char* caption;  // how a refusal names the field: "<caption>에 …"
    const char* subject;  // the caption with its subject particle: "<subject> 너무 깁니다"
};
const TextField kTexts[] = {{"pcode", &LineValues::pcode, colPCode, "상품코드", "상품코드가"},
                            {"pname", &LineValues::pname, colPName, "상품명", "상품명이"}};
struct NumberField {
    const char* name;
    double LineValues::*value;
    int col;
};
const NumberField kNumbers[] = {{"packqnt", &LineValues::packqnt, colPackQnt},
                                {"price_bx", &LineValues::price_bx, colPriceBx},
                                {"price_ea", &LineValues::price_ea, colPriceEa},
                                {"qnt_bx", &LineValues::qnt_bx, colQntBx},
                                {"qnt_ea", &LineValues::qnt_ea, colQntEa},
                                {"total", &LineValues::total, colTotal},
                                {"magin", &LineValues::magin, 0}};
constexpr int kNumbersCompared = 6;  // the margin is written, never compared
static_assert(std::size(kTexts) + kNumbersCompared <= 32, "a NULL bit for each compared value");

int NumberCount(bool sales) { return sales ? kNumbersCompared + 1 : kNumbersCompared; }

}  // namespace

bool LineValues::operator==(const LineValues& other) const {
    if (nulls != other.nulls) return false;
    for (const TextField& f : kTexts)
        if (this->*f.value != other.*f.value) return false;
    for (int i = 0; i < kNumbersCompared; ++i)
        if (this->*kNumbers[i].value != other.*kNumbers[i].value) return false;
    return true;
}

double CellNum(platform::fpSpread* grid, int col, int row) {
    return core::Val(shell::GetSpreadText(grid, col, row));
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
    : grid_(grid), busimode_(busimode) {
    tableM_ = busimode == busiSales ? QStringLiteral("sale_m") : QStringLiteral("buy_m");
    tableD_ = busimode == busiSales ? QStringLiteral("sale_d") : QStringLiteral("buy_d");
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
    // One text of the save against its column: the field is named as "<field>에" and
    // "<field><particle>" in the warnings.
    const auto fits = [](const QString& text, const QString& field, const QString& subject,
                         int length) {
        if (const QStringList lacked = platform::Cp949Lacks(text); !lacked.isEmpty()) {
            core::MyWarning(field + U("에 저장할 수 없는 문자가 있습니다: ") +
                                platform::NamedChars(lacked) +
                                U("\r\n(한글 완성형 코드(CP949)에 없는 문자는 사용할 수 없습니다.)"
                                  "\r\n전표는 저장되지 않았습니다."),
                            "");
            return false;
        }
        if (text.size() > length) {
            core::MyWarning(subject + U(" 너무 깁니다. (%1자, 최대 %2자)\r\n전표는 저장되지 "
                                        "않았습니다.")
                                          .arg(text.size())
                                          .arg(length),
                            "");
            return false;
        }
        return true;
    };
    // The remarks travel with the header, which is written before the lines.
    for (int i = 0; i < 3; ++i) {
        const QString field = U("비고 %1번째 줄").arg(i + 1);
        if (!fits(bigo[i], field, field + U("이"),
                  core::ColumnLength(tableM_, QStringLiteral("prnbigo%1").arg(i + 1))))
            return false;
    }
    int lengths[std::size(kTexts)];
    for (size_t i = 0; i < std::size(kTexts); ++i)
        lengths[i] = core::ColumnLength(tableD_, QLatin1String(kTexts[i].name));
    for (int row = 1; row < grid_->MaxRows(); ++row) {
        if (shell::GetSpreadText(grid_, colDirty, row) != QLatin1String("1")) continue;
        const QString line = U("%1번째 품목의 ").arg(row);
        for (size_t i = 0; i < std::size(kTexts); ++i) {
            if (!fits(shell::GetSpreadText(grid_, kTexts[i].col, row), line + U(kTexts[i].caption),
                      line + U(kTexts[i].subject), lengths[i]))
                return false;
        }
    }
    return true;
}

bool SlipStorage::SaveData(bool bSilent) {
    linesReloaded_ = false;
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
    // Another workstation's lines stand between ours: show the slip as stored.
    // Unread, the screen keeps the lines as this save stored them. Gone, the
    // slip was deleted elsewhere since its last line went in, and the screen
    // stays as the user left it, as a new slip.
    if (renumbered_ && ReloadLines() == Stored::Gone) return TellSlipDeletedElsewhere();
    return true;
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
// elsewhere, the screen kept as the user left it.
bool SlipStorage::ShowStored(const QString& why, bool typedLost) {
    EndProgress();
    switch (ReloadLines()) {
        case Stored::Read:
            break;
        case Stored::Gone:
            return TellSlipDeletedElsewhere();
        case Stored::Unread:
            core::MyWarning(why + U("\r\n저장된 전표를 읽지 못해 화면을 그대로 둡니다. 전표를 "
                                    "다시 불러와 확인해 주세요."),
                            "");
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
        if (read != Stored::Read) return read;
        AddRow(grid_);
    }
    linesReloaded_ = true;
    if (screenChanged) screenChanged();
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
    const int n = Exec("DELETE FROM " + tableD_ + LineWhere(idx2) + " AND " + Holds(states));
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

QString SlipStorage::MasterInsertSql(long seq) const {
    return "INSERT INTO " + tableM_ + " (" +
           "dealdate, ccode, seq, prnbigo1, prnbigo2, prnbigo3, regucode" + ") VALUES (" + " " +
           core::SQLQuote(dealdate) + "," + core::SQLQuote(ccode) + ", " + IntText(seq) + ", " +
           core::SQLQuote(bigo[0]) + ", " + core::SQLQuote(bigo[1]) + ", " +
           core::SQLQuote(bigo[2]) + ", " + core::SQLQuote(core::gSession().gUserCode) + " )";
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
    return true;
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
            return exists || TellSlipDeletedElsewhere();
        }
        long n = GetMaxSaleNo(dealdate, ccode);
        int attempts = 0;
        for (;;) {
            ++n;
            if (Exec(MasterInsertSql(n), true) > 0) {
                saleNo = IntText(n);
                idx_ = core::GetInsertID();
                lostSeq_ = 0;
                return true;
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
            if (++attempts >= 3) {
                core::MyWarning(U("자료 저장중 Master에서 키값중복이 발생했습니다."), "");
                return false;
            }
        }
    });
}

// What the grid's row writes. Each number is the one its statement stores, so
// that what was written compares equal to what is stored.
LineValues SlipStorage::RowValues(int row, double margin) const {
    LineValues v;
    for (const TextField& f : kTexts) v.*f.value = shell::GetSpreadText(grid_, f.col, row);
    for (int i = 0; i < kNumbersCompared; ++i)
        v.*kNumbers[i].value = AsWritten(CellNum(grid_, kNumbers[i].col, row));
    v.magin = IsSales() ? AsWritten(margin) : 0;
    return v;
}

QString SlipStorage::LineInsertSql(const LineValues& v, long idx2) const {
    QString names = QStringLiteral("idx1, idx2"), values = IntText(idx_) + ", " + IntText(idx2);
    for (const TextField& f : kTexts) {
        names += QLatin1String(", ");
        names += QLatin1String(f.name);
        values += QLatin1String(", ");
        values += core::SQLQuote(v.*f.value);
    }
    for (int i = 0; i < NumberCount(IsSales()); ++i) {
        names += QLatin1String(", ");
        names += QLatin1String(kNumbers[i].name);
        values += QLatin1String(", ");
        AppendExactNumber(values, v.*kNumbers[i].value);
    }
    // Only under a header that exists, looked at (and locked) by the insert
    // itself: a slip another workstation deleted gets no line from this save.
    return "INSERT INTO " + tableD_ + " (" + names + ") SELECT " + values + " FROM " + tableM_ +
           " WHERE idx = " + IntText(idx_);
}

// `was` is what the stored row must still hold. Only under a header that
// exists, looked at by the update itself: a slip another workstation deleted
// gets no line from this save. The header's row is locked before the line's
// (the whole-slip delete locks them in that order too, so neither waits for
// the other in turn).
QString SlipStorage::LineUpdateSql(const LineValues& v, long idx2, const LineStates& was) const {
    QString sql = "UPDATE " + tableD_ + " SET ";
    sql.reserve(512);
    for (const TextField& f : kTexts) {
        if (&f != kTexts) sql += QLatin1String(", ");
        sql += QLatin1String(f.name);
        sql += QLatin1String(" = ");
        sql += core::SQLQuote(v.*f.value);
    }
    for (int i = 0; i < NumberCount(IsSales()); ++i) {
        sql += QLatin1String(", ");
        sql += QLatin1String(kNumbers[i].name);
        sql += QLatin1String(" = ");
        AppendExactNumber(sql, v.*kNumbers[i].value);
    }
    sql += LineWhere(idx2) + " AND " + Holds(was) + " AND EXISTS (SELECT 1 FROM " + tableM_ +
           " WHERE idx = " + IntText(idx_) + ")";
    return sql;
}

QString SlipStorage::LineWhere(long idx2) const {
    return " WHERE idx1 = " + IntText(idx_) + " AND idx2 = " + IntText(idx2);
}

// The condition a stored row meets while it holds one of `states`; FALSE for
// none (a number nothing is known of has no record: no row is taken for it).
// Texts are compared byte for byte (the column's collation ignores case
// and trailing spaces), numbers as the doubles they are, and a value loaded as
// NULL as NULL (which no comparison with "=" meets).
QString SlipStorage::Holds(const LineStates& states) const {
    if (states.isEmpty()) return QStringLiteral("FALSE");
    // Built by appending: every line a save changes or removes has one.
    QString any;
    any.reserve(256 * states.size());
    const bool several = states.size() > 1;
    if (several) any += u'(';
    for (const LineValues& v : states) {
        if (&v != states.cbegin()) any += QLatin1String(" OR ");
        any += u'(';
        unsigned bit = 1;
        for (const TextField& f : kTexts) {
            if (&f != kTexts) any += QLatin1String(" AND ");
            if (v.nulls & bit) {
                any += QLatin1String(f.name);
                any += QLatin1String(" IS NULL");
            } else {
                any += QLatin1String("BINARY ");
                any += QLatin1String(f.name);
                any += QLatin1String(" = BINARY ");
                any += core::SQLQuote(v.*f.value);
            }
            bit <<= 1;
        }
        for (int i = 0; i < kNumbersCompared; ++i) {
            any += QLatin1String(" AND ");
            any += QLatin1String(kNumbers[i].name);
            if (v.nulls & bit) {
                any += QLatin1String(" IS NULL");
            } else {
                any += QLatin1String(" = ");
                AppendExactNumber(any, v.*kNumbers[i].value);
            }
            bit <<= 1;
        }
        any += u')';
    }
    if (several) any += u')';
    return any;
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
        const int n = Exec(LineInsertSql(v, idx2), true);
        if (n >= 1) {
            lostRows_.remove(row);
            numbers_.insert(idx2, LineNumber{{v}});
            return LineWrite::Done;
        }
        if (n == 0) return LineWrite::SlipDeletedElsewhere;  // no header: nothing stored
        if (OutcomeUnknown()) {
            // Each unknown attempt of the number may be the one stored; what
            // the number held before this insert (a line deleted elsewhere,
            // or none) is not there, or the insert would have met it.
            LineNumber& line = numbers_[idx2];
            if (!line.inDoubt) line = LineNumber{{}, true};
            if (!line.holds.contains(v)) line.holds << v;
            lostRows_.insert(row, idx2);
            return LineWrite::Failed;
        }
        if (core::GetDBErrNo() != core::cuMySQL::kDuplicateKey) return LineWrite::Failed;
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
    const int n = Exec(LineUpdateSql(v, idx2, lost));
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
    double margin = 0;
    const QString detailFailed = U("자료 저장중 Detail에서 오류가 발생했습니다.");
    const core::ErrorSite site =
        core::ErrMsgReport(U("자료를 저장하는 중 오류가 발생했습니다.(Detail)"));
    auto step = [&site](auto fn) { return core::GuardStep(site, fn); };
    step([&] { idx2 = static_cast<long>(WholeOf(CellNum(grid_, colIdx2, row))); });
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
                margin = CellNum(grid_, colTotal, row) -
                         (CellNum(grid_, colQntBx, row) * core::Val(rs->Value("buyprice_bx1")) +
                          CellNum(grid_, colQntEa, row) * core::Val(rs->Value("buyprice_ea1")));
            } else {
                margin = 0;
            }
            core::CloseRS(rs);
        });
        if (!ran || !priced) {
            Warn(detailFailed);
            return false;
        }
    }
    const LineValues now = RowValues(row, margin);
    // The warnings after a failed statement (its own box came first) tell that
    // the save stopped at the lines; the ones written so far stay written.
    if (idx2 != 0) {
        const int n = Exec(LineUpdateSql(now, idx2, numbers_.value(idx2).holds));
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
    const int n =
        Look(rs, "SELECT (" + Holds(states) + ") AS same FROM " + tableD_ + LineWhere(idx2));
    exists = n > 0;
    // A NULL in the row makes the comparison NULL, which reads as "": not held.
    holds = exists && rs->Value(0) == QLatin1String("1");
    core::CloseRS(rs);
    return n >= 0;
}

bool SlipStorage::LineRowExists(long idx2, bool& exists) {
    core::RecordsetPtr rs;
    const int n = Look(rs, "SELECT idx2 FROM " + tableD_ + LineWhere(idx2));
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
    bool found = false, unread = false;
    {
        const platform::ReDrawOff quiet(grid_);
        idx_ = 0;
        grid_->SetMaxRows(0);
        for (QString& b : bigo) b.clear();
        lostSeq_ = 0;
        adoptedEmpty_ = false;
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
        }
    }
    // The failed statement's box came first.
    if (unread) core::MyWarning(U("전표를 불러오지 못했습니다. 다시 조회해 주세요."), "");
    bSlipChanged = false;
    return found;
}

// What the stored slip's reading and the whole-slip delete read of a line row:
// idx2, the texts, the compared numbers, the bytes of the texts a blank ends,
// then the NULL bits of the compared values (LineValues::nulls).
namespace {
constexpr int kTextCount = static_cast<int>(std::size(kTexts));
constexpr int kFirstNumber = 1 + kTextCount, kFirstHex = kFirstNumber + kNumbersCompared;
constexpr int kNullBits = kFirstHex + kTextCount;
// The stored slip's reading reads its header's id and remarks before them.
constexpr int kHeaderFields = 4;

const QString& LineFields() {
    static const QString fields = [] {
        QString f = QStringLiteral("idx2");
        for (const TextField& t : kTexts) f += QLatin1String(", ") + t.name;
        for (int i = 0; i < kNumbersCompared; ++i) f += QLatin1String(", ") + kNumbers[i].name;
        for (const TextField& t : kTexts)
            f += QString(", IF(CHAR_LENGTH(%1) = CHAR_LENGTH(TRIM(%1)), '', HEX(%1))")
                     .arg(QLatin1String(t.name));
        unsigned bit = 1;
        QString nullBits;
        const auto add = [&](const char* name) {
            if (!nullBits.isEmpty()) nullBits += QLatin1String(" + ");
            nullBits += QString("%1 * (%2 IS NULL)").arg(bit).arg(QLatin1String(name));
            bit <<= 1;
        };
        for (const TextField& t : kTexts) add(t.name);
        for (int i = 0; i < kNumbersCompared; ++i) add(kNumbers[i].name);
        return f + QLatin1String(", ") + nullBits;
    }();
    return fields;
}

// Row r of a recordset of LineFields(), read from its field `first` on: what
// the row holds, exactly. The recordset trims blanks and reads NULL as "", so a
// text with a blank at either end comes as its bytes, and one more field tells
// the NULLs apart; the others (nearly all) are taken as read.
LineValues StoredLine(const core::Recordset& rs, int r, int first = 0) {
    LineValues v;
    for (int i = 0; i < kTextCount; ++i) {
        const std::string_view hex = rs.CellView(r, first + kFirstHex + i);
        v.*kTexts[i].value = hex.empty()
                                 ? rs.Cell(r, first + 1 + i)
                                 : platform::FromCp949(QByteArray::fromHex(QByteArray::fromRawData(
                                       hex.data(), static_cast<int>(hex.size()))));
    }
    for (int i = 0; i < kNumbersCompared; ++i) {
        const int field = first + kFirstNumber + i;
        double& number = v.*kNumbers[i].value;
        // Nearly always the server's plain decimal, read in place.
        if (!platform::ParsePlainDecimal(rs.CellView(r, field), number))
            number = rs.Cell(r, field).toDouble();
    }
    const std::string_view nulls = rs.CellView(r, first + kNullBits);
    std::from_chars(nulls.data(), nulls.data() + nulls.size(), v.nulls);
    return v;
}
}  // namespace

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
    const int n = Look(rs, "SELECT m.idx, m.prnbigo1, m.prnbigo2, m.prnbigo3, " + LineFields() +
                               " FROM " + tableM_ + " AS m LEFT JOIN " + tableD_ +
                               " AS d ON d.idx1 = m.idx WHERE " + which + " ORDER BY idx2");
    if (n < 0) return Stored::Unread;  // a failed OpenRS leaves no recordset to close
    if (n == 0) {
        core::CloseRS(rs);
        return Stored::Gone;
    }
    idx_ = rs->Cell(0, 0).toLongLong();
    if (remarks)
        for (int i = 0; i < 3; ++i) remarks[i] = rs->Cell(0, 1 + i);
    // A header with no line comes as one row without a line: its idx2 is NULL,
    // read as "", which a stored line's never is.
    const int first = kHeaderFields;
    const int lines = rs->CellView(0, first).empty() ? 0 : rs->TotalRows();
    ForgetLines();
    grid_->SetMaxRows(0);
    if (lines > 0) {
        grid_->SetMaxRows(lines);
        numbers_.reserve(lines);
        for (int r = 0; r < lines; ++r) {
            const int row = r + 1;
            const LineValues v = StoredLine(*rs, r, first);
            for (int i = 0; i < kTextCount; ++i)
                grid_->SetText(kTexts[i].col, row, rs->Cell(r, first + 1 + i));
            for (int i = 0; i < kNumbersCompared; ++i) {
                // The total is the grid's formula; quantities of 0 stay empty.
                const int col = kNumbers[i].col;
                if (col == colTotal) continue;
                if ((col != colQntBx && col != colQntEa) || v.*kNumbers[i].value != 0)
                    grid_->SetText(col, row, rs->Cell(r, first + kFirstNumber + i));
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

void SlipStorage::RollBack() {
    if (StatementObserver()) StatementObserver()(QStringLiteral("ROLLBACK"));
    core::RollbackQuietly();
}

namespace {
// The failed statements of the whole-slip delete as the user is told them
// after the rollback: what the server or the connection said, without the
// database layer's guess at the outcome, which the storage knows by then.
QString FailureDetails(const QList<core::HeldDbBoxes::Box>& held) {
    QStringList lines;
    for (const core::HeldDbBoxes::Box& b : held)
        lines << (b.description.isEmpty()
                      ? b.text
                      : QString("Error %1 (%2)").arg(b.number).arg(b.description));
    return lines.isEmpty() ? QString() : U("\r\n\r\n") + lines.join(U("\r\n"));
}

// The whole-slip delete's transaction ends on every way out, a failure that
// passes through it too: made after the holder of the boxes, it goes before
// that, so the rollback is sent before a held box comes up. Every other way
// out ends the transaction itself; there nothing is open any more and
// nothing is sent. Passed by a failure, it also ends a session lost on the
// way. It says nothing and lets nothing out of a destructor.
class TransactionEnd {
  public:
    TransactionEnd() : failures_(std::uncaught_exceptions()) {}
    ~TransactionEnd() {
        try {
            core::RollbackQuietly();
            if (std::uncaught_exceptions() > failures_) core::EndLostSession();
        } catch (...) {
        }
    }
    TransactionEnd(const TransactionEnd&) = delete;
    TransactionEnd& operator=(const TransactionEnd&) = delete;

  private:
    int failures_;
};
}  // namespace

// The slip's header goes only while no line is stored under it but the ones
// this window knows, each holding what the window knows of it (any of its
// states after a write in doubt). A known line may be missing: never stored,
// or deleted elsewhere too, and nobody loses it. A line of another
// workstation's, or a change of one, keeps the header, since a line whose
// header is gone is gone for every user. One transaction: the header is
// locked first, as every line write of a save locks it (no two of them wait
// for each other), then the locking read of the lines holds them and the gap
// where a new one would go until the delete is committed, so no line can come
// in between the look and the delete. Each stored line is matched by its
// number, so the cost grows in step with the slip and no statement with it.
//
// No box is shown while the transaction is open: a user reading one would keep
// the slip's rows locked from every other workstation's save. The database
// layer's boxes are held, the transaction rolled back, and the user told once
// afterwards (wholeWhy_). After a lost connection the transaction may still be
// open on the server, in the session the program lost, which holds the
// header and the lines, and may still commit a COMMIT that is on its way or
// waiting there (a backup's global read lock holds it): that session is ended
// first, from a new connection. A commit whose reply was lost is then settled
// by the header; while the lost session cannot be ended, the header tells
// nothing certain, and the user is told that it could not be checked.
SlipStorage::WholeSlip SlipStorage::DeleteHeaderOfKnownLines() {
    const QString id = IntText(idx_);
    core::HeldDbBoxes held;
    const TransactionEnd onEveryWayOut;
    const QString notDeleted = U("\r\n전표는 삭제되지 않았습니다.");
    const QString unchecked =
        U("\r\n서버와의 연결이 끊어져 전표가 삭제되었는지 확인하지 못했습니다. 전표를 "
          "다시 불러와 확인해 주세요.");
    // Before the COMMIT nothing of it can be done, whether or not a lost
    // session can be ended: it is ended all the same, so that it no longer
    // holds the slip while the user reads the box.
    const auto failed = [&] {
        RollBack();
        core::EndLostSession();
        wholeWhy_ = notDeleted + FailureDetails(held.Take());
        return WholeSlip::Failed;
    };
    if (Exec(QStringLiteral("START TRANSACTION")) < 0) return failed();
    core::RecordsetPtr rs;
    int n = OpenForWrite(rs, "SELECT idx FROM " + tableM_ + " WHERE idx = " + id + " FOR UPDATE");
    core::CloseRS(rs);
    if (n < 0) return failed();
    if (n == 0) {
        // Deleted elsewhere, or by this window's own delete whose reply was lost.
        RollBack();
        return WholeSlip::Missing;
    }
    n = OpenForWrite(
        rs, "SELECT " + LineFields() + " FROM " + tableD_ + " WHERE idx1 = " + id + " FOR UPDATE");
    if (n < 0) return failed();
    bool onlyKnown = true;
    for (int r = 0; onlyKnown && r < rs->TotalRows(); ++r) {
        const auto line = numbers_.constFind(static_cast<long>(rs->Cell(r, 0).toLongLong()));
        onlyKnown = line != numbers_.cend() && line->holds.contains(StoredLine(*rs, r));
    }
    core::CloseRS(rs);
    if (!onlyKnown) {
        RollBack();
        return WholeSlip::Kept;
    }
    if (Exec("DELETE FROM " + tableM_ + " WHERE idx = " + id) < 0) return failed();
    if (Exec(QStringLiteral("COMMIT")) >= 0) return WholeSlip::Deleted;
    if (!OutcomeUnknown()) return failed();
    // The commit's reply was lost. A connection that still lives (the
    // statement was interrupted) has the transaction rolled back; a lost one
    // has its session ended. The header then tells whether it was done.
    RollBack();
    const QList<core::HeldDbBoxes::Box> lost = held.Take();
    if (core::EndLostSession()) {
        switch (HeaderStill()) {
            case Header::Gone:
                commitSettled_ = true;
                return WholeSlip::Deleted;
            case Header::There:
                wholeWhy_ = notDeleted + FailureDetails(lost);
                return WholeSlip::Failed;
            case Header::Unknown:
                break;
        }
    }
    wholeWhy_ = unchecked + FailureDetails(lost + held.Take());
    return WholeSlip::Failed;
}

SlipStorage::WholeSlip SlipStorage::DeleteWholeSlip() {
    // A header its insert may have stored is found as a retried save finds it.
    if (idx_ == 0) {
        if (!AdoptLostMasterInsert()) return WholeSlip::Failed;
        if (idx_ == 0) return WholeSlip::Missing;
        adoptedEmpty_ = true;
    }
    const WholeSlip gone = DeleteHeaderOfKnownLines();
    // Until it is known to be gone, an adopted header is still the user's to
    // get rid of; kept, it holds another workstation's line and is not ours.
    if (gone != WholeSlip::Failed) adoptedEmpty_ = false;
    return gone;
}

// The slip goes as a whole: saved with every line removed (`command` false),
// or by the delete command. True when it is gone or was never stored; false,
// after telling the user, when it stays: a failed statement, or another
// workstation's line or change under it, and the grid then shows the slip as
// stored.
bool SlipStorage::GoAsWhole(bool command, bool bSilent) {
    linesReloaded_ = false;
    wholeWhy_.clear();
    commitSettled_ = false;
    const QString title = command ? U("전표삭제") : U("저장");
    const bool headerInDoubt = HeaderInDoubt();
    // Saved with no line removed on screen: whatever header is stored holds no
    // line of this window's, and the user is told that it went.
    const bool noLineRemoved = !command && sDeletedIdx2.isEmpty();
    const bool typedLost = command && bSlipChanged;
    switch (DeleteWholeSlip()) {
        case WholeSlip::Failed:
            // Without words of the delete's own, the failed statement's box
            // came first.
            core::MyWarning(
                (command ? U("전표삭제 중 오류가 발생했습니다.")
                         : U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)")) +
                    wholeWhy_,
                "");
            return false;
        case WholeSlip::Kept:
            return StopKept(typedLost);
        case WholeSlip::Deleted: {
            QStringList told;
            if (commitSettled_)
                told << U("서버와의 연결이 끊어졌지만, 확인해 보니 전표는 삭제되었습니다.");
            if (headerInDoubt)
                told << InDoubtSlipDeleted(saleNo);
            else if (noLineRemoved)
                told << U("품목이 없는 전표(번호 %1)가 저장되어 있어 삭제했습니다.").arg(saleNo);
            if (!told.isEmpty()) core::MyMsg(told.join(U("\r\n")), title);
            break;
        }
        case WholeSlip::Missing:
            // Nothing was stored of it, and nothing is now (a header found
            // meanwhile holding another workstation's line is not this slip's).
            if (noLineRemoved && !bSilent) TellNothingToSave(title);
            break;
    }
    // No header of it is stored any more: the next save begins a new slip.
    idx_ = 0;
    saleNo = QStringLiteral("0");
    bSlipChanged = false;
    sDeletedIdx2.clear();
    ForgetLines();
    return true;
}

// Another workstation's line or change keeps the slip: the user is told first
// that it was not deleted, then why, then what the screen shows.
bool SlipStorage::StopKept(bool typedLost) {
    return ShowStored(
        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 수정했거나 "
          "새 품목을 추가했습니다."),
        typedLost);
}

bool SlipStorage::DeleteSlip() { return GoAsWhole(true, false); }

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
