#pragma once
// The period box HCTerm: a start and an end date box side by side, each with
// its calendar button, and between them the "▼" button of the quick-period
// dialog. Each box follows the date-box rules; a move from one box to the
// other or to one of the three buttons is refused while the box holds no
// acceptable date. A start after the end is accepted.
#include <QFont>

#include "controls/DateControl.h"
#include "controls/DateEdit.h"

class QAbstractButton;
class QPushButton;

namespace controls {

// No window calls ThisYear, ToDay, setAllowEmpty, setAutoTab, setFocusEffect,
// setFocusEffectParam or the property-bag members today; they stay as the
// period box's buttons and properties.
class HCTerm : public DateControl {
    Q_OBJECT
  public:
    explicit HCTerm(QWidget* parent = nullptr);

    QString Text1() const { return box_[0]->Value(); }
    void setText1(const QString& v) { box_[0]->SetValue(v); }
    QString Text2() const { return box_[1]->Value(); }
    void setText2(const QString& v) { box_[1]->SetValue(v); }
    // Where the quick-period dialog opens: 0 left edges aligned, 1 right
    // edges aligned, 2 centred over the control, other values: not placed.
    int EasyDateShowPos() const { return easyPos_; }
    void setEasyDateShowPos(int v) { easyPos_ = v; }
    void ToDay();
    void ThisMonth();
    void ThisYear();
    bool FocusEffect() const { return box_[0]->FocusEffect; }
    void setFocusEffect(bool on);
    long FocusEffectParam() const { return box_[0]->FocusEffectParam; }
    void setFocusEffectParam(long c);
    // Font: a font set on the control reaches both boxes (they follow their
    // host's font); the stored design's font is the boxes' own.
    QFont Font() const { return box_[0]->BoxFont(); }
    bool AutoTab() const { return box_[0]->AutoTab; }
    void setAutoTab(bool on);
    bool AllowEmpty() const { return box_[0]->AllowEmpty; }
    void setAllowEmpty(bool on);

    void ReadProperties(const platform::PropertyBag& bag);
    void WriteProperties(platform::PropertyBag& bag) const;

    void CalendarStep(int i);
    void QuickPeriodStep();

    DateEdit* meDate(int i) const { return box_[i]; }
    QAbstractButton* cmdCaln(int i) const { return caln_[i]; }
    QPushButton* cmdAdvn() const { return advn_; }

    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    bool IsInside(QWidget* target) const;
    DateEdit* box_[2];
    QAbstractButton* caln_[2];
    QPushButton* advn_;
    int easyPos_ = 0;
};

}  // namespace controls
