#include "slips/SlipStorage.h"

#include <QStringList>
#include <cmath>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/Session.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "shell/muSpread60.h"
#include "slips/SlipLines.h"

namespace slips {

namespace {

const QString kModule = QStringLiteral("FrmSlip_sale");
constexpr int kDuplicateKey = 1062;

using core::U;

// Text of a number that is whole by nature (idx, idx2, seq).
QString IntText(long long v) { return core::SqlNumber(static_cast<qint64>(v)); }

long long WholeOf(double v) { return std::isfinite(v) ? std::llround(v) : 0; }

// Errors after which the statement may or may not have been applied: those of
// the client library itself (lost or broken connection), and the server's for
// a connection killed or shut down while the statement ran (it may have been
// committed just before the kill was noticed).
bool OutcomeUnknown(int errNo) {
    constexpr int kServerShutdown = 1053, kQueryInterrupted = 1317, kConnectionKilled = 1927;
    return (errNo >= 2000 && errNo < 3000) || errNo == kServerShutdown ||
           errNo == kQueryInterrupted || errNo == kConnectionKilled;
}

// Renumberings of one new line before its save gives up: each one follows a
// line another workstation stored under the number just tried.
constexpr int kLineRenumberings = 5;

QString LineKey(long long idx1, long idx2) { return IntText(idx1) + ':' + IntText(idx2); }

}  // namespace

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
    lblCode.clear();
    saleNo = QStringLiteral("0");
    for (QString& b : bigo) b.clear();
    bSlipChanged = false;
    lostSeq_ = 0;
    ForgetLines();
}

// Nothing is known any more of the lines the window had: before another slip,
// or when the grid is filled anew from the database.
void SlipStorage::ForgetLines() {
    lostLines_.clear();
    lostRowIdx2_.clear();
    known_.clear();
    removed_.clear();
}

bool SlipStorage::SaveData(bool bSilent) {
    linesReloaded_ = false;
    renumbered_ = false;
    changedElsewhere_ = false;
    const int rows = grid_->MaxRows();
    if (!bSlipChanged) {
        if (rows > 1 && !bSilent) core::MyMsg(U("수정된 내용이 없습니다."), U("저장"));
        return true;
    }
    if (rows <= 1 && sDeletedIdx2.isEmpty()) {
        if (!bSilent) core::MyMsg(U("입력된 상품이 없기 때문에 저장 할 수 없습니다."), U("저장"));
        return true;
    }
    if (!sDeletedIdx2.isEmpty()) {
        if (rows <= 1) {
            // Every line was removed: the slip goes as a whole.
            if (!lblCode.isEmpty() && DeleteSlipMaster() < 0) {
                core::MyWarning(U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)"), "");
                return false;
            }
            bSlipChanged = false;
            sDeletedIdx2.clear();
            return true;
        }
        for (const QString& part : sDeletedIdx2.split(';', Qt::SkipEmptyParts)) {
            bool ok = false;
            const long idx2 = part.toLong(&ok);
            if (!ok) continue;
            const LineWrite r = DeleteLine(idx2);
            if (r == LineWrite::ChangedElsewhere) return StopChangedElsewhere();
            if (r == LineWrite::Failed) {
                core::MyWarning(U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:2)"), "");
                return false;
            }
        }
    }
    if (!SaveDataSub_M()) return false;

    if (progressStart) progressStart(rows - 1);
    for (int row = 1; row <= rows - 1; ++row) {
        if (shell::GetSpreadText(grid_, colDirty, row) == QLatin1String("1")) {
            if (!SaveDataSub_D(row)) {
                if (progressEnd) progressEnd();
                return changedElsewhere_ ? StopChangedElsewhere() : false;
            }
        }
        if (progressValue) progressValue(row);
    }
    if (progressEnd) progressEnd();
    bSlipChanged = false;
    sDeletedIdx2.clear();
    removed_.clear();
    // Another workstation's lines stand between ours: show the slip as stored.
    if (renumbered_) ReloadLines();
    return true;
}

// A line this window was to change or remove no longer holds what the window
// had: another workstation changed or removed it, or a new line of its own
// took the number. Nothing more is written; the grid shows the slip as stored,
// so the user sees what is there before changing it again. What this save had
// not written yet is gone from the screen, and the message says so.
bool SlipStorage::StopChangedElsewhere() {
    ReloadLines();
    sDeletedIdx2.clear();
    core::MyWarning(U("다른 작업장에서 수정되거나 삭제된 품목이 있어 저장된 전표를 다시 "
                      "표시합니다.\r\n저장되지 않은 내용은 다시 입력해 주세요."),
                    "");
    return false;
}

void SlipStorage::ReloadLines() {
    {
        const platform::ReDrawOff quiet(grid_);
        grid_->SetMaxRows(0);
        LoadLines();
        AddRow(grid_);
    }
    linesReloaded_ = true;
}

// Deletes a removed line, but only as this window knows it: a line whose
// insert's outcome is unknown by its number and what that insert wrote (gone or
// never stored is all the same), a saved line by the values it was loaded with
// or last written with. A saved line that is still there under its number but
// holds something else is another workstation's.
SlipStorage::LineWrite SlipStorage::DeleteLine(long idx2) {
    if (removed_.contains(idx2)) return LineWrite::Done;
    const long long idx1 = lblCode.toLongLong();
    const QString key = LineKey(idx1, idx2);
    const auto lost = lostLines_.constFind(key);
    const bool maybeStored = lost != lostLines_.cend();
    const QString was = maybeStored ? "(" + lost->join(" OR ") + ")" : KnownMatch(idx2);
    QString sql = "DELETE FROM " + tableD_ + " WHERE idx1 = " + IntText(idx1) +
                  " AND idx2 = " + IntText(idx2);
    if (!was.isEmpty()) sql += " AND " + was;
    const int n = Exec(sql);
    if (n < 0) return LineWrite::Failed;
    if (n == 0 && !maybeStored && !was.isEmpty()) {
        bool exists = false;
        if (!LineRowExists(idx2, exists)) return LineWrite::Failed;
        if (exists) return LineWrite::ChangedElsewhere;
    }
    lostLines_.remove(key);
    known_.remove(idx2);
    removed_.insert(idx2);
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
bool SlipStorage::AdoptLostMasterInsert() {
    if (lostSeq_ == 0 || lostDate_ != dealdate || lostCode_ != ccode) return false;
    core::RecordsetPtr rs;
    const int n = Open(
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
        return false;
    }
    lblCode = IntText(rs->Value("idx").toLongLong());
    saleNo = IntText(seq);
    core::CloseRS(rs);
    return true;
}

bool SlipStorage::SaveDataSub_M() {
    return core::Guarded(core::InForm("SaveDataSub_M", kModule), [&]() -> bool {
        // A row left by a lost attempt is taken over and updated like a saved one
        // (the remarks may have changed since).
        if (lblCode.isEmpty()) AdoptLostMasterInsert();
        if (!lblCode.isEmpty()) {
            const QString sql = "UPDATE " + tableM_ + " SET" +
                                " prnbigo1 = " + core::SQLQuote(bigo[0]) +
                                ",prnbigo2 = " + core::SQLQuote(bigo[1]) +
                                ",prnbigo3 = " + core::SQLQuote(bigo[2]) +
                                " WHERE idx = " + IntText(lblCode.toLongLong());
            const int n = Exec(sql);
            bool exists = n > 0;
            // 0 rows: unchanged remarks, or a slip another workstation deleted.
            if (n < 0 || (n == 0 && !MasterRowExists(exists))) {
                core::MyWarning(U("자료 저장중 Master에서 오류가 발생했습니다."), "");
                return false;
            }
            if (!exists) {
                BecomeNewSlip();
                core::MyWarning(U("다른 작업장에서 삭제된 전표입니다.\r\n"
                                  "다시 저장하면 새 전표로 저장됩니다."),
                                "");
                return false;
            }
            return true;
        }
        long n = GetMaxSaleNo(dealdate, ccode);
        int attempts = 0;
        for (;;) {
            ++n;
            if (Exec(MasterInsertSql(n), true) > 0) {
                saleNo = IntText(n);
                lblCode = IntText(core::GetInsertID());
                lostSeq_ = 0;
                return true;
            }
            const int err = core::GetDBErrNo();
            if (err != kDuplicateKey) {
                if (OutcomeUnknown(err)) {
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

// `was`, when not empty, is the condition the stored row must still meet.
QString SlipStorage::DetailValuesUpdate(int row, long idx2, double margin,
                                        const QString& was) const {
    QString sql = "UPDATE " + tableD_ + " SET" +
                  " pcode = " + core::SQLQuote(shell::GetSpreadText(grid_, colPCode, row)) +
                  ",pname =" + core::SQLQuote(shell::GetSpreadText(grid_, colPName, row)) +
                  ",packqnt = " + core::SqlNumber(CellNum(grid_, colPackQnt, row)) +
                  ",price_bx = " + core::SqlNumber(CellNum(grid_, colPriceBx, row)) +
                  ",price_ea = " + core::SqlNumber(CellNum(grid_, colPriceEa, row)) +
                  ",qnt_bx = " + core::SqlNumber(CellNum(grid_, colQntBx, row)) +
                  ",qnt_ea = " + core::SqlNumber(CellNum(grid_, colQntEa, row)) +
                  ",total = " + core::SqlNumber(CellNum(grid_, colTotal, row));
    if (IsSales()) sql += ", magin = " + core::SqlNumber(margin);
    sql += " WHERE idx1 = " + IntText(lblCode.toLongLong()) + " AND idx2 = " + IntText(idx2);
    if (!was.isEmpty()) sql += " AND " + was;
    return sql;
}

QString SlipStorage::DetailInsertSql(int row, long idx2, double margin) const {
    QString sql = "INSERT INTO " + tableD_ + " (" + "idx1, idx2, pcode, pname, packqnt" +
                  ", price_bx, price_ea, qnt_bx, qnt_ea, total";
    if (IsSales()) sql += ", magin";
    sql += ") VALUES (" + IntText(lblCode.toLongLong()) + "," + IntText(idx2) + "," +
           core::SQLQuote(shell::GetSpreadText(grid_, colPCode, row)) + "," +
           core::SQLQuote(shell::GetSpreadText(grid_, colPName, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colPackQnt, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colPriceBx, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colPriceEa, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colQntBx, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colQntEa, row)) + ", " +
           core::SqlNumber(CellNum(grid_, colTotal, row));
    if (IsSales()) sql += ", " + core::SqlNumber(margin);
    sql += ")";
    return sql;
}

// The values an insert or update of the row writes, as a condition on a stored
// row. The numbers are the statement's own literals, so the server compares
// what it stored from them with the same conversion; texts are compared byte
// for byte (the column's collation ignores case and trailing spaces).
QString SlipStorage::DetailValuesMatch(int row, double margin) const {
    QString cond =
        "BINARY pcode = BINARY " + core::SQLQuote(shell::GetSpreadText(grid_, colPCode, row)) +
        " AND BINARY pname = BINARY " + core::SQLQuote(shell::GetSpreadText(grid_, colPName, row));
    const std::pair<const char*, int> numbers[] = {
        {"packqnt", colPackQnt}, {"price_bx", colPriceBx}, {"price_ea", colPriceEa},
        {"qnt_bx", colQntBx},    {"qnt_ea", colQntEa},     {"total", colTotal}};
    for (const auto& [field, col] : numbers)
        cond += QString(" AND ") + field + " = " + core::SqlNumber(CellNum(grid_, col, row));
    if (IsSales()) cond += " AND magin = " + core::SqlNumber(margin);
    return cond;
}

// A line as LoadLines read it, as a condition on the stored row. Texts are
// compared by the hex of their stored bytes (the recordset trims spaces and
// the collation ignores case); each number by the exact text the server sent
// for it, which it reads back as the same double (an empty one was a NULL).
QString SlipStorage::LoadedLineMatch(const core::RecordsetPtr& rs) const {
    QStringList cond;
    for (const char* field : {"pcode", "pname"}) {
        cond << QString("IFNULL(HEX(%1), '') = ").arg(QLatin1String(field)) +
                    core::SQLQuote(rs->Value(QString("hex_") + field));
    }
    for (const char* field : {"packqnt", "price_bx", "price_ea", "qnt_bx", "qnt_ea", "total"}) {
        const QString v = rs->Value(field);
        const QString f = QString::fromLatin1(field);
        cond << (v.isEmpty() ? f + " IS NULL" : f + " = " + core::SQLQuote(v));
    }
    return cond.join(" AND ");
}

// The condition a saved line meets while it holds what this window knows of
// it; empty when the window knows nothing of that number.
QString SlipStorage::KnownMatch(long idx2) const {
    const auto it = known_.constFind(idx2);
    if (it == known_.cend() || it->isEmpty()) return QString();
    return "((" + it->join(") OR (") + "))";
}

// Inserts a new line under idx2, or under the next free number when another
// workstation stored a line under idx2 since this slip was loaded. A duplicate
// is this save's own row only when an earlier insert of this number lost its
// reply and the stored row holds what that insert wrote; it is then updated to
// the line's values of now.
bool SlipStorage::InsertLine(int row, long& idx2, double margin) {
    const long long idx1 = lblCode.toLongLong();
    for (int renumbered = 0;; ++renumbered) {
        const QString key = LineKey(idx1, idx2);
        if (Exec(DetailInsertSql(row, idx2, margin), true) >= 1) {
            lostLines_.remove(key);
            lostRowIdx2_.remove(row);
            known_[idx2] = {DetailValuesMatch(row, margin)};
            removed_.remove(idx2);
            return true;
        }
        const int err = core::GetDBErrNo();
        if (OutcomeUnknown(err)) {
            // Each unknown attempt of the number may be the one stored.
            QStringList& conds = lostLines_[key];
            const QString cond = "(" + DetailValuesMatch(row, margin) + ")";
            if (!conds.contains(cond)) conds << cond;
            lostRowIdx2_.insert(row, idx2);
            return false;
        }
        if (err != kDuplicateKey) return false;
        if (const auto lost = lostLines_.constFind(key); lost != lostLines_.cend()) {
            core::RecordsetPtr rs;
            const int n =
                Open(rs, "SELECT idx2 FROM " + tableD_ + " WHERE idx1 = " + IntText(idx1) +
                             " AND idx2 = " + IntText(idx2) + " AND (" + lost->join(" OR ") + ")");
            core::CloseRS(rs);
            if (n < 0) return false;
            if (n > 0) {
                // Until this update is known to be done, the row stays one whose
                // outcome is unknown: it holds what an insert or this wrote.
                const QString ours = "(" + lost->join(" OR ") + ")";
                if (Exec(DetailValuesUpdate(row, idx2, margin, ours)) < 0) {
                    const QString cond = "(" + DetailValuesMatch(row, margin) + ")";
                    if (OutcomeUnknown(core::GetDBErrNo()) && !lost->contains(cond))
                        lostLines_[key] << cond;
                    return false;
                }
                lostLines_.remove(key);
                lostRowIdx2_.remove(row);
                known_[idx2] = {DetailValuesMatch(row, margin)};
                removed_.remove(idx2);
                return true;
            }
            lostLines_.remove(key);
        }
        if (renumbered >= kLineRenumberings) return false;
        core::RecordsetPtr rs;
        const int n =
            Open(rs, "SELECT MAX(idx2) AS top FROM " + tableD_ + " WHERE idx1 = " + IntText(idx1));
        if (n < 0) return false;
        const long top = n > 0 ? static_cast<long>(WholeOf(core::Val(rs->Value("top")))) : 0;
        core::CloseRS(rs);
        idx2 = std::max(idx2, top) + 1;
        renumbered_ = true;
    }
}

bool SlipStorage::SaveDataSub_D(int row) {
    long idx2 = 0;
    double margin = 0;
    const QString detailFailed = U("자료 저장중 Detail에서 오류가 발생했습니다.");
    auto step = [](auto fn) {
        try {
            fn();
        } catch (const core::AppError& e) {
            core::MyErrMSG(U("자료를 저장하는 중 오류가 발생했습니다.(Detail)"), e);
        } catch (const std::exception& e) {
            core::MyErrMSG(U("자료를 저장하는 중 오류가 발생했습니다.(Detail)"),
                           core::errInvalidCall, QString::fromUtf8(e.what()));
        }
    };
    step([&] { idx2 = static_cast<long>(WholeOf(CellNum(grid_, colIdx2, row))); });
    if (IsSales()) {
        step([&] {
            core::RecordsetPtr rs;
            const int n = Open(rs, "SELECT buyprice_bx1, buyprice_ea1 FROM products WHERE code = " +
                                       core::SQLQuote(shell::GetSpreadText(grid_, colPCode, row)));
            if (n >= 1) {
                margin = CellNum(grid_, colTotal, row) -
                         (CellNum(grid_, colQntBx, row) * core::Val(rs->Value("buyprice_bx1")) +
                          CellNum(grid_, colQntEa, row) * core::Val(rs->Value("buyprice_ea1")));
            } else {
                margin = 0;
            }
            core::CloseRS(rs);
        });
    }
    if (idx2 != 0) {
        const QString now = DetailValuesMatch(row, margin);
        const int n = Exec(DetailValuesUpdate(row, idx2, margin, KnownMatch(idx2)));
        if (n < 0) {
            // The row may hold either the old values or these now.
            if (OutcomeUnknown(core::GetDBErrNo()) && known_.contains(idx2)) known_[idx2] << now;
            core::MyWarning(detailFailed, "");
            return false;
        }
        // 0 rows: the same values again (the server counts changed rows), a
        // line another workstation deleted, or one that no longer holds what
        // this window had.
        bool exists = true;
        bool same = true;
        if (n == 0) {
            core::RecordsetPtr rs;
            const int found = Open(rs, "SELECT (" + now + ") AS same FROM " + tableD_ +
                                           " WHERE idx1 = " + IntText(lblCode.toLongLong()) +
                                           " AND idx2 = " + IntText(idx2));
            if (found < 0) {
                core::MyWarning(detailFailed, "");
                return false;
            }
            exists = found > 0;
            same = exists && rs->Value("same") == QLatin1String("1");
            core::CloseRS(rs);
        }
        if (exists && !same) {
            changedElsewhere_ = true;
            return false;
        }
        if (!exists) {
            // The change is kept on screen as a new line for the next save.
            known_.remove(idx2);
            grid_->SetText(colIdx2, row, QString());
            bSlipChanged = true;
            core::MyWarning(U("다른 작업장에서 삭제된 품목입니다.\r\n"
                              "다시 저장하면 새 품목으로 저장됩니다."),
                            "");
            return false;
        }
        known_[idx2] = {now};
    } else {
        idx2 = row == 1 ? 1 : static_cast<long>(WholeOf(CellNum(grid_, colIdx2, row - 1))) + 1;
        // After a lost reply the number that insert tried comes first; when it
        // was a renumbered one, another workstation's line stands before it.
        if (const long tried = lostRowIdx2_.value(row, idx2); tried != idx2) {
            idx2 = tried;
            renumbered_ = true;
        }
        if (!InsertLine(row, idx2, margin)) {
            core::MyWarning(detailFailed, "");
            return false;
        }
        grid_->SetText(colIdx2, row, IntText(idx2));
    }
    grid_->SetText(colDirty, row, QString());
    return true;
}

bool SlipStorage::MasterRowExists(bool& exists) {
    core::RecordsetPtr rs;
    const int n =
        Open(rs, "SELECT idx FROM " + tableM_ + " WHERE idx = " + IntText(lblCode.toLongLong()));
    core::CloseRS(rs);
    exists = n > 0;
    return n >= 0;
}

bool SlipStorage::LineRowExists(long idx2, bool& exists) {
    core::RecordsetPtr rs;
    const int n =
        Open(rs, "SELECT idx2 FROM " + tableD_ + " WHERE idx1 = " + IntText(lblCode.toLongLong()) +
                     " AND idx2 = " + IntText(idx2));
    core::CloseRS(rs);
    exists = n > 0;
    return n >= 0;
}

// The slip on screen was deleted elsewhere: its number and every line number
// are forgotten, so that the next save stores it whole as a new slip.
void SlipStorage::BecomeNewSlip() {
    lblCode.clear();
    saleNo = QStringLiteral("0");
    sDeletedIdx2.clear();
    lostSeq_ = 0;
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

bool SlipStorage::LoadSlip() {
    bool found = false;
    {
        const platform::ReDrawOff quiet(grid_);
        lblCode.clear();
        grid_->SetMaxRows(0);
        for (QString& b : bigo) b.clear();
        lostSeq_ = 0;
        ForgetLines();

        core::RecordsetPtr rs;
        const int n = Open(rs, "SELECT m.idx, m.prnbigo1, m.prnbigo2, m.prnbigo3 FROM " + tableM_ +
                                   " AS m WHERE m.dealdate = " + core::SQLQuote(dealdate) +
                                   " AND m.ccode = " + core::SQLQuote(ccode) +
                                   " AND m.seq = " + IntText(WholeOf(core::Val(saleNo))));
        if (n >= 1) {
            found = true;
            lblCode = IntText(rs->Value("idx").toLongLong());
            bigo[0] = rs->Value("prnbigo1");
            bigo[1] = rs->Value("prnbigo2");
            bigo[2] = rs->Value("prnbigo3");
            core::CloseRS(rs);
            LoadLines();
        } else {
            core::MyMsg(U("존재하지 않는 거래번호 입니다."), "");
        }
        core::CloseRS(rs);
    }
    bSlipChanged = false;
    return found;
}

// The stored lines of the slip lblCode into the grid's first rows (no entry row);
// what each holds is remembered for the next change or removal of it.
void SlipStorage::LoadLines() {
    ForgetLines();
    core::RecordsetPtr rs;
    const int lines =
        Open(rs,
             "SELECT d.idx2, d.pcode, d.pname, d.packqnt, d.price_bx, d.price_ea, d.qnt_bx, "
             "d.qnt_ea, d.total, HEX(d.pcode) AS hex_pcode, HEX(d.pname) AS hex_pname FROM " +
                 tableD_ + " AS d WHERE d.idx1 = " + lblCode + " ORDER BY idx2");
    if (lines > 0) {
        grid_->SetMaxRows(lines);
        int row = 1;
        for (; !rs->Eof(); rs->MoveNext(), ++row) {
            grid_->SetText(colPCode, row, rs->Value("pcode"));
            grid_->SetText(colPName, row, rs->Value("pname"));
            grid_->SetText(colPackQnt, row, rs->Value("packqnt"));
            grid_->SetText(colPriceBx, row, rs->Value("price_bx"));
            grid_->SetText(colPriceEa, row, rs->Value("price_ea"));
            if (core::Val(rs->Value("qnt_bx")) != 0)
                grid_->SetText(colQntBx, row, rs->Value("qnt_bx"));
            if (core::Val(rs->Value("qnt_ea")) != 0)
                grid_->SetText(colQntEa, row, rs->Value("qnt_ea"));
            grid_->SetText(colIdx2, row, rs->Value("idx2"));
            known_[static_cast<long>(WholeOf(core::Val(rs->Value("idx2"))))] = {
                LoadedLineMatch(rs)};
        }
    }
    core::CloseRS(rs);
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

int SlipStorage::DeleteSlipMaster() {
    if (lblCode.isEmpty()) return 0;
    return Exec("DELETE FROM " + tableM_ + " WHERE idx = " + IntText(lblCode.toLongLong()));
}

void SlipStorage::RemoveLine(int row) {
    const QString idx2 = shell::GetSpreadText(grid_, colIdx2, row);
    if (!idx2.isEmpty()) {
        sDeletedIdx2 += ";" + IntText(WholeOf(core::Val(idx2)));
    } else if (const auto tried = lostRowIdx2_.constFind(row);
               tried != lostRowIdx2_.cend() &&
               lostLines_.contains(LineKey(lblCode.toLongLong(), tried.value()))) {
        // Its insert may have been stored: the save deletes it by that number
        // and what the insert wrote.
        sDeletedIdx2 += ";" + IntText(tried.value());
    }
    grid_->DeleteRows(row, 1);
    QHash<int, long> shifted;
    for (auto it = lostRowIdx2_.cbegin(); it != lostRowIdx2_.cend(); ++it)
        if (it.key() != row) shifted.insert(it.key() > row ? it.key() - 1 : it.key(), it.value());
    lostRowIdx2_ = shifted;
    grid_->SetMaxRows(grid_->MaxRows() - 1);
    bSlipChanged = true;
}

}  // namespace slips
