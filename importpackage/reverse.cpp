#include "importpackage/reverse.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace importpackage {
namespace {

constexpr utf8proc_int32_t replacementChar = 0xFFFD;

// decode reads s as UTF-8. utf8proc rejects exactly the ill-formed sequences
// (overlongs, surrogates, values above U+10FFFF, cut-short sequences, bad
// continuation bytes); on a rejection one byte becomes U+FFFD and decoding
// resumes at the next byte.
std::vector<utf8proc_int32_t> decode(std::string_view s) {
  std::vector<utf8proc_int32_t> runes;
  runes.reserve(s.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  auto left = static_cast<utf8proc_ssize_t>(s.size());
  while (left > 0) {
    utf8proc_int32_t r = -1;
    utf8proc_ssize_t n = utf8proc_iterate(p, left, &r);
    if (n <= 0) {
      r = replacementChar;
      n = 1;
    }
    runes.push_back(r);
    p += n;
    left -= n;
  }
  return runes;
}

}  // namespace

std::string ReverseRunes(std::string_view s) {
  std::vector<utf8proc_int32_t> runes = decode(s);
  std::reverse(runes.begin(), runes.end());
  std::string out;
  out.reserve(s.size() + 2 * runes.size());
  utf8proc_uint8_t buf[4];
  for (utf8proc_int32_t r : runes) {
    const utf8proc_ssize_t n = utf8proc_encode_char(r, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace importpackage
