#pragma once
// A length limit in bytes of code page 949 on a line of text, the one a
// database column of that many bytes holds (a Hangul syllable counts 2 and is
// never cut in half). HCText's MaxLength keeps its box within one; LimitBytes
// gives any plain line edit the same rule:
//  * a typed character that would go beyond the limit is refused;
//  * a paste or an input-method commit that goes beyond it is cut to it;
//  * a longer text put in by code (a stored value) stays whole: passing
//    through the box leaves it as it is; only when the user has changed it
//    does leaving the box tell ("입력길이 초과") and cut it;
//  * text handed on from what the user typed elsewhere (EnterText) is told
//    and cut at once;
//  * a save of a text still beyond the limit asks whether to store it whole
//    (TellTooLong); it is never stored cut.
#include <QString>

class QLineEdit;

namespace controls {

class ByteLimit {
  public:
    explicit ByteLimit(long maxBytes = 0) : max_(maxBytes) {}

    long maxBytes() const { return max_; }
    void setMaxBytes(long v) { max_ = v; }
    bool Set() const { return max_ > 0; }

    // Whether typing `typed` into the box (over its selection) would go beyond.
    bool Refuses(const QLineEdit* box, const QString& typed) const;
    // Cuts the box's text to the limit, the cursor at its end; true when it cut.
    bool Cut(QLineEdit* box) const;
    // A text beyond the limit is told and cut.
    void TellAndCut(QLineEdit* box) const;
    // Leaving the box: TellAndCut when the user changed the text, else nothing.
    void LeaveCut(QLineEdit* box) const;
    // A save: a text beyond the limit is told and the user asked whether to
    // store it whole; true when the save is to stop (No).
    bool TellTooLong(const QLineEdit* box) const;

  private:
    long max_;
};

// Gives a plain line edit the limit (replacing one given before); its
// maxLength in characters becomes the limit too, as no text within the bytes
// is longer.
void LimitBytes(QLineEdit* box, long maxBytes);
// The byte limit LimitBytes gave the box, 0 when none.
long BytesLimit(const QLineEdit* box);

}  // namespace controls
