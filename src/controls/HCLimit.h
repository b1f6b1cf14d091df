#pragma once
// The row-limit bar: a "Top:" check box and a row count. Ticked, GetSQL gives
// the clause " LIMIT 0, <count>" that the host appends after its ORDER BY. The
// tick and the count are remembered per window in LimitRec.INI of the program
// folder (sections "RecentCheckVal" and "RecentLimitVal1", key = the window's
// name), read when the host loads and rewritten at every click and change.
//
// The count goes into the statement only as a whole number from 0 to
// kMaxCount, written by code; any other count (12.5, -3, 1e30) is named in a
// box and the clause asks for no rows, so the list comes back empty.
#include <QString>
#include <QWidget>
#include <optional>

#include "platform/VbControl.h"

class QCheckBox;

namespace controls {

class HCLimit : public QWidget {
    Q_OBJECT
  public:
    explicit HCLimit(QWidget* parent = nullptr);

    static constexpr qint64 kMaxCount = 2147483647;

    // Shows the box on a count it cannot use.
    QString GetSQL() const;
    QString GetSQLTop() const { return QString(); }
    int CheckLimit() const;
    // Sets the box with the effects of a click (CheckClick, then the file).
    void setCheckLimit(int value);

    // Loading the host: the stored CheckLimit, then the window's remembered
    // tick and count. formName defaults to the name of the window that holds
    // the bar.
    void ReadProperties(const platform::PropertyBag& bag, const QString& formName = QString());
    void WriteProperties(platform::PropertyBag& bag) const;

    // What GetSQL gives in the bar of window formName right after its
    // ReadProperties, read from the file without making the bar.
    static QString StoredSQL(const QString& formName);
    // The count a count text gives: the number it starts with (0 when it starts
    // with none), when that is whole and from 0 to kMaxCount.
    static std::optional<qint64> CountOf(const QString& text);

    static QString IniPath();

    QCheckBox* chkRecLimit() const { return chk_; }
    platform::VbLineEdit* htLimit() const { return count_; }
    platform::VbUpDown* udLimit() const { return spin_; }

    QSize sizeHint() const override { return QSize(2265 / 15, 480 / 15); }

  signals:
    void CheckClick();

  private:
    void CheckChanged();
    void CountChanged();
    QCheckBox* chk_;
    platform::VbLineEdit* count_;
    platform::VbUpDown* spin_;
    QString formName_;
    bool loaded_ = false;  // the file is known: changes are written
};

}  // namespace controls
