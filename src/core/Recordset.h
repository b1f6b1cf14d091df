#pragma once
// The in-memory table every query result reaches its caller in: disconnected
// from the server, every value a text, positioned on its first row.
//
// Storage is compact on purpose (lists and reports read 100,000 rows): cell texts
// are kept as code page 949 bytes, each ended by a zero byte (so a text with a zero
// byte in it ends there), packed into large blocks; one 32-bit position per cell
// locates them. A QString is made only when a value is read.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class Recordset;

// One field of the current row, as `rs.Fields("code").Value()` reads it.
class Field {
  public:
    QString Value() const;
    QString Name() const;
    int DefinedSize() const;

  private:
    friend class Recordset;
    Field(const Recordset* rs, int index) : rs_(rs), index_(index) {}
    const Recordset* rs_;
    int index_;
};

// Record states and search directions as the callers name them.
enum : int { adStateClosed = 0, adStateOpen = 1 };
enum : int { adSearchForward = 1, adSearchBackward = -1 };

class Recordset {
  public:
    Recordset() = default;
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- Building (the database layer fills it; tests may too) ----
    // Fields are declared first, then cells row by row, left to right.
    void AppendField(const QString& name, int definedSize = 0);
    // A cell from bytes in code page 949; nullptr (SQL NULL) gives "". Every value read
    // is cut at its first zero byte and has the blanks at both ends removed.
    void AppendCell(const char* bytes, size_t len);
    void AppendCell(const QString& text);
    // A whole row of n cells (values[i] may be nullptr for NULL).
    void AppendRow(const char* const* values, const unsigned long* lengths, unsigned n);
    // Ends building: frees the slack and makes the first row current.
    void FinishBuild();

    // ---- Reading ----
    // EOF is a macro of the C library, hence the spelling.
    bool Eof() const;
    void MoveNext();
    void MoveFirst();
    // Rows, or while a filter is set the rows it lets through.
    int RecordCount() const;
    // A field of the current row by 0-based position or by name (letter case ignored).
    // An unknown field fails with error 3265; reading a value at EOF with error 3021.
    Field Fields(int index) const;
    Field Fields(const QString& name) const;
    QString Value(int index) const { return Fields(index).Value(); }
    QString Value(const QString& name) const { return Fields(name).Value(); }
    int FieldCount() const { return static_cast<int>(names_.size()); }
    // Position of a field by name, -1 when there is none.
    int FieldIndex(const QString& name) const;

    // "field = 'text'" (a quote inside the text doubled); "" brings back every row.
    // The first row that passes becomes current. Texts compare without regard to
    // the letter case of Latin letters.
    void Filter(const QString& condition);
    const QString& Filter() const { return filter_; }
    // From the current row (after skipping `skipRecords`), the first row matching
    // "field = 'text'" becomes current; EOF when there is none.
    void Find(const QString& condition, int skipRecords = 0, int searchDirection = adSearchForward);

    int State() const { return state_; }
    void Close();

    // ---- Whole-table access for grids (ignores the filter and the current row) ----
    int TotalRows() const { return rows_; }
    QString Cell(int row, int col) const;
    // The stored bytes of a cell (code page 949), without conversion.
    QByteArray CellBytes(int row, int col) const;
    // The same bytes in place, valid while the Recordset lives (bulk grid fills).
    std::string_view CellView(int row, int col) const;
    // Bytes held beyond the cell texts themselves (offsets, names, filter), for
    // memory accounting.
    size_t OverheadBytes() const;
    size_t TextBytes() const { return textBytes_; }

  private:
    friend class Field;
    struct Condition {
        int field = -1;
        QByteArray text;  // code page 949
    };
    Condition ParseCondition(const QString& condition) const;
    bool Matches(int row, const Condition& c) const;
    int RowAt(int pos) const;  // absolute row of a position in the current view
    int ViewCount() const;
    void EnsureOpen() const;
    const char* CellData(int row, int col, size_t* len) const;
    QString CurrentValue(int col) const;

    QStringList names_;
    std::vector<int> sizes_;
    QHash<QString, int> byName_;  // case-folded name -> first field of that name

    // Cell texts live in 64 KiB blocks, each text followed by a zero byte, a row's
    // texts together in one piece: a row read from the server is copied as the one
    // piece it arrives in (the bytes between its fields become the zero bytes), so a
    // row costs one copy, a 32-bit position and a 16-bit offset per field. Blanks at
    // both ends are skipped when a value is read. A position holds the block number
    // in its high bits and the offset in the low 16; a piece longer than a block gets
    // memory of its own that spans several block numbers, and a row of 64 KiB or
    // more keeps a full position per field in a table of its own. Position 0 is the
    // empty text. Blocks go back to a small pool when a Recordset goes, so the next
    // result reuses memory that is already mapped instead of page-faulting it afresh.
    static constexpr int kBlockShift = 16;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    static constexpr int kRowShift = 14;            // row positions: 16384 in a block
    static constexpr int kOffsetShift = 15;         // field offsets: 32768 in a block
    static constexpr uint32_t kLongRow = 1u << 31;  // marks a row position: index of a long row
    static constexpr uint16_t kEmpty = 0xFFFF;      // a field offset: NULL or ""
    void ReleaseStorage();
    // Room for `need` bytes in one piece; *pos is the position of its first byte.
    char* Reserve(size_t need, uint32_t* pos);
    // A row of FieldCount() fields whose texts lie in one buffer from `lo`, in order
    // and apart; `span` bytes from lo cover them all.
    void CommitRow(const char* lo, size_t span, const char* const* values,
                   const unsigned long* lengths);
    void AppendPending();
    uint32_t PieceOf(size_t row) const {
        return pieces_[row >> kRowShift][row & ((1u << kRowShift) - 1)];
    }
    std::vector<char*> blocks_;       // the address of every block number
    std::vector<void*> pooled_;       // 64 KiB blocks taken from the pool
    std::vector<void*> own_;          // memory of pieces longer than a block
    std::vector<uint32_t*> pieces_;   // position of every row's piece
    std::vector<uint16_t*> offsets_;  // offset of every field in its row's piece
    std::vector<uint32_t> longRows_;  // positions of the fields of long rows
    std::string pending_;             // cells appended one by one, until a row is whole
    std::vector<unsigned long> pendingLengths_;
    uint64_t next_ = 0;     // position of the next free byte
    size_t allocated_ = 0;  // bytes of blocks_ and own_
    size_t built_ = 0;      // rows committed
    size_t textBytes_ = 0;
    int rows_ = 0;

    bool filtered_ = false;
    std::vector<int> view_;  // rows the filter lets through
    QString filter_;
    int pos_ = 0;  // position in the view (or among all rows)
    int state_ = adStateOpen;
};

using RecordsetPtr = std::unique_ptr<Recordset>;

}  // namespace core
