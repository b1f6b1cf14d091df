#pragma once
// The masked edit box (kind name "MaskEdBox"): a fixed-length box whose mask
// has digit slots ("#") and literal characters; empty slots show the prompt
// character. The box is always in overtype: a typed digit fills the slot at
// the caret and the caret skips the literals, Backspace and Delete empty
// slots, so the text keeps its length and the literals stay in place.
#include <QString>

#include "platform/VbControl.h"

namespace platform {

class MaskEdBox : public VbLineEdit {
    Q_OBJECT
  public:
    explicit MaskEdBox(QWidget* parent = nullptr);

    void SetMask(const QString& mask, QChar prompt = QChar('_'));
    QString Mask() const { return mask_; }
    // The text of an empty box: the mask with the prompt in every slot.
    QString BlankMask() const;
    bool IsBlank() const { return text() == BlankMask(); }
    // Puts a text in: a character that fits its slot stays, anything else
    // becomes the prompt (literals always stay).
    void SetMaskedText(const QString& text);
    // Selects the one slot at the caret (so a typed digit replaces it).
    void SelectSlotAtCaret();

  protected:
    void PerformKey(QKeyEvent* e) override;
    void TypeText(const QString& text) override;
    void PasteText(const QString& text) override;

  private:
    bool IsSlot(int i) const { return i >= 0 && i < mask_.size() && mask_.at(i) == '#'; }
    int NextSlot(int from) const;
    int PrevSlot(int before) const;
    void ClearRange(int from, int to);
    void ClearSelected();
    bool PutDigit(QChar c);
    void SetChars(const QString& t, int caret);

    QString mask_;
    QChar prompt_ = QChar('_');
};

}  // namespace platform
