/*
 * Thin wrappers over the platform layer. ShowPopupMenu turns text items into PopupItems and lets
 * the current platform seams show them at the pointer. The other helpers read the host name or
 * pass the Hangul mode on to platform/InputLanguage.
 */
#include "core/muSystemAPI.h"

#include <QCursor>
#include <QSysInfo>

#include "core/NumberRules.h"
#include "core/muString.h"
#include "platform/InputLanguage.h"
#include "platform/Seams.h"

namespace core {

int32_t ShowPopupMenu(QWidget* /*frm*/, const QStringList& items) {
    QList<platform::PopupItem> menu;
    // Only an entry clears this flag, so an "X" before a separator still greys the entry after it.
    bool greyNext = false;
    for (const QString& item : items) {
        if (item == u"-") {
            platform::PopupItem sep;
            sep.separator = true;
            menu.append(sep);
        } else if (item == u"X") {
            greyNext = true;
        } else {
            platform::PopupItem entry;
            // Example: "12Copy" gives command 12 with caption "Copy".
            const double id = Val(item.left(2));
            entry.id = static_cast<int>(id);
            entry.text = item.mid(2);
            entry.enabled = !greyNext;
            greyNext = false;
            menu.append(entry);
        }
    }
    // A list of only "X" items builds no menu, so nothing is shown and 0 is returned.
    if (menu.isEmpty()) return 0;
    return platform::CurrentSeams().popupMenu(menu, QCursor::pos());
}

QString GetMyComputerName() {
    QString name = QSysInfo::machineHostName();
    const qsizetype nul = name.indexOf(QChar(0));
    // A name holding U+0000 is cut there, and a name empty after that gets the fallback text.
    if (nul >= 0) name.truncate(nul);
    return name.isEmpty() ? U("(알수없음)") : name;
}

void SetHanEngMode(bool bHan, QWidget* hWnd) { platform::SetInputHangul(bHan, hWnd); }

bool GetHanEngMode(const QWidget* ctrl) { return platform::InputHangul(ctrl); }

}  // namespace core
