// Export of a grid to a real .xlsx workbook through libxlsxwriter.
#include <xlsxwriter.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTextStream>

#include "platform/grid/GridStore.h"
#include "platform/grid/fpSpread.h"

namespace platform {

using namespace grid;

namespace {

QString numberFormat(const Resolved& r) {
    QString f = r.showSep ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (r.decPlaces > 0) f += u'.' + QString(r.decPlaces, u'0');
    if (r.negRed) f = f + QStringLiteral(";[Red]-") + f;
    return f;
}

QString sheetNameFor(const QString& in) {
    QString s = in;
    for (QChar c : QStringLiteral("[]:*?/\\")) s.replace(c, u'_');
    s = s.left(31);
    return s.trimmed().isEmpty() ? QStringLiteral("Sheet1") : s;
}

lxw_color_t lxwColor(long n) {
    const auto u = static_cast<unsigned long>(n);
    return static_cast<lxw_color_t>(((u & 0xFF) << 16) | (u & 0xFF00) | ((u >> 16) & 0xFF));
}

class Formats {
  public:
    explicit Formats(lxw_workbook* wb) : wb_(wb) {}
    lxw_format* get(const QString& num, bool bold, long fore, long back, int halign) {
        const QString key = num + u'|' + QString::number(bold) + u'|' + QString::number(fore) +
                            u'|' + QString::number(back) + u'|' + QString::number(halign);
        auto it = cache_.constFind(key);
        if (it != cache_.constEnd()) return it.value();
        if (num.isEmpty() && !bold && fore <= 0 && back < 0 && halign < 0) return nullptr;
        lxw_format* f = workbook_add_format(wb_);
        if (!num.isEmpty()) format_set_num_format(f, num.toUtf8().constData());
        if (bold) format_set_bold(f);
        if (fore > 0) format_set_font_color(f, lxwColor(fore));
        if (back >= 0) format_set_bg_color(f, lxwColor(back));
        if (halign == fpSpread::HAlignCenter) format_set_align(f, LXW_ALIGN_CENTER);
        if (halign == fpSpread::HAlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
        if (halign == fpSpread::HAlignLeft) format_set_align(f, LXW_ALIGN_LEFT);
        cache_.insert(key, f);
        return f;
    }

  private:
    lxw_workbook* wb_;
    QHash<QString, lxw_format*> cache_;
};

}  // namespace

bool fpSpread::ExportToXlsx(const QString& path, const QString& logPath, const QString& sheetName) {
    GridStore& s = *store_;
    const int rows = s.dataRowCnt();
    std::vector<int> cols;
    for (int c = 1; c <= s.maxCols(); ++c)
        if (!s.cols[static_cast<size_t>(c)].hidden) cols.push_back(c);

    QString error;
    const QByteArray file = path.toUtf8();
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        error = QStringLiteral("cannot create the workbook");
    } else {
        const QByteArray name = sheetNameFor(sheetName).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        Formats formats(wb);
        for (size_t i = 0; i < cols.size(); ++i) {
            const auto x = static_cast<lxw_col_t>(i);
            worksheet_set_column(
                ws, x, x, std::max(1.0, s.cols[static_cast<size_t>(cols[i])].width), nullptr);
        }
        for (int r = 1; r <= rows && ws; ++r) {
            for (size_t i = 0; i < cols.size(); ++i) {
                const int c = cols[i];
                const CellVal v = s.get(c, r);
                if (v.kind == ValKind::Empty || v.kind == ValKind::CompError) continue;
                const Resolved res = s.resolve(c, r);
                const auto xr = static_cast<lxw_row_t>(r - 1);
                const auto xc = static_cast<lxw_col_t>(i);
                const long fore = res.foreColor;
                const long back = res.backColor;
                const int halign = res.hAlign;
                double num = 0;
                bool isNum = v.kind == ValKind::Number || v.kind == ValKind::CompNumber;
                if (isNum) num = v.num;
                if (!isNum && res.cellType == CellTypeNumber && GridStore::parseNumber(v.text, num))
                    isNum = true;
                if (res.cellType == CellTypeCheckBox || res.cellType == CellTypeButton)
                    isNum = false;
                if (isNum) {
                    const QString fmt =
                        res.cellType == CellTypeNumber ? numberFormat(res) : QString();
                    worksheet_write_number(ws, xr, xc, num,
                                           formats.get(fmt, res.bold, fore, back, halign));
                } else {
                    const QString text = s.readText(c, r, res, v);
                    const QByteArray u = text.toUtf8();
                    // Codes and barcodes stay text, with the text format so the spreadsheet
                    // does not turn them into numbers when they are edited.
                    worksheet_write_string(
                        ws, xr, xc, u.constData(),
                        formats.get(QStringLiteral("@"), res.bold, fore, back, halign));
                }
            }
        }
        const lxw_error rc = workbook_close(wb);
        if (rc != LXW_NO_ERROR) error = QString::fromUtf8(lxw_strerror(rc));
    }

    if (!logPath.isEmpty()) {
        QFile log(logPath);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&log);
            out << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                << "  " << path << "  sheet \"" << sheetNameFor(sheetName) << "\"  " << rows
                << " rows x " << cols.size() << " columns  "
                << (error.isEmpty() ? QStringLiteral("OK") : QStringLiteral("FAILED: ") + error)
                << "\n";
        }
    }
    return error.isEmpty();
}

}  // namespace platform
