/*
 * Parses R1C1-style formulas (numbers, + - * /, unary signs, parentheses, cell references, ranges
 * and a fixed set of functions) into a flat node list, prints them back as text, and evaluates
 * them against the GridStore rows. FormulaEngine caches each compiled formula by its interned text
 * id and has three entry points: recalcAll repeats whole-sheet passes until values settle,
 * cellChanged follows one edited cell to the formulas that read it, and adjustRows rewrites the
 * row references of row and cell formulas when rows are inserted or deleted. Results go back into
 * the row encodings as CompNumber or CompError cells. While recalcAll runs, per-row cursors
 * remember places in each row's encoding, so reads and writes resume where the last one stopped.
 */
#include "platform/grid/GridFormula.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "platform/grid/GridStore.h"

namespace platform::grid {

// ---- parser --------------------------------------------------------------------------

namespace {

// Recursive descent over the upper-cased text: expr handles + and -, term * and /, unary the
// leading signs, primary the rest. So 2+3*4 builds Add(2, Mul(3,4)) and 1-2-3 builds
// Sub(Sub(1,2),3). Children are always pushed before their parent, so a node's kids have lower
// indexes than the node itself.
class Parser {
  public:
    // Upper-casing makes r1c1 and sum( parse like R1C1 and SUM(, and function names are stored
    // upper-case.
    explicit Parser(const QString& t) : s_(t.toUpper()) {}

    // A leading = is optional. The result is ok only if nothing failed, a root exists and every
    // character was consumed, so 1+2) or SUM(1 2) fails.
    FCompiled run() {
        FCompiled f;
        nodes_ = &f.nodes;
        skipWs();
        if (peek() == u'=') {
            ++i_;
        }
        f.root = expr();
        skipWs();
        f.ok = ok_ && f.root >= 0 && i_ == s_.size();
        // rowLocal is cleared when any reference or range end points anywhere but the formula's
        // own row by a relative 0: RC[-1] and RC1:RC5 keep it, R[-1]C or R5C2 clear it.
        for (const auto& n : f.nodes) {
            if (n.op == FNode::Ref && !(n.a.rowRel && n.a.row == 0)) f.rowLocal = false;
            if (n.op == FNode::Range && !(n.a.rowRel && n.a.row == 0 && n.b.rowRel && n.b.row == 0))
                f.rowLocal = false;
        }
        return f;
    }

  private:
    // Past the end a null QChar comes back, which is no digit, letter, space or operator, so every
    // loop below stops there.
    QChar peek() const { return i_ < s_.size() ? s_[i_] : QChar(); }
    void skipWs() {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }
    int add(FNode n) {
        nodes_->push_back(std::move(n));
        return static_cast<int>(nodes_->size()) - 1;
    }
    int bin(FNode::Op op, int l, int r) {
        FNode n;
        n.op = op;
        n.kids = {l, r};
        return add(std::move(n));
    }
    // Failure is sticky: ok_ stays false even when an outer call carries on, and -1 travels up as
    // the node index.
    int fail() {
        ok_ = false;
        return -1;
    }

    int expr() {
        int l = term();
        if (l < 0) return -1;
        for (;;) {
            skipWs();
            const QChar c = peek();
            if (c != u'+' && c != u'-') return l;
            ++i_;
            const int r = term();
            if (r < 0) return -1;
            l = bin(c == u'+' ? FNode::Add : FNode::Sub, l, r);
        }
    }
    int term() {
        int l = unary();
        if (l < 0) return -1;
        for (;;) {
            skipWs();
            const QChar c = peek();
            if (c != u'*' && c != u'/') return l;
            ++i_;
            const int r = unary();
            if (r < 0) return -1;
            l = bin(c == u'*' ? FNode::Mul : FNode::Div, l, r);
        }
    }
    int unary() {
        skipWs();
        if (peek() == u'-') {
            ++i_;
            const int k = unary();
            if (k < 0) return -1;
            FNode n;
            n.op = FNode::Neg;
            n.kids = {k};
            return add(std::move(n));
        }
        if (peek() == u'+') {
            ++i_;
            return unary();
        }
        return primary();
    }
    // Reads an optionally signed integer; when no digit follows, the position goes back to before
    // the sign, so a stray sign is left for the caller.
    bool readInt(int& v) {
        const qsizetype st = i_;
        bool neg = false;
        if (peek() == u'-' || peek() == u'+') {
            neg = peek() == u'-';
            ++i_;
        }
        const qsizetype ds = i_;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        if (i_ == ds) {
            i_ = st;
            return false;
        }
        v = s_.mid(ds, i_ - ds).toInt();
        if (neg) v = -v;
        return true;
    }
    // One coordinate after R or C: [n] relative, n absolute, nothing = relative 0.
    bool coord(int& v, bool& rel) {
        if (peek() == u'[') {
            ++i_;
            if (!readInt(v) || peek() != u']') return false;
            ++i_;
            rel = true;
            return true;
        }
        if (peek().isDigit()) {
            readInt(v);
            rel = false;
            return true;
        }
        v = 0;
        rel = true;
        return true;
    }
    // Tells a reference from a function name by the character after R: R5, R[ and RC start
    // references, while ROUND has O there and goes on as a name.
    bool looksLikeRef() const {
        if (peek() != u'R') return false;
        const QChar n = i_ + 1 < s_.size() ? s_[i_ + 1] : QChar();
        return n.isDigit() || n == u'[' || n == u'C';
    }
    // No letter may follow the column part, so R1C1X is rejected rather than read as R1C1 followed
    // by a name.
    bool ref(FRef& r) {
        if (peek() != u'R') return false;
        ++i_;
        if (!coord(r.row, r.rowRel)) return false;
        if (peek() != u'C') return false;
        ++i_;
        if (!coord(r.col, r.colRel)) return false;
        return !(peek().isLetter());
    }
    int primary() {
        skipWs();
        const QChar c = peek();
        if (c.isDigit() || c == u'.') {
            const qsizetype st = i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.')) ++i_;
            bool ok = false;
            FNode n;
            n.op = FNode::Num;
            n.num = s_.mid(st, i_ - st).toDouble(&ok);
            if (!ok) return fail();
            return add(std::move(n));
        }
        if (c == u'(') {
            ++i_;
            const int k = expr();
            skipWs();
            if (k < 0 || peek() != u')') return fail();
            ++i_;
            FNode n;
            n.op = FNode::Paren;
            n.kids = {k};
            return add(std::move(n));
        }
        if (looksLikeRef()) {
            FNode n;
            n.op = FNode::Ref;
            if (!ref(n.a)) return fail();
            skipWs();
            if (peek() == u':') {
                ++i_;
                skipWs();
                if (!ref(n.b)) return fail();
                n.op = FNode::Range;
            }
            return add(std::move(n));
        }
        if (c.isLetter()) {
            const qsizetype st = i_;
            while (i_ < s_.size() && s_[i_].isLetter()) ++i_;
            FNode n;
            n.op = FNode::Func;
            n.name = s_.mid(st, i_ - st);
            skipWs();
            if (peek() != u'(') return fail();
            ++i_;
            skipWs();
            if (peek() != u')') {
                for (;;) {
                    const int k = expr();
                    if (k < 0) return -1;
                    n.kids.push_back(k);
                    skipWs();
                    if (peek() == u',') {
                        ++i_;
                        continue;
                    }
                    break;
                }
            }
            if (peek() != u')') return fail();
            ++i_;
            // AVG is accepted beside AVERAGE; eval treats the two alike.
            static const QStringList known = {"SUM", "MIN",   "MAX", "AVERAGE",
                                              "AVG", "COUNT", "ABS", "ROUND"};
            if (!known.contains(n.name)) return fail();
            return add(std::move(n));
        }
        return fail();
    }

    QString s_;
    // Read position; the parse is ok only when it ends at s_.size().
    qsizetype i_ = 0;
    bool ok_ = true;
    // Points at the nodes of the FCompiled that run() is filling.
    std::vector<FNode>* nodes_ = nullptr;
};

// Prints one coordinate the way coord() reads it: absolute as the bare number, relative 0 as
// nothing, other offsets in brackets, so row relative -1 with column absolute 3 prints as R[-1]C3.
QString coordText(int v, bool rel) {
    if (!rel) return QString::number(v);
    if (v == 0) return QString();
    return u'[' + QString::number(v) + u']';
}

QString refText(const FRef& r) {
    return u'R' + coordText(r.row, r.rowRel) + u'C' + coordText(r.col, r.colRel);
}

// Rebuilds text with no spaces; parentheses come back only from Paren nodes. A Bad node, left by
// adjustRows, prints as #REF!, and a text holding it no longer parses, so its cell then evaluates
// to an error.
QString nodeText(const FCompiled& f, int i) {
    const FNode& n = f.nodes[static_cast<size_t>(i)];
    auto kid = [&](int k) { return nodeText(f, n.kids[static_cast<size_t>(k)]); };
    switch (n.op) {
        case FNode::Num:
            return GridStore::generalNumber(n.num);
        case FNode::Ref:
            return refText(n.a);
        case FNode::Range:
            return refText(n.a) + u':' + refText(n.b);
        case FNode::Add:
            return kid(0) + u'+' + kid(1);
        case FNode::Sub:
            return kid(0) + u'-' + kid(1);
        case FNode::Mul:
            return kid(0) + u'*' + kid(1);
        case FNode::Div:
            return kid(0) + u'/' + kid(1);
        case FNode::Neg:
            return u'-' + kid(0);
        case FNode::Paren:
            return u'(' + kid(0) + u')';
        case FNode::Func: {
            QStringList args;
            for (size_t k = 0; k < n.kids.size(); ++k) args << kid(static_cast<int>(k));
            return n.name + u'(' + args.join(u',') + u')';
        }
        case FNode::Bad:
            return QStringLiteral("#REF!");
    }
    return QString();
}

}  // namespace

// Parses without caching; FormulaEngine::compiled keeps parsed copies by text id.
FCompiled ParseFormula(const QString& text) { return Parser(text).run(); }

// A formula with no root prints as an empty text.
QString FormulaToText(const FCompiled& f) { return f.root >= 0 ? nodeText(f, f.root) : QString(); }

// ---- engine --------------------------------------------------------------------------

namespace {
// The cell after the one at `at`; empty and number cells, most of a list, without a call.
size_t nextCell(const std::string& cells, size_t at) {
    // The tag is each cell's first byte; a number cell is the tag followed by a raw double, as
    // eval's range walk also reads it.
    switch (static_cast<ValKind>(cells[at])) {
        case ValKind::Empty:
        case ValKind::CompError:
            return at + 1;
        case ValKind::Number:
        case ValKind::CompNumber:
            return at + 1 + sizeof(double);
        default:
            return rowcodec::skip(cells, at);
    }
}

// The rows r1..r2 and columns c1..c2 a reference or range node reads, for a formula in
// (fcol, frow); false for any other node.
bool ReadArea(const FNode& n, int fcol, int frow, int& r1, int& r2, int& c1, int& c2) {
    // A lone reference uses a as both ends. Ends are swapped into order, so R5C1:R2C1 reads rows
    // 2..5; the area is not clipped to the grid here.
    if (n.op != FNode::Ref && n.op != FNode::Range) return false;
    const FRef& a = n.a;
    const FRef& b = n.op == FNode::Range ? n.b : n.a;
    r1 = a.rowRel ? frow + a.row : a.row;
    r2 = b.rowRel ? frow + b.row : b.row;
    c1 = a.colRel ? fcol + a.col : a.col;
    c2 = b.colRel ? fcol + b.col : b.col;
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    return true;
}
}  // namespace

// Each interned formula text is parsed once and kept under its id.
const FCompiled& FormulaEngine::compiled(int id) {
    auto it = cache_.find(id);
    if (it != cache_.end()) return it->second;
    return cache_.emplace(id, ParseFormula(s_.str(id))).first->second;
}

// Cells outside the grid give the default Val; error results of other formulas pass their error
// on, and every other cell goes through numericValue.
FormulaEngine::Val FormulaEngine::cellValue(int col, int row) {
    if (row < 1 || row > s_.maxRows() || col < 1 || col > s_.maxCols()) return {};
    const CellVal v = s_.get(col, row);
    if (v.kind == ValKind::CompError) return {0, true};
    return {s_.numericValue(v), false};
}

// Relative parts are offsets from the formula's own cell: RC[-1] evaluated at column 5 reads
// column 4. A Range anywhere but directly as a function argument is an error, any error operand
// makes an arithmetic node an error, and so does division by zero.
FormulaEngine::Val FormulaEngine::eval(const FCompiled& f, int i, int col, int row) {
    const FNode& n = f.nodes[static_cast<size_t>(i)];
    auto kid = [&](int k) { return eval(f, n.kids[static_cast<size_t>(k)], col, row); };
    auto absRow = [&](const FRef& r) { return r.rowRel ? row + r.row : r.row; };
    auto absCol = [&](const FRef& r) { return r.colRel ? col + r.col : r.col; };
    switch (n.op) {
        case FNode::Num:
            return {n.num, false};
        case FNode::Ref:
            return cellValue(absCol(n.a), absRow(n.a));
        case FNode::Range:
            return {0, true};
        case FNode::Paren:
            return kid(0);
        // Negation keeps its operand's error flag.
        case FNode::Neg: {
            Val v = kid(0);
            v.v = -v.v;
            return v;
        }
        case FNode::Add:
        case FNode::Sub:
        case FNode::Mul:
        case FNode::Div: {
            const Val a = kid(0), b = kid(1);
            if (a.err || b.err) return {0, true};
            switch (n.op) {
                case FNode::Add:
                    return {a.v + b.v, false};
                case FNode::Sub:
                    return {a.v - b.v, false};
                case FNode::Mul:
                    return {a.v * b.v, false};
                default:
                    if (b.v == 0) return {0, true};
                    return {a.v / b.v, false};
            }
        }
        case FNode::Func: {
            // Aggregates walk ranges cell by cell; other arguments are plain values.
            double sum = 0, mn = 0, mx = 0;
            long count = 0;
            // take() feeds sum, min, max and count; the first value seeds min and max, so an
            // all-negative list does not report a maximum of 0.
            auto take = [&](double v) {
                if (count == 0) mn = mx = v;
                mn = std::min(mn, v);
                mx = std::max(mx, v);
                sum += v;
                ++count;
            };
            std::vector<Val> plain;
            for (int k : n.kids) {
                const FNode& a = f.nodes[static_cast<size_t>(k)];
                if (a.op == FNode::Range) {
                    // Range ends are ordered and clipped to the grid, so SUM(R1C1:R99999C1) reads
                    // only the rows that exist.
                    int r1 = absRow(a.a), r2 = absRow(a.b), c1 = absCol(a.a), c2 = absCol(a.b);
                    if (r1 > r2) std::swap(r1, r2);
                    if (c1 > c2) std::swap(c1, c2);
                    r1 = std::max(r1, 1);
                    r2 = std::min(r2, s_.maxRows());
                    c1 = std::max(c1, 1);
                    c2 = std::min(c2, s_.maxCols());
                    // Each row's cells are read in one walk along its encoding, not
                    // looked up one by one from its start: a row range of 31 day
                    // columns costs 31 steps, not 31 searches.
                    for (int r = r1; r <= r2; ++r) {
                        const std::string& cells = s_.rows[static_cast<size_t>(r - 1)].cells;
                        size_t at = findCell(c1, r);
                        int c = c1;
                        for (; c <= c2 && at != std::string::npos && at < cells.size(); ++c) {
                            // Empty and number cells, most of a list, are read right here.
                            const auto tag = static_cast<ValKind>(cells[at]);
                            // Empty and error cells in a range add nothing and are not counted by
                            // COUNT.
                            if (tag == ValKind::Empty || tag == ValKind::CompError) {
                                at += 1;
                            } else if (tag == ValKind::Number || tag == ValKind::CompNumber) {
                                double d = 0;
                                std::memcpy(&d, cells.data() + at + 1, sizeof(double));
                                take(d);
                                at += 1 + sizeof(double);
                            } else {
                                const rowcodec::RawCell cv = rowcodec::peek(cells, at);
                                // Text cells go through numericValue and count for COUNT as well
                                // as SUM; any other tag is only stepped over.
                                if (cv.kind == ValKind::Text)
                                    take(s_.numericValue(rowcodec::decode(cells, at)));
                                at = rowcodec::skip(cells, at);
                            }
                        }
                        // A row total usually stands right after the cells it adds up.
                        if (cursorsLive_ && c > c2) cursors_[static_cast<size_t>(r - 1)].set(c, at);
                    }
                } else {
                    // Non-range arguments are evaluated as expressions; their errors are left out
                    // of the aggregates but kept in plain, where ABS and ROUND see them.
                    const Val v = eval(f, k, col, row);
                    plain.push_back(v);
                    if (!v.err) take(v.v);
                }
            }
            const QString& fn = n.name;
            if (fn == u"SUM") return {sum, false};
            // MIN and MAX of no values give 0, while AVERAGE of no values gives an error.
            if (fn == u"MIN") return {count ? mn : 0, false};
            if (fn == u"MAX") return {count ? mx : 0, false};
            if (fn == u"COUNT") return {static_cast<double>(count), false};
            if (fn == u"AVERAGE" || fn == u"AVG") {
                if (!count) return {0, true};
                return {sum / static_cast<double>(count), false};
            }
            if (fn == u"ABS") {
                if (plain.size() != 1 || plain[0].err) return {0, true};
                return {std::fabs(plain[0].v), false};
            }
            // Places come from the second argument truncated to int: ROUND(7.25,1) scales to 72.5,
            // rounds half away from zero to 73 and gives 7.3.
            if (fn == u"ROUND") {
                if (plain.empty() || plain[0].err) return {0, true};
                const int places = plain.size() > 1 ? static_cast<int>(plain[1].v) : 0;
                const double p = std::pow(10.0, places);
                return {std::round(plain[0].v * p) / p, false};
            }
            return {0, true};
        }
        case FNode::Bad:
            return {0, true};
    }
    return {0, true};
}

// Outside recalcAll this is a plain search. Inside it, the row's cursor is reused when it sits at
// or before col, so reading columns 3, 4 and 5 in turn costs one step each; a cursor past col
// restarts from the row's start. Returns the offset of col's tag, or npos when the row ends first.
size_t FormulaEngine::findCell(int col, int row) {
    const std::string& cells = s_.rows[static_cast<size_t>(row - 1)].cells;
    if (!cursorsLive_) return rowcodec::find(cells, col);
    Cursor& k = cursors_[static_cast<size_t>(row - 1)];
    size_t at = 0;
    int c = 0;
    if (k.col >= 0 && k.col <= col) {
        at = k.at;
        c = k.col;
    }
    while (c < col && at < cells.size()) {
        at = nextCell(cells, at);
        ++c;
    }
    k.set(c, at);  // past the end: where the row's next cell would go
    return c == col && at < cells.size() ? at : std::string::npos;
}

// Returns true only when the stored value changes; an equal kind and, for numbers, an equal value
// leave the cell untouched, which is what lets recalcAll's passes and cellChanged's work list come
// to an end. before receives the old value.
bool FormulaEngine::storeResult(int col, int row, Val v, CellVal* before) {
    // During recalcAll the cell is found once, for reading and for writing.
    std::string& cells = s_.rows[static_cast<size_t>(row - 1)].cells;
    size_t at = std::string::npos;
    CellVal cur;
    if (cursorsLive_) {
        at = findCell(col, row);
        cur = rowcodec::decode(cells, at);  // empty past the row's end
    } else {
        cur = s_.get(col, row);
    }
    if (before) *before = cur;
    CellVal nv;
    if (v.err) {
        nv.kind = ValKind::CompError;
    } else {
        nv.kind = ValKind::CompNumber;
        nv.num = v.v;
    }
    if (cur.kind == nv.kind && (nv.kind != ValKind::CompNumber || cur.num == nv.num)) return false;
    if (!cursorsLive_) {
        s_.put(col, row, nv);
        return true;
    }
    Cursor& k = cursors_[static_cast<size_t>(row - 1)];
    if (at == std::string::npos) {
        if (k.col < 0) {  // a row too long to remember places in
            s_.put(col, row, nv);
            return true;
        }
        // Past the row's end (findCell left the cursor there): empty cells up to it, as
        // put() pads the row.
        cells.append(static_cast<size_t>(col - k.col + 1), static_cast<char>(ValKind::Empty));
        at = cells.size() - 1;
    }
    rowcodec::setAt(cells, at, nv);  // the cells after it may have moved, not this one
    k.set(col, at);
    return true;
}

// Per column the Formula entry with the higher seq wins between column and sheet; a value of 0
// means no formula. Columns are pushed in ascending order, which the binary_search in
// forEachFormulaCell relies on.
void FormulaEngine::collectColumnFormulas() {
    colFormulaCols_.clear();
    const PropEntry* sh = s_.sheet.find(Prop::Formula);
    for (int c = 1; c <= s_.maxCols(); ++c) {
        const PropEntry* e = s_.cols[static_cast<size_t>(c)].props.find(Prop::Formula);
        const PropEntry* b = (e && (!sh || e->seq > sh->seq)) ? e : sh;
        if (b && b->value) colFormulaCols_.push_back(c);
    }
}

template <class Fn>
void FormulaEngine::forEachFormulaCell(int row, Fn fn) {
    const RowData& rd = s_.rows[static_cast<size_t>(row - 1)];
    if (!rd.hasFormula) {
        for (int c : colFormulaCols_) {
            const PropEntry* e = s_.best(c, row, Prop::Formula);
            if (e && e->value) fn(c, static_cast<int>(e->value));
        }
        return;
    }
    const bool rowLevel = rd.props && rd.props->find(Prop::Formula);
    for (int c = 1; c <= s_.maxCols(); ++c) {
        bool candidate =
            rowLevel || std::binary_search(colFormulaCols_.begin(), colFormulaCols_.end(), c);
        if (!candidate && rd.cellProps)
            for (const auto& cs : *rd.cellProps)
                if (cs.col == c && cs.props.find(Prop::Formula)) candidate = true;
        if (!candidate) continue;
        const PropEntry* e = s_.best(c, row, Prop::Formula);
        if (e && e->value) fn(c, static_cast<int>(e->value));
    }
}

// Marks the globals stale so the next cellChanged rebuilds them for the current formula set. When
// changed is given, each cell whose value moved is appended once.
void FormulaEngine::recalcAll(CellList* changed) {
    collectColumnFormulas();
    globalsDirty_ = true;
    bool any = !colFormulaCols_.empty();
    if (!any)
        for (const auto& r : s_.rows)
            if (r.hasFormula) {
                any = true;
                break;
            }
    if (cleanNeeded_) {
        // Values computed by formulas that have since been removed.
        cleanNeeded_ = false;
        for (int r = 1; r <= s_.maxRows(); ++r) {
            const std::string& cells = s_.rows[static_cast<size_t>(r - 1)].cells;
            size_t at = 0;
            // Columns are counted from 0, the encoding's first cell, and each tag sets its cell's
            // size through nextCell.
            int c = 0;
            std::vector<int> stale;
            while (at < cells.size()) {
                const auto tag = static_cast<ValKind>(cells[at]);
                if (tag == ValKind::CompNumber || tag == ValKind::CompError) {
                    const PropEntry* e = s_.best(c, r, Prop::Formula);
                    if (!e || !e->value) stale.push_back(c);
                }
                at = nextCell(cells, at);
                ++c;
            }
            // Cells are cleared only after the walk, so the offsets it used stay valid.
            for (int sc : stale) s_.put(sc, r, CellVal());
        }
    }
    if (!any) return;
    // Passes repeat until nothing moves, which settles formulas that read other formulas
    // in any order. A pass whose every formula read only cells that did not change after
    // the read already holds the values the next pass would compute, so that confirming
    // pass is skipped: when a formula cell changes, the formulas evaluated before it in
    // the pass that may read it are looked for. Only the formula cells of the same row
    // and the ones reaching other rows (from earlier rows) can; a box around everything
    // the latter read rules most changes out at once. Past a budget of checks the pass
    // simply counts as unsettled, as every pass did before.
    struct Evaluated {
        int col, row, id;
    };
    std::vector<Evaluated> rowCells, reaching;  // this row's; other-row readers so far
    struct Box {
        int r1 = 1, r2 = 0, c1 = 1, c2 = 0;  // empty
        bool holds(int c, int r) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    } box;
    auto widen = [&](const FCompiled& f, int fcol, int frow) {
        for (const auto& n : f.nodes) {
            int r1, r2, c1, c2;
            if (!ReadArea(n, fcol, frow, r1, r2, c1, c2)) continue;
            if (box.r1 > box.r2) {
                box = {r1, r2, c1, c2};
            } else {
                box = {std::min(box.r1, r1), std::max(box.r2, r2), std::min(box.c1, c1),
                       std::max(box.c2, c2)};
            }
        }
    };
    // Entries before firstNew belong to the caller and stay out of the duplicate check.
    const size_t firstNew = changed ? changed->size() : 0;
    std::set<std::pair<int, int>> seen;  // from the second pass on; the first has no repeats
    // One fresh cursor per row; cursors from an earlier run could point into encodings changed
    // since.
    cursors_.assign(static_cast<size_t>(s_.maxRows()), Cursor());
    cursorsLive_ = true;
    // At most five passes. A formula reading one evaluated after it in the same pass needs another
    // pass per such link, so longer chains stop unsettled.
    for (int pass = 0; pass < 5; ++pass) {
        if (pass == 1 && changed)
            seen.insert(changed->begin() + static_cast<std::ptrdiff_t>(firstNew), changed->end());
        bool moved = false, unsettled = false;
        // On a 100-row sheet a pass allows 1024 + 3200 = 4224 dependency checks; once they are
        // spent, reads() answers true and the pass counts as unsettled.
        size_t budget = 1024 + 32 * static_cast<size_t>(s_.maxRows());
        reaching.clear();
        box = Box();
        for (int r = 1; r <= s_.maxRows(); ++r) {
            rowCells.clear();
            // Only the reaching formulas of earlier rows are checked through the box; this row's
            // are already in rowCells.
            const size_t reachingBefore = reaching.size();  // from earlier rows
            forEachFormulaCell(r, [&](int c, int id) {
                const FCompiled& f = compiled(id);
                const Val v = f.ok ? eval(f, f.root, c, r) : Val{0, true};
                if (storeResult(c, r, v)) {
                    moved = true;
                    if (changed && (pass == 0 || seen.insert({c, r}).second))
                        changed->push_back({c, r});
                    if (!unsettled) {
                        auto reads = [&](const Evaluated& e) {
                            if (budget == 0) return true;
                            --budget;
                            return dependsOn(compiled(e.id), e.col, e.row, c, r);
                        };
                        unsettled = dependsOn(f, c, r, c, r) ||
                                    std::any_of(rowCells.begin(), rowCells.end(), reads);
                        if (!unsettled && box.holds(c, r))
                            unsettled = std::any_of(
                                reaching.begin(),
                                reaching.begin() + static_cast<std::ptrdiff_t>(reachingBefore),
                                reads);
                    }
                }
                rowCells.push_back({c, r, id});
                // Only parsed formulas that read other rows join reaching and widen the box; a
                // failed parse reads nothing.
                if (f.ok && !f.rowLocal) {
                    reaching.push_back({c, r, id});
                    widen(f, c, r);
                }
            });
        }
        // Stops when no value moved or no moved value could have been read by a formula evaluated
        // earlier in the pass.
        if (!moved || !unsettled) break;
    }
    // Later single-cell updates go back to plain lookups.
    cursorsLive_ = false;
}

// globals_ lists the formula cells that read other rows, which cellChanged checks against every
// changed cell; formulaRows_ lists rows with formulas of their own.
void FormulaEngine::rebuildGlobals() {
    globals_.clear();
    formulaRows_.clear();
    collectColumnFormulas();
    for (int r = 1; r <= s_.maxRows(); ++r) {
        if (s_.rows[static_cast<size_t>(r - 1)].hasFormula) formulaRows_.push_back(r);
        forEachFormulaCell(r, [&](int c, int id) {
            if (!compiled(id).rowLocal) globals_.push_back({c, r});
        });
    }
    globalsDirty_ = false;
}

// Empty and error cells add 0 to a SUM, as in eval's range walk.
double FormulaEngine::sumContribution(const CellVal& v) const {
    if (v.kind == ValKind::Empty || v.kind == ValKind::CompError) return 0;
    return s_.numericValue(v);
}

// Returns -1 unless the formula is SUM over ranges only, so a lone reference or number argument
// disqualifies it; otherwise the number of its ranges that hold (col,row), so a cell inside two
// overlapping ranges counts 2.
int FormulaEngine::sumRangeHits(const FCompiled& f, int fcol, int frow, int col, int row) const {
    if (!f.ok || f.root < 0) return -1;
    const FNode& root = f.nodes[static_cast<size_t>(f.root)];
    if (root.op != FNode::Func || root.name != u"SUM") return -1;
    int hits = 0;
    for (int k : root.kids) {
        const FNode& a = f.nodes[static_cast<size_t>(k)];
        if (a.op != FNode::Range) return -1;
        int r1 = a.a.rowRel ? frow + a.a.row : a.a.row, r2 = a.b.rowRel ? frow + a.b.row : a.b.row;
        int c1 = a.a.colRel ? fcol + a.a.col : a.a.col, c2 = a.b.colRel ? fcol + a.b.col : a.b.col;
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        if (row >= r1 && row <= r2 && col >= c1 && col <= c2) ++hits;
    }
    return hits;
}

// True when any reference or range of f, placed at (fcol,frow), covers (col,row); a formula that
// did not parse depends on nothing.
bool FormulaEngine::dependsOn(const FCompiled& f, int fcol, int frow, int col, int row) const {
    if (!f.ok) return false;
    for (const auto& n : f.nodes) {
        int r1, r2, c1, c2;
        if (!ReadArea(n, fcol, frow, r1, r2, c1, c2)) continue;
        if (row >= r1 && row <= r2 && col >= c1 && col <= c2) return true;
    }
    return false;
}

// Walks a work list from the edited cell: each formula found to read a changed cell is evaluated
// again, and each result that actually changes joins the list, so effects spread until nothing
// moves or the budget is spent. Without before, totals are evaluated in full rather than adjusted
// by the difference.
void FormulaEngine::cellChanged(int col, int row, CellList* changed, const CellVal* before) {
    if (globalsDirty_)
        rebuildGlobals();
    else
        collectColumnFormulas();
    // No column formulas, no other-row readers and no rows with formulas: nothing can read the
    // change.
    if (colFormulaCols_.empty() && globals_.empty() && formulaRows_.empty()) return;
    // A changed cell with what it added to a SUM before and after, when both are known.
    struct Work {
        int col, row;
        bool known;
        double oldPart, newPart;
    };
    std::vector<Work> work;
    auto changedCell = [&](int c, int r, const CellVal* old) {
        Work w{c, r, old != nullptr, 0, 0};
        if (old && r >= 1 && r <= s_.maxRows() && c >= 1 && c <= s_.maxCols()) {
            w.oldPart = sumContribution(*old);
            w.newPart = sumContribution(s_.get(c, r));
        } else {
            w.known = false;
        }
        work.push_back(w);
    };
    changedCell(col, row, before);
    std::set<std::pair<int, int>> seen;
    // With 10 globals and 200 rows, 64 + 8 * 210 = 1744 work items are processed; work left after
    // that is not followed.
    size_t budget = 64 + 8 * (globals_.size() + static_cast<size_t>(s_.maxRows()));
    auto storeAndQueue = [&](int c, int r, Val v) {
        CellVal old;
        if (storeResult(c, r, v, &old)) {
            changedCell(c, r, &old);
            if (changed && seen.insert({c, r}).second) changed->push_back({c, r});
        }
    };
    auto evalStore = [&](int c, int r, int id) {
        const FCompiled& f = compiled(id);
        storeAndQueue(c, r, f.ok ? eval(f, f.root, c, r) : Val{0, true});
    };
    // The changed cell itself may carry a formula (a value typed over it is recomputed).
    if (row >= 1 && row <= s_.maxRows()) {
        const PropEntry* e = s_.best(col, row, Prop::Formula);
        if (e && e->value) evalStore(col, row, static_cast<int>(e->value));
    }
    // Items come off the back, so the latest change is followed first.
    while (!work.empty() && budget-- > 0) {
        const Work w = work.back();
        work.pop_back();
        const int c0 = w.col, r0 = w.row;
        if (r0 < 1 || r0 > s_.maxRows()) continue;
        forEachFormulaCell(r0, [&](int c, int id) {
            // A formula is not evaluated again for a change of its own cell. In the row only
            // rowLocal formulas are taken here; formulas reading other rows are reached through
            // globals_.
            if (c == c0) return;
            const FCompiled& f = compiled(id);
            if (f.rowLocal && dependsOn(f, c, r0, c0, r0)) evalStore(c, r0, id);
        });
        for (const auto& [gc, gr] : globals_) {
            if (gc == c0 && gr == r0) continue;
            const PropEntry* e = s_.best(gc, gr, Prop::Formula);
            if (!e || !e->value) continue;
            const FCompiled& f = compiled(static_cast<int>(e->value));
            if (!dependsOn(f, gc, gr, c0, r0)) continue;
            // A total over a long range follows the change by its difference.
            const int hits = w.known ? sumRangeHits(f, gc, gr, c0, r0) : -1;
            const CellVal cur = hits > 0 ? s_.get(gc, gr) : CellVal();
            // A total holding 100 whose ranges cover the cell once, with the cell going from 5 to
            // 8, becomes 100 + 1 * (8 - 5) = 103 without walking the range. Without a computed
            // number to start from, the total is evaluated in full.
            if (hits > 0 && cur.kind == ValKind::CompNumber) {
                storeAndQueue(gc, gr, Val{cur.num + hits * (w.newPart - w.oldPart), false});
                continue;
            }
            evalStore(gc, gr, static_cast<int>(e->value));
        }
    }
}

// ---- moving references with rows ----------------------------------------------------

void FormulaEngine::adjustRows(int at, int n, bool del) {
    // Maps an absolute row through the change; 0 when it was deleted.
    auto mapRow = [&](int r) {
        // Inserting 2 rows at 5 sends row 7 to 9 and leaves row 4; deleting rows 5..6 (at 5, n 2)
        // sends 5 and 6 to 0 and 7 to 5.
        if (r < at) return r;
        if (!del) return r + n;
        if (r >= at + n) return r - n;
        return 0;
    };
    // Only row-level and cell-level Formula entries are rewritten; column and sheet formulas are
    // left as they are.
    for (int r = 1; r <= s_.maxRows(); ++r) {
        RowData& rd = s_.rows[static_cast<size_t>(r - 1)];
        if (!rd.hasFormula) continue;
        const int newRow = mapRow(r);
        if (newRow == 0) continue;  // the row goes away with its formulas
        auto fix = [&](PropEntry* e) {
            if (!e || !e->value) return;
            // Each entry is re-parsed from its text; one that does not parse stays unchanged.
            FCompiled f = ParseFormula(s_.str(static_cast<int>(e->value)));
            if (!f.ok) return;
            bool bad = false;
            for (auto& node : f.nodes) {
                if (node.op != FNode::Ref && node.op != FNode::Range) continue;
                FRef* refs[2] = {&node.a, node.op == FNode::Range ? &node.b : nullptr};
                for (int k = 0; k < 2; ++k) {
                    FRef* fr = refs[k];
                    if (!fr) continue;
                    // Targets come from the old row r and are stored relative to newRow, so a
                    // relative reference keeps its cell: R[-3]C in row 10 with two rows inserted
                    // at 8 targets 7, which stays 7, and with the formula now in row 12 becomes
                    // R[-5]C.
                    const int target = fr->rowRel ? r + fr->row : fr->row;
                    int mapped = mapRow(target);
                    if (mapped == 0) {
                        if (node.op == FNode::Range) {
                            // A range end inside the deleted rows shrinks to what is left.
                            mapped = k == 0 ? at : at - 1;
                        } else {
                            // A single reference into deleted rows makes the whole formula #REF!.
                            bad = true;
                        }
                    }
                    fr->row = fr->rowRel ? mapped - newRow : mapped;
                }
                if (node.op == FNode::Range) {
                    const int r1 = node.a.rowRel ? newRow + node.a.row : node.a.row;
                    const int r2 = node.b.rowRel ? newRow + node.b.row : node.b.row;
                    if (r1 > r2 || r2 < 1) node.op = FNode::Bad;
                }
            }
            // #REF! does not parse, so the cell evaluates to an error from now on.
            if (bad) {
                e->value = s_.intern(QStringLiteral("#REF!"));
                return;
            }
            e->value = s_.intern(FormulaToText(f));
        };
        if (rd.props)
            for (auto& e : rd.props->entries)
                if (e.prop == Prop::Formula) fix(&e);
        if (rd.cellProps)
            for (auto& cs : *rd.cellProps)
                for (auto& e : cs.props.entries)
                    if (e.prop == Prop::Formula) fix(&e);
    }
    // Formulas moved, so the other-row reader list is rebuilt on the next cellChanged.
    globalsDirty_ = true;
}

}  // namespace platform::grid
