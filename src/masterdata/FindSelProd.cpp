#include "masterdata/FindSelProd.h"

#include <optional>

#include "controls/FindSelLookups.h"
#include "core/MsgBoxes.h"
#include "core/muString.h"
#include "masterdata/FrmProd_save.h"
#include "masterdata/FrmProd_sel.h"
#include "masterdata/modMain_sel.h"
#include "platform/Seams.h"
#include "shell/muFormCtrl.h"

using core::U;

namespace masterdata {

QString FindSel_Prod(const QString& word, QString& code, QWidget* anchor, int hAlign,
                     bool bNewAllowed, const QString& filter, QWidget* owner) {
    const QString label = U("상품");
    QString rest;
    // The product list takes no filter: every lookup searches all products.
    Q_UNUSED(filter);
    // A scanned barcode is looked up with the list's own statements before any
    // window is made: an exact hit never needs one, and any other outcome hands
    // the rows to the list, which shows them without asking the server again.
    std::optional<ProdSearchRows> rows;
    if (!word.isEmpty()) {
        rows = FrmProd_sel::SearchStored(word);
        const QString hit = FrmProd_sel::ExactHitRec(*rows);
        if (!hit.isEmpty()) {
            code.clear();
            SplitCodeName(hit, code, rest);
            return rest;
        }
    }
    const QString handled = FindSel_Common(
        label,
        [&rows] {
            auto* list = platform::Load<FrmProd_sel>();
            if (rows) list->UseSearch(std::move(*rows));
            return static_cast<PickList*>(list);
        },
        word, code, rest, anchor, hAlign, bNewAllowed, QString(), owner);
    if (handled == u"1") return rest;

    const QString crlf = QStringLiteral("\r\n");
    const QString question = (!word.isEmpty() ? U("검색한 ") : U("등록된 ")) + label +
                             (!word.isEmpty() ? U("이 등록되어 있지 않거나,") : U("이 없거나,")) +
                             U("숨김설정이 되어 있습니다.") + crlf + crlf +
                             U("신규 등록하겠습니까?");
    if (core::MyYesNo(question, label + U(" 검색"), false) != platform::vbYes) return QString();

    auto* dlg = platform::Load<FrmProd_save>();
    dlg->SetFormMode(rmNew, QString(), nullptr, word);
    return RegisterNewRecord(dlg, anchor, hAlign, code);
}

void RegisterProdLookup() {
    controls::FindSelLookups t = controls::CurrentFindSelLookups();
    t.FindSel_Prod = &FindSel_Prod;
    controls::RegisterFindSelLookups(t);
}

}  // namespace masterdata
