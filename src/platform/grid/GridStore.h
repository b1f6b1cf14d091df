#pragma once
// The grid's data: compact rows, cascading settings, header cells, spans and formulas.
// No Qt model/view code here, so the fill path stays cheap at 100,000 rows.
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::grid {

constexpr int kHeaderBase = -1000;  // header row k is kHeaderBase + k

// Settings that cascade sheet -> column -> row -> cell.
enum class Prop : uint8_t {
    CellType,
    DecPlaces,
    ShowSep,
    NumMin,
    NumMax,
    NegRed,
    HAlign,
    VAlign,
    Lock,
    BackColor,
    ForeColor,
    FontBold,
    FontItalic,
    FontUnderline,
    FontStrike,
    FontSize,
    FontName,
    Formula,
    ButtonText,
    ButtonColor,
    ButtonTextColor,
    ButtonPicture,
    MaxEditLen,
    ButtonTextPos,
    Count
};
constexpr int kPropCount = static_cast<int>(Prop::Count);

struct PropEntry {
    uint32_t seq;
    Prop prop;
    int64_t value;
};

// The settings made at one level for one target. Each carries the sequence number of the
// call that made it: the most recent one among the levels that cover a cell wins, which is
// the same as a broader setting clearing the narrower ones it covers.
struct PropSet {
    std::vector<PropEntry> entries;
    void set(Prop p, int64_t v, uint32_t seq);
    const PropEntry* find(Prop p) const;
    bool empty() const { return entries.empty(); }
};

// One cell's effective settings.
struct Resolved {
    int cellType = 1;
    int decPlaces = 2;
    bool showSep = false;
    double numMin = -99999999999999.0;
    double numMax = 99999999999999.0;
    bool negRed = false;
    int hAlign = -1;
    int vAlign = 0;
    bool lock = false;
    long backColor = -1;  // -1: none set
    long foreColor = -1;
    bool bold = false, italic = false, underline = false, strike = false;
    double fontSize = 9.0;
    int fontName = 0;           // interned string id
    int formula = 0;            // interned string id, 0 none
    bool formulaAtRow = false;  // formula set on the row or the cell (counts as data)
    int buttonText = 0;
    long buttonColor = -1, buttonTextColor = -1;
    int buttonPicture = -1;
    int buttonTextPos = 0;  // 0 text right of the picture, 1 left of it
    int maxEditLen = 0;
    bool operator==(const Resolved&) const = default;
};

// Stored value of one cell.
enum class ValKind : uint8_t { Empty = 0, Text = 1, Number = 2, CompNumber = 3, CompError = 4 };
struct CellVal {
    ValKind kind = ValKind::Empty;
    double num = 0;
    QString text;
    bool isData() const { return kind == ValKind::Text || kind == ValKind::Number; }
};

struct CellStyle {
    int col;
    PropSet props;
};

// One data row: all its cells (0 = row header .. MaxCols) in one byte string, each cell a
// tag byte then its payload (text: varint length + UTF-8; number: 8 bytes). A bulk load's
// database text keeps its code page 949 bytes under rowcodec::kCp949Tag and is converted
// when read: a list of 100,000 rows shows a screenful of them.
struct RowData {
    std::string cells;
    std::unique_ptr<PropSet> props;                     // row-level settings
    std::unique_ptr<std::vector<CellStyle>> cellProps;  // cell-level settings
    float height = 0;                                   // points; 0 = the default
    bool hidden = false;
    bool hasFormula = false;  // a row- or cell-level formula
};

struct ColData {
    PropSet props;
    double width = 9.0;
    bool hidden = false;
    int merge = 0;
    QString id;
};

struct HeaderRowData {
    double height = 0;           // points; 0 = the default header height
    std::vector<QString> texts;  // 0..MaxCols
    std::vector<uint8_t> flags;  // kTextSet: text given (else automatic), kBoldSet/kBold
    std::vector<long> fore;      // text colour of a cell; -1 = the header's own
    static constexpr uint8_t kTextSet = 1, kBoldSet = 2, kBold = 4;
    // Columns 0..maxCols; new columns come with no settings.
    void resize(size_t n) {
        texts.resize(n);
        flags.resize(n);
        fore.resize(n, -1);
    }
    void insert(size_t at, size_t n) {
        texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(at), n, QString());
        flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(at), n, 0);
        fore.insert(fore.begin() + static_cast<std::ptrdiff_t>(at), n, -1);
    }
    void erase(size_t at, size_t n) {
        const auto a = static_cast<std::ptrdiff_t>(at), b = static_cast<std::ptrdiff_t>(at + n);
        texts.erase(texts.begin() + a, texts.begin() + b);
        flags.erase(flags.begin() + a, flags.begin() + b);
        fore.erase(fore.begin() + a, fore.begin() + b);
    }
};

struct Span {
    int col, row, ncols, nrows;  // row in header numbering (-1000 + k) or data rows
};

class FormulaEngine;

class GridStore {
  public:
    GridStore();
    ~GridStore();

    // size
    int maxRows() const { return static_cast<int>(rows.size()); }
    int maxCols() const { return static_cast<int>(cols.size()) - 1; }
    void setMaxRows(int n);
    void setMaxCols(int n);
    void insertRows(int row, int n);  // keeps maxRows
    void deleteRows(int row, int n);  // keeps maxRows
    void insertCols(int col, int n);
    void deleteCols(int col, int n);
    int dataRowCnt() const;
    int dataColCnt() const;

    // raw cells
    CellVal get(int col, int row) const;
    void put(int col, int row, const CellVal& v);
    bool rowHasData(int row) const;

    // settings (made through setProp only: the kept looks below count on it)
    uint32_t nextSeq() { return ++seq_; }
    void setProp(int col, int row, Prop p, int64_t v, uint32_t seq);  // one level target
    Resolved resolve(int col, int row) const;
    // resolve() for painting: a cell of a row with no settings of its own looks as its
    // column does, so the answer is kept per column until a setting or the columns change.
    Resolved look(int col, int row) const;
    const PropEntry* best(int col, int row, Prop p) const;

    // strings and pictures used by settings
    int intern(const QString& s);
    const QString& str(int id) const { return strings_[static_cast<size_t>(id)]; }
    int addPicture(const QPixmap& p);
    const QPixmap& picture(int id) const { return pictures_[static_cast<size_t>(id)]; }

    // texts
    static QString formatNumber(double v, const Resolved& r);
    QString readText(int col, int row, const Resolved& r, const CellVal& v) const;  // GetText
    QString displayText(int col, int row, const Resolved& r, const CellVal& v) const;
    static bool parseNumber(const QString& s, double& out);
    static QString generalNumber(double v);
    double numericValue(const CellVal& v) const;

    // headers
    int headerRowIndex(int row) const;  // k for row 0 / -1000 + k, -1 when not a header row
    QString headerText(int col, int k) const;
    void setHeaderText(int col, int k, const QString& t);

    // spans
    const Span* spanAt(int col, int row) const;  // the span covering the cell, header numbering

    std::vector<RowData> rows;  // index = row - 1
    std::vector<ColData> cols;  // index = col (0 = row header)
    PropSet sheet;
    std::vector<HeaderRowData> headers;  // size = ColHeaderRows
    std::vector<Span> spans;
    double defaultRowHeight = 12.0;  // points
    double headerFontSize = 9.0;     // points
    bool headerFontBold = false;
    bool colHeadersShow = true, rowHeadersShow = true;
    long shadowColor = -1, shadowText = -1, gridColor = 0xC0C0C0L;
    long selBackColor = -1, selForeColor = -1;
    bool gridHoriz = true, gridVert = true;
    bool oddEven = false;
    long oddBack = -1, oddFore = -1, evenBack = -1, evenFore = -1;
    int mergeColCount = 0;

    std::unique_ptr<FormulaEngine> formulas;

  private:
    // Rows row.. (n of them, cut at the end) inserted as empty rows or removed
    // with empty rows added at the end; the count stays.
    void shiftRows(int row, int n, bool remove);

    uint32_t seq_ = 0;
    // Column looks kept by look(), valid while lookEpoch_ is their epoch.
    struct KeptLook {
        uint64_t epoch = 0;
        Resolved look;
    };
    mutable std::vector<KeptLook> keptLooks_;
    uint64_t lookEpoch_ = 1;
    std::vector<QString> strings_;
    QHash<QString, int> stringIds_;
    std::vector<QPixmap> pictures_;
};

// Row encoding helpers.
namespace rowcodec {
// Finds cell `col` in an encoded row; returns the offset of its tag or npos when past the end.
size_t find(const std::string& row, int col);
CellVal decode(const std::string& row, size_t at);
// The cell at `at` without making a QString: its kind and its number or UTF-8 text.
struct RawCell {
    ValKind kind = ValKind::Empty;
    double num = 0;
    std::string_view text;  // UTF-8, or code page 949 when cp949
    bool cp949 = false;
};
// The tag of a text cell stored in code page 949 (decode() reads it as ValKind::Text).
constexpr char kCp949Tag = 5;
// Whether a stored tag is a text cell (UTF-8 or code page 949).
inline bool isTextTag(char tag) {
    return tag == static_cast<char>(ValKind::Text) || tag == kCp949Tag;
}
RawCell peek(const std::string& row, size_t at);
size_t skip(const std::string& row, size_t at);
void set(std::string& row, int col, const CellVal& v);
// Rewrites the cell whose tag is at `at` (from find) in place. Trailing empty cells are
// not cut as set() cuts them, so this is for writing values, not for clearing.
void setAt(std::string& row, size_t at, const CellVal& v);
// Appends one encoded cell at the end of a row being built left to right.
void appendEmpty(std::string& row);
// A text given in code page 949, stored as it is (read back as FromCp949 gives it).
void appendCp949Text(std::string& row, std::string_view cp949);
void appendNumber(std::string& row, double v);
bool anyData(const std::string& row, int fromCol);
}  // namespace rowcodec

}  // namespace platform::grid
