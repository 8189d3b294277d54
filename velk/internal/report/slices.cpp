#include "velk/internal/report/slices.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/diff/diff.h"
#include "velk/internal/diff/runs.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/literals/quote.h"
#include "velk/internal/unicode/unicode.h"
#include "velk/internal/naming/cpp_name.h"
#include "velk/internal/vocabulary/counting.h"
#include "velk/internal/report/bitsets.h"
#include "velk/internal/report/format_value.h"
#include "velk/internal/report/slice_elements.h"
#include "velk/internal/report/slice_groups.h"
#include "velk/internal/report/text_counts.h"

namespace velk::internal::report {

using reflect::Kind;
namespace diff = internal::diff;
namespace unicode = internal::unicode;

namespace {

constexpr double mostlyTextRatio = 0.90;
constexpr std::int64_t minLineCount = 4;
constexpr std::int64_t maxLineLength = 1024;
constexpr double lineEfficiencyFactor = 4;
constexpr std::int64_t textChunkSize = 64;
constexpr std::int64_t hexChunkSize = 16;

// operands are the type and the two values a node's difference is made of:
// for an interface holding values of one type on both sides, those values.
struct operands {
  const reflect::Type* t;
  reflect::Value x, y;
  bool dynamic = false;
};

operands operandsOf(const valueNode& v) {
  operands o{v.Type, v.ValueX, v.ValueY};
  if (o.t != nullptr && o.t->Kind() == Kind::Interface && !o.x.IsNil() && !o.y.IsNil()) {
    const reflect::Value ex = o.x.Elem(), ey = o.y.Elem();
    if (ex.Type() == ey.Type()) o = {ex.Type(), ex, ey, true};
  }
  return o;
}

// isByteSequence: a slice of the unnamed byte type in one block of memory,
// which reads as text.
bool isByteSequence(const reflect::Type* t) {
  return t->Kind() == Kind::Slice && t->Elem()->Kind() == Kind::Uint8 && t->Elem()->Name().empty() &&
         reflect::detail::opsOf(t).contiguous;
}

std::string_view bytesOf(const reflect::Value& v) {
  const std::int64_t n = v.Len();
  if (n == 0) return {};
  bool addressable = false;
  const void* p = reflect::detail::opsOf(v.Type()).index(v.UnsafeAddr(), 0, &addressable);
  return {static_cast<const char*>(p), static_cast<std::size_t>(n)};
}

// isPlain: a text or byte-sequence type without a name of its own, which
// the "strings.Join(" and "bytes.Join(" forms already name.
bool isPlain(const reflect::Type* t) { return t->Name().empty(); }

double editDensity(const diff::EditScript& es) {
  return static_cast<double>(es.Dist()) / static_cast<double>(es.size());
}


textRecord lineRecord(diffMode d, std::string text, textComment comment = {}) {
  return textRecord{d, "", makeLine(std::move(text)), false, std::move(comment)};
}

// withoutSpaces is s without its white-space characters; every other byte
// stays as it is.
std::string withoutSpaces(std::string_view s) {
  std::string out;
  while (!s.empty()) {
    const unicode::Decoded d = unicode::DecodeRune(s);
    if (!unicode::IsSpace(d.rune)) out += s.substr(0, static_cast<std::size_t>(d.size));
    s.remove_prefix(static_cast<std::size_t>(d.size));
  }
  return out;
}

// tripleQuoted is the lines form as a block between lines of three double
// quotes, or null when a line could not be read back unambiguously from
// it: one that blockLine refuses, or a change whose removed and inserted
// lines differ only in white space. rawLines are the lines of the list's
// records other than "...", in order.
textNodePtr tripleQuoted(const formatSettings& opts, const reflect::Type* t, const textList& list,
                         const std::vector<std::string_view>& rawLines) {
  // In C++ the block is a raw string literal, which no line may close early.
  if (opts.Cpp && !rawLinesFit(rawLines)) return nullptr;
  auto list2 = makeList();
  auto delimiter = [&opts, open = true]() mutable {
    const std::string_view d = !opts.Cpp ? tripleQuote : open ? rawOpen : rawClose;
    open = false;
    return textRecord{diffUnknown, "", makeLine(std::string(d)), true, {}};
  };
  list2->records.push_back(delimiter());
  std::unordered_set<std::string> prevRemoveLines, prevInsertLines;
  std::size_t next = 0;
  for (textRecord r : list.records) {
    if (!r.Value->Equal(*textEllipsis())) {
      if (next >= rawLines.size()) internal::assertionFailure();
      // A character split where the two texts meet leaves bytes that are
      // not UTF-8 in a line; a block would show them raw.
      const std::optional<std::string_view> line = blockLine(rawLines[next++]);
      if (!line) return nullptr;
      std::string normLine = withoutSpaces(*line);
      if (r.Diff == diffRemoved) {
        if (prevInsertLines.contains(normLine)) return nullptr;
        prevRemoveLines.insert(std::move(normLine));
      } else if (r.Diff == diffInserted) {
        if (prevRemoveLines.contains(normLine)) return nullptr;
        prevInsertLines.insert(std::move(normLine));
      }
      r.Value = makeLine(std::string(*line));
      r.ElideComma = true;
    }
    // Each run of adjacent changes is checked by itself.
    if (r.Diff != diffRemoved && r.Diff != diffInserted) {
      prevRemoveLines.clear();
      prevInsertLines.clear();
    }
    list2->records.push_back(std::move(r));
  }
  // The empty line after a final line feed is not shown.
  const textRecord& last = list2->records.back();
  if (last.Diff == diffIdentical) {
    if (auto* l = dynamic_cast<const textLine*>(last.Value.get()); l != nullptr && l->bytes().empty()) {
      list2->records.pop_back();
    }
  }
  list2->records.push_back(delimiter());

  textNodePtr out = makeWrap("(", list2, ")");
  if (t->Kind() == Kind::String) return isPlain(t) ? out : formatType(opts, t, out);
  // A block of bytes always names its type.
  return formatType(opts.WithTypeMode(emitType), t, out);
}

// sliceForm is the rendering the data of a node calls for.
enum class sliceForm : std::uint8_t {
  lines,        // text of printable lines, line by line
  textChunks,   // other text that is mostly characters, in quoted chunks
  hexDump,      // bytes that are no text, in hex with their printable column
  elementList,  // elements of a simple kind
};

// sliceData is what the forms read: the form, and for texts and byte
// sequences their bytes; for the lines form also the lines and the search
// over them, which decided the form.
struct sliceData {
  sliceForm form = sliceForm::elementList;
  std::string_view sx, sy;
  std::vector<std::string_view> linesX, linesY;
  diff::EditScript lineEdits;

  bool bytesEqual(std::int64_t ix, std::int64_t iy) const {
    return sx[static_cast<std::size_t>(ix)] == sy[static_cast<std::size_t>(iy)];
  }
  bool linesEqual(std::int64_t ix, std::int64_t iy) const {
    return linesX[static_cast<std::size_t>(ix)] == linesY[static_cast<std::size_t>(iy)];
  }
  std::string_view chunkOf(sequenceSide s, std::int64_t at, std::int64_t n) const {
    return (s == sequenceSide::x ? sx : sy).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
  }
};

// examineText decides the form of two texts (or byte sequences): lines when
// all is printable, in short lines, and lines do not change much more than
// bytes do; else text chunks when they are mostly characters; else a hex
// dump.
void examineText(sliceData& d) {
  const textCounts c = measureText(d.sx, d.sy);
  const bool isMostlyText =
      static_cast<double>(c.numValidRunes) > std::floor(mostlyTextRatio * static_cast<double>(c.numTotalRunes));
  d.form = isMostlyText ? sliceForm::textChunks : sliceForm::hexDump;
  // Lines need every character valid, which makes the text mostly
  // characters too: a lines form that cannot be a block is a join of texts.
  if (c.numValidRunes != c.numTotalRunes || c.numLines < minLineCount || c.maxLineLen > maxLineLength) return;
  d.linesX = splitLines(d.sx);
  d.linesY = splitLines(d.sy);
  // Both searches compare without side effects, so they take runs of
  // equal lines and bytes at once.
  d.lineEdits = diff::Difference(
      std::ssize(d.linesX), std::ssize(d.linesY),
      diff::WithRunsOf([&](std::int64_t ix, std::int64_t iy) { return diff::BoolResult(d.linesEqual(ix, iy)); },
                       [&](std::int64_t ix, std::int64_t iy) { return d.linesEqual(ix, iy); }));
  // Lines pay only while they do not change much more than bytes do: the
  // lines are taken when the byte search's script has at least
  // byteEditsForLines(...) edits, which the search finds out as soon as it
  // has made that many; its script is needed no further.
  const std::int64_t needed = byteEditsForLines(editDensity(d.lineEdits), std::ssize(d.sx) + std::ssize(d.sy));
  if (needed < 0) return;
  const bool lines = diff::DistReaches(
      diff::ForwardFirst(), std::ssize(d.sx), std::ssize(d.sy),
      diff::WithRuns{[&](std::int64_t ix, std::int64_t iy) { return diff::BoolResult(d.bytesEqual(ix, iy)); },
                     [&](std::int64_t ix, std::int64_t iy, std::int64_t n) {
                       return diff::EqualBytesForward(d.sx.data() + ix, d.sy.data() + iy, 1, n);
                     },
                     [&](std::int64_t ix, std::int64_t iy, std::int64_t n) {
                       return diff::EqualBytesBackward(d.sx.data() + ix, d.sy.data() + iy, 1, n);
                     }},
      needed);
  if (lines) d.form = sliceForm::lines;
}

// examineSlice gives the data of the two sides and the form they call for.
sliceData examineSlice(const operands& o) {
  sliceData d;
  if (o.t->Kind() == Kind::String) {
    d.sx = o.x.Str();
    d.sy = o.y.Str();
  } else if (isByteSequence(o.t)) {
    d.sx = bytesOf(o.x);
    d.sy = bytesOf(o.y);
  } else if (o.t->Kind() == Kind::Array || o.t->Kind() == Kind::Slice) {
    return d;  // elements of a simple kind
  } else {
    internal::assertionFailure();
  }
  examineText(d);
  return d;
}

// wrapSliceForm frames the records of a form: text as the join of its
// records, everything else as a composite of its type.
textNodePtr wrapSliceForm(formatSettings opts, const reflect::Type* t, sliceForm form,
                          std::shared_ptr<textList> list) {
  const bool isText = t->Kind() == Kind::String;
  if (opts.Cpp && isText && (form == sliceForm::lines || form == sliceForm::textChunks)) {
    // Adjacent string literals, which C++ joins into one.
    for (textRecord& r : list->records) r.ElideComma = true;
    return formatType(opts, t, makeWrap("(", std::move(list), ")"));
  }
  textNodePtr out = makeWrap("{", std::move(list), "}");
  if (form == sliceForm::hexDump || form == sliceForm::elementList) {
    // Bytes of a text that are no characters always show the type.
    if (isText) opts.TypeMode = emitType;
    return formatType(opts, t, out);
  }
  const std::string_view delim = form == sliceForm::lines ? "\n" : "";
  out = makeWrap(isText ? "strings.Join(" : "bytes.Join(", out, ", " + internal::literals::Quote(delim) + ")");
  return isPlain(t) ? out : formatType(opts, t, out);
}

// formatLines writes one line per record, as a block between lines of
// three double quotes where that reads unambiguously. The search over the
// lines is the one that chose the form.
textNodePtr formatLines(const formatSettings& opts, const reflect::Type* t, const sliceData& d) {
  std::vector<std::string_view> rawLines;
  auto list = groupSliceEdits(
      opts, d.lineEdits, std::ssize(d.linesX), std::ssize(d.linesY),
      [&](std::int64_t ix, std::int64_t iy) { return d.linesEqual(ix, iy); }, 1, "line",
      [&](sequenceSide s, std::int64_t at, std::int64_t, diffMode m) {
        const auto& lines = s == sequenceSide::x ? d.linesX : d.linesY;
        std::string_view line = lines[static_cast<std::size_t>(at)];
        rawLines.push_back(line);
        if (!opts.Cpp) return lineRecord(m, quoteString(line));
        // Joined without a separator, each line keeps its own line feed.
        const bool last = at + 1 == std::ssize(lines);
        return lineRecord(m, cppText(last ? std::string(line) : std::string(line) + "\n", t));
      });
  if (textNodePtr block = tripleQuoted(opts, t, *list, rawLines)) return block;
  return wrapSliceForm(opts, t, sliceForm::lines, std::move(list));
}

// formatTextChunks writes the texts, of type t, in quoted chunks of
// textChunkSize bytes.
std::shared_ptr<textList> formatTextChunks(const formatSettings& opts, const reflect::Type* t, const sliceData& d) {
  return searchAndGroupSlice(
      opts, std::ssize(d.sx), std::ssize(d.sy), [&](std::int64_t ix, std::int64_t iy) { return d.bytesEqual(ix, iy); },
      textChunkSize, "byte", [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode m) {
        const std::string_view chunk = d.chunkOf(s, at, n);
        return lineRecord(m, opts.Cpp ? cppText(chunk, t) : quoteString(chunk));
      });
}

// formatHexDump writes the bytes hexChunkSize to a record, in hex, each
// record with a comment of its printable characters.
std::shared_ptr<textList> formatHexDump(const formatSettings& opts, const sliceData& d) {
  return searchAndGroupSlice(
      opts, std::ssize(d.sx), std::ssize(d.sy), [&](std::int64_t ix, std::int64_t iy) { return d.bytesEqual(ix, iy); },
      hexChunkSize, "byte", [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode m) {
        const std::string_view chunk = d.chunkOf(s, at, n);
        std::string hex;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
          if (i > 0) hex += ", ";
          hex += literals::FormatHex(static_cast<unsigned char>(chunk[i]));
        }
        return lineRecord(m, std::move(hex),
                          commentString{fmt::format("{:c}|{}|", static_cast<char>(m), formatASCII(chunk))});
      });
}

// elementNoun is the noun that counts elements of type t: its kind, or in
// C++ its name where that is one word (doubles, ints).
std::string elementNoun(const formatSettings& opts, const reflect::Type* t) {
  if (!opts.Cpp) return std::string(reflect::KindName(t->Kind()));
  const std::string& name = naming::CppTypeName(t);
  return name.find_first_of(": <") == std::string::npos ? name : "element";
}

// formatElementList writes the elements of two sequences of a simple kind,
// as many to a record as their kind fits.
// The runs of equal elements the walk found (known) are taken as they are;
// only the pairs past them are compared.
std::shared_ptr<textList> formatElementList(const formatSettings& opts, const operands& o,
                                            const diff::KnownEqualRuns* known) {
  const sliceElements ex(o.x), ey(o.y);
  const auto elemChar = opts.Cpp ? naming::CharTypeOfArg(o.t, 0) : naming::charType::none;
  struct elementsEqual {
    const sliceElements& x;
    const sliceElements& y;
    const diff::KnownEqualRuns* known;
    bool operator()(std::int64_t ix, std::int64_t iy) const { return x.equal(ix, y, iy); }
    std::int64_t runForward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
      return known != nullptr ? knownRunForward(ix, iy, n) : x.runForward(ix, y, iy, n);
    }
    std::int64_t runBackward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
      return known != nullptr ? knownRunBackward(ix, iy, n) : x.runBackward(ix, y, iy, n);
    }
    // Apart, so that the search over sequences without known runs inlines
    // its run measures as before.
    [[gnu::noinline]] std::int64_t knownRunForward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
      return known->runForward(ix, iy, n, [this](std::int64_t i, std::int64_t j, std::int64_t m) {
        return x.runForward(i, y, j, m);
      });
    }
    [[gnu::noinline]] std::int64_t knownRunBackward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
      return known->runBackward(ix, iy, n, [this](std::int64_t i, std::int64_t j, std::int64_t m) {
        return x.runBackward(i, y, j, m);
      });
    }
  };
  return searchAndGroupSlice(
      opts, ex.size(), ey.size(), elementsEqual{ex, ey, known},
      elementChunkSize(o.t->Elem()), elementNoun(opts, o.t->Elem()),
      [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode m) {
        const sliceElements& e = s == sequenceSide::x ? ex : ey;
        std::string text;
        for (std::int64_t i = at; i < at + n; ++i) {
          if (i > at) text += ", ";
          if (opts.Cpp) text += cppScalar(e.at(i), elemChar, Kind::Slice);
          else e.append(text, i);
        }
        return lineRecord(m, std::move(text));
      });
}

}  // namespace

std::string formatASCII(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c < ' ' || c > '~') c = '.';
  }
  return out;
}

bool canFormatSliceDiff(const formatSettings& opts, const valueNode& v) {
  if (opts.DiffMode != diffUnknown) return false;
  if (v.NumDiff == 0) return false;
  if (!v.ValueX.IsValid() || !v.ValueY.IsValid()) return false;
  if (v.NumIgnored > 0 || v.NumTransformed > 0) return false;
  if (v.Type == nullptr) return false;
  const operands o = operandsOf(v);
  // A bitset is one literal while it fits a difference's text limit, and
  // shows its rows past it, however it was compared.
  if (isBitSet(o.t)) return isLongBitSet(o.t);
  if (v.NumCompared > 1 || (v.NumCompared == 1 && !v.Type->Name().empty())) return false;

  switch (o.t->Kind()) {
    case Kind::String: break;
    case Kind::Array:
    case Kind::Slice:
      // Elements known by names of their own (described enums) show them.
      if (!isSimpleElementKind(o.t->Elem()->Kind()) || reflect::detail::opsOf(o.t->Elem()).enumerator != nullptr) {
        return false;
      }
      if (o.t->Kind() == Kind::Slice && (o.x.Len() == 0 || o.y.Len() == 0)) return false;
      // Mostly different elements read better side by side at any length.
      if (v.NumDiff > v.NumSame) return true;
      break;
    default: return false;
  }
  return o.x.Len() >= vocabulary::minDiffSliceLength && o.y.Len() >= vocabulary::minDiffSliceLength;
}

textNodePtr formatSliceDiff(formatSettings opts, const valueNode& v) {
  if (opts.DiffMode != diffUnknown) internal::assertionFailure();
  if (v.Type == nullptr || !v.ValueX.IsValid() || !v.ValueY.IsValid()) internal::assertionFailure();
  const operands o = operandsOf(v);
  if (v.Type->Kind() == Kind::Interface) {
    // Both sides must hold values of one type, which the report names.
    if (!o.dynamic) internal::assertionFailure();
    opts.TypeMode = emitType;
  }
  if (isLongBitSet(o.t)) return formatBitSetRows(opts, o.t, o.x, o.y);
  const sliceData d = examineSlice(o);
  if (d.form == sliceForm::lines) return formatLines(opts, o.t, d);
  std::shared_ptr<textList> list = d.form == sliceForm::textChunks ? formatTextChunks(opts, o.t, d)
                                   : d.form == sliceForm::hexDump  ? formatHexDump(opts, d)
                                                                   : formatElementList(opts, o, v.KnownRuns.get());
  return wrapSliceForm(opts, o.t, d.form, std::move(list));
}

// A script of plain equality edits, dist of them not Identity, holds
// (bytes + dist) / 2 edits: its density, computed as editDensity does, only
// grows with dist, so the least dist is found by bisection.
std::int64_t byteEditsForLines(double lineDensity, std::int64_t bytes) {
  auto linesWin = [&](std::int64_t dist) {
    const double density = static_cast<double>(dist) / static_cast<double>((bytes + dist) / 2);
    return lineDensity < lineEfficiencyFactor * density;
  };
  if (bytes <= 0 || !linesWin(bytes)) return -1;
  std::int64_t lo = 0, hi = bytes;  // linesWin(hi); the answer is in (lo, hi]
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    (linesWin(mid) ? hi : lo) = mid;
  }
  return linesWin(lo) ? lo : hi;
}

}  // namespace velk::internal::report
