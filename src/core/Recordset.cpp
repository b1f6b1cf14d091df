#include "core/Recordset.h"

#ifdef __linux__
#include <sys/mman.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define SV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SV_POISON(p, n) ((void)(p), (void)(n))
#define SV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "core/Errors.h"
#include "platform/Cp949.h"

namespace core {
namespace {

const int kErrNotFound = 3265;
const int kErrNoCurrentRow = 3021;
const int kErrClosed = 3704;
const int kErrBadArgs = 3001;

// Freed 64 KiB blocks kept for the next Recordset. The pool holds as many as the
// largest result released so far used (at least 32 MiB), so a report run again
// reuses memory that is already mapped instead of page-faulting fresh memory
// cell by cell; the price is that memory stays with the process.
//
// Blocks are cut from 2 MiB pieces; all but the first ones are mapped whole at once
// and backed by one large page where the system can: blocks from the general heap
// cost a page fault for every 4 KiB the first time they are written, and on a
// loaded or virtual machine that is most of the time a first read of a million
// rows takes (the copy into 4 KiB pages also misses the address cache more).
constexpr size_t kBlock = size_t{1} << 16;
constexpr size_t kPiece = size_t{2} << 20;
constexpr size_t kBlocksPerPiece = kPiece / kBlock;
constexpr int kSmallPieces = 2;

struct BlockPool {
    std::mutex lock;
    std::vector<void*> free;
    size_t limit = 512;
    // The free blocks are not unmapped at exit: a Recordset may still be released
    // by another static object's destructor.
};
BlockPool& Pool() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

char* MapPiece() {
#ifdef __linux__
    // Twice the size, then the ends cut off: a piece starts on a large-page boundary.
    void* m = mmap(nullptr, 2 * kPiece, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t at = reinterpret_cast<uintptr_t>(m);
    const uintptr_t aligned = (at + kPiece - 1) & ~(kPiece - 1);
    if (aligned > at) munmap(m, aligned - at);
    if (const size_t tail = at + 2 * kPiece - (aligned + kPiece))
        munmap(reinterpret_cast<void*>(aligned + kPiece), tail);
    char* p = reinterpret_cast<char*>(aligned);
    // The first pieces serve the many small results (a login, a lookup) and are mapped
    // page by page as they are written: a large page costs milliseconds to map. The
    // pieces after them serve large results and are mapped whole in one call instead
    // of a fault a page (kernels before 5.14 refuse that: the first writes map it).
    static std::atomic<int> mapped{0};
    if (mapped.fetch_add(1) >= kSmallPieces) {
        madvise(p, kPiece, MADV_HUGEPAGE);
        madvise(p, kPiece, MADV_POPULATE_WRITE);
    }
    return p;
#else
    return static_cast<char*>(::operator new(kPiece, std::align_val_t(kPiece)));
#endif
}

void UnmapPiece(uintptr_t p) {
    SV_UNPOISON(reinterpret_cast<void*>(p), kPiece);  // the address may be mapped anew
#ifdef __linux__
    munmap(reinterpret_cast<void*>(p), kPiece);
#else
    ::operator delete(reinterpret_cast<void*>(p), std::align_val_t(kPiece));
#endif
}

void* TakeBlock() {
    BlockPool& pool = Pool();
    {
        std::lock_guard<std::mutex> g(pool.lock);
        if (!pool.free.empty()) {
            void* p = pool.free.back();
            pool.free.pop_back();
            SV_UNPOISON(p, kBlock);
            return p;
        }
    }
    char* piece = MapPiece();
    std::lock_guard<std::mutex> g(pool.lock);
    // Taken from the back: the blocks of a piece go out in address order.
    for (size_t i = kBlocksPerPiece - 1; i > 0; --i) pool.free.push_back(piece + i * kBlock);
    SV_POISON(piece + kBlock, kPiece - kBlock);
    return piece;
}

// Gives back a released Recordset's blocks at once. Beyond the limit, pieces
// whose blocks are all free are unmapped.
void GiveBlocks(const std::vector<void*>& blocks) {
    BlockPool& pool = Pool();
    std::lock_guard<std::mutex> g(pool.lock);
    pool.limit = std::max(pool.limit, blocks.size());
    // A block in the pool belongs to nobody: under AddressSanitizer a read
    // through a released Recordset is reported there and then.
    for (void* p : blocks) SV_POISON(p, kBlock);
    pool.free.insert(pool.free.end(), blocks.begin(), blocks.end());
    if (pool.free.size() <= pool.limit) return;
    std::unordered_map<uintptr_t, size_t> freeIn;
    for (void* p : pool.free) ++freeIn[reinterpret_cast<uintptr_t>(p) & ~(kPiece - 1)];
    std::unordered_set<uintptr_t> unmap;
    size_t left = pool.free.size();
    for (const auto& [piece, n] : freeIn) {
        if (left <= pool.limit) break;
        if (n < kBlocksPerPiece) continue;
        unmap.insert(piece);
        left -= n;
    }
    if (unmap.empty()) return;
    std::erase_if(pool.free, [&](void* p) {
        return unmap.count(reinterpret_cast<uintptr_t>(p) & ~(kPiece - 1)) != 0;
    });
    for (uintptr_t piece : unmap) UnmapPiece(piece);
}

QString FoldName(const QString& name) { return name.toCaseFolded(); }

bool IsAscii(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

QString Decode(const char* p, size_t n) {
    if (n == 0) return QString();
    if (IsAscii(p, n)) return QString::fromLatin1(p, static_cast<qsizetype>(n));
    return platform::FromCp949(p, n);
}

// Equal without regard to the case of Latin letters. A byte from 0x81 up leads a
// double-byte character whose second byte must match exactly (it may look like a
// Latin letter).
bool EqualFold(const char* a, size_t na, const char* b, size_t nb) {
    if (na != nb) return false;
    for (size_t i = 0; i < na; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 0x81) {
            if (x != y || i + 1 >= na || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- Field

QString Field::Value() const { return rs_->CurrentValue(index_); }
QString Field::Name() const { return rs_->names_[index_]; }
int Field::DefinedSize() const { return rs_->sizes_[static_cast<size_t>(index_)]; }

// ---------------------------------------------------------------- building

static_assert(sizeof(uint32_t) << 14 == 1u << 16, "a block of row positions fills one block");
static_assert(sizeof(uint16_t) << 15 == 1u << 16, "a block of field offsets fills one block");

namespace {
// A NULL or empty cell among the cells appended one by one.
const unsigned long kNoText = std::numeric_limits<unsigned long>::max();
}  // namespace

Recordset::~Recordset() { ReleaseStorage(); }

void Recordset::ReleaseStorage() {
    std::vector<void*> pooled;
    pooled.swap(pooled_);
    pooled.insert(pooled.end(), pieces_.begin(), pieces_.end());
    pooled.insert(pooled.end(), offsets_.begin(), offsets_.end());
    GiveBlocks(pooled);
    for (void* p : own_) ::operator delete(p);
    std::vector<void*>().swap(own_);
    std::vector<char*>().swap(blocks_);
    std::vector<uint32_t*>().swap(pieces_);
    std::vector<uint16_t*>().swap(offsets_);
    std::vector<uint32_t>().swap(longRows_);
    std::string().swap(pending_);
    std::vector<unsigned long>().swap(pendingLengths_);
    built_ = 0;
    next_ = 0;
    allocated_ = 0;
    textBytes_ = 0;
}

void Recordset::AppendField(const QString& name, int definedSize) {
    names_ << name;
    sizes_.push_back(definedSize);
    const QString key = FoldName(name);
    // Two fields of one name: the name finds the first.
    if (!byName_.contains(key)) byName_.insert(key, static_cast<int>(names_.size() - 1));
}

char* Recordset::Reserve(size_t need, uint32_t* pos) {
    const size_t block = static_cast<size_t>(next_ >> kBlockShift);
    const size_t offset = static_cast<size_t>(next_ & (kBlockSize - 1));
    if (block < blocks_.size() && offset + need <= kBlockSize) {
        *pos = static_cast<uint32_t>(next_);
        next_ += need;
        return blocks_[block] + offset;
    }
    // A new block: the current one (if any) has no room for this piece.
    const bool first = blocks_.empty();
    if (first) ++need;  // position 0: the empty text
    const size_t start = blocks_.size();
    const size_t span = std::max<size_t>(1, (need + kBlockSize - 1) / kBlockSize);
    if ((static_cast<uint64_t>(start + span) << kBlockShift) > kLongRow)
        throw AppError(errOutOfMemory, "Out of memory");
    char* p;
    if (need <= kBlockSize) {
        p = static_cast<char*>(TakeBlock());
        pooled_.push_back(p);
        allocated_ += kBlockSize;
    } else {
        p = static_cast<char*>(::operator new(need));
        own_.push_back(p);
        allocated_ += need;
    }
    for (size_t i = 0; i < span; ++i) blocks_.push_back(p + i * kBlockSize);
    uint64_t at = static_cast<uint64_t>(start) << kBlockShift;
    if (first) {
        *p = 0;
        ++at;
        --need;
    }
    *pos = static_cast<uint32_t>(at);
    // After a piece longer than a block the next one starts past the numbers it covers.
    next_ = span > 1 ? static_cast<uint64_t>(start + span) << kBlockShift : at + need;
    return p + (at - (static_cast<uint64_t>(start) << kBlockShift));
}

void Recordset::CommitRow(const char* lo, size_t span, const char* const* values,
                          const unsigned long* lengths) {
    const unsigned n = static_cast<unsigned>(names_.size());
    uint32_t pos = 0;
    char* out = nullptr;
    if (lo) {
        out = Reserve(span + 1, &pos);
        memcpy(out, lo, span);
    }
    // A zero byte after every field ends its text in the copy.
    size_t sum = 0;
    uint32_t piece = pos;
    const bool longRow = span >= kEmpty;  // offsets would not fit in 16 bits
    if (longRow) {
        piece = kLongRow | static_cast<uint32_t>(longRows_.size() / n);
        for (unsigned i = 0; i < n; ++i) {
            const size_t at = values[i] ? static_cast<size_t>(values[i] - lo) : 0;
            if (values[i]) out[at + lengths[i]] = 0, sum += lengths[i];
            longRows_.push_back(values[i] ? pos + static_cast<uint32_t>(at) : 0);
        }
    }
    // The offsets go straight into their block, as many at a time as it has room for.
    constexpr size_t kSlots = size_t{1} << kOffsetShift;
    size_t cell = built_ * n;
    for (unsigned i = 0; i < n;) {
        const size_t slot = cell & (kSlots - 1);
        if (slot == 0) offsets_.push_back(static_cast<uint16_t*>(TakeBlock()));
        uint16_t* offset = offsets_.back() + slot;
        const unsigned m = static_cast<unsigned>(std::min<size_t>(n - i, kSlots - slot));
        for (unsigned k = 0; k < m; ++k, ++i) {
            const char* v = values[i];
            if (!v || longRow) {
                offset[k] = kEmpty;
                continue;
            }
            const size_t at = static_cast<size_t>(v - lo);
            out[at + lengths[i]] = 0;
            sum += lengths[i];
            offset[k] = static_cast<uint16_t>(at);
        }
        cell += m;
    }
    const size_t slot = built_ & ((size_t{1} << kRowShift) - 1);
    if (slot == 0) pieces_.push_back(static_cast<uint32_t*>(TakeBlock()));
    pieces_.back()[slot] = piece;
    ++built_;
    textBytes_ += sum;
}

void Recordset::AppendRow(const char* const* values, const unsigned long* lengths, unsigned n) {
    // The client library hands a row's fields in order inside the one buffer they came
    // in, each after its length (1 to 9 bytes; a NULL is one byte). Such a row is copied
    // in one piece; any other goes cell by cell.
    bool apart = n == static_cast<unsigned>(names_.size()) && pendingLengths_.empty();
    const char* lo = nullptr;
    const char* end = nullptr;
    unsigned last = 0;
    for (unsigned i = 0; apart && i < n; ++i) {
        const char* v = values[i];
        if (!v) continue;
        if (lo && (v <= end || static_cast<size_t>(v - end) > 9 * static_cast<size_t>(i - last))) {
            apart = false;
            break;
        }
        if (!lo) lo = v;
        end = v + lengths[i];
        last = i;
    }
    if (apart) {
        CommitRow(lo, static_cast<size_t>(end - lo), values, lengths);
        return;
    }
    for (unsigned i = 0; i < n; ++i) AppendCell(values[i], values[i] ? lengths[i] : 0);
}

void Recordset::AppendCell(const char* bytes, size_t len) {
    if (names_.isEmpty()) return;  // no row to hold it
    if (!bytes) len = 0;
    if (len) {
        if (const void* zero = memchr(bytes, 0, len))
            len = static_cast<size_t>(static_cast<const char*>(zero) - bytes);
        while (len && bytes[0] == ' ') ++bytes, --len;
        while (len && bytes[len - 1] == ' ') --len;
    }
    if (len) {
        pending_.append(bytes, len);
        pending_.push_back('\0');
    }
    pendingLengths_.push_back(len ? static_cast<unsigned long>(len) : kNoText);
    if (pendingLengths_.size() == static_cast<size_t>(names_.size())) AppendPending();
}

void Recordset::AppendPending() {
    // The pending texts lie one after the other, each with its zero byte: one piece.
    const size_t n = pendingLengths_.size();
    std::vector<const char*> values(n);
    std::vector<unsigned long> lengths(n);
    const char* lo = nullptr;
    const char* end = nullptr;
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        if (pendingLengths_[i] == kNoText) continue;
        values[i] = pending_.data() + at;
        lengths[i] = pendingLengths_[i];
        if (!lo) lo = values[i];
        end = values[i] + lengths[i];
        at += lengths[i] + 1;
    }
    CommitRow(lo, static_cast<size_t>(end - lo), values.data(), lengths.data());
    pending_.clear();
    pendingLengths_.clear();
}

void Recordset::AppendCell(const QString& text) {
    const QByteArray b = platform::ToCp949(text);
    AppendCell(b.constData(), static_cast<size_t>(b.size()));
}

void Recordset::FinishBuild() {
    // A partial last row is dropped so every row has all its cells.
    pending_.clear();
    pendingLengths_.clear();
    rows_ = names_.isEmpty() ? 0 : static_cast<int>(built_);
    pos_ = 0;
}

// ---------------------------------------------------------------- reading

void Recordset::EnsureOpen() const {
    if (state_ != adStateOpen)
        throw AppError(kErrClosed, "Operation is not allowed when the object is closed.");
}

int Recordset::ViewCount() const { return filtered_ ? static_cast<int>(view_.size()) : rows_; }
int Recordset::RowAt(int pos) const { return filtered_ ? view_[static_cast<size_t>(pos)] : pos; }

bool Recordset::Eof() const {
    EnsureOpen();
    return pos_ >= ViewCount();
}

void Recordset::MoveNext() {
    EnsureOpen();
    if (pos_ >= ViewCount())
        throw AppError(kErrNoCurrentRow,
                       "Either BOF or EOF is True, or the current record has been deleted.");
    ++pos_;
}

void Recordset::MoveFirst() {
    EnsureOpen();
    pos_ = 0;
}

int Recordset::RecordCount() const {
    EnsureOpen();
    return ViewCount();
}

int Recordset::FieldIndex(const QString& name) const { return byName_.value(FoldName(name), -1); }

Field Recordset::Fields(int index) const {
    EnsureOpen();
    if (index < 0 || index >= FieldCount())
        throw AppError(kErrNotFound, QString("Item cannot be found in the collection corresponding "
                                             "to the requested name or ordinal. (%1)")
                                         .arg(index));
    return Field(this, index);
}

Field Recordset::Fields(const QString& name) const {
    EnsureOpen();
    const int i = FieldIndex(name);
    if (i < 0)
        throw AppError(kErrNotFound, QString("Item cannot be found in the collection corresponding "
                                             "to the requested name or ordinal. (%1)")
                                         .arg(name));
    return Field(this, i);
}

const char* Recordset::CellData(int row, int col, size_t* len) const {
    const size_t n = static_cast<size_t>(names_.size());
    const uint32_t piece = PieceOf(static_cast<size_t>(row));
    uint32_t begin;
    if (piece & kLongRow) {
        begin = longRows_[(piece & ~kLongRow) * n + static_cast<size_t>(col)];
    } else {
        const size_t k = static_cast<size_t>(row) * n + static_cast<size_t>(col);
        const uint16_t offset = offsets_[k >> kOffsetShift][k & ((size_t{1} << kOffsetShift) - 1)];
        begin = offset == kEmpty ? 0 : piece + offset;
    }
    if (begin == 0) {
        *len = 0;
        return "";
    }
    const char* p = blocks_[begin >> kBlockShift] + (begin & (kBlockSize - 1));
    while (*p == ' ') ++p;
    size_t m = strlen(p);
    while (m && p[m - 1] == ' ') --m;
    *len = m;
    return p;
}

QString Recordset::CurrentValue(int col) const {
    EnsureOpen();
    if (pos_ >= ViewCount())
        throw AppError(kErrNoCurrentRow,
                       "Either BOF or EOF is True, or the current record has been deleted.");
    size_t len = 0;
    const char* p = CellData(RowAt(pos_), col, &len);
    return Decode(p, len);
}

QString Recordset::Cell(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= FieldCount()) return QString();
    size_t len = 0;
    const char* p = CellData(row, col, &len);
    return Decode(p, len);
}

QByteArray Recordset::CellBytes(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= FieldCount()) return QByteArray();
    size_t len = 0;
    const char* p = CellData(row, col, &len);
    return QByteArray(p, static_cast<qsizetype>(len));
}

std::string_view Recordset::CellView(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= FieldCount()) return {};
    size_t len = 0;
    const char* p = CellData(row, col, &len);
    return std::string_view(p, len);
}

size_t Recordset::OverheadBytes() const {
    size_t n = sizeof(*this) + (pieces_.size() + offsets_.size()) * kBlockSize +
               pieces_.capacity() * sizeof(void*) + offsets_.capacity() * sizeof(void*) +
               blocks_.capacity() * sizeof(void*) + pooled_.capacity() * sizeof(void*) +
               own_.capacity() * sizeof(void*) + longRows_.capacity() * sizeof(uint32_t) +
               pending_.capacity() + pendingLengths_.capacity() * sizeof(unsigned long) +
               view_.capacity() * sizeof(int) + sizes_.capacity() * sizeof(int) +
               (allocated_ - textBytes_);
    for (const QString& s : names_) n += sizeof(QString) + static_cast<size_t>(s.size()) * 2 * 2;
    return n;
}

// ---------------------------------------------------------------- filter and find

Recordset::Condition Recordset::ParseCondition(const QString& condition) const {
    const QString c = condition.trimmed();
    const int eq = c.indexOf('=');
    QString field = eq < 0 ? QString() : c.left(eq).trimmed();
    QString value = eq < 0 ? QString() : c.mid(eq + 1).trimmed();
    if (field.startsWith('[') && field.endsWith(']')) field = field.mid(1, field.size() - 2);
    Condition out;
    out.field = field.isEmpty() ? -1 : FieldIndex(field);
    if (out.field < 0)
        throw AppError(kErrBadArgs,
                       "Arguments are of the wrong type, are out of acceptable range, "
                       "or are in conflict with one another. (" +
                           condition + ")");
    if (value.size() >= 2 && value.startsWith('\'') && value.endsWith('\''))
        value = value.mid(1, value.size() - 2).replace("''", "'");
    out.text = platform::ToCp949(value.trimmed());
    return out;
}

bool Recordset::Matches(int row, const Condition& c) const {
    size_t len = 0;
    const char* p = CellData(row, c.field, &len);
    return EqualFold(p, len, c.text.constData(), static_cast<size_t>(c.text.size()));
}

void Recordset::Filter(const QString& condition) {
    EnsureOpen();
    if (condition.trimmed().isEmpty()) {
        filtered_ = false;
        view_.clear();
        view_.shrink_to_fit();
        filter_.clear();
        pos_ = 0;
        return;
    }
    const Condition c = ParseCondition(condition);
    std::vector<int> view;
    for (int r = 0; r < rows_; ++r)
        if (Matches(r, c)) view.push_back(r);
    view_.swap(view);
    filtered_ = true;
    filter_ = condition;
    pos_ = 0;
}

void Recordset::Find(const QString& condition, int skipRecords, int searchDirection) {
    EnsureOpen();
    const Condition c = ParseCondition(condition);
    const int n = ViewCount();
    if (searchDirection == adSearchBackward) {
        for (int p = std::min(pos_, n - 1) - skipRecords; p >= 0; --p)
            if (Matches(RowAt(p), c)) {
                pos_ = p;
                return;
            }
    } else {
        for (int p = pos_ + skipRecords; p < n; ++p)
            if (Matches(RowAt(p), c)) {
                pos_ = p;
                return;
            }
    }
    pos_ = n;  // no current row
}

void Recordset::Close() {
    EnsureOpen();
    state_ = adStateClosed;
    ReleaseStorage();
    std::vector<int>().swap(view_);
    rows_ = 0;
    pos_ = 0;
}

}  // namespace core
