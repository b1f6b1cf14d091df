/*
 * Implements the row-limit bar: a check box, a count edit and an up-down buddied to it, whose
 * state becomes a LIMIT clause and is remembered per window in an INI file. ReadProperties sets
 * the tick from the design, then finds the window name and reads the remembered tick and count.
 * Only after that (loaded_) do the change handlers write each click and edit back to the file.
 * GetSQL and the static StoredSQL both build the clause through LimitClause, which checks the
 * count with CountOf before putting it in the text. StoredSQL repeats ReadProperties' reading
 * rules without making the widget.
 */
#include "controls/HCLimit.h"

#include <QCheckBox>

#include "core/MsgBoxes.h"
#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/Handlers.h"
#include "platform/IniFile.h"
#include "platform/Places.h"
#include "shell/Controls.h"

using core::U;

namespace controls {

namespace {
// Buffer size handed to ReadIni for every value read.
constexpr int kBuffer = 100;
QString CheckSection() { return QStringLiteral("RecentCheckVal"); }
QString CountSection() { return QStringLiteral("RecentLimitVal1"); }

// The clause for a count text; a count that cannot stand in it is told and asks for no rows.
QString LimitClause(const QString& countText) {
    // CountOf gives no value for a fraction, a negative number or one above kMaxCount.
    const std::optional<qint64> n = HCLimit::CountOf(countText);
    if (!n) {
        core::MyMsg(U("가져올 자료수(Top)는 0부터 %1까지의 정수로 입력하세요.\r\n\r\n"
                      "입력된 자료수: [%2]")
                        .arg(HCLimit::kMaxCount)
                        .arg(countText));
        // " LIMIT 0, 0" keeps the statement well formed but asks for no rows.
        return QStringLiteral(" LIMIT 0, 0");
    }
    return QStringLiteral(" LIMIT 0, ") + QString::number(*n);
}
}  // namespace

HCLimit::HCLimit(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HCLimit"));
    shell::Controls ui(this);
    const shell::FontLook gulim12{U("굴림"), 12};
    chk_ = ui.Add<QCheckBox>(QStringLiteral("chkRecLimit"), QStringLiteral("Top:"),
                             {75, 90, 855, 240}, gulim12);
    count_ = ui.Add<platform::VbLineEdit>(QStringLiteral("htLimit(1)"), QString(),
                                          {990, 30, 870, 360}, gulim12);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setToolTip(U("가져올 자료수"));
    count_->setText(QStringLiteral("50"));  // not written: the file is not known yet
    // Selecting on focus lets a typed number replace the whole count.
    count_->focus.gotFocus = [this](Qt::FocusReason) { count_->selectAll(); };
    spin_ =
        ui.Add<platform::VbUpDown>(QStringLiteral("udLimit(1)"), QString(), {1905, 30, 240, 360});
    spin_->Min = 10;
    spin_->Max = 1000;
    spin_->Increment = 50;
    spin_->Value = 10;
    spin_->Buddy = count_;
    // Both handlers write only once ReadProperties has set loaded_, so the setText("50") made
    // during construction writes nothing.
    platform::Connect(chk_, &QCheckBox::stateChanged, this, &HCLimit::CheckChanged);
    platform::Connect(count_, &QLineEdit::textChanged, this, &HCLimit::CountChanged);
    resize(sizeHint());
}

QString HCLimit::IniPath() { return platform::AppFile(QStringLiteral("LimitRec.INI")); }

int HCLimit::CheckLimit() const { return chk_->isChecked() ? 1 : 0; }

void HCLimit::setCheckLimit(int value) { chk_->setChecked(value != 0); }

std::optional<qint64> HCLimit::CountOf(const QString& text) {
    const double v = core::Val(text);
    // The negated range test also rejects NaN, and because || short-circuits the qint64 cast only
    // runs on an in-range value. For example, "12.5" gives 12.5 ≠ 12 and so nullopt, while "50"
    // gives 50.
    if (!(v >= 0 && v <= static_cast<double>(kMaxCount)) || v != static_cast<double>(qint64(v)))
        return std::nullopt;
    return static_cast<qint64>(v);
}

QString HCLimit::GetSQL() const {
    // Unticked, there is no clause and the host's statement is not limited.
    if (!chk_->isChecked()) return QString();
    return LimitClause(count_->text());
}

void HCLimit::CheckChanged() {
    // CheckClick fires even before the file is known, for example when ReadProperties calls
    // setCheckLimit.
    emit CheckClick();
    if (loaded_)  // a failed write is ignored: the bar works on with the screen
        platform::WriteIni(IniPath(), CheckSection(), formName_,
                           chk_->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void HCLimit::CountChanged() {
    // Every edit is written, even a partial or invalid text; the count is only checked when a
    // clause is built.
    if (loaded_) platform::WriteIni(IniPath(), CountSection(), formName_, count_->text());
}

void HCLimit::ReadProperties(const platform::PropertyBag& bag, const QString& formName) {
    setCheckLimit(bag.Read("CheckLimit", 0).toInt());
    formName_ = formName.isEmpty() ? platform::HostFormName(this) : formName;
    // An empty window name leaves loaded_ false, so nothing is read or written and the bar keeps
    // the design's tick and the count 50.
    loaded_ = !formName_.isEmpty();
    if (!loaded_) return;
    const QString file = IniPath();
    const double check =
        core::Val(platform::ReadIni(file, CheckSection(), formName_, QStringLiteral("0"), kBuffer));
    // The values are compared as numbers. A stored nonzero value other than 1 (for example 2)
    // differs from 1, so setCheckLimit ticks the box. Because loaded_ is already true, the state
    // change writes "1" back to the file.
    if (check != CheckLimit()) setCheckLimit(static_cast<int>(check));
    const QString stored =
        platform::ReadIni(file, CountSection(), formName_, QStringLiteral("50"), kBuffer).trimmed();
    double n = core::Val(stored);
    // Counts under 10 are raised to 10, the up-down's Min: a stored "3" shows 10, and a
    // non-numeric entry reads as 0 and also shows 10. A missing entry falls back to "50".
    if (n < 10) n = 10;
    // The text is replaced only when the number differs, and that setText writes the normalised
    // text back through CountChanged.
    if (n != core::Val(count_->text())) count_->setText(core::NumText(n));
}

QString HCLimit::StoredSQL(const QString& formName) {
    const QString file = IniPath();
    // Read the same way as ReadProperties: an unticked or missing entry gives no clause.
    if (core::Val(
            platform::ReadIni(file, CheckSection(), formName, QStringLiteral("0"), kBuffer)) == 0)
        return QString();
    double n = core::Val(
        platform::ReadIni(file, CountSection(), formName, QStringLiteral("50"), kBuffer).trimmed());
    if (n < 10) n = 10;
    // The count goes through LimitClause, so a stored value that is too large still shows the
    // message and gives the empty clause.
    return LimitClause(core::NumText(n));
}

void HCLimit::WriteProperties(platform::PropertyBag& bag) const {
    // Only the tick goes to the bag; the count lives only in the INI file.
    bag.Write("CheckLimit", CheckLimit(), 0);
}

}  // namespace controls
