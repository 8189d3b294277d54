#include "velk/internal/report/text_counts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "velk/internal/unicode/unicode.h"

namespace velk::internal::report {
namespace {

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

constexpr std::uint64_t kTop = 0x8080808080808080, kOnes = 0x0101010101010101, kLow = 0x7F7F7F7F7F7F7F7F;

// lineFeeds has the top bit of each byte of w that is a line feed. A byte
// is non-zero exactly when its low seven bits plus 0x7F, or the byte
// itself, has the top bit set; the sum carries into no other byte.
std::uint64_t lineFeeds(std::uint64_t w) {
  const std::uint64_t v = w ^ (std::uint64_t{'\n'} * kOnes);
  return ~(((v & kLow) + kLow) | v) & kTop;
}

// printable has the top bit of each byte of w, all of them ASCII, that is
// ' ' to '~': added to 0x60 such a byte has its top bit set from ' ' on,
// and added to 1 from 0x7F on; neither sum carries into the next byte.
std::uint64_t printable(std::uint64_t w) { return (w + 0x60 * kOnes) & ~(w + kOnes) & kTop; }

// byteAt is the index of the byte whose top bit is bit `bit` of a word
// loaded from memory.
std::size_t byteAt(int bit) {
  const auto k = static_cast<std::size_t>(bit / 8);
  return std::endian::native == std::endian::little ? k : 7 - k;
}

}  // namespace

textCounts measureText(std::string_view sx, std::string_view sy) {
  // Texts are mostly ASCII: a run of ASCII bytes of one side is counted
  // eight at a time where they are all printable or line feeds, else byte
  // by byte with a table of the valid ones; only other bytes decode.
  static const auto validASCII = [] {
    std::array<std::uint8_t, 0x80> t{};
    for (char32_t r = 0; r < 0x80; ++r) t[r] = unicode::IsPrint(r) || unicode::IsSpace(r) ? 1 : 0;
    return t;
  }();
  textCounts c;
  std::int64_t lastLineIdx = 0;
  const std::size_t n = sx.size() + sy.size();
  for (std::size_t i = 0; i < n;) {
    const bool inX = i < sx.size();
    const unsigned char* side = reinterpret_cast<const unsigned char*>(inX ? sx.data() : sy.data());
    const std::size_t from = inX ? 0 : sx.size(), to = inX ? sx.size() : n;
    const std::size_t runStart = i;
    auto lineFeedAt = [&](std::size_t at) {
      const auto j = static_cast<std::int64_t>(at);
      c.maxLineLen = std::max(c.maxLineLen, j - lastLineIdx);
      lastLineIdx = j + 1;
      ++c.numLines;
    };
    for (; i < to; ++i) {
      for (std::uint64_t w; i + 8 <= to; i += 8) {
        std::memcpy(&w, side + (i - from), 8);
        if ((w & kTop) != 0) break;
        const std::uint64_t feeds = lineFeeds(w);
        if ((printable(w) | feeds) != kTop) break;
        c.numValidRunes += 8;
        // The line feeds in the order of their bytes.
        for (std::uint64_t f = feeds; f != 0;) {
          const int bit = std::endian::native == std::endian::little ? std::countr_zero(f) : 63 - std::countl_zero(f);
          lineFeedAt(i + byteAt(bit));
          f &= ~(std::uint64_t{1} << bit);
        }
      }
      if (i == to) break;
      const unsigned char b = side[i - from];
      if (b >= 0x80) break;
      c.numValidRunes += validASCII[b];
      if (b == '\n') lineFeedAt(i);
    }
    c.numTotalRunes += static_cast<std::int64_t>(i - runStart);
    if (i == to) continue;
    // A continuation byte or a byte that starts no sequence is one bad
    // character by itself; only lead bytes need decoding, and the
    // character they start may end in the other side.
    const unsigned char b = side[i - from];
    const unicode::Decoded d =
        b < 0xC2 || b > 0xF4 ? unicode::Decoded{unicode::RuneError, 1} : decodeJoined(sx, sy, i);
    ++c.numTotalRunes;
    if (d.rune != unicode::RuneError && (unicode::IsPrint(d.rune) || unicode::IsSpace(d.rune))) ++c.numValidRunes;
    i += static_cast<std::size_t>(d.size);
  }
  return c;
}

}  // namespace velk::internal::report
