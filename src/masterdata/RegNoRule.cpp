/*
 * Formats or questions the registration number in an HCText box. The resident-number check is
 * tried before the business-number check, and an empty box is left alone.
 */
#include "masterdata/RegNoRule.h"

#include <QPointer>
#include <QTimer>

#include "controls/HCText.h"
#include "core/MsgBoxes.h"
#include "core/muString.h"
#include "core/muVerifyRule.h"
#include "platform/Seams.h"

using core::U;

namespace masterdata {

void CheckRegNo(controls::HCText* box) {
    const QString text = box->Text();
    if (text.isEmpty()) return;
    if (core::IDNo_Check(text)) {
        // An already formatted number stays as it is.
        if (text.size() == 13)
            box->setText(text.left(6).trimmed() + u'-' + text.right(7).trimmed());
    } else if (core::BizNo_Check(text)) {
        // Dashes and outer spaces are removed before slicing, so 1234567890 and 123-45-67890 both
        // become 123-45-67890.
        const QString d = QString(text).remove(u'-').trimmed();
        box->setText(d.left(3) + u'-' + d.mid(3, 2) + u'-' + d.mid(5, 5));
    } else {
        const QString q = U("유효한 주민등록번호 또는 사업자등록 번호가 아닙니다.") +
                          QStringLiteral("\r\n") + U("수정 하시겠습니까?");
        if (core::MyYesNo(q, QString(), true) == platform::vbYes) {
            // After the focus move that is under way.
            QPointer<controls::HCText> guard = box;
            // The zero-delay timer runs after the current focus change ends; the guard skips it if
            // the box has been destroyed.
            QTimer::singleShot(0, box, [guard] {
                if (guard) guard->setFocus();
            });
        }
    }
}

}  // namespace masterdata
