#pragma once
// Builds a window's controls the way its control table reads: one line per
// control with its kind, name, caption, rectangle in twips and font.
//
//   shell::Controls ui(this);
//   txtInput = ui.Add<QLineEdit>("txtInput", "", {1260, 120, 1830, 360}, {U("굴림"), 12});
//   auto* lbl = ui.Add<platform::SSPanel>("pnlLabel(2)", U("읍/면/동"), {45, 120, 1140, 360});
//
// The name becomes the objectName; "name(i)" makes the control member i of the
// control array "name". A width or height of 0 lets the control take its own
// size (an auto-sized label). Twips become pixels by platform::TwipsToPx, each
// of left, top, width and height on its own.
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace shell {

// A rectangle in twips.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
QRect TwipsRect(const Twips& r);

// A font as the tables name it: family, size in points, bold. What a table
// leaves empty (family, size) comes from `base`, for a control its parent's font.
struct FontLook {
    QString family;
    double size = 0;
    bool bold = false;
};
// The font with its stand-in families ("굴림" is drawn with NanumGothic, "굴림체"
// with NanumGothicCoding, "바탕" with NanumMyeongjo), so widths do not depend
// on the font substitution of the program's start-up, at the design's widths
// (platform::FitDesignWidth).
QFont MakeFont(const FontLook& fs, const QFont& base = QFont());

// Names a control: "name" or, for an array member, "name(i)".
void SetControlName(QWidget* w, const QString& name);
// Puts the caption where the kind of control shows it (buttons, labels,
// panels, check boxes, frames, text boxes, windows); nothing for an empty one.
void SetControlCaption(QWidget* w, const QString& caption);
// Places a control at a rectangle in twips (see the note above on 0 sizes).
void PlaceControl(QWidget* w, const Twips& r);

class Controls {
  public:
    explicit Controls(QWidget* parent) : parent_(parent) {}

    // A new control of kind W on the parent.
    template <class W>
    W* Add(const QString& name, const QString& caption, const Twips& rect,
           const FontLook& font = {}) {
        return Put(new W(parent_), name, caption, rect, font);
    }
    // A control made by the caller (a kind with other constructor arguments),
    // named, captioned, placed and given its font the same way.
    template <class W>
    W* Put(W* w, const QString& name, const QString& caption, const Twips& rect,
           const FontLook& font = {}) {
        Setup(w, name, caption, rect, font);
        return w;
    }

  private:
    void Setup(QWidget* w, const QString& name, const QString& caption, const Twips& rect,
               const FontLook& font);
    QWidget* parent_;
};

}  // namespace shell
