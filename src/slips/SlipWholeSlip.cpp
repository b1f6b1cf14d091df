// The slip deleted as a whole (SlipStorage): its one transaction, and what
// the user is told of how it ended.
#include <QSet>
#include <exception>

#include "core/Errors.h"
#include "core/MsgBoxes.h"
#include "core/muMySQL_Func.h"
#include "core/muString.h"
#include "slips/SlipStorage.h"

namespace slips {

namespace {

using core::U;

// What the user is told when an emptied or deleted new slip found the header
// its lost insert had stored, and deleted it.
QString InDoubtSlipDeleted(const QString& seq) {
    return U("저장 결과를 알 수 없었던 전표(번호 %1)가 저장되어 있어 삭제했습니다.").arg(seq);
}

}  // namespace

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
// that, so the rollback is sent before a held box comes up. A connection lost
// on the way (a ROLLBACK whose reply never came too) leaves the transaction
// open on the server, in a session that holds what it locked, for as long as
// the server does not learn of the loss: that session is ended, from a new
// connection, before anything is told. A way out that tells the user why from
// inside the transaction ends it there (Now), which it does only once: a
// session that could not be ended is not tried again, with a second box. It
// lets nothing out of a destructor.
class TransactionEnd {
  public:
    TransactionEnd() : failures_(std::uncaught_exceptions()) {}
    ~TransactionEnd() {
        if (ended_ && std::uncaught_exceptions() <= failures_) return;
        try {
            Now();
        } catch (...) {
        }
    }
    TransactionEnd(const TransactionEnd&) = delete;
    TransactionEnd& operator=(const TransactionEnd&) = delete;

    // True when no session of the transaction is left on the server.
    bool Now() {
        ended_ = true;
        core::RollbackQuietly();
        return core::EndLostSession();
    }

  private:
    int failures_;
    bool ended_ = false;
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
    TransactionEnd onEveryWayOut;
    const QString notDeleted = U("\r\n전표는 삭제되지 않았습니다.");
    const QString unchecked =
        U("\r\n서버와의 연결이 끊어져 전표가 삭제되었는지 확인하지 못했습니다. 전표를 "
          "다시 불러와 확인해 주세요.");
    // Before the COMMIT nothing of it can be done, whether or not a lost
    // session can be ended: it is ended all the same, so that it no longer
    // holds the slip while the user reads the box.
    const auto failed = [&] {
        RollBack();
        onEveryWayOut.Now();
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
    n = OpenForWrite(rs, "SELECT " + sql_.LineFields() + " FROM " + tableD_ +
                             " WHERE idx1 = " + id + " FOR UPDATE");
    if (n < 0) return failed();
    // Two rows under one line number (a line table without its key) are no
    // line this window knows: the slip is kept, and its reading tells why.
    bool onlyKnown = true;
    QSet<long> seen;
    for (int r = 0; onlyKnown && r < rs->TotalRows(); ++r) {
        const long idx2 = static_cast<long>(rs->Cell(r, 0).toLongLong());
        const bool repeated = seen.contains(idx2);
        seen.insert(idx2);
        const auto line = numbers_.constFind(idx2);
        onlyKnown =
            !repeated && line != numbers_.cend() && line->holds.contains(sql_.StoredLine(*rs, r));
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
    if (onEveryWayOut.Now()) {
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
            // Gone by the time the stored slip is read, it was told so.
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
    ForgetSlip();
    return true;
}

// No header of the slip is stored any more: the next save begins a new slip.
void SlipStorage::ForgetSlip() {
    idx_ = 0;
    saleNo = QStringLiteral("0");
    bSlipChanged = false;
    sDeletedIdx2.clear();
    ForgetLines();
}

// Another workstation's line or change keeps the slip: the user is told first
// that it was not deleted, then why, then what the screen shows. Deleted
// elsewhere before the stored slip was read, it is gone, as the user asked.
bool SlipStorage::StopKept(bool typedLost) {
    return ShowStored(
        U("전표를 삭제하지 않았습니다.\r\n다른 작업장에서 이 전표의 품목을 수정했거나 "
          "새 품목을 추가했습니다."),
        typedLost, true);
}

// The slip that was to go as a whole was deleted elsewhere: nothing of it is
// left to save, and the screen holds none of it (the window clears the rest)
// by the time the user reads that another workstation deleted it. Nothing
// promises a save: the user asked for the slip to go, and it is gone.
bool SlipStorage::TellGoneAsAsked() {
    ForgetSlip();
    grid_->SetMaxRows(0);
    if (screenChanged) screenChanged();
    core::MyWarning(U("다른 작업장에서 삭제된 전표입니다."), "");
    return true;
}

bool SlipStorage::DeleteSlip() { return GoAsWhole(true, false); }

}  // namespace slips
