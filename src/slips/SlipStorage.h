#pragma once
// Moving one slip between its grid of lines and the database: numbering and
// saving (master row, then each changed line), loading, removing lines and
// whole slips, and the purchase balance.
//
// Storage runs statement by statement in autocommit (the whole-slip delete
// alone is one transaction, below). What makes
// it safe is the table keys: (dealdate, ccode, seq) unique in the master tables,
// so two clients never give one number twice, and (idx1, idx2) primary in the
// detail tables, so a line is never stored twice. On tables an older
// installation left without those keys, the statements and the save see to
// both themselves (an insert looks whether its line number is taken, a change
// or removal touches one row, a new header that is not the first under its
// number gives it up before its first line), and a slip the tables hold twice
// under one number, or with two lines under one line number, is never opened
// or shown as one (ReadStored). A failed save leaves the slip
// in a state from which the next save finishes it: the master row's idx is kept
// once it exists, each line written keeps its idx2, and a line insert that meets
// its own earlier copy (a reply lost on the way back) updates it instead. When
// the row under that number holds something else by then, another workstation
// may have loaded and changed the earlier copy: the save stops there as for a
// stale edit (below) rather than store the line a second time. The same holds
// for a line removed on screen whose insert is in doubt: it is deleted while
// it holds what that insert wrote, and the save stops when it holds anything
// else. A retry repeats only the removals not yet done: a number a save freed
// may since hold a new line of this window.
//
// Other workstations may change the same slip between loading and saving. A
// new line whose number another workstation took meanwhile goes under the next
// free number, and the grid is then reloaded to show the slip as stored. Each
// line write goes only under a header that exists, looked at and locked by the
// write itself: a slip another workstation deleted gets no line from this save
// from then on (only the lines removed on screen are deleted from those its
// deletion left behind), the save says so, and the slip becomes a new one for
// the next save. A stop at a line asks the header first: a line that reads as
// changed or gone may be a leftover of a slip deleted elsewhere, and the save
// then stops as at a deleted slip, the screen kept as the user left it.
//
// The stored slip is read as one: its header and its lines in one statement, on
// the write connection. Every reading of it goes so: opening a slip by its
// number, and the reading that shows the slip as stored after a stop or after a
// save that went past another workstation's lines. Read apart, the slip could
// be deleted elsewhere between the two, and its leftover lines shown as the
// stored slip. A reading after a stop that finds no header is a stop at a
// slip deleted elsewhere, told and kept as above.
//
// A saved line is changed or removed only while it still holds what this
// window loaded or last wrote: the values are part of the statement's
// condition, so a stale edit can neither overwrite another workstation's
// change nor hit a new line that took the same number. When the stored line
// is no longer that, the save stops before any further write and the grid
// shows the slip as stored.
//
// A slip whose every line was removed, or which the delete command deletes,
// goes as a whole: its header alone is deleted (its lines stay, as they always
// have), in one transaction that locks the header and the slip's lines and
// finds no line under it but the ones this window knows, each holding what the
// window knows of it. Another workstation's line or change keeps the slip, and
// the save or the delete stops and shows the slip as stored. No box is shown
// while that transaction is open (a user reading it would hold the slip's
// locks): its failure is told once, after the rollback. An emptied or
// deleted new slip whose header insert lost its reply finds that header as a
// retried save would, and deletes it so; so does an emptied slip whose header
// is stored with no line.
//
// Before its first statement a save checks the texts of every line it is to
// write against what their columns hold; a line the database would refuse
// stops it with a message naming the line and the field, and nothing of it is
// written.
//
// The grid is the slip window's line grid (columns below); the other values
// the window holds in its boxes are plain members here, copied in by the
// window before each call; the slip's number and its header's id come back.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <functional>
#include <utility>
#include <vector>

#include "core/Recordset.h"
#include "platform/grid/fpSpread.h"
#include "slips/SlipStatements.h"

namespace slips {

// Slip kinds (the customer kind they are made with).
enum BusiMode : int { busiPurchase = 0, busiSales = 1 };

// A cell's text read as a number: its leading number, 0 when empty. A number
// cell's text is its number rounded as shown.
double CellNum(platform::fpSpread* grid, int col, int row);
// A number cell's number as it holds it, unrounded; 0 when empty.
double CellValue(platform::fpSpread* grid, int col, int row);

class SlipStorage {
  public:
    SlipStorage(platform::fpSpread* grid, int busimode);

    int busimode() const { return busimode_; }
    bool IsSales() const { return busimode_ == busiSales; }
    platform::fpSpread* grid() const { return grid_; }

    // The slip on screen.
    QString dealdate;  // "YYYY-MM-DD"
    QString ccode;
    QString saleNo;  // the slip number box; "0" for a new slip
    QString bigo[3];
    bool bSlipChanged = false;
    // ";n;m..." of saved lines removed since loading, kept until a save
    // succeeds; which of them are deleted already is known per number (below).
    QString sDeletedIdx2;

    // Progress of the line writes (the window's progress bar).
    std::function<void(int maximum)> progressStart;
    std::function<void(int value)> progressValue;
    std::function<void()> progressEnd;
    // Called when the slip on screen has just changed under the window: its
    // grid filled with the slip as stored, or the slip made a new one after
    // another workstation deleted it. It comes before the user is told why:
    // the window brings its number, totals and the day's highest number up to
    // date, so that the box is read over the slip as it now stands.
    std::function<void()> screenChanged;
    // Sees every statement of a slip just before it runs (tests and diagnostics).
    static std::function<void(const QString& sql)>& StatementObserver();

    // The id (idx) of the slip's header row, 0 while the slip is new.
    long long SlipId() const { return idx_; }

    // Saves the slip; true when there was nothing to save or all was written.
    bool SaveData(bool bSilent);
    // Whether the last save or delete command filled the grid anew with the
    // slip as stored (its lines, then an entry row): it met another
    // workstation's line or change.
    bool LinesReloaded() const { return linesReloaded_; }
    // How the screen stood against the stored slip when the last save ended:
    // not looked at (the save wrote nothing); the stored slip; filled anew
    // with the slip as stored (LinesReloaded), as another workstation had
    // added lines, or had changed or removed lines the screen showed; the
    // slip deleted elsewhere (told, a new slip now); found doubled, two
    // headers under its number or two lines under one line number (told, off
    // the screen); or not known, the reading having failed (its statement's
    // box came first).
    enum class Screen { Unchecked, Stored, OthersAdded, OthersChanged, Gone, Doubled, Unread };
    Screen ScreenAfterSave() const { return screen_; }
    // Whether the screen shows the slip as stored, by one reading of it; when
    // it does not, the grid is filled with the slip as stored, and the answer
    // says why. The saved slip's check before its statement is printed.
    Screen CheckScreen();
    bool SaveDataSub_M();
    bool SaveDataSub_D(int row);
    // Highest slip number of a date and customer, 0 when none.
    long GetMaxSaleNo(const QString& date, const QString& code);
    // Loads the slip of dealdate, ccode and saleNo into the grid and the
    // members; false (after telling the user) when it does not exist or could
    // not be read, with nothing of it on screen.
    bool LoadSlip();
    // Sum of the supplier's earlier purchase lines before this slip.
    double PrevPurchaseSum();
    // The delete command: the slip's header goes (its lines stay) while every
    // line stored under it is one this window knows, holding what the window
    // knows of it; also when the slip is new but its header insert lost its
    // reply (the header it may have stored goes). True when the slip is gone,
    // or was never stored, and the storage then holds no header (SlipId 0,
    // number "0"); false, after telling the user, when it stays: a failed
    // statement, or another workstation's line or change under it, and the
    // grid then shows the slip as stored (LinesReloaded).
    bool DeleteSlip();
    // Removes a product line from the grid, remembering a saved line's idx2.
    void RemoveLine(int row);

    // Clears the members for the next slip (date and customer stay).
    void Clear();

  private:
    // Whether the statement that just failed may have been applied all the same.
    static bool OutcomeUnknown();
    // A save with no line on screen and nothing stored to delete.
    static void TellNothingToSave(const QString& title);
    int Exec(const QString& sql, bool bSilentUniq = false);
    int Open(core::RecordsetPtr& rs, const QString& sql);
    QString Value(const QString& sql);
    int OpenForWrite(core::RecordsetPtr& rs, const QString& sql);
    int Look(core::RecordsetPtr& rs, const QString& sql);
    bool AdoptLostMasterInsert();
    bool LostInsertPending() const;
    bool HeaderInDoubt() const;
    // How deleting the whole slip ended: its header deleted now; nothing to
    // delete (never stored, or deleted elsewhere); failed (wholeWhy_ says how,
    // or, when empty, the statement's box came first); or kept, as another
    // workstation's line or change is under it.
    enum class WholeSlip { Deleted, Missing, Failed, Kept };
    WholeSlip DeleteWholeSlip();
    WholeSlip DeleteHeaderOfKnownLines();
    // Rolls the whole-slip delete's transaction back (nothing is shown).
    void RollBack();
    bool GoAsWhole(bool command, bool bSilent);
    bool StopKept(bool typedLost);
    bool TellGoneAsAsked();
    void ForgetSlip();
    bool TextsFit();
    LineValues RowValues(int row) const;
    // How a line's write ended: done; failed (the user was told why: by the
    // failed statement's box, or, for a line that ran out of free numbers, by
    // the save's own warning alone); stopped at a line another workstation
    // changed (the save stops, shows why and reloads the grid); or stopped at a
    // line another workstation deleted, already told, the line kept on screen
    // for the next save; or stopped as the slip itself was deleted elsewhere
    // (not yet told: the save tells it and makes the slip a new one).
    enum class LineWrite { Done, Failed, ChangedElsewhere, DeletedElsewhere, SlipDeletedElsewhere };
    LineWrite InsertLine(int row, long& idx2, const LineValues& v);
    LineWrite TakeOverLine(int row, long idx2, const LineValues& v);
    // The highest line number this window holds as a line of its own.
    long HighestOwnNumber() const;
    LineWrite DeleteLine(long idx2);
    // Whether the row under idx2 exists and holds one of `states`; false when
    // the look itself failed.
    bool LookAtLine(long idx2, const LineStates& states, bool& exists, bool& holds);
    bool LineRowExists(long idx2, bool& exists);
    bool MasterRowExists(bool& exists);
    // Why the save stops at a line another workstation changed: what this
    // window was doing with it, and which product it was.
    enum class StopCause { Changing, Removing, InDoubt };
    LineWrite ChangedElsewhere(StopCause cause, const QString& pname);
    void TellDeletedElsewhere();
    // Whether the slip's header is there; unknown when the look failed.
    enum class Header { There, Gone, Unknown };
    Header HeaderStill();
    LineWrite HeaderFirst(const std::function<LineWrite()>& onLine);
    bool TellSlipDeletedElsewhere();
    bool StopChangedElsewhere();
    bool ShowStored(const QString& why, bool typedLost, bool slipGoes = false);
    void Warn(const QString& text);
    void EndProgress();
    void ForgetLines();
    void BecomeNewSlip();
    // How a reading of the stored slip ended: read; no such header (never
    // stored, or deleted elsewhere); failed (the statement's box was shown);
    // or two headers under its number, or two of its lines under one line
    // number (tables without their keys): told, and nothing of it is shown.
    enum class Stored { Read, Gone, Unread, Doubled };
    Stored ReadStored(const QString& which, QString* remarks);
    Stored ReloadLines();
    // Whether a new header's number is its own, without the header key: it
    // is; given up (the header deleted, to be stored anew); or unknown (the
    // look or the deletion failed, told).
    enum class Number { Own, GivenUp, Failed };
    Number SettleNumber();
    // A line as the screen shows it or as it is stored: its number and what
    // it holds (unknown when the window knows no single state of it).
    struct ShownLine {
        long idx2 = 0;
        bool known = false;
        LineValues v;
    };
    std::vector<ShownLine> ScreenLines() const;
    static Screen Compare(const std::vector<ShownLine>& shown,
                          const std::vector<ShownLine>& stored);
    Screen ShowStoredAfterSave(bool fresh);

    platform::fpSpread* grid_;
    int busimode_;
    QString tableM_, tableD_;
    SlipStatements sql_;
    // A master insert whose outcome is unknown (the reply was lost): the number
    // it tried, so that the next save can find the row if it was stored.
    long lostSeq_ = 0;
    QString lostDate_, lostCode_;
    long long idx_ = 0;
    // The header of a new slip, found after its insert lost its reply when the
    // slip was emptied and saved or deleted by the command, whose deletion has
    // not been done yet: still the user's slip to get rid of, though the
    // window never had it saved.
    bool adoptedEmpty_ = false;
    // What this window knows of one line number of the slip (idx2 under idx_),
    // said once: a number may be freed by a removal and taken again by a new
    // line within the failed saves of one slip, and every later statement on
    // it is judged by this record alone. A number this window knows nothing of
    // has no record, and every record holds at least one state: a statement
    // on a number matches a stored row only as one of those states. Every
    // saved line on screen (its idx2 in the grid) has one.
    struct LineNumber {
        // What the row holds, as far as this window knows: the values it was
        // loaded with or last written with (more than one after a write whose
        // reply was lost: the old values or the new).
        LineStates holds;
        // An insert of it lost its reply: it may not be stored at all.
        bool inDoubt = false;
        // Removed on screen and not yet deleted; a removal that is done drops
        // the record, so that a retry does not repeat it.
        bool removeDue = false;
    };
    QHash<long, LineNumber> numbers_;
    // Grid rows whose insert lost its reply: the number it tried, which the
    // next save tries first.
    QHash<int, long> lostRows_;
    // A line of this window went past another workstation's line since the
    // grid was last filled from the database: the first save that succeeds
    // shows the slip as stored, whichever save it was that went past.
    bool renumbered_ = false;
    // The first words of the stop's message when a line was changed elsewhere;
    // empty while the save has met none.
    QString stopWhy_;
    bool linesReloaded_ = false;
    Screen screen_ = Screen::Unchecked;
    bool progressShown_ = false;
    // What the user is told after the whole-slip delete's failure, past the
    // failure's first words; the commit lost its reply and the header showed
    // it was done.
    QString wholeWhy_;
    bool commitSettled_ = false;
    // Without the header key: the new header's number is not yet known to be
    // its own (SettleNumber).
    bool numberUnsettled_ = false;
    // Why the last reading was Doubled: which slip, and what is doubled.
    QString doubledWhy_;
};

}  // namespace slips
