#pragma once
// A length limit in bytes of code page 949 on a line of text (a Hangul
// syllable counts 2 and is never cut in half). HCText's MaxLength keeps its
// box within one; LimitBytes gives any plain line edit the same rule. The
// limit bounds what the user adds, never what the box already holds:
//  * a typed character, or a character an input method commits, that would go
//    beyond the limit is not taken;
//  * a paste or a drop that goes beyond it is cut to what fits, and the
//    length message names the length it would have made and the limit;
//  * text handed on from what the user typed elsewhere (EnterText) is cut
//    the same way, with the same message;
//  * a longer text put in by code (a stored value) stays whole: deleting part
//    of it or leaving the box cuts nothing, and a save stores what the box
//    holds (the record's save refuses a text its column cannot hold).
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
    // What of `added`, put in over the box's selection, the limit takes: all of
    // it, or its longest beginning that fits beside the rest of the text
    // (nothing when the rest is at or beyond the limit already).
    QString Fit(const QLineEdit* box, const QString& added) const;
    // Fit of an edit that put `added` beside `rest`.
    QString Fit(const QString& rest, const QString& added) const;
    // The length message: the text would have been `wantedBytes` long.
    void TellCut(int wantedBytes) const;
    // A text beyond the limit is told and cut.
    void TellAndCut(QLineEdit* box) const;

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
