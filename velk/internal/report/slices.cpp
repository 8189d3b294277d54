#include "velk/internal/report/slices.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/diff/diff.h"
#include "velk/internal/format/hex.h"
#include "velk/internal/format/quote.h"
#include "velk/internal/unicode/unicode.h"
#include "velk/internal/walk/counting.h"
#include "velk/internal/report/format_value.h"
#include "velk/internal/report/slice_elements.h"
#include "velk/internal/report/slice_groups.h"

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
constexpr std::string_view tripleQuote = R"(""")";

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

// isByteSequence: a slice of the unnamed byte type, which reads as text.
bool isByteSequence(const reflect::Type* t) {
  return t->Kind() == Kind::Slice && t->Elem()->Kind() == Kind::Uint8 && t->Elem()->Name().empty();
}

std::string_view bytesOf(const reflect::Value& v) {
  const std::int64_t n = v.Len();
  if (n == 0) return {};
  bool addressable = false;
  const void* p = v.Type()->Ops().index(v.UnsafeAddr(), 0, &addressable);
  return {static_cast<const char*>(p), static_cast<std::size_t>(n)};
}

// isPlain: a text or byte-sequence type without a name of its own, which
// the "strings.Join(" and "bytes.Join(" forms already name.
bool isPlain(const reflect::Type* t) { return t->Name().empty(); }

// textCounts measures the two texts of a node taken as one.
struct textCounts {
  std::int64_t numTotalRunes = 0;
  std::int64_t numValidRunes = 0;
  std::int64_t numLines = 0;
  std::int64_t maxLineLen = 0;
};

// decodeJoined decodes the character at byte i of sx followed by sy,
// including one that begins in sx and ends in sy.
unicode::Decoded decodeJoined(std::string_view sx, std::string_view sy, std::size_t i) {
  if (i >= sx.size()) return unicode::DecodeRune(sy.substr(i - sx.size()));
  const std::size_t left = sx.size() - i;
  if (left >= 4) return unicode::DecodeRune(sx.substr(i));
  char buf[8];
  std::memcpy(buf, sx.data() + i, left);
  const std::size_t right = std::min<std::size_t>(4, sy.size());
  if (right > 0) std::memcpy(buf + left, sy.data(), right);
  return unicode::DecodeRune(std::string_view(buf, left + right));
}

textCounts measureText(std::string_view sx, std::string_view sy) {
  textCounts c;
  std::int64_t lastLineIdx = 0;
  const std::size_t n = sx.size() + sy.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(i < sx.size() ? sx[i] : sy[i - sx.size()]);
    unicode::Decoded d{b, 1};
    // A continuation byte or a byte that starts no sequence is one bad
    // character by itself; only lead bytes need decoding.
    if (b >= 0x80) d = b < 0xC2 || b > 0xF4 ? unicode::Decoded{unicode::RuneError, 1} : decodeJoined(sx, sy, i);
    ++c.numTotalRunes;
    if (d.rune != unicode::RuneError && (unicode::IsPrint(d.rune) || unicode::IsSpace(d.rune))) ++c.numValidRunes;
    if (d.rune == U'\n') {
      const auto at = static_cast<std::int64_t>(i);
      c.maxLineLen = std::max(c.maxLineLen, at - lastLineIdx);
      lastLineIdx = at + 1;
      ++c.numLines;
    }
    i += static_cast<std::size_t>(d.size);
  }
  return c;
}

// splitLines cuts s at every line feed: k line feeds give k + 1 lines.
std::vector<std::string_view> splitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t nl = s.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(s.substr(start));
      return lines;
    }
    lines.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
}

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
// it: one that looks like a delimiter, one with a non-printable character,
// or a change whose removed and inserted lines differ only in white space.
// rawLines are the lines of the list's records other than "...", in order.
textNodePtr tripleQuoted(const formatOptions& opts, const reflect::Type* t, const textList& list,
                         const std::vector<std::string_view>& rawLines) {
  auto list2 = makeList();
  auto delimiter = [] { return textRecord{diffUnknown, "", makeLine(std::string(tripleQuote)), true, {}}; };
  list2->records.push_back(delimiter());
  std::unordered_set<std::string> prevRemoveLines, prevInsertLines;
  std::size_t next = 0;
  for (textRecord r : list.records) {
    if (!r.Value->Equal(*textEllipsis())) {
      if (next >= rawLines.size()) internal::assertionFailure();
      std::string_view line = rawLines[next++];
      // Lines ended by a carriage return and a line feed read as plain lines.
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (line.starts_with('\r')) line.remove_prefix(1);
      const std::string normLine = withoutSpaces(line);
      // A character split where the two texts meet leaves bytes that are
      // not UTF-8 in a line; a block would show them raw.
      bool ok = !line.starts_with(tripleQuote) && !line.starts_with("...") && unicode::ValidUTF8(line) &&
                unicode::AllRunes(line, [](char32_t c) { return unicode::IsPrint(c) || c == U'\t'; });
      if (r.Diff == diffRemoved) {
        ok = ok && !prevInsertLines.contains(normLine);
        prevRemoveLines.insert(std::move(normLine));
      } else if (r.Diff == diffInserted) {
        ok = ok && !prevRemoveLines.contains(normLine);
        prevInsertLines.insert(std::move(normLine));
      }
      if (!ok) return nullptr;
      r.Value = makeLine(std::string(line));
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
  if (t->Kind() == Kind::String) return isPlain(t) ? out : opts.FormatType(t, out);
  // A block of bytes always names its type.
  return opts.WithTypeMode(emitType).FormatType(t, out);
}

}  // namespace

std::string formatASCII(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c < ' ' || c > '~') c = '.';
  }
  return out;
}

bool formatOptions::CanFormatDiffSlice(const valueNode& v) const {
  if (DiffMode != diffUnknown) return false;
  if (v.NumDiff == 0) return false;
  if (!v.ValueX.IsValid() || !v.ValueY.IsValid()) return false;
  if (v.NumIgnored > 0 || v.NumTransformed > 0) return false;
  if (v.Type == nullptr) return false;
  if (v.NumCompared > 1 || (v.NumCompared == 1 && !v.Type->Name().empty())) return false;

  const operands o = operandsOf(v);
  switch (o.t->Kind()) {
    case Kind::String: break;
    case Kind::Array:
    case Kind::Slice:
      if (!isSimpleElementKind(o.t->Elem()->Kind())) return false;
      if (o.t->Kind() == Kind::Slice && (o.x.Len() == 0 || o.y.Len() == 0)) return false;
      // Mostly different elements read better side by side at any length.
      if (v.NumDiff > v.NumSame) return true;
      break;
    default: return false;
  }
  return o.x.Len() >= walk::minDiffSliceLength && o.y.Len() >= walk::minDiffSliceLength;
}

textNodePtr formatOptions::FormatDiffSlice(const valueNode& v) const {
  if (DiffMode != diffUnknown) internal::assertionFailure();
  formatOptions opts = *this;
  if (v.Type == nullptr || !v.ValueX.IsValid() || !v.ValueY.IsValid()) internal::assertionFailure();
  const operands o = operandsOf(v);
  if (v.Type->Kind() == Kind::Interface) {
    // Both sides must hold values of one type, which the report names.
    if (!o.dynamic) internal::assertionFailure();
    opts.TypeMode = emitType;
  }
  const reflect::Type* t = o.t;

  // The nature of the data: text (or bytes) that is mostly characters,
  // printable lines, binary bytes, or elements of a simple kind.
  bool isString = false;
  std::string_view sx, sy;
  if (t->Kind() == Kind::String) {
    sx = o.x.Str();
    sy = o.y.Str();
    isString = true;
  } else if (isByteSequence(t)) {
    sx = bytesOf(o.x);
    sy = bytesOf(o.y);
    isString = true;
  } else if (t->Kind() != Kind::Array && t->Kind() != Kind::Slice) {
    internal::assertionFailure();
  }

  bool isMostlyText = false, isPureLinedText = false, isBinary = false;
  std::vector<std::string_view> ssx, ssy;
  diff::EditScript esLines;
  auto byteEq = [&](std::int64_t ix, std::int64_t iy) {
    return sx[static_cast<std::size_t>(ix)] == sy[static_cast<std::size_t>(iy)];
  };
  auto lineEq = [&](std::int64_t ix, std::int64_t iy) {
    return ssx[static_cast<std::size_t>(ix)] == ssy[static_cast<std::size_t>(iy)];
  };
  if (isString) {
    const textCounts c = measureText(sx, sy);
    isMostlyText = static_cast<double>(c.numValidRunes) >
                   std::floor(mostlyTextRatio * static_cast<double>(c.numTotalRunes));
    isBinary = !isMostlyText;
    isPureLinedText = c.numValidRunes == c.numTotalRunes && c.numLines >= minLineCount &&
                      c.maxLineLen <= maxLineLength;
    if (isPureLinedText) {
      // Lines pay only while they do not change much more than bytes do.
      ssx = splitLines(sx);
      ssy = splitLines(sy);
      esLines = diff::Difference(std::ssize(ssx), std::ssize(ssy), [&](std::int64_t ix, std::int64_t iy) {
        return diff::BoolResult(lineEq(ix, iy));
      });
      const diff::EditScript esBytes = diff::Difference(
          std::ssize(sx), std::ssize(sy), [&](std::int64_t ix, std::int64_t iy) { return diff::BoolResult(byteEq(ix, iy)); });
      isPureLinedText = editDensity(esLines) < lineEfficiencyFactor * editDensity(esBytes);
    }
  }

  std::shared_ptr<textList> list;
  std::string_view delim;
  auto chunkOf = [&](sequenceSide s, std::int64_t at, std::int64_t n) {
    return (s == sequenceSide::x ? sx : sy).substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
  };
  if (isPureLinedText) {
    // One line per record; the search over the lines is the one made above.
    std::vector<std::string_view> rawLines;
    list = groupDiffSlice(opts, esLines, std::ssize(ssx), std::ssize(ssy), lineEq, 1, "line",
                          [&](sequenceSide s, std::int64_t at, std::int64_t, diffMode d) {
                            const auto& lines = s == sequenceSide::x ? ssx : ssy;
                            std::string_view line = lines[static_cast<std::size_t>(at)];
                            rawLines.push_back(line);
                            return lineRecord(d, report::formatString(line));
                          });
    delim = "\n";
    if (textNodePtr block = tripleQuoted(opts, t, *list, rawLines)) return block;
  } else if (isMostlyText) {
    list = formatDiffSlice(opts, std::ssize(sx), std::ssize(sy), byteEq, textChunkSize, "byte",
                           [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode d) {
                             return lineRecord(d, report::formatString(chunkOf(s, at, n)));
                           });
  } else if (isBinary) {
    list = formatDiffSlice(opts, std::ssize(sx), std::ssize(sy), byteEq, hexChunkSize, "byte",
                           [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode d) {
                             const std::string_view chunk = chunkOf(s, at, n);
                             std::string hex;
                             for (std::size_t i = 0; i < chunk.size(); ++i) {
                               if (i > 0) hex += ", ";
                               hex += format::FormatHex(static_cast<unsigned char>(chunk[i]));
                             }
                             return lineRecord(
                                 d, std::move(hex),
                                 commentString{fmt::format("{:c}|{}|", static_cast<char>(d), formatASCII(chunk))});
                           });
  } else {
    const sliceElements ex(o.x), ey(o.y);
    list = formatDiffSlice(
        opts, ex.size(), ey.size(), [&](std::int64_t ix, std::int64_t iy) { return ex.equal(ix, ey, iy); },
        elementChunkSize(t->Elem()), reflect::KindName(t->Elem()->Kind()),
        [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode d) {
          const sliceElements& e = s == sequenceSide::x ? ex : ey;
          std::string text;
          for (std::int64_t i = at; i < at + n; ++i) {
            if (i > at) text += ", ";
            e.append(text, i);
          }
          return lineRecord(d, std::move(text));
        });
  }

  textNodePtr out = makeWrap("{", list, "}");
  if (!isMostlyText) {
    // Bytes of a text that are no characters always show the type.
    if (t->Kind() == Kind::String) opts.TypeMode = emitType;
    return opts.FormatType(t, out);
  }
  const bool isText = t->Kind() == Kind::String;
  out = makeWrap(isText ? "strings.Join(" : "bytes.Join(", out, ", " + internal::format::Quote(delim) + ")");
  return isPlain(t) ? out : opts.FormatType(t, out);
}

}  // namespace velk::internal::report
