#pragma once
// The quick-period dialog "기간 간편설정": 27 preset periods counted from
// today, two date boxes with spinners and calendar buttons, and shifts of the
// whole period by day, week, month, year, quarter and half-year. OK, Text1
// and Text2 stay readable after the window has closed.
//
//   auto dlg = platform::MakeForm<fuEasyDate>();
//   dlg->setText1(from); dlg->setText2(to);
//   shell::ShowFormModal(dlg.get(), owner);
//   if (dlg->OK()) use(dlg->Text1(), dlg->Text2());
#include <QDate>
#include <QList>

#include "shell/BusinessForm.h"

class QAbstractButton;
class QLabel;
class QPushButton;

namespace platform {
class VbUpDown;
}

namespace controls {

class DateEdit;

class fuEasyDate : public shell::BusinessForm {
    Q_OBJECT
  public:
    fuEasyDate();

    bool OK() const { return ok_; }
    QString Text1() const { return text1_; }
    QString Text2() const { return text2_; }
    // Taken only when a valid date; the box then shows it.
    void setText1(const QString& sText1);
    void setText2(const QString& sText2);

    // The start and end of preset i (0..26) for today `d`.
    static std::pair<QDate, QDate> PresetPeriod(int i, const QDate& d);
    // Shift j (0..11) of the period start..end; invalid dates when it cannot.
    static std::pair<QDate, QDate> ShiftPeriod(int j, const QDate& start, const QDate& end);

    DateEdit* meDate(int k) const { return boxes_[k]; }
    platform::VbUpDown* udMvDay(int k) const { return spins_[k]; }
    QAbstractButton* cmdCaln(int k) const { return calns_[k]; }
    QPushButton* cmdTermCng(int i) const { return presets_[i]; }
    QPushButton* cmdMvDate(int j) const { return shifts_[j]; }
    QLabel* Label1(int i) const { return labels_[i]; }
    QPushButton* cmdOK() const { return ok__; }
    QPushButton* cmdClose() const { return close_; }

  protected:
    void Form_KeyDown(int& keyCode, int shift) override;

  private:
    void Preset(int i);
    void Shift(int j);
    void Confirm();
    void Calendar(int k);
    void Spin(int k, int days);

    bool ok_ = false;
    QString text1_, text2_;
    DateEdit* boxes_[2];
    platform::VbUpDown* spins_[2];
    QAbstractButton* calns_[2];
    QList<QPushButton*> presets_;
    QList<QPushButton*> shifts_;
    QList<QLabel*> labels_;
    QPushButton* ok__;
    QPushButton* close_;
};

}  // namespace controls
