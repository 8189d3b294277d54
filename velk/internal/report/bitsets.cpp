#include "velk/internal/report/bitsets.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/report/folded_groups.h"
#include "velk/internal/report/format_value.h"

namespace velk::internal::report {
namespace {

// bitsOf is the text of the n bits of bitset v from bit `top` down, '0' and
// '1' in the order of its literal (the higher bits first).
std::string bitsOf(const reflect::Value& v, std::int64_t top, std::int64_t n) {
  const auto index = reflect::detail::opsOf(v.Type()).index;
  std::string out(static_cast<std::size_t>(n), '0');
  bool addressable = false;
  for (std::int64_t i = 0; i < n; ++i) {
    if (*static_cast<const bool*>(index(v.UnsafeAddr(), top - i, &addressable))) out[static_cast<std::size_t>(i)] = '1';
  }
  return out;
}

// bitRows read the two sides' bits in the order of their literals, cut
// into rows of bitSetRowBits counted from bit 0: row 0 holds the highest
// bits and is the only one that may be shorter. Positions count the bits in
// that order.
class bitRows {
 public:
  bitRows(const reflect::Value& x, const reflect::Value& y)
      : x_(x), y_(y), n_(x.Type()->Len()), offset_((bitSetRowBits - n_ % bitSetRowBits) % bitSetRowBits) {}

  std::int64_t size() const { return n_; }
  std::int64_t numRows() const { return (n_ + offset_) / bitSetRowBits; }
  std::int64_t rowOf(std::int64_t pos) const { return (pos + offset_) / bitSetRowBits; }
  std::int64_t rowBegin(std::int64_t row) const { return std::max<std::int64_t>(0, row * bitSetRowBits - offset_); }
  std::int64_t rowEnd(std::int64_t row) const { return std::min(n_, (row + 1) * bitSetRowBits - offset_); }

  std::string row(bool onX, std::int64_t r) const {
    return bitsOf(onX ? x_ : y_, n_ - 1 - rowBegin(r), rowEnd(r) - rowBegin(r));
  }
  // differing is how many bits of the row differ.
  std::int64_t differing(std::int64_t r) const {
    const auto index = reflect::detail::opsOf(x_.Type()).index;
    bool addressable = false;
    std::int64_t out = 0;
    for (std::int64_t bit = n_ - rowEnd(r); bit < n_ - rowBegin(r); ++bit) {
      out += *static_cast<const bool*>(index(x_.UnsafeAddr(), bit, &addressable)) !=
             *static_cast<const bool*>(index(y_.UnsafeAddr(), bit, &addressable));
    }
    return out;
  }
  // bitsNote names the bits of a row, the highest first.
  std::string bitsNote(std::int64_t r) const {
    const std::int64_t hi = n_ - 1 - rowBegin(r), lo = n_ - rowEnd(r);
    return hi == lo ? fmt::format("bit {}", lo) : fmt::format("bits {}..{}", hi, lo);
  }

 private:
  reflect::Value x_, y_;
  std::int64_t n_;
  std::int64_t offset_;  // positions the first row lacks
};

// rowGroups are the alternating runs of equal and of differing rows,
// counted in bits: a run of differing rows counts its differing bits as
// modified and the others as identical.
std::vector<diffStats> rowGroups(const bitRows& rows) {
  std::vector<diffStats> groups;
  bool lastDiffers = false;
  for (std::int64_t r = 0; r < rows.numRows(); ++r) {
    const std::int64_t n = rows.rowEnd(r) - rows.rowBegin(r), d = rows.differing(r);
    if (groups.empty() || (d > 0) != lastDiffers) groups.push_back(diffStats{"bit"});
    lastDiffers = d > 0;
    groups.back().NumIdentical += n - d;
    groups.back().NumModified += d;
  }
  return groups;
}

// rowWriter writes the groups row by row: an equal row from x, a differing
// one as its row of x and its row of y, one record of a run of changes.
class rowWriter final : public groupWriter {
 public:
  rowWriter(textList& list, const bitRows& rows, bool cpp) : list_(list), rows_(rows), cpp_(cpp) {}

  void writeEqual(std::int64_t from, std::int64_t n) override {
    if (n == 0) return;
    const std::int64_t first = rowAt(pos_ + from), end = rowAt(pos_ + from + n);
    for (std::int64_t r = first; r < end; ++r) append(diffIdentical, true, r);
  }
  void passEqual(std::int64_t n) override { pos_ += n; }
  std::int64_t changeRecords(const diffStats& ds) const override { return rowAt(pos_ + bits(ds)) - rowAt(pos_); }
  void writeChanges(const diffStats&, std::int64_t from, std::int64_t n) override {
    for (std::int64_t r = rowAt(pos_) + from; r < rowAt(pos_) + from + n; ++r) {
      append(diffRemoved, true, r);
      append(diffInserted, false, r);
    }
  }
  diffStats countChanges(const diffStats& ds, std::int64_t from, std::int64_t n) const override {
    diffStats out{ds.Name};
    for (std::int64_t r = rowAt(pos_) + from; r < rowAt(pos_) + from + n; ++r) {
      const std::int64_t d = rows_.differing(r);
      out.NumIdentical += rows_.rowEnd(r) - rows_.rowBegin(r) - d;
      out.NumModified += d;
    }
    return out;
  }
  void passChange(const diffStats& ds) override { pos_ += bits(ds); }
  void checkAllWritten() const override {
    if (pos_ != rows_.size()) internal::assertionFailure();
  }

 private:
  static std::int64_t bits(const diffStats& ds) { return ds.NumIdentical + ds.NumModified; }
  // rowAt is the row that starts at pos (or, at the end, the number of
  // rows): groups and what the fold shows of them start and end with rows.
  std::int64_t rowAt(std::int64_t pos) const {
    if (pos == rows_.size()) return rows_.numRows();
    const std::int64_t r = rows_.rowOf(pos);
    if (rows_.rowBegin(r) != pos) internal::assertionFailure();
    return r;
  }
  void append(diffMode d, bool onX, std::int64_t r) {
    const std::string bits = rows_.row(onX, r);
    std::string text = cpp_ ? "\"" + bits + "\"" : "0b" + bits;
    list_.records.push_back({d, "", makeLine(std::move(text)), cpp_, commentString{rows_.bitsNote(r)}});
  }

  textList& list_;
  const bitRows& rows_;
  const bool cpp_;
  std::int64_t pos_ = 0;  // the bits moved past
};

}  // namespace

bool isBitSet(const reflect::Type* t) {
  return t != nullptr && t->Kind() == reflect::Kind::Array && t->Elem()->Kind() == reflect::Kind::Bool &&
         reflect::detail::opsOf(t).leafEqual != nullptr && reflect::detail::opsOf(t).literal != nullptr;
}

bool isLongBitSet(const reflect::Type* t) { return isBitSet(t) && t->Len() > wholeBitSetBits; }

std::string bitSetLiteral(const reflect::Value& v) {
  const reflect::Type* t = v.Type();
  if (!isLongBitSet(t)) return reflect::detail::opsOf(t).literal(v.UnsafeAddr());
  return "0b" + bitsOf(v, t->Len() - 1, wholeBitSetBits) + "...";
}

textNodePtr formatBitSetRows(const formatSettings& opts, const reflect::Type* t, const reflect::Value& x,
                             const reflect::Value& y) {
  if (!isLongBitSet(t) || x.Type() != t || y.Type() != t) internal::assertionFailure();
  const bitRows rows(x, y);
  auto list = makeList();
  rowWriter w(*list, rows, opts.Cpp);
  const std::int64_t maxChanges = opts.LimitVerbosity ? opts.limits().sliceChanges : -1;
  writeFoldedGroups(*list, rowGroups(rows), {"bit", bitSetRowBits, maxChanges}, w);
  // Rows are the parts of a composite, which names its type; in C++ the
  // type's constructor reads them.
  formatSettings o = opts;
  if (o.Cpp || o.TypeMode == autoType) o.TypeMode = emitType;
  return formatType(o, t, o.Cpp ? makeWrap("(", list, ")") : makeWrap("{", list, "}"));
}

}  // namespace velk::internal::report
