#pragma once
// Stand-ins for the 3-D panel and the colour button that the windows place
// their captions and commands on. Both take colours as colour numbers and a
// caption where "&&" shows one "&" and a single "&" underlines the next letter.
#include <QFrame>
#include <QPushButton>
#include <QString>

namespace platform {

// Mouse pointer numbers: 0 default, 1 arrow, 2 cross, 3 I-beam, 11 hourglass,
// 13 arrow and hourglass, 99 the control's own (a pointing hand here).
void ApplyMousePointer(QWidget* w, int pointer);

// The text a caption shows: "&&" becomes "&", any other "&" is dropped.
QString CaptionDisplayText(const QString& caption);

// 3-D panel with a caption.
class SSPanel : public QFrame {
    Q_OBJECT
  public:
    // Bevel of the panel's outer edge: 0 none, 1 inset, 2 raised.
    enum Bevel { bvNone = 0, bvInset = 1, bvRaised = 2 };

    explicit SSPanel(QWidget* parent = nullptr, const QString& name = QString());

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // What the caption looks like on screen (mnemonic ampersands removed).
    QString DisplayText() const { return CaptionDisplayText(caption_); }

    long BackColor() const { return backColor_; }
    void SetBackColor(long colorNumber);
    long ForeColor() const { return foreColor_; }
    void SetForeColor(long colorNumber);

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

    // Qt::Alignment of the caption; centred by default.
    void SetAlignment(Qt::Alignment a);
    Qt::Alignment Alignment() const { return align_; }
    void SetBevelOuter(int bevel);

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QString caption_;
    long backColor_;
    long foreColor_;
    int mousePointer_ = 0;
    Qt::Alignment align_ = Qt::AlignCenter;
    int bevel_ = bvRaised;
    bool wordWrap_ = false;
};

// Flat colour button. It never acts as a dialog's default button by itself.
class ChameleonButton : public QPushButton {
    Q_OBJECT
  public:
    explicit ChameleonButton(QWidget* parent = nullptr, const QString& name = QString());

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString DisplayText() const { return CaptionDisplayText(text()); }

    long BackColor() const { return backColor_; }
    void SetBackColor(long colorNumber);
    long ForeColor() const { return foreColor_; }
    void SetForeColor(long colorNumber);

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int pointer);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void ApplyColors();
    long backColor_;
    long foreColor_;
    int mousePointer_ = 0;
};

}  // namespace platform
