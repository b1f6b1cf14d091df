#include "masterdata/FindSelProd.h"

#include "controls/FindSelLookups.h"
#include "core/MsgBoxes.h"
#include "core/modMainSQL.h"
#include "core/muMySQL_Func.h"
#include "masterdata/ProdRules.h"

namespace masterdata {

namespace {

// The search over the fields a first-time user searches (name from its start,
// both keywords and both barcodes exactly).
QString DefaultWordCond(const QString& word) {
    return core::MakeFindCond(QStringLiteral("p.name"), word, QStringLiteral("s*")) + " OR " +
           core::MakeFindCond(QStringLiteral("p.keyword1"), word, QStringLiteral("=")) + " OR " +
           core::MakeFindCond(QStringLiteral("p.keyword2"), word, QStringLiteral("=")) + " OR " +
           core::MakeFindCond(QStringLiteral("barcode_bx1"), word, QStringLiteral("=")) + " OR " +
           core::MakeFindCond(QStringLiteral("barcode_ea1"), word, QStringLiteral("="));
}

}  // namespace

QString FindSel_Prod(const QString& word, QString& code, QWidget* anchor, int hAlign,
                     bool bNewAllowed, const QString& filter, QWidget* owner) {
    Q_UNUSED(anchor);
    Q_UNUSED(hAlign);
    Q_UNUSED(filter);
    Q_UNUSED(owner);
    code.clear();
    if (word.isEmpty()) return QString();
    core::RecordsetPtr rs;
    const int n =
        core::OpenRS(rs, ProdPickListSql(QString(), DefaultWordCond(word), QString(), QString()));
    if (n == 1) {
        QString flagBx, flagEa;
        if (ExactBarcodeHit(word, rs->Value("barcode_bx1"), rs->Value("barcode_ea1"), flagBx,
                            flagEa)) {
            const QString rec =
                MakeProdPickRec({rs->Value("code"), rs->Value("name"), rs->Value("packqnt"),
                                 rs->Value("buyprice_bx1"), rs->Value("buyprice_ea1"),
                                 rs->Value("saleprice_bx1"), rs->Value("saleprice_ea1"),
                                 rs->Value("saleprice_bx2"), rs->Value("saleprice_ea2")},
                                flagBx, flagEa);
            core::CloseRS(rs);
            QString rest;
            SplitPickRec(rec, code, rest);
            return rest;
        }
    }
    core::CloseRS(rs);
    if (n == 0 && !bNewAllowed)
        core::MyMsg(QString::fromUtf16(u"검색한 상품이(가) 등록되어 있지 않습니다."),
                    QString::fromUtf16(u"상품 검색"));
    return QString();
}

void RegisterProdLookup() {
    controls::FindSelLookups t = controls::CurrentFindSelLookups();
    t.FindSel_Prod = &FindSel_Prod;
    controls::RegisterFindSelLookups(t);
}

}  // namespace masterdata
