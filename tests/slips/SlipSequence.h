#pragma once
// Random sequences of one window's work on a slip through its storage: lines
// added, changed and removed, every line removed at times (the slip then goes
// as a whole), remarks changed, saves, and the slip opened again now and then;
// while the reply to one of a save's or an opening's statements is lost (a
// look's too, with the one repeat the connection makes of a read), or the
// connection is cut before a statement, several statements in a row at times.
// Every line typed carries a name of its own, so that a copy of it is seen
// under any header, live or deleted. A second phase lets another workstation
// change, delete and add lines between the window's steps, and now and then
// just before one of a save's statements; now and then it deletes the slip
// itself (its header, as the program's own delete does) just before one of a
// save's line statements. The whole-slip delete (the delete command, or a
// save with every line removed) now and then loses the reply to one of its
// transaction's statements, its COMMIT's among them (or the COMMIT never
// arrives).
//
// After every step no line is stored twice. A slip's lines are otherwise
// judged through its header: a line whose header is gone (its slip deleted)
// is in no list or report, gone for every user. After every save told done
// the slip stored is the one on screen: the same lines, each once, under the
// numbers the grid holds, with its values (a sales line's margin as the
// product's purchase price gives it), and none removed on screen left; the
// only lines excepted are those the other workstation touched after this
// window last wrote them, since the grid was last filled from the database.
// Whatever a save ends with, the other workstation's lines and changes stay,
// under a header: so a slip whose every line was removed is deleted (told
// done, the window starts a new slip) only while nothing of the other
// workstation's that the window has not seen is under it. A save that stops
// at another workstation's change does so only after one came, and keeps the
// slip. A slip deleted, or a new one emptied, leaves no header without a
// line. A slip opened (or shown again by a save) is the slip as stored.
//
// A slip the other workstation deleted gets no line of the window's after the
// delete, and none of its lines changes (only those removed on screen may go):
// they are gone for every user, so a copy of a line under it does not count
// as stored twice. No save that writes is told done until the window was told
// that the slip was deleted; then the screen, as the user left it, is a new
// slip (number 0, every line to be written, none with a number) that the next
// save stores whole. Told so after its own delete command in doubt, the user
// leaves the slip for a new one instead, as the slip stress test's
// workstations do: its lines under the deleted header are the ones on screen.
//
// The whole-slip delete shows no box while its transaction is open; failed,
// it shows one warning after the rollback, saying that the slip was not
// deleted and what failed, and the slip is then still stored. A slip goes
// after a lost reply only when it was the COMMIT's (the server got it), and
// the user is told that it went though the connection was lost. Done, it
// leaves the storage with no header and number.
//
// The fixture runs SALVENOR_SEQ_COUNT sequences from seed SALVENOR_SEQ_FIRST,
// the odd seeds sales slips, the even ones purchases: a few from seed 1 in
// test_slips (SlipSequenceTest.cpp), thousands from a seed drawn at random in
// slow_tests (slow/SlipSequenceManyTest.cpp). SALVENOR_SEQ_SEED=<n> replays one
// sequence; a failing sequence prints its seed and its steps.
#include <gtest/gtest.h>

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "core/muMySQL_Func.h"
#include "platform/Cp949.h"
#include "slips/SlipFixture.h"
#include "support/FaultProxy.h"

namespace slipstest::sequences {

using slips::SlipStorage;

inline int EnvInt(const char* name, int fallback) {
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}

// The seeded products and their purchase prices, which a sales line's margin
// follows.
struct Product {
    const char* code;
    double pack, buyBx, buyEa;
};
inline const Product kProducts[] = {
    {"P00001", 20, 10000, 500}, {"P00002", 12, 24000, 2000}, {"P00003", 40, 30000, 750}};

inline const Product& ProductOf(const QString& code) {
    for (const Product& p : kProducts)
        if (code == QLatin1String(p.code)) return p;
    return kProducts[0];
}

// One line as the grid shows it (idx2 "" while it has none) or as the user
// made it.
struct Line {
    QString name, code, idx2;
    double pack = 0, pbx = 0, pea = 0, qbx = 0, qea = 0;
    bool SameValues(const Line& o) const {
        return name == o.name && code == o.code && pack == o.pack && pbx == o.pbx && pea == o.pea &&
               qbx == o.qbx && qea == o.qea;
    }
    double Total() const { return pbx * qbx + pea * qea; }
    std::string Text() const {
        return QString("%1 %2 [%3] bx %4x%5 ea %6x%7")
            .arg(name, code, idx2)
            .arg(pbx)
            .arg(qbx)
            .arg(pea)
            .arg(qea)
            .toStdString();
    }
};

// What happens to a statement: its reply is lost (a read's repeat on the new
// connection loses its reply too, so the read fails), only its first reply is
// lost (a read then succeeds on its repeat), the server's side of the
// connection is gone before it is sent (the statement never arrives), the
// connection is cut before it (found closed, it is made anew first), or, in
// the second phase, the other workstation writes just before it.
enum class Fault { Lose, LoseOnce, Sever, Cut, Other };
inline const char* const kFaultNames[] = {"lose", "lose-once", "sever", "cut", "other"};

// Figures over all sequences run.
struct Tally {
    int sequences = 0, sales = 0, steps = 0, phase2Steps = 0;
    int saves = 0, toldDone = 0, failedSaves = 0, stops = 0, loads = 0, otherActs = 0;
    int wholeSaves = 0, wholeDone = 0, wholeStops = 0;  // saves of a slip with every line removed
    int deletes = 0, deletesDone = 0, deleteStops = 0;  // the delete command
    int slipDeletedInSave = 0, toldSlipDeleted = 0;     // the other workstation's delete
    int txLosses = 0, lostCommitsDone = 0;              // in the whole-slip transaction
    QMap<Fault, int> faults;
    QMap<QString, int> failures;    // "phase n: kind"
    QMap<QString, int> firstAfter;  // the same: how many sequences had run at the first
    QList<int> failedSeeds;
};

class SlipSequences : public SlipDbTest {
  protected:
    void SetUp() override {
        SlipDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        proxy_ = std::make_unique<testsupport::FaultProxy>(db->server().host, db->server().port);
        core::DBClose();
        qputenv("MYSQL_TCP_PORT", QByteArray::number(proxy_->port()));
        ASSERT_TRUE(Connect(false));
        SlipStorage::StatementObserver() = [this](const QString& sql) { Observe(sql); };
    }
    void TearDown() override {
        SlipStorage::StatementObserver() = nullptr;
        SlipDbTest::TearDown();
    }

    // Runs the sequence of `seed`; its failure, if any, is counted in `tally`
    // and printed (steps in full for the first few of a kind).
    void RunSequence(int seed, Tally& tally);
    void RunAll(int defaultCount, int defaultFirst);

  private:
    // ---- the sequence's state ----
    std::mt19937 rng_;
    int kind_ = slips::busiSales;
    QString m_, d_;
    int phase_ = 1;
    QList<Line> model_;      // the lines on screen as the user made them
    QSet<QString> removed_;  // lines removed on screen
    // Lines changed or deleted elsewhere since the grid was last filled: the
    // number of the first statement of the window after that.
    QHash<QString, long> touched_;
    // The last statement of the window that wrote each line.
    QHash<QString, long> lastWrite_;
    QSet<QString> others_;  // lines the other workstation added
    // The pieces the other workstation wrote into a line it added or changed
    // since the grid was last filled: the line must keep them.
    QHash<QString, double> otherKept_;
    // The other workstation changed or added a line since the grid was last
    // filled (its deletions alone never stop a save).
    bool otherWrote_ = false;
    // A delete command of this slip failed at a statement that may have been
    // applied: until a fill from the database or a save that writes, the slip
    // on screen may be deleted, and a save with nothing to write does not look.
    bool deleteInDoubt_ = false;
    // Slips the user left for a new one while they were stored: whatever is
    // under them (no line, when the other workstation deleted every one) is
    // none of this window's doing.
    QSet<long long> left_;
    int typed_ = 0, otherMade_ = 0;
    QStringList steps_;
    QString failKind_;
    std::string failDetail_;
    Tally* tally_ = nullptr;
    // ---- faults ----
    std::unique_ptr<testsupport::FaultProxy> proxy_;
    long stmt_ = 0;  // statements of the storage so far
    QMap<long, Fault> faults_;
    QStringList applied_;  // the faults of the current step, as they came
    // When one sequence is replayed, every statement of the storage goes into
    // its steps as well.
    bool trace_ = false;
    QStringList traced_;
    bool armed_ = false;           // a reply is to be lost
    bool linesLocked_ = false;     // the whole-slip delete holds the slip's lines
    bool inSave_ = false;          // the other workstation writes before statement stmt_
    bool lastSaveFailed_ = false;  // the last save or opening was a save that failed
    // The other workstation deletes the slip just before the save's line
    // statement this many line statements ahead (0: it does not).
    int deleteIn_ = 0;
    // Headers the other workstation deleted, with the lines they held then
    // (idx2, name and values): none may come or change under them.
    QHash<long long, QList<QStringList>> deadHeaders_;
    // The window's slip, deleted by the other workstation, and the window not
    // yet told so.
    long long deletedUnseen_ = 0;
    // The save now wrote (or tried to) after that delete: a delete that came
    // only before its last looks is one after the save.
    bool wroteAfterDelete_ = false;
    // The whole-slip transaction's statements, in their order; which of them
    // loses its reply (-1: none), and whether it never reaches the server.
    static constexpr int kTxCommit = 4;
    int txLose_ = -1;
    bool txSever_ = false;
    // In the step now: the first statement of that transaction a fault hit
    // (-1: none), and whether it was a COMMIT the server got.
    int txFaulted_ = -1;
    bool commitArrived_ = false;
    // Boxes shown when the transaction began (-1: none began in this step),
    // and while it is open (-1: none is).
    qsizetype txBoxes_ = -1, txOpenBoxes_ = -1;

    unsigned Pick(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(rng_() % n); }
    int LineCount() const { return grid->MaxRows() - 1; }

    void Observe(const QString& sql);
    // Which statement of the whole-slip transaction `sql` is (-1: none).
    int TxStatement(const QString& sql) const;
    // A save's statement on the slip's lines (a reload of them excepted: a
    // save done may be followed by any delete).
    bool IsLineStatement(const QString& sql) const;
    void Disarm();
    void PlanFaults(int percent, int estimate);

    // One step each; they append their line to steps_.
    void AddTyped();
    void ChangeLine();
    // A line of the grid, or (unsaved) one with no number yet: told that a
    // save failed, the user may take out a line the save was writing.
    void RemoveOne(bool unsaved);
    void RemoveAll();
    void ChangeRemarks();
    void Save();
    // The window's delete command, after the user confirmed it.
    void DeleteSlip();
    void Reopen();
    // What the other workstation did.
    // What the other workstation did; `near`, when not 0, the line number it
    // is most likely to pick.
    QString OtherWorkstation(long near = 0);
    // The other workstation deletes the window's slip as the program does:
    // the header goes, its lines stay.
    QString OtherDeletesSlip();
    // The lines under each header the other workstation deleted are those it
    // left, less some the window removed on screen.
    void CheckDeadHeaders();
    QString DeadLinesSql(long long idx) const;
    // Told that the slip was deleted elsewhere: the screen is a new slip.
    void CheckBecameNew();
    // A whole-slip delete (`gone` what the user was told; `existed` whether
    // header `idx` was stored before it) against what is stored; `failed` the
    // first words of its warning when it fails; `from` the first box of it.
    void CheckWholeSlipEnd(bool gone, bool stopped, long long idx, bool existed,
                           const QString& failed, qsizetype from);
    // Now and then one statement of the whole-slip transaction loses its reply.
    void DrawTxLoss();

    // ---- what is checked ----
    void Fail(const QString& kind, const std::string& detail) {
        if (!failKind_.isEmpty()) return;
        failKind_ = kind;
        failDetail_ = detail;
    }
    QList<Line> Screen() const;
    // `throughHeader` false: the lines under `idx` whether its header is there.
    QList<Line> Stored(long long idx, QHash<QString, double>* margins = nullptr,
                       bool throughHeader = true);
    bool HeaderExists(long long idx) {
        return db->Value(QString("SELECT COUNT(*) FROM %1 WHERE idx = %2").arg(m_).arg(idx)) == "1";
    }
    // A line the other workstation touched after this window last wrote it:
    // the screen may show it as it was.
    bool Excepted(const QString& name) const {
        const auto t = touched_.constFind(name);
        return t != touched_.cend() && lastWrite_.value(name, -1) < *t;
    }
    void CheckNoLineTwice();
    void CheckShownIsStored(const char* kind, bool throughHeader = true);
    void CheckScreenKeepsTyped(bool reloaded);
    // `step`: what the window did, for the failure's words.
    void CheckOthersKept(long long idx, const char* step);
    // `whole`: the header of the slip the save was to delete as a whole (0 for
    // none stored), -1 when it was none.
    void CheckSavedSlip(long long whole);
    // Whether a box is a save's stop at a line or slip another workstation
    // changed: its last words say what the screen shows now.
    static bool IsStop(const QString& box) {
        return box.contains(U("저장된 전표를 다시 표시합니다")) ||
               box.contains(U("저장된 전표를 읽지 못해 화면을 그대로 둡니다"));
    }
    // The whole-slip delete's warning that it failed, and the slip stays.
    static bool IsNotDeleted(const QString& box) {
        return box.contains(U("\r\n전표는 삭제되지 않았습니다."));
    }
    // The slip went, though the reply to its COMMIT was lost on the way.
    static bool IsGoneAfterLostConnection(const QString& box) {
        return box.startsWith(U("서버와의 연결이 끊어졌지만"));
    }
    // The slip that was to go as a whole, kept by another workstation's
    // change, was deleted elsewhere before it was read again: gone, as asked.
    static bool IsGoneAsAsked(const QString& box) {
        return box == U("다른 작업장에서 삭제된 전표입니다.");
    }
    // Whether a box tells that a header holding no line of this window's (one
    // a lost insert stored, or one stored before its line failed) was found,
    // and deleted with the emptied or deleted slip.
    static bool IsInDoubtSlipDeleted(const QString& box) {
        // One line of the box: it may follow the words on a lost connection.
        for (const QString& line : box.split("\r\n"))
            if ((line.startsWith(U("저장 결과를 알 수 없었던 전표(")) ||
                 line.startsWith(U("품목이 없는 전표("))) &&
                line.endsWith(U("가 저장되어 있어 삭제했습니다.")))
                return true;
        return false;
    }
    // A stop (`stopped`) throws away what the user had not saved, so it comes
    // only after the other workstation wrote something this window has not
    // seen, and the slip (header `idx`) stays.
    void CheckStop(bool stopped, long long idx);
    // No header without a line: a slip this window left or deleted leaves no
    // empty slip behind, nor does a header insert whose reply was lost.
    void CheckNoEmptyHeader();
    // The grid was filled from the database: what it shows is the user's now.
    void AdoptScreen() {
        model_ = Screen();
        touched_.clear();
        otherWrote_ = false;
        deleteInDoubt_ = false;
        for (const Line& l : std::as_const(model_)) otherKept_.remove(l.name);
    }
    // Nothing known of a slip any more: before a new one.
    void ForgetSlip() {
        model_.clear();
        ForgetOthers();
    }
    // Nothing known of what other workstations did to the slip, nor of the
    // lines this one touched: its header is gone, or it is another slip.
    void ForgetOthers() {
        touched_.clear();
        others_.clear();
        otherKept_.clear();
        otherWrote_ = false;
        deleteInDoubt_ = false;
        deletedUnseen_ = 0;
    }
    // The user leaves the slip for a new one.
    void NewSlip() {
        if (const long long idx = store->SlipId(); idx != 0 && HeaderExists(idx)) left_ << idx;
        store->Clear();
        grid->SetMaxRows(0);
        grid->SetMaxRows(1);
        ForgetSlip();
    }
    QString Boxes(qsizetype from) const;
};

// ---------------------------------------------------------------------------
// Faults

inline void SlipSequences::Disarm() {
    if (armed_) proxy_->DropReplyTo(QByteArray());
    armed_ = false;
}

inline void SlipSequences::Observe(const QString& sql) {
    // A loss armed for the statement before is not carried to this one.
    Disarm();
    ++stmt_;
    if (trace_) traced_ << QString("      #%1 %2").arg(stmt_).arg(QString(sql).left(400));
    // The user hears of a failure in the whole-slip transaction only after
    // its rollback, in one warning.
    if (txOpenBoxes_ >= 0 && seams.shown.size() != txOpenBoxes_)
        Fail("box in the transaction",
             QString("shown before #%1 while the whole-slip delete's transaction was open: %2")
                 .arg(stmt_)
                 .arg(Boxes(txOpenBoxes_))
                 .toStdString());
    const int tx = TxStatement(sql);
    if (tx == 0) txBoxes_ = txOpenBoxes_ = seams.shown.size();
    if (tx == kTxCommit || sql == "ROLLBACK") txOpenBoxes_ = -1;
    static const QRegularExpression lineName("'([LW][0-9]+)'");
    if (sql.startsWith("INSERT INTO " + d_) || sql.startsWith("UPDATE " + d_) ||
        sql.startsWith("DELETE FROM " + d_))
        if (const QRegularExpressionMatch m = lineName.match(sql); m.hasMatch())
            lastWrite_[m.captured(1)] = stmt_;
    // Held while this statement runs: the locking read takes them, the
    // transaction's end lets them go.
    const bool locked = linesLocked_;
    if (sql.startsWith("SELECT idx2, ") && sql.endsWith(" FOR UPDATE")) linesLocked_ = true;
    if (sql == "COMMIT" || sql == "ROLLBACK") linesLocked_ = false;
    if (deleteIn_ > 0 && IsLineStatement(sql) && --deleteIn_ == 0)
        applied_ << QString("before #%1 %2").arg(stmt_).arg(OtherDeletesSlip());
    if (deletedUnseen_ != 0 &&
        (sql.startsWith("INSERT ") || sql.startsWith("UPDATE ") || sql.startsWith("DELETE ")))
        wroteAfterDelete_ = true;
    const QByteArray marker = platform::ToCp949(sql);
    if (tx >= 0 && tx == txLose_) {
        txLose_ = -1;
        faults_.remove(stmt_);
        if (txFaulted_ < 0) {
            txFaulted_ = tx;
            commitArrived_ = tx == kTxCommit && !txSever_;
        }
        if (txSever_) {
            proxy_->Sever();
        } else {
            proxy_->DropReplyTo(marker);
            armed_ = true;
        }
        ++tally_->txLosses;
        applied_
            << QString("%1 #%2 %3").arg(txSever_ ? "sever" : "lose").arg(stmt_).arg(sql.left(70));
        return;
    }
    const auto f = faults_.find(stmt_);
    if (f == faults_.end()) return;
    const Fault fault = f.value();
    faults_.erase(f);
    // The other workstation's write waits for the delete's locks: it comes
    // when they are let go, with the statement after.
    if (fault == Fault::Other && locked) {
        if (!faults_.contains(stmt_ + 1)) faults_.insert(stmt_ + 1, fault);
        return;
    }
    // A connection found cut or gone before the transaction begins is made
    // anew (a write looks first after a pause).
    if (tx >= 0 && fault != Fault::Other &&
        !(tx == 0 && (fault == Fault::Cut || fault == Fault::Sever)) && txFaulted_ < 0) {
        txFaulted_ = tx;
        commitArrived_ = tx == kTxCommit && (fault == Fault::Lose || fault == Fault::LoseOnce);
    }
    const bool read = sql.startsWith("SELECT");
    switch (fault) {
        case Fault::Lose:
        case Fault::LoseOnce:
            proxy_->DropReplyTo(marker, fault == Fault::Lose && read ? 2 : 1);
            armed_ = true;
            break;
        case Fault::Sever:
            proxy_->Sever();
            break;
        case Fault::Cut:
            proxy_->CutAll();
            break;
        case Fault::Other: {
            // Half the time on the very line the statement is about: the race
            // the statement's condition is there for.
            static const QRegularExpression number("idx2 = ([0-9]+)|SELECT [0-9]+, ([0-9]+),");
            const QRegularExpressionMatch m = number.match(sql);
            const long near =
                m.hasMatch() && Pick(2) == 0 ? (m.captured(1) + m.captured(2)).toLong() : 0;
            inSave_ = true;
            applied_ << QString("before #%1 %2").arg(stmt_).arg(OtherWorkstation(near));
            inSave_ = false;
            break;
        }
    }
    if (tally_) ++tally_->faults[fault];
    if (fault != Fault::Other)
        applied_ << QString("%1 #%2 %3")
                        .arg(kFaultNames[static_cast<int>(fault)])
                        .arg(stmt_)
                        .arg(sql.left(70));
}

inline int SlipSequences::TxStatement(const QString& sql) const {
    if (sql == "START TRANSACTION") return 0;
    if (sql.startsWith("SELECT idx FROM " + m_ + " WHERE idx = ") && sql.endsWith(" FOR UPDATE"))
        return 1;
    if (sql.startsWith("SELECT idx2, ") && sql.endsWith(" FOR UPDATE")) return 2;
    if (sql.startsWith("DELETE FROM " + m_ + " WHERE idx = ")) return 3;
    if (sql == "COMMIT") return kTxCommit;
    return -1;
}

inline bool SlipSequences::IsLineStatement(const QString& sql) const {
    if (sql.endsWith(" ORDER BY idx2") || sql.endsWith(" FOR UPDATE")) return false;
    return sql.startsWith("INSERT INTO " + d_ + " ") || sql.startsWith("UPDATE " + d_ + " ") ||
           sql.startsWith("DELETE FROM " + d_ + " ") ||
           (sql.startsWith("SELECT ") && sql.contains(" FROM " + d_ + " WHERE "));
}

inline void SlipSequences::DrawTxLoss() {
    if (Pick(2) != 0) return;
    txLose_ = static_cast<int>(Pick(kTxCommit + 1));
    // A COMMIT whose reply alone is lost was done; one that never reaches
    // the server was not.
    txSever_ = txLose_ == kTxCommit && Pick(3) == 0;
}

// With `percent` chance, faults for one statement among the next `estimate`
// (the statements the step is likely to run), now and then for several in a
// row, which may reach into the steps after it.
inline void SlipSequences::PlanFaults(int percent, int estimate) {
    if (static_cast<int>(Pick(100)) >= percent) return;
    const long at = stmt_ + 1 + Pick(static_cast<unsigned>(std::max(estimate, 1)));
    const int burst = Pick(4) == 0 ? 2 + static_cast<int>(Pick(3)) : 1;
    for (int i = 0; i < burst; ++i) {
        if (phase_ == 2 && Pick(5) == 0) {
            faults_.insert(at + i, Fault::Other);
            continue;
        }
        const unsigned r = Pick(10);
        faults_.insert(at + i, r < 5   ? Fault::Lose
                               : r < 6 ? Fault::LoseOnce
                               : r < 8 ? Fault::Sever
                                       : Fault::Cut);
    }
}

// ---------------------------------------------------------------------------
// What the window shows and what is stored

inline QList<Line> SlipSequences::Screen() const {
    QList<Line> lines;
    for (int row = 1; row < grid->MaxRows(); ++row) {
        Line l;
        l.name = shell::GetSpreadText(grid.get(), slips::colPName, row);
        l.code = shell::GetSpreadText(grid.get(), slips::colPCode, row);
        l.idx2 = shell::GetSpreadText(grid.get(), slips::colIdx2, row);
        l.pack = slips::CellNum(grid.get(), slips::colPackQnt, row);
        l.pbx = slips::CellNum(grid.get(), slips::colPriceBx, row);
        l.pea = slips::CellNum(grid.get(), slips::colPriceEa, row);
        l.qbx = slips::CellNum(grid.get(), slips::colQntBx, row);
        l.qea = slips::CellNum(grid.get(), slips::colQntEa, row);
        lines << l;
    }
    return lines;
}

inline QList<Line> SlipSequences::Stored(long long idx, QHash<QString, double>* margins,
                                         bool throughHeader) {
    const bool sales = kind_ == slips::busiSales;
    QList<Line> lines;
    // Through the header: a line whose header is gone is in no list or report.
    for (const QStringList& r :
         db->Rows(QString("SELECT d.idx2, d.pname, d.pcode, d.packqnt, d.price_bx, d.price_ea, "
                          "d.qnt_bx, d.qnt_ea, d.total, %1 FROM %2 AS d %3 WHERE d.idx1 = %4 "
                          "ORDER BY d.idx2")
                      .arg(QString(sales ? "d.magin" : "0"), d_,
                           throughHeader ? "JOIN " + m_ + " AS m ON m.idx = d.idx1" : QString())
                      .arg(idx))) {
        Line l;
        l.idx2 = r[0];
        l.name = r[1];
        l.code = r[2];
        l.pack = r[3].toDouble();
        l.pbx = r[4].toDouble();
        l.pea = r[5].toDouble();
        l.qbx = r[6].toDouble();
        l.qea = r[7].toDouble();
        if (r[8].toDouble() != l.Total())
            Fail("values", "line " + l.Text() + " stored with the total " + r[8].toStdString());
        if (margins) margins->insert(l.name, r[9].toDouble());
        lines << l;
    }
    return lines;
}

inline void SlipSequences::CheckNoLineTwice() {
    // The lines another workstation's delete left under its header are gone
    // for every user (CheckDeadHeaders sees that nothing comes under it).
    QStringList dead;
    for (auto it = deadHeaders_.cbegin(); it != deadHeaders_.cend(); ++it)
        dead << QString::number(it.key());
    const QList<QStringList> twice = db->Rows(
        QString("SELECT MIN(pname), COUNT(*), GROUP_CONCAT(idx1, '/', idx2) FROM %1%2 "
                "GROUP BY BINARY pname HAVING COUNT(*) > 1")
            .arg(d_, dead.isEmpty() ? QString() : " WHERE idx1 NOT IN (" + dead.join(',') + ")"));
    for (const QStringList& r : twice)
        Fail("twice", r[0].toStdString() + " is stored " + r[1].toStdString() +
                          " times (idx1/idx2 " + r[2].toStdString() + ")");
}

// The grid, just filled from the database, shows the slip as stored.
inline void SlipSequences::CheckShownIsStored(const char* kind, bool throughHeader) {
    const QList<Line> shown = Screen();
    const QList<Line> stored = Stored(store->SlipId(), nullptr, throughHeader);
    bool same = shown.size() == stored.size();
    for (int i = 0; same && i < shown.size(); ++i)
        same = shown[i].SameValues(stored[i]) && shown[i].idx2 == stored[i].idx2;
    if (!same) {
        std::string s = "shown:";
        for (const Line& l : shown) s += "\n    " + l.Text();
        s += "\n  stored under " + std::to_string(store->SlipId()) + ":";
        for (const Line& l : stored) s += "\n    " + l.Text();
        Fail(kind, s);
    }
}

// The lines the user has on screen are still there as made. After a save told
// done that showed the slip again as stored (`reloaded`), the ones the other
// workstation touched are excepted, and one not there is not stored either.
inline void SlipSequences::CheckScreenKeepsTyped(bool reloaded) {
    const QList<Line> shown = Screen();
    QHash<QString, Line> byName;
    for (const Line& l : shown) byName.insert(l.name, l);
    for (const Line& l : std::as_const(model_)) {
        if (reloaded && Excepted(l.name)) continue;
        const auto it = byName.constFind(l.name);
        if (it == byName.cend() || !it->SameValues(l))
            Fail(reloaded ? (it == byName.cend() ? "missing" : "values") : "lost on screen",
                 "the user's line " + l.Text() + " is " +
                     (it == byName.cend() ? "gone from the screen" : "shown as " + it->Text()) +
                     (reloaded ? ", which shows the slip as stored after the save" : ""));
    }
}

// Whatever this window did, the other workstation's lines and changes made
// since its grid was last filled stay as written (unless it deleted them
// itself), under header `idx`, which must still be there: its user was told
// they were saved, and a line whose header is gone is gone for every user.
inline void SlipSequences::CheckOthersKept(long long idx, const char* step) {
    if (otherKept_.isEmpty()) return;
    QHash<QString, QList<double>> stored;
    for (const QStringList& r : db->Rows(QString("SELECT d.pname, d.qnt_ea FROM %1 AS d JOIN %2 "
                                                 "AS m ON m.idx = d.idx1 WHERE d.idx1 = %3")
                                             .arg(d_, m_)
                                             .arg(idx)))
        stored[r[0]] << r[1].toDouble();
    const std::string after =
        std::string(" after ") + step +
        (HeaderExists(idx) ? "" : " (header " + std::to_string(idx) + " is gone)");
    for (auto it = otherKept_.cbegin(); it != otherKept_.cend(); ++it) {
        const QList<double> q = stored.value(it.key());
        if (q != QList<double>{it.value()})
            Fail("other's write lost",
                 "the other workstation's line " + it.key().toStdString() + " with " +
                     std::to_string(it.value()) + " pieces is stored " + std::to_string(q.size()) +
                     " times" +
                     (q.size() == 1 ? ", with " + std::to_string(q[0]) + " pieces" : "") + after);
    }
}

// After a save told done: the slip stored is the one on screen.
inline void SlipSequences::CheckSavedSlip(long long whole) {
    const long long idx = store->SlipId();
    const QList<Line> shown = Screen();
    if (whole >= 0) {
        // Every line was removed: the slip went as a whole (what of the other
        // workstation's went with it is judged by CheckOthersKept).
        if (whole != 0 && HeaderExists(whole))
            Fail("left", "header " + std::to_string(whole) + " stays after every line was removed");
        return;
    }
    if (idx == 0) {
        if (!shown.isEmpty()) Fail("missing", "lines on screen, and no header");
        return;
    }
    const QList<QStringList> header =
        db->Rows(QString("SELECT seq, prnbigo1, prnbigo2, prnbigo3 FROM %1 WHERE idx = %2")
                     .arg(m_)
                     .arg(idx));
    if (header.size() != 1) {
        Fail("missing", "no header " + std::to_string(idx));
        return;
    }
    if (header[0] != QStringList({store->saleNo, store->bigo[0], store->bigo[1], store->bigo[2]}))
        Fail("header", "header " + std::to_string(idx) + " holds " +
                           header[0].join(" | ").toStdString() + ", the window shows number " +
                           store->saleNo.toStdString() + " and remarks " +
                           QStringList({store->bigo[0], store->bigo[1], store->bigo[2]})
                               .join(" | ")
                               .toStdString());
    QHash<QString, double> margins;
    const QList<Line> stored = Stored(idx, &margins);
    QHash<QString, QList<Line>> storedByName;
    for (const Line& l : stored) storedByName[l.name] << l;
    QSet<QString> onScreen;
    for (const Line& l : shown) {
        onScreen << l.name;
        if (Excepted(l.name)) continue;
        const QList<Line> copies = storedByName.value(l.name);
        if (copies.isEmpty()) {
            Fail("missing", "the line on screen " + l.Text() + " is not stored");
        } else if (copies.size() > 1) {
            Fail("twice", "the line on screen " + l.Text() + " is stored " +
                              std::to_string(copies.size()) + " times");
        } else if (copies[0].idx2 != l.idx2) {
            Fail("missing", "the line on screen " + l.Text() + " is stored under number " +
                                copies[0].idx2.toStdString());
        } else if (!copies[0].SameValues(l)) {
            Fail("values", "the line on screen " + l.Text() + " is stored as " + copies[0].Text());
        } else if (kind_ == slips::busiSales) {
            const Product& p = ProductOf(l.code);
            const double margin = l.Total() - (l.qbx * p.buyBx + l.qea * p.buyEa);
            if (margins.value(l.name) != margin)
                Fail("margin", "the line " + l.Text() + " is stored with the margin " +
                                   std::to_string(margins.value(l.name)) + ", not " +
                                   std::to_string(margin));
        }
    }
    for (const Line& l : stored) {
        if (onScreen.contains(l.name) || others_.contains(l.name) || Excepted(l.name)) continue;
        Fail("left", std::string(removed_.contains(l.name) ? "the line removed on screen "
                                                           : "the line not on screen ") +
                         l.Text() + " is stored in the slip");
    }
    for (const QString& name : std::as_const(removed_)) {
        if (onScreen.contains(name) || !storedByName.contains(name)) continue;
        if (!Excepted(name)) continue;  // reported above otherwise
        Fail("left", "the line removed on screen " + name.toStdString() +
                         " is stored in the slip (changed elsewhere before)");
    }
}

inline void SlipSequences::CheckStop(bool stopped, long long idx) {
    if (!stopped) return;
    if (!otherWrote_)
        Fail("stopped for nothing",
             "the save stopped, though the other workstation changed and added nothing since the "
             "grid was last filled");
    if (idx != 0 && !HeaderExists(idx))
        Fail("gone after a stop", "header " + std::to_string(idx) + " is gone after the stop");
}

inline void SlipSequences::CheckNoEmptyHeader() {
    for (const QStringList& r :
         db->Rows(QString("SELECT m.idx, m.seq FROM %1 AS m WHERE NOT EXISTS (SELECT 1 FROM %2 "
                          "AS d WHERE d.idx1 = m.idx)")
                      .arg(m_, d_)))
        if (!left_.contains(r[0].toLongLong()))
            Fail("empty slip left", "header " + r[0].toStdString() + " (slip " +
                                        r[1].toStdString() +
                                        ") holds no line, and the window shows none");
}

inline QString SlipSequences::DeadLinesSql(long long idx) const {
    return QString(
               "SELECT idx2, pname, pcode, packqnt, price_bx, price_ea, qnt_bx, qnt_ea, total "
               "FROM %1 WHERE idx1 = %2 ORDER BY idx2")
        .arg(d_)
        .arg(idx);
}

inline void SlipSequences::CheckDeadHeaders() {
    for (auto it = deadHeaders_.cbegin(); it != deadHeaders_.cend(); ++it) {
        const QList<QStringList> now = db->Rows(DeadLinesSql(it.key()));
        const std::string under =
            " under header " + std::to_string(it.key()) + ", which the other workstation deleted";
        for (const QStringList& r : now)
            if (!it->contains(r))
                Fail("written after the slip was deleted",
                     "the line " + r.join(' ').toStdString() + " is stored" + under +
                         " (it was not there, or not so, at the delete)");
        for (const QStringList& r : *it)
            if (!now.contains(r) && !removed_.contains(r[1]))
                Fail("gone after the slip was deleted", "the line " + r.join(' ').toStdString() +
                                                            ", not removed on screen, is gone" +
                                                            under);
        if (HeaderExists(it.key()))
            Fail("header back", "header " + std::to_string(it.key()) + " is stored again");
    }
}

inline void SlipSequences::CheckBecameNew() {
    if (store->SlipId() != 0 || store->saleNo != "0")
        Fail("not a new slip", "told that the slip was deleted, the window keeps header " +
                                   std::to_string(store->SlipId()) + " and number " +
                                   store->saleNo.toStdString());
    if (!store->sDeletedIdx2.isEmpty())
        Fail("not a new slip", "told that the slip was deleted, the window is to delete lines " +
                                   store->sDeletedIdx2.toStdString());
    if (LineCount() > 0 && !store->bSlipChanged)
        Fail("not a new slip", "told that the slip was deleted, the window has nothing to save");
    for (int row = 1; row <= LineCount(); ++row) {
        const QString idx2 = shell::GetSpreadText(grid.get(), slips::colIdx2, row);
        if (!idx2.isEmpty() || shell::GetSpreadText(grid.get(), slips::colDirty, row) != "1")
            Fail("not a new slip",
                 QString("told that the slip was deleted, row %1 (%2) %3")
                     .arg(row)
                     .arg(shell::GetSpreadText(grid.get(), slips::colPName, row))
                     .arg(idx2.isEmpty() ? "is not to be written" : "keeps the number " + idx2)
                     .toStdString());
    }
}

inline void SlipSequences::CheckWholeSlipEnd(bool gone, bool stopped, long long idx, bool existed,
                                             const QString& failed, qsizetype from) {
    // Its transaction ended, a fault or not: after a lost connection the old
    // session is ended before the user is told. One left open is ended by the
    // check (it would hold every later sequence on its locks) and fails the
    // run at once.
    if (!HasFatalFailure()) {
        AssertNoOpenTransaction("a whole-slip delete of a sequence");
        if (HasFatalFailure()) Fail("transaction left open", "after the whole-slip delete");
    }
    bool notDeleted = false, lostButGone = false;
    for (qsizetype i = from; i < seams.shown.size(); ++i) {
        notDeleted = notDeleted || IsNotDeleted(seams.shown[i].text);
        lostButGone = lostButGone || IsGoneAfterLostConnection(seams.shown[i].text);
    }
    const bool stored = idx != 0 && HeaderExists(idx);
    const std::string header = "header " + std::to_string(idx);
    if (lostButGone && gone) ++tally_->lostCommitsDone;
    // (A slip deleted elsewhere before it is not this delete's doing.)
    if (notDeleted && (gone || (existed && !stored)))
        Fail("told not deleted", header + (stored ? " stays" : " is gone") +
                                     ", and the user was told that the slip was not deleted: " +
                                     Boxes(from).toStdString());
    if (lostButGone && (!gone || stored))
        Fail("told deleted", header + (stored ? " stays" : " is gone") +
                                 ", and the user was told that it was deleted after the "
                                 "connection was lost: " +
                                 Boxes(from).toStdString());
    // A lost reply deletes the slip only when it was a COMMIT's that the
    // server got, and the user then hears that the connection was lost.
    if (existed && !stored && txFaulted_ >= 0 && !(txFaulted_ == kTxCommit && commitArrived_))
        Fail("deleted after a lost reply",
             header + " is gone after a fault at the transaction's statement " +
                 std::to_string(txFaulted_ + 1) + " of 5");
    if (existed && gone && txFaulted_ == kTxCommit && commitArrived_ && !lostButGone)
        Fail("not told of the lost connection",
             header + " went with a COMMIT whose reply was lost, and nothing said so: " +
                 Boxes(from).toStdString());
    // Its transaction began: nothing was shown while it was open, and a
    // failure is one warning after it that names the failed statement.
    if (txBoxes_ >= 0 && !stopped) {
        QStringList after;
        for (qsizetype i = txBoxes_; i < seams.shown.size(); ++i) after << seams.shown[i].text;
        if (!gone) {
            // Kept, or, when the look after a lost COMMIT failed too, not
            // known.
            const QString kept = failed + U("\r\n전표는 삭제되지 않았습니다.");
            const QString unknown = failed + U("\r\n서버와의 연결이 끊어져 전표가 삭제되었는지 "
                                               "확인하지 못했습니다.");
            if (after.size() != 1 ||
                !(after[0].startsWith(kept) ||
                  (txFaulted_ == kTxCommit && after[0].startsWith(unknown))) ||
                !after[0].contains("\r\n\r\nError "))
                Fail("failure's boxes",
                     "the whole-slip delete failed in its transaction, and " +
                         std::to_string(after.size()) +
                         " boxes came after it began: " + Boxes(txBoxes_).toStdString());
        } else {
            for (const QString& t : std::as_const(after))
                if (!IsGoneAfterLostConnection(t) && !IsInDoubtSlipDeleted(t) && !IsGoneAsAsked(t))
                    Fail("failure's boxes",
                         "the slip was deleted after " + Boxes(txBoxes_).toStdString());
        }
    }
    // Gone, it is nothing of the storage's any more.
    if (gone && existed && (store->SlipId() != 0 || store->saleNo != "0"))
        Fail("deleted slip kept", "after deleting " + header + ", the storage keeps header " +
                                      std::to_string(store->SlipId()) + " and number " +
                                      store->saleNo.toStdString());
}

inline QString SlipSequences::Boxes(qsizetype from) const {
    QStringList texts;
    for (qsizetype i = from; i < seams.shown.size(); ++i)
        texts << QString(seams.shown[i].text).replace("\r\n", " ").left(90);
    return texts.join(" | ");
}

// ---------------------------------------------------------------------------
// Steps

inline void SlipSequences::AddTyped() {
    const Product& p = kProducts[Pick(3)];
    Line l;
    l.name = QString("L%1").arg(++typed_);
    l.code = p.code;
    l.pack = p.pack;
    l.pbx = Pick(3) == 0 ? 0 : 1000 + 100 * Pick(400);
    l.pea = Pick(3) == 0 ? 0 : 100 + 10 * Pick(300);
    l.qbx = Pick(2) == 0 ? 0 : 1 + Pick(9);
    l.qea = Pick(2) == 0 ? 0 : 1 + Pick(30);
    AddLine(l.code, l.name, l.pack, l.pbx, l.pea, l.qbx, l.qea);
    model_ << l;
    removed_.remove(l.name);
    steps_ << "add " + QString::fromStdString(l.Text());
}

inline void SlipSequences::ChangeLine() {
    const int row = 1 + static_cast<int>(Pick(static_cast<unsigned>(LineCount())));
    const QString name = shell::GetSpreadText(grid.get(), slips::colPName, row);
    const int fields = 1 + static_cast<int>(Pick(2));
    QStringList what;
    for (int i = 0; i < fields; ++i) {
        const unsigned f = Pick(4);
        const int col = f == 0   ? slips::colQntBx
                        : f == 1 ? slips::colQntEa
                        : f == 2 ? slips::colPriceBx
                                 : slips::colPriceEa;
        const double v = f == 0   ? Pick(10)
                         : f == 1 ? Pick(31)
                         : f == 2 ? 1000 + 100 * Pick(400)
                                  : 100 + 10 * Pick(300);
        grid->SetValue(col, row, v);
        grid->SetText(slips::colDirty, row, "1");
        store->bSlipChanged = true;
        for (Line& l : model_) {
            if (l.name != name) continue;
            (f == 0 ? l.qbx : f == 1 ? l.qea : f == 2 ? l.pbx : l.pea) = v;
        }
        what << QString("%1=%2")
                    .arg(f == 0   ? "qbx"
                         : f == 1 ? "qea"
                         : f == 2 ? "pbx"
                                  : "pea")
                    .arg(v);
    }
    steps_ << QString("change row %1 (%2) %3").arg(row).arg(name, what.join(' '));
}

inline void SlipSequences::RemoveOne(bool unsaved) {
    QList<int> rows;
    for (int row = 1; row < grid->MaxRows(); ++row)
        if (!unsaved || shell::GetSpreadText(grid.get(), slips::colIdx2, row).isEmpty())
            rows << row;
    const int row = rows[static_cast<int>(Pick(static_cast<unsigned>(rows.size())))];
    const QString name = shell::GetSpreadText(grid.get(), slips::colPName, row);
    store->RemoveLine(row);
    model_.removeIf([&](const Line& l) { return l.name == name; });
    removed_ << name;
    steps_ << QString("remove row %1 (%2%3)").arg(row).arg(name, unsaved ? ", unsaved" : "");
}

inline void SlipSequences::RemoveAll() {
    QStringList names;
    while (LineCount() > 0) {
        names << shell::GetSpreadText(grid.get(), slips::colPName, 1);
        store->RemoveLine(1);
    }
    model_.clear();
    for (const QString& n : names) removed_ << n;
    steps_ << "remove every line (" + names.join(' ') + ")";
}

inline void SlipSequences::ChangeRemarks() {
    const int i = static_cast<int>(Pick(3));
    store->bigo[i] = Pick(4) == 0 ? QString() : QString("R%1-%2").arg(steps_.size() + 1).arg(i);
    store->bSlipChanged = true;
    steps_ << QString("remarks %1 = '%2'").arg(i + 1).arg(store->bigo[i]);
}

inline void SlipSequences::Save() {
    lastSaveFailed_ = false;
    int dirty = 0;
    for (int row = 1; row < grid->MaxRows(); ++row)
        dirty += shell::GetSpreadText(grid.get(), slips::colDirty, row) == "1";
    const int deletes = static_cast<int>(store->sDeletedIdx2.count(';'));
    // Every line removed, saved ones among them: the slip goes as a whole, in
    // a statement or two, where the faults (the other workstation's write
    // among them) are aimed.
    const bool whole = store->bSlipChanged && LineCount() == 0 && !store->sDeletedIdx2.isEmpty();
    PlanFaults(45, whole ? 2 : 3 + deletes + dirty * (kind_ == slips::busiSales ? 2 : 1));
    txFaulted_ = -1;
    commitArrived_ = false;
    // An emptied new slip whose header insert lost its reply goes as a whole
    // too.
    if (store->bSlipChanged && LineCount() == 0) DrawTxLoss();
    const long long idxBefore = store->SlipId();
    const bool writes = store->bSlipChanged;
    const bool existed = idxBefore != 0 && HeaderExists(idxBefore);
    // Now and then the other workstation deletes the slip while the save
    // writes its lines, just before one of its line statements.
    if (phase_ == 2 && writes && LineCount() > 0 && Pick(4) == 0)
        deleteIn_ = 1 + static_cast<int>(Pick(static_cast<unsigned>(deletes + dirty + 1)));
    wroteAfterDelete_ = false;
    const qsizetype from = seams.shown.size();
    seams.AcceptBoxes(20);
    const bool ok = store->SaveData(false);
    seams.msgAnswers.clear();
    Disarm();
    deleteIn_ = 0;
    txLose_ = -1;
    txOpenBoxes_ = -1;
    ++tally_->saves;
    bool stopBox = false, told = false, slipGone = false, stopped = false, inDoubtGone = false;
    for (qsizetype i = from; i < seams.shown.size(); ++i) {
        const QString& t = seams.shown[i].text;
        if (t.startsWith("Error ")) {
            continue;
        } else if (t == U("수정된 내용이 없습니다.") ||
                   t == U("입력된 상품이 없기 때문에 저장 할 수 없습니다.")) {
            told = true;
        } else if (IsInDoubtSlipDeleted(t) || IsGoneAfterLostConnection(t) || IsGoneAsAsked(t)) {
            inDoubtGone = inDoubtGone || IsInDoubtSlipDeleted(t);
        } else {
            stopBox = true;
            slipGone = slipGone || t.startsWith(U("다른 작업장에서 삭제된 전표"));
            stopped = stopped || IsStop(t);
        }
    }
    const bool done = ok && !stopBox;
    const bool reloaded = store->LinesReloaded();
    QString line = QString("save%1 -> %2%3")
                       .arg(applied_.isEmpty() ? "" : " [" + applied_.join("; ") + "]")
                       .arg(done ? "saved"
                            : ok ? "true after a stop box"
                                 : "failed")
                       .arg(reloaded ? ", reloaded" : "");
    if (seams.shown.size() > from) line += ": " + Boxes(from);
    steps_ << line;
    if (ok && stopBox)
        Fail("saved after a stop box", "the save returned true after " + Boxes(from).toStdString());
    if (!ok && seams.shown.size() == from) Fail("silent", "the save failed and showed nothing");
    if (!done) {
        ++tally_->failedSaves;
        lastSaveFailed_ = true;
        if (reloaded) ++tally_->stops;
    } else {
        ++tally_->toldDone;
    }
    if (whole) {
        ++tally_->wholeSaves;
        if (done) ++tally_->wholeDone;
        if (stopped) ++tally_->wholeStops;
    }
    // Deleted elsewhere after the save's last write: the save was done, and
    // what it showed again may be the deleted slip's lines.
    const bool deletedAfter = deletedUnseen_ != 0 && !wroteAfterDelete_;
    // A slip shown again is the slip as stored (checked first: a reload that
    // failed shows its lines missing from the screen).
    if (reloaded) CheckShownIsStored("load", !(done && deletedAfter));
    CheckStop(stopped, idxBefore);
    CheckOthersKept(idxBefore != 0 ? idxBefore : store->SlipId(), "a save");
    if (whole || txBoxes_ >= 0)
        CheckWholeSlipEnd(done, stopped, idxBefore, existed,
                          U("자료 저장중 삭제단계에서 오류가 발생했습니다.(point:1)"), from);
    txBoxes_ = -1;
    // Deleted elsewhere before a write of the save: no line it wrote counts.
    if (done && writes && LineCount() > 0 && deletedUnseen_ != 0 && wroteAfterDelete_)
        Fail("saved into a deleted slip",
             "the save was told done, though the other workstation had deleted header " +
                 std::to_string(deletedUnseen_));
    // An emptied new slip whose header insert lost its reply: the header it
    // stored went as a whole slip does.
    const bool gone = done && (whole || inDoubtGone);
    // Nothing to write after this window's own delete that may have been
    // applied: the save need not find out.
    const bool deletedBefore = !writes && (deleteInDoubt_ || deletedUnseen_ != 0) &&
                               idxBefore != 0 && !HeaderExists(idxBefore);
    if (deletedBefore) steps_.last() += " (deleted by the delete in doubt)";
    if (writes && done) deleteInDoubt_ = false;
    if (done && deletedAfter && !whole) steps_.last() += " (the slip deleted after its writes)";
    if (done && !deletedBefore && !(deletedAfter && !whole)) {
        if (!told)
            CheckSavedSlip(whole ? idxBefore : inDoubtGone ? store->SlipId() : -1);
        else if (LineCount() > 0)
            CheckSavedSlip(-1);  // "nothing changed": the slip stored is the one shown
    }
    // Nothing left on screen of a slip deleted, or of a new one: no header of
    // it either.
    if (done && LineCount() == 0 && (gone || idxBefore == 0)) CheckNoEmptyHeader();
    if (reloaded) {
        if (done) CheckScreenKeepsTyped(true);
        AdoptScreen();
    } else {
        CheckScreenKeepsTyped(false);
    }
    // Every line removed and saved: the window starts a new slip.
    // Told done with nothing on screen, the window starts a new slip, as it
    // does after every save (a slip with lines stays on screen here, so that
    // the sequence goes on with it).
    if (done && LineCount() == 0) {
        steps_.last() += gone ? QString(" (slip %1 deleted; a new one)").arg(idxBefore)
                              : QString(" (a new slip)");
        NewSlip();
    }
    // Told that the other workstation deleted the slip, the user saves the
    // screen as the new slip the message offers. Told so after this window's
    // own deletion in doubt, the user leaves it and starts a new one: saved
    // again, the lines shown would be stored a second time beside those the
    // deleted header keeps, as its own.
    if (slipGone && deletedUnseen_ != 0) {
        ++tally_->toldSlipDeleted;
        CheckBecameNew();
        ForgetOthers();
        steps_.last() += " (the screen is a new slip)";
    } else if (slipGone) {
        NewSlip();
        steps_.last() += " (the user leaves the deleted slip for a new one)";
    }
}

inline void SlipSequences::DeleteSlip() {
    lastSaveFailed_ = false;
    PlanFaults(45, 2);  // the look for a lost header, the delete, a reload
    txFaulted_ = -1;
    commitArrived_ = false;
    DrawTxLoss();
    const long long idxBefore = store->SlipId();
    const bool existed = idxBefore != 0 && HeaderExists(idxBefore);
    const qsizetype from = seams.shown.size();
    seams.AcceptBoxes(20);
    const bool gone = store->DeleteSlip();
    seams.msgAnswers.clear();
    Disarm();
    txLose_ = -1;
    txOpenBoxes_ = -1;
    ++tally_->deletes;
    bool stopped = false, inDoubtGone = false, warned = false;
    for (qsizetype i = from; i < seams.shown.size(); ++i) {
        const QString& t = seams.shown[i].text;
        if (t.startsWith("Error ")) continue;
        stopped = stopped || IsStop(t);
        inDoubtGone = inDoubtGone || IsInDoubtSlipDeleted(t);
        warned = warned ||
                 !(IsInDoubtSlipDeleted(t) || IsGoneAfterLostConnection(t) || IsGoneAsAsked(t));
    }
    const bool reloaded = store->LinesReloaded();
    QString line = QString("delete the slip%1 -> %2%3")
                       .arg(applied_.isEmpty() ? "" : " [" + applied_.join("; ") + "]")
                       .arg(gone ? "deleted" : "stays")
                       .arg(reloaded ? ", reloaded" : "");
    if (seams.shown.size() > from) line += ": " + Boxes(from);
    steps_ << line;
    if (gone && warned)
        Fail("deleted after a box", "the slip was told deleted after " + Boxes(from).toStdString());
    if (!gone && seams.shown.size() == from) Fail("silent", "the slip stays and nothing was shown");
    if (gone) ++tally_->deletesDone;
    if (stopped) ++tally_->deleteStops;
    if (reloaded) CheckShownIsStored("load");
    CheckStop(stopped, idxBefore);
    CheckWholeSlipEnd(gone, stopped, idxBefore != 0 ? idxBefore : store->SlipId(), existed,
                      U("전표삭제 중 오류가 발생했습니다."), from);
    txBoxes_ = -1;
    // Told deleted or not, nothing of the other workstation's went with it.
    CheckOthersKept(idxBefore != 0 ? idxBefore : store->SlipId(), "the delete command");
    if (!gone) {
        if (reloaded)
            AdoptScreen();
        else
            CheckScreenKeepsTyped(false);
        deleteInDoubt_ = deleteInDoubt_ || !stopped;
        return;
    }
    // The slip found for a lost header insert is the window's now.
    const long long idx = idxBefore != 0 ? idxBefore : store->SlipId();
    if (idx != 0 && HeaderExists(idx))
        Fail("left", "header " + std::to_string(idx) + " stays after the slip was told deleted");
    CheckNoEmptyHeader();
    NewSlip();
    steps_.last() += " (a new slip)";
}

inline void SlipSequences::Reopen() {
    lastSaveFailed_ = false;
    const QString number = store->saleNo;
    QString line = "open slip " + number;
    for (int attempt = 0;; ++attempt) {
        PlanFaults(attempt == 0 ? 35 : 0, 2);
        const qsizetype from = seams.shown.size();
        store->Clear();
        store->saleNo = number;
        seams.AcceptBoxes(20);
        const bool found = store->LoadSlip();
        seams.msgAnswers.clear();
        Disarm();
        ++tally_->loads;
        slips::AddRow(grid.get());
        line += QString("%1 -> %2")
                    .arg(applied_.isEmpty() ? "" : " [" + applied_.join("; ") + "]")
                    .arg(found ? QString("%1 lines").arg(LineCount()) : "not opened");
        if (seams.shown.size() > from) line += ": " + Boxes(from);
        applied_.clear();
        if (found) {
            CheckShownIsStored("load");
            CheckOthersKept(store->SlipId(), "an opening");
            break;
        }
        const bool missing = seams.lastMsg() == U("존재하지 않는 거래번호 입니다.");
        const long long idx = db->Value(QString("SELECT idx FROM %1 WHERE dealdate = "
                                                "'2026-12-14' AND ccode = '%2' AND seq = %3")
                                            .arg(m_, store->ccode, number))
                                  .toLongLong();
        if (missing && idx != 0) {
            Fail("told missing", "slip " + number.toStdString() + " (header " +
                                     std::to_string(idx) + ") is told not to exist");
            break;
        }
        if (idx == 0 || attempt >= 8) {
            // Gone (the window's own whole deletion, in doubt before): a new slip.
            NewSlip();
            line += " (a new slip)";
            break;
        }
        line += "; again";
    }
    steps_ << line;
    AdoptScreen();
}

inline QString SlipSequences::OtherDeletesSlip() {
    ++tally_->otherActs;
    const long long idx = store->SlipId();
    if (idx == 0 || !HeaderExists(idx)) return "other: no slip to delete";
    const QList<QStringList> left = db->Rows(DeadLinesSql(idx));
    db->Exec(QString("DELETE FROM %1 WHERE idx = %2").arg(m_).arg(idx));
    deadHeaders_.insert(idx, left);
    deletedUnseen_ = idx;
    ++tally_->slipDeletedInSave;
    // Whatever it wrote into the slip went with it, for every user.
    otherKept_.clear();
    others_.clear();
    return QString("other: delete the slip (header %1, %2 lines left under it)")
        .arg(idx)
        .arg(left.size());
}

inline QString SlipSequences::OtherWorkstation(long near) {
    ++tally_->otherActs;
    const long long idx = store->SlipId();
    if (idx == 0 || !HeaderExists(idx)) return "other: no slip to change";
    const QList<QStringList> rows = db->Rows(
        QString("SELECT idx2, pname, price_bx, qnt_bx, price_ea, pcode FROM %1 WHERE idx1 = %2 "
                "ORDER BY idx2")
            .arg(d_)
            .arg(idx));
    const bool sales = kind_ == slips::busiSales;
    const unsigned r = Pick(10);
    if (r < 7 && !rows.isEmpty()) {
        int at = static_cast<int>(Pick(static_cast<unsigned>(rows.size())));
        for (int i = 0; i < rows.size(); ++i)
            if (near != 0 && rows[i][0].toLong() == near) at = i;
        const QStringList& row = rows[at];
        touched_[row[1]] = stmt_ + (inSave_ ? 0 : 1);
        if (r < 4) {
            const double qea = 900000 + ++otherMade_;
            const double total = row[2].toDouble() * row[3].toDouble() + row[4].toDouble() * qea;
            const Product& p = ProductOf(row[5]);
            const double margin = total - (row[3].toDouble() * p.buyBx + qea * p.buyEa);
            db->Exec(QString("UPDATE %1 SET qnt_ea = %2, total = %3%4 WHERE idx1 = %5 AND "
                             "idx2 = %6")
                         .arg(d_)
                         .arg(qea, 0, 'f', 0)
                         .arg(total, 0, 'f', 0)
                         .arg(sales ? QString(", magin = %1").arg(margin, 0, 'f', 0) : QString())
                         .arg(idx)
                         .arg(row[0]));
            otherKept_[row[1]] = qea;
            otherWrote_ = true;
            return QString("other: change %1 (number %2) qea=%3").arg(row[1], row[0]).arg(qea);
        }
        db->Exec(
            QString("DELETE FROM %1 WHERE idx1 = %2 AND idx2 = %3").arg(d_).arg(idx).arg(row[0]));
        otherKept_.remove(row[1]);
        return QString("other: delete %1 (number %2)").arg(row[1], row[0]);
    }
    const Product& p = kProducts[Pick(3)];
    const QString name = QString("W%1").arg(++otherMade_);
    const double pea = 100 + 10 * Pick(300), qea = 1 + Pick(30);
    const long top =
        db->Value(QString("SELECT COALESCE(MAX(idx2), 0) FROM %1 WHERE idx1 = %2").arg(d_).arg(idx))
            .toLong();
    db->Exec(QString("INSERT INTO %1 (idx1, idx2, pcode, pname, packqnt, price_ea, qnt_ea, "
                     "total%2) VALUES (%3, %4, '%5', '%6', %7, %8, %9, %10%11)")
                 .arg(d_, QString(sales ? ", magin" : ""))
                 .arg(idx)
                 .arg(top + 1)
                 .arg(QString::fromLatin1(p.code), name)
                 .arg(p.pack)
                 .arg(pea)
                 .arg(qea)
                 .arg(pea * qea)
                 .arg(sales ? QString(", %1").arg(pea * qea - qea * p.buyEa) : QString()));
    others_ << name;
    otherKept_[name] = qea;
    otherWrote_ = true;
    return QString("other: add %1 under number %2").arg(name).arg(top + 1);
}

// ---------------------------------------------------------------------------

inline void SlipSequences::RunSequence(int seed, Tally& tally) {
    tally_ = &tally;
    rng_.seed(static_cast<unsigned>(seed));
    kind_ = seed % 2 == 1 ? slips::busiSales : slips::busiPurchase;
    m_ = kind_ == slips::busiSales ? "sale_m" : "buy_m";
    d_ = kind_ == slips::busiSales ? "sale_d" : "buy_d";
    db->Exec("DELETE FROM sale_m; DELETE FROM sale_d; DELETE FROM buy_m; DELETE FROM buy_d");
    Store(kind_, kind_ == slips::busiSales ? "C00001" : "S00001");
    ForgetSlip();
    removed_.clear();
    linesLocked_ = false;
    left_.clear();
    lastWrite_.clear();
    typed_ = otherMade_ = 0;
    lastSaveFailed_ = false;
    deleteIn_ = 0;
    deadHeaders_.clear();
    txLose_ = txFaulted_ = -1;
    txBoxes_ = txOpenBoxes_ = -1;
    steps_.clear();
    failKind_.clear();
    failDetail_.clear();
    faults_.clear();
    applied_.clear();
    seams.shown.clear();

    ++tally.sequences;
    if (kind_ == slips::busiSales) ++tally.sales;
    const int total = 30 + static_cast<int>(Pick(31));
    const int firstOfPhase2 = total * (40 + static_cast<int>(Pick(21))) / 100;
    for (int step = 1; step <= total && failKind_.isEmpty(); ++step) {
        phase_ = step < firstOfPhase2 ? 1 : 2;
        ++tally.steps;
        if (phase_ == 2) ++tally.phase2Steps;
        const int lines = LineCount();
        int unsaved = 0;
        for (int row = 1; row <= lines; ++row)
            unsaved += shell::GetSpreadText(grid.get(), slips::colIdx2, row).isEmpty();
        const int weights[] = {
            lines < 10 ? 22 : 3,                                            // add
            lines > 0 ? 16 : 0,                                             // change
            lines > 0 ? 12 : 0,                                             // remove one
            lines > 0 ? (phase_ == 2 ? 6 : 3) : 0,                          // remove every line
            4,                                                              // remarks
            lines > 0 || !store->sDeletedIdx2.isEmpty() ? 30 : 3,           // save
            store->saleNo != "0" ? 7 : 0,                                   // open the slip again
            lastSaveFailed_ && unsaved > 0 ? 14 : 0,                        // take out a new line
            phase_ == 2 && store->SlipId() != 0 ? 16 : 0,                   // another workstation
            lines > 0 || store->SlipId() != 0 ? (phase_ == 2 ? 4 : 2) : 0,  // delete the slip
        };
        int sum = 0;
        for (int w : weights) sum += w;
        int r = static_cast<int>(Pick(static_cast<unsigned>(sum)));
        int action = 0;
        while (r >= weights[action]) r -= weights[action++];
        applied_.clear();
        traced_.clear();
        const qsizetype before = steps_.size();
        switch (action) {
            case 0:
                AddTyped();
                break;
            case 1:
                ChangeLine();
                break;
            case 2:
                RemoveOne(false);
                break;
            case 3:
                RemoveAll();
                break;
            case 4:
                ChangeRemarks();
                break;
            case 5:
                Save();
                break;
            case 6:
                Reopen();
                break;
            case 7:
                RemoveOne(true);
                break;
            case 8:
                steps_ << OtherWorkstation();
                break;
            default:
                DeleteSlip();
                break;
        }
        for (qsizetype i = before; i < steps_.size(); ++i)
            steps_[i] = QString("%1.%2 %3").arg(phase_).arg(step).arg(steps_[i]);
        steps_ << traced_;
        CheckNoLineTwice();
        CheckDeadHeaders();
    }
    faults_.clear();
    Disarm();
    if (failKind_.isEmpty()) return;

    const QString key = QString("phase %1: %2").arg(phase_).arg(failKind_);
    const int seen = tally.failures.value(key);
    tally.failures[key] = seen + 1;
    if (seen == 0) tally.firstAfter[key] = tally.sequences;
    tally.failedSeeds << seed;
    std::ostringstream out;
    out << (kind_ == slips::busiSales ? "sales" : "purchase") << " sequence of seed " << seed
        << " (SALVENOR_SEQ_SEED=" << seed << " replays it) failed in phase " << phase_ << ": "
        << failKind_.toStdString() << ": " << failDetail_;
    if (seen < 3) {
        out << "\n  steps:";
        for (const QString& s : std::as_const(steps_)) out << "\n    " << s.toStdString();
    }
    std::cout << out.str() << std::endl;
}

// SALVENOR_SEQ_COUNT (else `count`) sequences from seed SALVENOR_SEQ_FIRST
// (else `first`), or the one of SALVENOR_SEQ_SEED; fails when one failed.
inline void SlipSequences::RunAll(int defaultCount, int defaultFirst) {
    const int only = EnvInt("SALVENOR_SEQ_SEED", 0);
    const int count = only != 0 ? 1 : EnvInt("SALVENOR_SEQ_COUNT", defaultCount);
    const int first = only != 0 ? only : EnvInt("SALVENOR_SEQ_FIRST", defaultFirst);
    std::cout << count << " sequences from seed " << first
              << " (SALVENOR_SEQ_FIRST and SALVENOR_SEQ_COUNT replay them)" << std::endl;
    trace_ = only != 0;
    Tally tally;
    for (int i = 0; i < count && !HasFatalFailure(); ++i) RunSequence(first + i, tally);

    std::ostringstream f;
    f << tally.sequences << " sequences from seed " << first << " (" << tally.sales << " sales, "
      << tally.sequences - tally.sales << " purchases), " << tally.steps << " steps ("
      << tally.phase2Steps << " in phase 2): " << tally.saves << " saves (" << tally.toldDone
      << " told done, " << tally.failedSaves << " not, " << tally.stops
      << " of them shown again as stored; " << tally.wholeSaves
      << " with every line removed: " << tally.wholeDone << " told done, " << tally.wholeStops
      << " stopped), " << tally.deletes << " slip deletions (" << tally.deletesDone
      << " told done, " << tally.deleteStops << " stopped), " << tally.loads << " openings, "
      << tally.otherActs << " acts of the other workstation (" << tally.slipDeletedInSave
      << " deletions of the slip in a save, " << tally.toldSlipDeleted << " saves then told so); "
      << tally.txLosses << " lost replies in the whole-slip transaction (" << tally.lostCommitsDone
      << " deletions told done after a lost COMMIT); faults:";
    for (int i = 0; i < 5; ++i)
        f << " " << tally.faults.value(static_cast<Fault>(i)) << " " << kFaultNames[i];
    f << "; failures:";
    if (tally.failures.isEmpty()) f << " none";
    for (auto it = tally.failures.cbegin(); it != tally.failures.cend(); ++it)
        f << " [" << it.key().toStdString() << ": " << it.value() << ", the first after "
          << tally.firstAfter.value(it.key()) << " sequences]";
    const std::string figures = f.str();
    RecordProperty("figures", figures);
    std::cout << figures << std::endl;
    QStringList seeds;
    for (int s : std::as_const(tally.failedSeeds)) seeds << QString::number(s);
    EXPECT_TRUE(tally.failedSeeds.isEmpty())
        << "failed seeds: " << seeds.join(' ').toStdString() << "\n"
        << figures;
}

}  // namespace slipstest::sequences
