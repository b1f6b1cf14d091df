// Export of a grid to a real .xlsx workbook through libxlsxwriter, loaded when
// the first export runs.

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include "platform/Cp949.h"
#include "platform/LazyLibs.h"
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

// One cell format per distinct look; the key is the look itself, not a text.
class Formats {
  public:
    Formats(const XlsxApi& api, lxw_workbook* wb) : xl(api), wb_(wb) {}
    // `numKind`: 0 none, 1 text ("@"), 2 the number format of `r`.
    lxw_format* get(int numKind, const Resolved& r) {
        Key k{numKind,
              numKind == 2 ? r.decPlaces : 0,
              numKind == 2 && r.showSep,
              numKind == 2 && r.negRed,
              r.bold,
              r.foreColor,
              r.backColor,
              r.hAlign};
        for (const auto& [key, f] : cache_)
            if (key == k) return f;
        lxw_format* f = nullptr;
        if (numKind != 0 || r.bold || r.foreColor > 0 || r.backColor >= 0 || r.hAlign >= 0) {
            f = xl.workbook_add_format(wb_);
            if (numKind == 1) xl.format_set_num_format(f, "@");
            if (numKind == 2) xl.format_set_num_format(f, numberFormat(r).toUtf8().constData());
            if (r.bold) xl.format_set_bold(f);
            if (r.foreColor > 0) xl.format_set_font_color(f, lxwColor(r.foreColor));
            if (r.backColor >= 0) xl.format_set_bg_color(f, lxwColor(r.backColor));
            if (r.hAlign == fpSpread::HAlignCenter) xl.format_set_align(f, LXW_ALIGN_CENTER);
            if (r.hAlign == fpSpread::HAlignRight) xl.format_set_align(f, LXW_ALIGN_RIGHT);
            if (r.hAlign == fpSpread::HAlignLeft) xl.format_set_align(f, LXW_ALIGN_LEFT);
        }
        cache_.push_back({k, f});
        return f;
    }

  private:
    struct Key {
        int numKind, decPlaces;
        bool showSep, negRed, bold;
        long fore, back;
        int halign;
        bool operator==(const Key&) const = default;
    };
    const XlsxApi& xl;
    lxw_workbook* wb_;
    // A grid has a handful of looks: a short list beats hashing.
    std::vector<std::pair<Key, lxw_format*>> cache_;
};

// How the cells of one column are written when their row sets nothing of its own.
struct ColumnPlan {
    Resolved res;
    lxw_format* numberFmt = nullptr;
    lxw_format* textFmt = nullptr;
};

}  // namespace

bool fpSpread::ExportToXlsx(const QString& path, const QString& logPath, const QString& sheetName) {
    GridStore& s = *store_;
    const int rows = s.dataRowCnt();
    std::vector<int> cols;
    std::vector<int> outIndex(static_cast<size_t>(s.maxCols()) + 1, -1);
    for (int c = 1; c <= s.maxCols(); ++c)
        if (!s.cols[static_cast<size_t>(c)].hidden) {
            outIndex[static_cast<size_t>(c)] = static_cast<int>(cols.size());
            cols.push_back(c);
        }

    // Spans among the data rows (the column headers of a two-row header, copied
    // into the first rows for the export) become merged cells.
    std::vector<Span> merges;
    for (const Span& sp : s.spans) {
        if (sp.row < 1 || sp.row > rows || sp.col < 1) continue;
        if (sp.ncols < 2 && sp.nrows < 2) continue;
        merges.push_back(sp);
    }

    QString error;
    const QByteArray file = path.toUtf8();
    // Rows go out in order, so the workbook streams them to disk instead of
    // holding every cell: memory stays flat however long the grid is. Merged
    // cells need the whole sheet in memory; only small header areas have them.
    lxw_workbook_options options{};
    options.constant_memory = merges.empty() ? LXW_TRUE : LXW_FALSE;
    const XlsxApi* xl = Xlsx(&error);
    lxw_workbook* wb = xl ? xl->workbook_new_opt(file.constData(), &options) : nullptr;
    if (!wb) {
        if (xl) error = QStringLiteral("cannot create the workbook");  // else: why it did not load
    } else {
        const QByteArray name = sheetNameFor(sheetName).toUtf8();
        lxw_worksheet* ws = xl->workbook_add_worksheet(wb, name.constData());
        Formats formats(*xl, wb);
        std::vector<ColumnPlan> plans(static_cast<size_t>(s.maxCols()) + 1);
        for (size_t i = 0; i < cols.size(); ++i) {
            const auto x = static_cast<lxw_col_t>(i);
            const int c = cols[i];
            xl->worksheet_set_column(ws, x, x, std::max(1.0, s.cols[static_cast<size_t>(c)].width),
                                     nullptr);
            ColumnPlan& p = plans[static_cast<size_t>(c)];
            p.res = s.resolve(c, 0);
            p.numberFmt = formats.get(p.res.cellType == CellTypeNumber ? 2 : 0, p.res);
            p.textFmt = formats.get(1, p.res);
        }
        for (const Span& sp : merges) {
            // The visible columns of the span; the cell's own value is written over it below.
            int first = -1, last = -1;
            for (int c = sp.col; c < sp.col + sp.ncols && c <= s.maxCols(); ++c) {
                const int x = outIndex[static_cast<size_t>(c)];
                if (x < 0) continue;
                if (first < 0) first = x;
                last = x;
            }
            const int lastRow = std::min(sp.row + sp.nrows - 1, rows);
            if (first < 0 || (first == last && lastRow == sp.row)) continue;
            xl->worksheet_merge_range(
                ws, static_cast<lxw_row_t>(sp.row - 1), static_cast<lxw_col_t>(first),
                static_cast<lxw_row_t>(lastRow - 1), static_cast<lxw_col_t>(last), "",
                formats.get(1, s.resolve(sp.col, sp.row)));
        }
        std::string buffer, utf8;
        for (int r = 1; r <= rows && ws; ++r) {
            const RowData& rd = s.rows[static_cast<size_t>(r - 1)];
            // Rows with settings of their own (header and total rows) resolve cell by cell.
            const bool ownLook = rd.props || rd.cellProps;
            const auto xr = static_cast<lxw_row_t>(r - 1);
            const std::string& enc = rd.cells;
            size_t at = 0;
            for (int c = 0; c <= s.maxCols() && at < enc.size(); ++c) {
                rowcodec::RawCell cell = rowcodec::peek(enc, at);
                at = rowcodec::skip(enc, at);
                if (c == 0 || outIndex[static_cast<size_t>(c)] < 0) continue;
                if (cell.kind == ValKind::Empty || cell.kind == ValKind::CompError) continue;
                const auto xc = static_cast<lxw_col_t>(outIndex[static_cast<size_t>(c)]);
                const ColumnPlan& plan = plans[static_cast<size_t>(c)];
                Resolved own;
                if (ownLook) own = s.resolve(c, r);
                const Resolved& res = ownLook ? own : plan.res;
                const bool typed = res.cellType == CellTypeNumber;
                const bool noNumber =
                    res.cellType == CellTypeCheckBox || res.cellType == CellTypeButton;
                if (cell.cp949) {  // a bulk load's text, still in code page 949
                    utf8.clear();
                    AppendCp949AsUtf8(utf8, cell.text.data(), cell.text.size());
                    cell.text = utf8;
                }
                double num = cell.num;
                bool isNum =
                    !noNumber && (cell.kind == ValKind::Number || cell.kind == ValKind::CompNumber);
                if (!noNumber && !isNum && typed &&
                    GridStore::parseNumber(
                        QString::fromUtf8(cell.text.data(),
                                          static_cast<qsizetype>(cell.text.size())),
                        num))
                    isNum = true;
                if (isNum) {
                    xl->worksheet_write_number(
                        ws, xr, xc, num,
                        ownLook ? formats.get(typed ? 2 : 0, res) : plan.numberFmt);
                    continue;
                }
                // Codes and barcodes stay text, with the text format so the spreadsheet
                // does not turn them into numbers when they are edited.
                lxw_format* fmt = ownLook ? formats.get(1, res) : plan.textFmt;
                if (cell.kind == ValKind::Text && res.cellType != 13) {
                    buffer.assign(cell.text);
                } else {
                    const CellVal v = rowcodec::decode(enc, rowcodec::find(enc, c));
                    buffer = s.readText(c, r, res, v).toStdString();
                }
                xl->worksheet_write_string(ws, xr, xc, buffer.c_str(), fmt);
            }
        }
        const lxw_error rc = xl->workbook_close(wb);
        if (rc != LXW_NO_ERROR) error = QString::fromUtf8(xl->lxw_strerror(rc));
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
