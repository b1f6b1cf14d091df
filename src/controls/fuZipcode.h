#pragma once
// Postal-code search window "우편번호 검색": finds an address in the local
// postal-code database by postal code or by the start of a neighbourhood
// name, hands back the chosen code and address, and replaces the database
// with a newer one from the download server.
//
// Opened like every window (platform::Load<fuZipcode>()), shown modally
// (shell::ShowFormModal); Post() and Addr() stay readable after the window has
// been unloaded until the next opening releases it.
#include <QString>
#include <memory>
#include <vector>

#include "controls/PostDb.h"
#include "shell/BusinessForm.h"

class QLineEdit;
class QPushButton;

namespace platform {
class SSPanel;
class fpSpread;
}  // namespace platform

namespace controls {

class fuZipcode : public shell::BusinessForm {
    Q_OBJECT

  public:
    // Opens the database at `dbPath` (default: dbs/dbPost.db of the program
    // folder). A missing file is reported at once and the window unloads
    // itself as soon as it is shown.
    explicit fuZipcode(const QString& dbPath = QString());
    ~fuZipcode() override;

    // 2: show the window (empty word, or several rows found); 1: exactly one
    // row found and taken into Post/Addr; 0: nothing usable found.
    int InitForm(const QString& sData = QString());
    // Downloads Url into LocalFilename, replacing it; true on success.
    bool DownloadFile(const QString& Url, const QString& LocalFilename);
    // Runs the query for the search box and shows its rows; false when the
    // query failed (its message has then been shown).
    bool RefreshSheet();

    QString Post() const { return post_; }
    QString Addr() const { return addr_; }

    // Rows now in the grid (test and host access), read back from its cells.
    int rowCount() const;
    PostRow row(int dataRow) const;  // 1-based like the grid
    bool hasDatabase() const { return db_.isOpen(); }

    // The actions of the window, as its buttons and keys run them.
    void searchFromWindow();      // Enter in the search box, F5
    bool takeActiveRow();         // 선택 button, Enter in the grid
    bool takeRowAt(int dataRow);  // a double click on a data row
    void runUpdate();             // 최신 우편번호 업그레이드

  protected:
    void Window_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

  private:
    void openDatabase();
    void focusDefault();
    void showQueryFailure();
    // Takes a data row into Post/Addr; false when the row has no postal code.
    bool takeRow(int dataRow);
    int activeRow() const;
    void showRows(const std::vector<PostRow>& rows);

    QString dbPath_;
    PostDb db_;
    bool closeWhenShown_ = false;
    QString post_;
    QString addr_;

    platform::SSPanel* pnlLabel2_ = nullptr;
    QLineEdit* txtInput_ = nullptr;
    QPushButton* btnSel_ = nullptr;
    QPushButton* btnDBUpdate_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    platform::fpSpread* spList_ = nullptr;
};

// Formats a stored postal code for the caller: six characters as "000-000",
// any other length as stored.
QString FormatPostCode(const QString& stored);

// Looks `word` up: exactly one hit is taken at once, several (or an empty
// word) show the window modally. True with post/addr set when a row was
// chosen; post/addr stay unchanged otherwise.
bool SearchZipcode(const QString& word, QString& post, QString& addr);

// SearchZipcode with the text of txtPost; on success the code goes into
// txtPost, the address into txtAddr and the focus to nextCtl, else the focus
// returns to txtPost. The boxes are read and written through their "Text" or
// "text" property, or else through the line edit that is their focus proxy.
void FindZipAddr(QWidget* txtPost, QWidget* txtAddr, QWidget* nextCtl);

}  // namespace controls
