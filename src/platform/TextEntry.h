#pragma once
// What a box whose text goes to the database takes from the user. The database
// holds code page 949 text: a character the code page lacks would be stored as
// "?", so it is refused where it comes in, with a box naming it, and the rest
// of what was typed or pasted is taken. A NUL character would end the text
// there when it is read back, so it is dropped without a word.
//
// Every way in passes the same rule: keys, input-method commits, paste (keys,
// context menu and the middle click that pastes the desktop's selection) and
// drops. Text set by code is not touched here.
#include <QLineEdit>
#include <QString>
#include <QStringList>

namespace platform {

// Whether AdmitEntry would take anything out of `text`.
bool EntryNeedsCare(const QString& text);
// Whether `text` holds a character that AdmitEntry refuses with a box (a key's
// text: a control character such as NUL types nothing anyway).
bool EntryRefuses(const QString& text);
// `text` without its NUL characters and the characters code page 949 lacks;
// the latter are named in one box (RefusedCharsText) when there are any.
QString AdmitEntry(const QString& text);
// Whether AdmitEntry's box is up. It takes the focus for its time only: the box that
// lost the focus to it has not been left (a grid cell's edit goes on).
bool RefusalShowing();
// Characters named for the user: "[😀](U+1F600), [Ḱ](U+1E30)". A pasted page may lack
// thousands: the first kNamedAtMost are named and the rest counted ("… 외 16,277자").
constexpr int kNamedAtMost = 5;
QString NamedChars(const QStringList& chars);
// NamedChars as the topic of a sentence, with its particle ("…은(는)", "… 외 12자는").
QString NamedCharsTopic(const QStringList& chars);
// The box's text and title for refused characters.
QString RefusedCharsText(const QStringList& chars);
QString RefusedCharsTitle();

// A single-line box with the rule on every way in. Paste takes the first line
// of the clipboard.
class EntryLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit EntryLineEdit(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    // Pastes the clipboard's first line, what the rule admits of it, through PasteText.
    void Paste();
    // Puts admitted pasted text in (context menu, Ctrl+V, Shift+Insert, middle click).
    virtual void PasteText(const QString& text);

  private:
    void PasteFirstLine(const QString& text);

    bool middlePressed_ = false;  // the press of a middle click came to this box
};

}  // namespace platform
