#pragma once
// The statements of one kind of slip (sales or purchases), built from what a
// line holds: the header insert, the line inserts and updates, the condition
// under which a stored line still holds what the window knows of it, and the
// reading of a stored slip and of its lines. Nothing here runs a statement:
// the storage (SlipStorage) runs them and judges what they did.
#include <QString>
#include <QVarLengthArray>
#include <array>
#include <iterator>
#include <optional>

#include "core/Recordset.h"
#include "core/StoredTables.h"

namespace slips {

// Columns of the line grid.
enum SlipCol : int {
    colPName = 1,
    colPackQnt = 2,
    colPriceBx = 3,
    colPriceEa = 4,
    colQntBx = 5,
    colQntEa = 6,
    colTotal = 7,
    colIdx2 = 8,
    colPCode = 9,
    colDirty = 10,
    kSlipCols = 10,
};

// What a line row of the detail tables holds, as the slip window writes it or
// loaded it. The margin is written with a sales line but is no part of what the
// window compares: it follows the product's purchase price, not the line.
struct LineValues {
    QString pcode, pname;
    double packqnt = 0, price_bx = 0, price_ea = 0, qnt_bx = 0, qnt_ea = 0, total = 0;
    double magin = 0;
    // The compared values a loaded row held as NULL (a database made by another
    // tool may hold them; they read as "" and 0), a bit each in the order of the
    // line's columns, texts first. What the window writes is never NULL.
    unsigned nulls = 0;
    // Whether the stored row's match condition takes the two for one: every
    // value but the margin, NULLs included.
    bool operator==(const LineValues& other) const;
};

// Nearly always one state: kept inline, no allocation per loaded line.
using LineStates = QVarLengthArray<LineValues, 1>;

// The columns of a line row after idx1 and idx2, each once: the texts, then
// the numbers, the margin last (a sales line's only).
struct TextField {
    const char* name;
    QString LineValues::*value;
    int col;
    const char* caption;  // how a refusal names the field: "<caption>에 …"
    const char* subject;  // the caption with its subject particle: "<subject> 너무 깁니다"
};
inline constexpr TextField kTexts[] = {
    {"pcode", &LineValues::pcode, colPCode, "상품코드", "상품코드가"},
    {"pname", &LineValues::pname, colPName, "상품명", "상품명이"}};
struct NumberField {
    const char* name;
    double LineValues::*value;
    int col;
};
inline constexpr NumberField kNumbers[] = {{"packqnt", &LineValues::packqnt, colPackQnt},
                                           {"price_bx", &LineValues::price_bx, colPriceBx},
                                           {"price_ea", &LineValues::price_ea, colPriceEa},
                                           {"qnt_bx", &LineValues::qnt_bx, colQntBx},
                                           {"qnt_ea", &LineValues::qnt_ea, colQntEa},
                                           {"total", &LineValues::total, colTotal},
                                           {"magin", &LineValues::magin, 0}};
inline constexpr int kNumbersCompared = 6;  // the margin is written, never compared
inline constexpr int kTextCount = static_cast<int>(std::size(kTexts));
static_assert(kTextCount + kNumbersCompared <= 32, "a NULL bit for each compared value");

// Text of a number that is whole by nature (idx, idx2, seq).
QString IntText(long long v);

// What the statements build on of the tables as the server has them: how the
// line table's text columns exchange their characters (kTexts' order), and
// whether the unique keys are there.
struct TableShape {
    std::array<core::TextSet, kTextCount> sets{};
    // The columns' own set, as CONVERT names it ("utf8mb4"), for Unicode ones.
    std::array<QString, kTextCount> charsets;
    bool lineKey = true;    // (idx1, idx2) unique in the line table
    bool numberKey = true;  // (dealdate, ccode, seq) unique in the header table
    // As core::StoredTables tells it now.
    static TableShape Stored(const QString& tableM, const QString& tableD);
};

class SlipStatements {
  public:
    // `tableM` the header table, `tableD` its line table, as core::StoredTables
    // tells them at each statement (learned when the program connects).
    SlipStatements(const QString& tableM, const QString& tableD, bool sales);
    // The tables taken as `shape` tells, whatever the server has.
    SlipStatements(const QString& tableM, const QString& tableD, bool sales,
                   const TableShape& shape);

    const QString& tableM() const { return tableM_; }
    const QString& tableD() const { return tableD_; }
    bool sales() const { return sales_; }

    QString MasterInsert(const QString& dealdate, const QString& ccode, long seq,
                         const QString (&bigo)[3], const QString& userCode) const;
    // A line goes in only under a header that exists, looked at (and locked)
    // by the insert itself.
    QString LineInsert(long long idx, const LineValues& v, long idx2) const;
    // `was` is what the stored row must still hold.
    QString LineUpdate(long long idx, const LineValues& v, long idx2, const LineStates& was) const;
    // Removes the row under idx2 while it holds one of `was`.
    QString LineDelete(long long idx, long idx2, const LineStates& was) const;
    // " WHERE idx1 = … AND idx2 = …"
    QString LineWhere(long long idx, long idx2) const;
    // The condition a stored row meets while it holds one of `states`.
    QString Holds(const LineStates& states) const;
    // What a reading of line rows selects (StoredLine reads it back).
    const QString& LineFields() const;
    // The stored slip, header and lines in one statement; `which` picks the
    // header (alias m). Its rows: the header's id and remarks, then the line
    // fields from kHeaderFields on. The lines come in the order the line key
    // reads them, with no sort on the server; `sorted` asks the server for
    // line number order (a line table without the key, which orders nothing).
    QString ReadStored(const QString& which, bool sorted = false) const;
    // Whether the tables keep a line number to one row of a slip, and a slip
    // number to one header (their unique keys). Without them, the statements
    // and the save see to it themselves.
    bool LineKeyed() const;
    bool NumberKeyed() const;
    // Without the header key: the header `idx`'s number now and the id of the
    // first header stored under that number (0 rows when `idx` is gone), read
    // past any header of that number being stored at the same time.
    QString NumberHolder(long long idx) const;
    // Deletes the header `idx` (one whose number it gives up, before any line).
    QString HeaderDelete(long long idx) const;
    static constexpr int kHeaderFields = 4;
    // Row r of a recordset of LineFields(), read from its field `first` on:
    // what the row holds, exactly.
    LineValues StoredLine(const core::Recordset& rs, int r, int first = 0) const;
    // Where StoredLine finds the numbers as the server wrote them.
    static constexpr int kFirstNumber = 1 + kTextCount;

  private:
    TableShape Shape() const;

    QString tableM_, tableD_;
    bool sales_;
    std::optional<TableShape> fixed_;
    mutable QString lineFields_;
    mutable std::array<core::TextSet, kTextCount> lineFieldSets_{};
};

}  // namespace slips
