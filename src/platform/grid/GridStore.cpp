/*
 * Keeps a grid's cells as one compact byte string per row, written and read by the rowcodec
 * functions: each cell is a tag byte, followed by a varint length and bytes for text or eight raw
 * bytes for a number. Texts read in CP949 keep their own tag until rewritten as UTF-8. Formatting
 * lives in property sets at sheet, column, row and cell level, each entry stamped with a sequence
 * number; best and resolve pick the highest number over the four levels, and look caches that
 * result per column while lookEpoch_ is unchanged. Row and column edits keep cells, cell styles,
 * spans and header rows aligned, and tell the formula engine, which adjusts references before rows
 * move. Texts are interned to integer ids so properties can hold them.
 */
#include "platform/grid/GridStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/Cp949.h"
#include "platform/TextLiteral.h"
#include "platform/grid/GridFormula.h"

namespace platform::grid {

// ---- PropSet -------------------------------------------------------------------------

void PropSet::set(Prop p, int64_t v, uint32_t seq) {
    // Each property is stored at most once per set: an existing entry is overwritten with the new
    // value and sequence number, otherwise a new one is appended.
    for (auto& e : entries) {
        if (e.prop == p) {
            e.value = v;
            e.seq = seq;
            return;
        }
    }
    entries.push_back({seq, p, v});
}

const PropEntry* PropSet::find(Prop p) const {
    for (const auto& e : entries)
        if (e.prop == p) return &e;
    return nullptr;
}

// ---- row codec -----------------------------------------------------------------------

namespace rowcodec {

// Little-endian base-128: 7 bits per byte, high bit set on all but the last byte. For example, 300
// is read from 0xAC 0x02. A truncated value stops at the string's end. The return value is the
// offset after the varint.
static size_t readVarint(const std::string& s, size_t at, uint32_t& v) {
    v = 0;
    int shift = 0;
    while (at < s.size()) {
        const auto b = static_cast<uint8_t>(s[at++]);
        v |= static_cast<uint32_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
    }
    return at;
}

static void writeVarint(std::string& s, uint32_t v) {
    while (v >= 0x80) {
        s.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    s.push_back(static_cast<char>(v));
}

size_t skip(const std::string& row, size_t at) {
    // The CP949 tag is not a ValKind, so it is tested before the cast. Its layout is the same as
    // Text: the tag, a varint length, then the bytes.
    if (row[at] == kCp949Tag) {
        uint32_t len = 0;
        at = readVarint(row, at + 1, len);
        return at + len;
    }
    const auto tag = static_cast<ValKind>(row[at]);
    ++at;
    switch (tag) {
        case ValKind::Text: {
            uint32_t len = 0;
            at = readVarint(row, at, len);
            return at + len;
        }
        case ValKind::Number:
        case ValKind::CompNumber:
            return at + sizeof(double);
        // Empty, computed errors and any other kind are the tag byte alone.
        default:
            return at;
    }
}

// Cells are numbered from 0, the row header cell included. npos means the encoding ends before
// this cell, which readers treat as an empty cell.
size_t find(const std::string& row, int col) {
    size_t at = 0;
    for (int c = 0; c < col; ++c) {
        if (at >= row.size()) return std::string::npos;
        at = skip(row, at);
    }
    return at < row.size() ? at : std::string::npos;
}

CellVal decode(const std::string& row, size_t at) {
    CellVal v;
    // npos or past the end yields a default-constructed CellVal, so get needs no separate check
    // for cells beyond a row's end.
    if (at == std::string::npos || at >= row.size()) return v;
    if (row[at] == kCp949Tag) {
        uint32_t len = 0;
        at = readVarint(row, at + 1, len);
        v.kind = ValKind::Text;
        // CP949 bytes are converted on reading and reported as plain Text, so callers of decode
        // cannot tell the two encodings apart; peek keeps that difference.
        v.text = FromCp949(row.data() + at, len);
        return v;
    }
    v.kind = static_cast<ValKind>(row[at]);
    ++at;
    switch (v.kind) {
        case ValKind::Text: {
            uint32_t len = 0;
            at = readVarint(row, at, len);
            v.text = QString::fromUtf8(row.data() + at, static_cast<qsizetype>(len));
            break;
        }
        case ValKind::Number:
        case ValKind::CompNumber:
            std::memcpy(&v.num, row.data() + at, sizeof(double));
            break;
        default:
            break;
    }
    return v;
}

RawCell peek(const std::string& row, size_t at) {
    RawCell c;
    if (at == std::string::npos || at >= row.size()) return c;
    c.cp949 = row[at] == kCp949Tag;
    c.kind = c.cp949 ? ValKind::Text : static_cast<ValKind>(row[at]);
    ++at;
    if (c.kind == ValKind::Text) {
        uint32_t len = 0;
        at = readVarint(row, at, len);
        // The view points into row's own buffer and is valid only until the row string is changed.
        c.text = std::string_view(row.data() + at, len);
    } else if (c.kind == ValKind::Number || c.kind == ValKind::CompNumber) {
        std::memcpy(&c.num, row.data() + at, sizeof(double));
    }
    return c;
}

static void encode(std::string& out, const CellVal& v) {
    // Text is always written with the Text tag as UTF-8, so rewriting a CP949 cell through set or
    // setAt converts it.
    out.push_back(static_cast<char>(v.kind));
    switch (v.kind) {
        case ValKind::Text: {
            const QByteArray u = v.text.toUtf8();
            writeVarint(out, static_cast<uint32_t>(u.size()));
            out.append(u.constData(), static_cast<size_t>(u.size()));
            break;
        }
        case ValKind::Number:
        case ValKind::CompNumber: {
            char b[sizeof(double)];
            std::memcpy(b, &v.num, sizeof(double));
            out.append(b, sizeof(double));
            break;
        }
        default:
            break;
    }
}

void set(std::string& row, int col, const CellVal& v) {
    // Walk to the cell, padding with empty cells when the row is shorter.
    size_t at = 0;
    int c = 0;
    while (c < col && at < row.size()) {
        at = skip(row, at);
        ++c;
    }
    // The row ends before col: the gap is filled with one-byte empty cells. Writing an empty cell
    // past the end changes nothing, so an empty row stays an empty string.
    if (c < col) {
        if (v.kind == ValKind::Empty) return;
        row.append(static_cast<size_t>(col - c), static_cast<char>(ValKind::Empty));
        at = row.size();
    }
    // The replacement covers exactly the old cell's bytes, so the cells after it keep their order
    // whatever the old and new sizes.
    size_t end = at < row.size() ? skip(row, at) : at;
    std::string enc;
    encode(enc, v);
    row.replace(at, end - at, enc);
    // Trailing empty cells cost nothing: cut them so empty rows stay empty strings.
    if (v.kind == ValKind::Empty && at + 1 == row.size()) {
        size_t keep = 0, pos = 0;
        while (pos < row.size()) {
            const size_t next = skip(row, pos);
            if (static_cast<ValKind>(row[pos]) != ValKind::Empty) keep = next;
            pos = next;
        }
        row.resize(keep);
    }
}

// at must be the start of an existing cell, as found by find, and not npos. Unlike set it neither
// pads nor trims.
void setAt(std::string& row, size_t at, const CellVal& v) {
    std::string enc;
    encode(enc, v);
    row.replace(at, skip(row, at) - at, enc);
}

// The append helpers build a row cell by cell from column 0, each call adding the next column.
void appendEmpty(std::string& row) { row.push_back(static_cast<char>(ValKind::Empty)); }

void appendCp949Text(std::string& row, std::string_view cp949) {
    row.push_back(kCp949Tag);
    writeVarint(row, static_cast<uint32_t>(cp949.size()));
    row.append(cp949);
}

void appendNumber(std::string& row, double v) {
    row.push_back(static_cast<char>(ValKind::Number));
    char b[sizeof(double)];
    std::memcpy(b, &v, sizeof(double));
    row.append(b, sizeof(double));
}

bool anyData(const std::string& row, int fromCol) {
    size_t at = 0;
    int c = 0;
    while (at < row.size()) {
        const char tag = row[at];
        // Only typed-in text and plain numbers count as data. Computed numbers and errors do not,
        // so rows that hold only formula results are caught by hasFormula instead.
        if (c >= fromCol && (isTextTag(tag) || tag == static_cast<char>(ValKind::Number)))
            return true;
        at = skip(row, at);
        ++c;
    }
    return false;
}

}  // namespace rowcodec

// ---- GridStore -----------------------------------------------------------------------

GridStore::GridStore() {
    // Id 0 is reserved for the empty text, so a property value of 0 can mean "none".
    strings_.emplace_back();  // id 0: the empty text
    stringIds_.insert(QString(), 0);
    // Index 0 of cols is the row header column, which keeps cols[col] aligned with 1-based
    // columns.
    cols.resize(1);
    cols[0].width = 4.0;
    headers.resize(1);
    headers[0].resize(1);
    // This becomes id 1, the default font name that resolve uses when no level sets one.
    intern(U("굴림"));
    formulas = std::make_unique<FormulaEngine>(*this);
}

GridStore::~GridStore() = default;

int GridStore::intern(const QString& s) {
    auto it = stringIds_.constFind(s);
    if (it != stringIds_.constEnd()) return it.value();
    const int id = static_cast<int>(strings_.size());
    strings_.push_back(s);
    stringIds_.insert(s, id);
    return id;
}

int GridStore::addPicture(const QPixmap& p) {
    pictures_.push_back(p);
    return static_cast<int>(pictures_.size()) - 1;
}

void GridStore::setMaxRows(int n) {
    n = std::max(0, n);
    // Shrinking drops the last rows with their cells and styles; growing appends default rows.
    rows.resize(static_cast<size_t>(n));
    formulas->structureChanged();
}

void GridStore::setMaxCols(int n) {
    // Any column change invalidates the per-column look cache.
    ++lookEpoch_;
    n = std::max(0, n);
    const int old = maxCols();
    cols.resize(static_cast<size_t>(n) + 1);
    for (auto& h : headers) h.resize(static_cast<size_t>(n) + 1);
    if (n < old) {
        for (auto& r : rows) {
            // Cells from n + 1 on are cut from each row, and cell styles beyond n are dropped.
            const size_t at = rowcodec::find(r.cells, n + 1);
            if (at != std::string::npos) r.cells.resize(at);
            if (r.cellProps) {
                auto& v = *r.cellProps;
                v.erase(std::remove_if(v.begin(), v.end(),
                                       [n](const CellStyle& cs) { return cs.col > n; }),
                        v.end());
            }
        }
    }
    formulas->structureChanged();
}

void GridStore::insertRows(int row, int n) { shiftRows(row, n, false); }

void GridStore::deleteRows(int row, int n) { shiftRows(row, n, true); }

void GridStore::shiftRows(int row, int n, bool remove) {
    const int max = maxRows();
    if (row < 1 || row > max || n <= 0) return;
    // n is clamped to the rows from `row` to the end. For example, with 10 rows, row 8 and n 5,
    // only 3 rows move.
    n = std::min(n, max - row + 1);
    // References are adjusted while the rows still hold their old positions, so the engine can see
    // where each formula lives.
    formulas->adjustRows(row, n, remove);
    const auto first = rows.begin() + (row - 1);
    // The n rows left empty: at the end after a removal, at `row` after an insert.
    auto emptied = remove ? rows.end() - n : first;
    // The row count stays fixed. A removal moves later rows up over the block; an insert moves
    // rows down, and the last n rows fall off the end.
    if (remove)
        std::move(first + n, rows.end(), first);
    else
        std::move_backward(first, rows.end() - n, rows.end());
    for (auto it = emptied; it != emptied + n; ++it) *it = RowData();
    formulas->structureChanged();
}

void GridStore::insertCols(int col, int n) {
    const int max = maxCols();
    // col may be maxCols() + 1, which appends at the end. The cols index is col itself, because
    // cols[0] is the row header column.
    if (col < 1 || col > max + 1 || n <= 0) return;
    ++lookEpoch_;
    cols.insert(cols.begin() + col, static_cast<size_t>(n), ColData());
    for (auto& h : headers) h.insert(static_cast<size_t>(col), static_cast<size_t>(n));
    for (auto& r : rows) {
        const size_t at = rowcodec::find(r.cells, col);
        // Rows whose encoding ends before col already read as empty there, so only longer rows get
        // n empty bytes inserted.
        if (at != std::string::npos)
            r.cells.insert(at, static_cast<size_t>(n), static_cast<char>(ValKind::Empty));
        if (r.cellProps)
            for (auto& cs : *r.cellProps)
                if (cs.col >= col) cs.col += n;
    }
    for (auto& s : spans)
        if (s.col >= col) s.col += n;
    formulas->structureChanged();
}

void GridStore::deleteCols(int col, int n) {
    const int max = maxCols();
    if (col < 1 || col > max || n <= 0) return;
    ++lookEpoch_;
    n = std::min(n, max - col + 1);
    cols.erase(cols.begin() + col, cols.begin() + col + n);
    for (auto& h : headers) h.erase(static_cast<size_t>(col), static_cast<size_t>(n));
    for (auto& r : rows) {
        const size_t a = rowcodec::find(r.cells, col);
        if (a != std::string::npos) {
            const size_t b = rowcodec::find(r.cells, col + n);
            // When col + n is past the row's end, everything from col onward is cut.
            r.cells.erase(a, (b == std::string::npos ? r.cells.size() : b) - a);
        }
        if (r.cellProps) {
            auto& v = *r.cellProps;
            v.erase(std::remove_if(
                        v.begin(), v.end(),
                        [&](const CellStyle& cs) { return cs.col >= col && cs.col < col + n; }),
                    v.end());
            for (auto& cs : v)
                if (cs.col >= col + n) cs.col -= n;
        }
    }
    // Spans starting in the deleted columns are dropped, and those to their right move left by n.
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [&](const Span& s) { return s.col >= col && s.col < col + n; }),
                spans.end());
    for (auto& s : spans)
        if (s.col >= col + n) s.col -= n;
    formulas->structureChanged();
}

bool GridStore::rowHasData(int row) const {
    const RowData& r = rows[static_cast<size_t>(row - 1)];
    return r.hasFormula || rowcodec::anyData(r.cells, 1);
}

int GridStore::dataRowCnt() const {
    // Scans from the bottom, so the result is the last row with data, or 0 when no row has any.
    for (int r = maxRows(); r >= 1; --r)
        if (rowHasData(r)) return r;
    return 0;
}

// The highest column holding text or a typed number in any row, or 0 if there is none. Column 0 is
// not counted.
int GridStore::dataColCnt() const {
    int best = 0;
    for (int r = 1; r <= maxRows(); ++r) {
        const std::string& s = rows[static_cast<size_t>(r - 1)].cells;
        size_t at = 0;
        int c = 0;
        while (at < s.size()) {
            const char tag = s[at];
            if (c >= 1 && (rowcodec::isTextTag(tag) || tag == static_cast<char>(ValKind::Number)))
                best = std::max(best, c);
            at = rowcodec::skip(s, at);
            ++c;
        }
    }
    return best;
}

CellVal GridStore::get(int col, int row) const {
    // Column 0 is accepted, so the row header cell can be read and written like the others.
    if (row < 1 || row > maxRows() || col < 0 || col > maxCols()) return {};
    const std::string& s = rows[static_cast<size_t>(row - 1)].cells;
    return rowcodec::decode(s, rowcodec::find(s, col));
}

void GridStore::put(int col, int row, const CellVal& v) {
    if (row < 1 || row > maxRows() || col < 0 || col > maxCols()) return;
    rowcodec::set(rows[static_cast<size_t>(row - 1)].cells, col, v);
}

void GridStore::setProp(int col, int row, Prop p, int64_t v, uint32_t seq) {
    ++lookEpoch_;
    // -1 selects a level: both -1 means the sheet, row -1 means a column, col -1 means a row,
    // otherwise a single cell. Row and cell sets are allocated only when first written.
    if (col == -1 && row == -1) {
        sheet.set(p, v, seq);
    } else if (row == -1) {
        if (col < 0 || col > maxCols()) return;
        cols[static_cast<size_t>(col)].props.set(p, v, seq);
    } else if (row >= 1 && row <= maxRows()) {
        RowData& r = rows[static_cast<size_t>(row - 1)];
        if (col == -1) {
            if (!r.props) r.props = std::make_unique<PropSet>();
            r.props->set(p, v, seq);
        } else {
            if (col < 0 || col > maxCols()) return;
            if (!r.cellProps) r.cellProps = std::make_unique<std::vector<CellStyle>>();
            auto it = std::find_if(r.cellProps->begin(), r.cellProps->end(),
                                   [col](const CellStyle& cs) { return cs.col == col; });
            if (it == r.cellProps->end()) {
                r.cellProps->push_back({col, {}});
                it = r.cellProps->end() - 1;
            }
            it->props.set(p, v, seq);
        }
        // hasFormula is recomputed from the row and all of its cells, so clearing one formula
        // keeps it true while another remains. A value of 0 (the empty text) counts as no formula.
        if (p == Prop::Formula) {
            bool any =
                r.props && r.props->find(Prop::Formula) && r.props->find(Prop::Formula)->value;
            if (r.cellProps)
                for (const auto& cs : *r.cellProps)
                    if (const auto* e = cs.props.find(Prop::Formula); e && e->value) any = true;
            r.hasFormula = any;
        }
    }
}

// The entry with the highest sequence number wins over sheet, column, row and cell. For example,
// sheet 3, column 7 and cell 5 give the column's entry. On a tie the level considered earlier
// keeps it.
const PropEntry* GridStore::best(int col, int row, Prop p) const {
    const PropEntry* b = sheet.find(p);
    auto consider = [&](const PropEntry* e) {
        if (e && (!b || e->seq > b->seq)) b = e;
    };
    if (col >= 0 && col <= maxCols()) consider(cols[static_cast<size_t>(col)].props.find(p));
    if (row >= 1 && row <= maxRows()) {
        const RowData& r = rows[static_cast<size_t>(row - 1)];
        if (r.props) consider(r.props->find(p));
        if (r.cellProps)
            for (const auto& cs : *r.cellProps)
                if (cs.col == col) consider(cs.props.find(p));
    }
    return b;
}

// Same rule as best, applied to every property at once. atRow records whether each winner came
// from the row or the cell level, which sets formulaAtRow.
Resolved GridStore::resolve(int col, int row) const {
    const PropEntry* bestE[kPropCount] = {};
    bool atRow[kPropCount] = {};
    auto take = [&](const PropSet& ps, bool rowLevel) {
        for (const auto& e : ps.entries) {
            const int i = static_cast<int>(e.prop);
            if (!bestE[i] || e.seq > bestE[i]->seq) {
                bestE[i] = &e;
                atRow[i] = rowLevel;
            }
        }
    };
    take(sheet, false);
    if (col >= 0 && col <= maxCols()) take(cols[static_cast<size_t>(col)].props, false);
    if (row >= 1 && row <= maxRows()) {
        const RowData& r = rows[static_cast<size_t>(row - 1)];
        if (r.props) take(*r.props, true);
        if (r.cellProps)
            for (const auto& cs : *r.cellProps)
                if (cs.col == col) take(cs.props, true);
    }
    Resolved out;
    auto i64 = [&](Prop p, int64_t def) {
        const auto* e = bestE[static_cast<int>(p)];
        return e ? e->value : def;
    };
    auto dbl = [&](Prop p, double def) {
        const auto* e = bestE[static_cast<int>(p)];
        // Real-valued properties keep a double's bits in the int64 value, so they are read back by
        // bit_cast and not by conversion.
        return e ? std::bit_cast<double>(e->value) : def;
    };
    out.cellType = static_cast<int>(i64(Prop::CellType, 1));
    out.decPlaces = static_cast<int>(i64(Prop::DecPlaces, 2));
    out.showSep = i64(Prop::ShowSep, 0) != 0;
    out.numMin = dbl(Prop::NumMin, out.numMin);
    out.numMax = dbl(Prop::NumMax, out.numMax);
    out.negRed = i64(Prop::NegRed, 0) != 0;
    out.hAlign = static_cast<int>(i64(Prop::HAlign, -1));
    out.vAlign = static_cast<int>(i64(Prop::VAlign, 0));
    out.lock = i64(Prop::Lock, 0) != 0;
    out.backColor = static_cast<long>(i64(Prop::BackColor, -1));
    out.foreColor = static_cast<long>(i64(Prop::ForeColor, -1));
    out.bold = i64(Prop::FontBold, 0) != 0;
    out.italic = i64(Prop::FontItalic, 0) != 0;
    out.underline = i64(Prop::FontUnderline, 0) != 0;
    out.strike = i64(Prop::FontStrike, 0) != 0;
    out.fontSize = dbl(Prop::FontSize, 9.0);
    out.fontName = static_cast<int>(i64(Prop::FontName, 1));
    out.formula = static_cast<int>(i64(Prop::Formula, 0));
    out.formulaAtRow = out.formula && atRow[static_cast<int>(Prop::Formula)];
    out.buttonText = static_cast<int>(i64(Prop::ButtonText, 0));
    out.buttonColor = static_cast<long>(i64(Prop::ButtonColor, -1));
    out.buttonTextColor = static_cast<long>(i64(Prop::ButtonTextColor, -1));
    out.buttonPicture = static_cast<int>(i64(Prop::ButtonPicture, -1));
    out.maxEditLen = static_cast<int>(i64(Prop::MaxEditLen, 0));
    out.buttonTextPos = static_cast<int>(i64(Prop::ButtonTextPos, 0));
    return out;
}

// A row with no row or cell properties resolves from sheet and column alone, so one kept look per
// column serves every such row until lookEpoch_ changes. Other rows are resolved fresh on each
// call.
Resolved GridStore::look(int col, int row) const {
    const bool plainRow = row >= 1 && row <= maxRows() &&
                          !rows[static_cast<size_t>(row - 1)].props &&
                          !rows[static_cast<size_t>(row - 1)].cellProps;
    if (!plainRow || col < 0 || col > maxCols()) return resolve(col, row);
    // The cache is rebuilt whenever the column count no longer matches.
    if (keptLooks_.size() != cols.size()) keptLooks_.assign(cols.size(), KeptLook());
    KeptLook& k = keptLooks_[static_cast<size_t>(col)];
    if (k.epoch != lookEpoch_) {
        k.look = resolve(col, row);
        k.epoch = lookEpoch_;
    }
    return k.look;
}

// ---- numbers and texts ---------------------------------------------------------------

static double roundHalfAway(double v, int places) {
    const double p = std::pow(10.0, places);
    const double scaled = v * p;
    // A tiny nudge keeps 1.005 and the like on the side a person expects.
    const double r = std::round(scaled + std::copysign(std::fabs(scaled) * 1e-14, scaled));
    return r / p;
}

QString GridStore::formatNumber(double v, const Resolved& r) {
    // Places are limited to 0..14 so the rounding and formatting stay in range.
    const int places = std::clamp(r.decPlaces, 0, 14);
    double rv = roundHalfAway(v, places);
    // Assigning 0 turns a -0 result into +0.
    if (rv == 0) rv = 0;  // no "-0"
    QString digits = QString::number(std::fabs(rv), 'f', places);
    if (r.showSep) {
        qsizetype dot = digits.indexOf(u'.');
        if (dot < 0) dot = digits.size();
        // Separators are inserted right to left from the integer part's end. For example,
        // "1234567.5" becomes "1234,567.5" and then "1,234,567.5".
        for (qsizetype i = dot - 3; i > 0; i -= 3) digits.insert(i, u',');
    }
    return rv < 0 ? u'-' + digits : digits;
}

QString GridStore::generalNumber(double v) {
    if (v == 0) return QStringLiteral("0");
    // 15 significant digits. Exponent forms fall back to 10 fixed decimals, and trailing zeros are
    // trimmed. For example, 1e-12 becomes "0.0000000000", which trims to "0".
    QString s = QString::number(v, 'g', 15);
    if (s.contains(u'e')) s = QString::number(v, 'f', 10);
    if (s.contains(u'.') && !s.contains(u'e')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

bool GridStore::parseNumber(const QString& in, double& out) {
    QString s = in.trimmed();
    // Commas are removed wherever they stand, and a trailing minus is taken as a sign, so "1,200-"
    // reads as -1200.
    s.remove(u',');
    if (s.isEmpty()) return false;
    bool neg = false;
    if (s.endsWith(u'-')) {
        neg = true;
        s.chop(1);
    }
    bool ok = false;
    double v = s.toDouble(&ok);
    if (!ok) return false;
    out = neg ? -v : v;
    return true;
}

double GridStore::numericValue(const CellVal& v) const {
    switch (v.kind) {
        case ValKind::Number:
        case ValKind::CompNumber:
            return v.num;
        case ValKind::Text: {
            double d = 0;
            // Text that does not parse as a number counts as 0, as do empty and error cells.
            return parseNumber(v.text, d) ? d : 0.0;
        }
        default:
            return 0.0;
    }
}

QString GridStore::readText(int col, int row, const Resolved& r, const CellVal& v) const {
    // What the cell shows, a number cell's number without thousands separators.
    if (!r.showSep) return displayText(col, row, r, v);
    Resolved plain = r;
    plain.showSep = false;
    return displayText(col, row, plain, v);
}

QString GridStore::displayText(int, int, const Resolved& r, const CellVal& v) const {
    switch (v.kind) {
        case ValKind::Empty:
        case ValKind::CompError:
            return QString();
        case ValKind::Text: {
            // Cell type 13 formats numbers with the cell's decimal places and separators; text
            // that parses as a number is formatted the same way.
            if (r.cellType == 13) {
                double d = 0;
                if (parseNumber(v.text, d)) return formatNumber(d, r);
            }
            return v.text;
        }
        case ValKind::Number:
        case ValKind::CompNumber:
            return r.cellType == 13 ? formatNumber(v.num, r) : generalNumber(v.num);
    }
    return QString();
}

// ---- headers and spans ---------------------------------------------------------------

int GridStore::headerRowIndex(int row) const {
    // Row 0 is header row 0, and kHeaderBase + k is header row k; any other row gives -1.
    if (row == 0) return 0;
    if (row >= kHeaderBase && row < kHeaderBase + static_cast<int>(headers.size()))
        return row - kHeaderBase;
    return -1;
}

QString GridStore::headerText(int col, int k) const {
    if (k < 0 || k >= static_cast<int>(headers.size()) || col < 0 || col > maxCols()) return {};
    const auto& h = headers[static_cast<size_t>(k)];
    const QString& t = h.texts[static_cast<size_t>(col)];
    // Text that was set, header rows after the first and column 0 return the stored text.
    // Otherwise the first header row shows column letters.
    if ((h.flags[static_cast<size_t>(col)] & HeaderRowData::kTextSet) || k != 0 || col == 0)
        return t;
    // Automatic column letters, as spreadsheets show them.
    QString s;
    // Bijective base 26. For example, col 28 gives m = 1 ('B'), then n = 1 gives 'A', so the
    // result is "AB".
    int n = col;
    while (n > 0) {
        const int m = (n - 1) % 26;
        s.prepend(QChar(u'A' + m));
        n = (n - 1) / 26;
    }
    return s;
}

void GridStore::setHeaderText(int col, int k, const QString& t) {
    if (k < 0 || k >= static_cast<int>(headers.size()) || col < 0 || col > maxCols()) return;
    auto& h = headers[static_cast<size_t>(k)];
    h.texts[static_cast<size_t>(col)] = t;
    h.flags[static_cast<size_t>(col)] |= HeaderRowData::kTextSet;
}

const Span* GridStore::spanAt(int col, int row) const {
    // A linear search in list order: the first span holding the cell is returned.
    for (const auto& s : spans)
        if (col >= s.col && col < s.col + s.ncols && row >= s.row && row < s.row + s.nrows)
            return &s;
    return nullptr;
}

}  // namespace platform::grid
