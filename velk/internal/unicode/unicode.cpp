/*
 * Decodes, encodes and checks UTF-8 text and sorts code points into classes by their utf8proc
 * category. Decoding in either direction and validation share decodeMultiByte, so they agree on
 * what is well formed. Ill-formed input gives RuneError with size 1 and empty input size 0, which
 * lets a caller with bytes left always move forward.
 */
#include "velk/internal/unicode/unicode.h"

#include <utf8proc.h>

namespace velk::internal::unicode {
namespace {

// A successful multi-byte decode has size 2 or more, so size 1 marks a failure even where the text
// encodes RuneError itself.
constexpr Decoded bad{RuneError, 1};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Well-formed sequences after the Unicode table of them: the second byte's
// range depends on the lead byte, which rules out overlong forms, surrogates
// and values above U+10FFFF in one place.
Decoded decodeMultiByte(std::string_view s) {
  // Needs a non-empty s. For E2 82 AC, r goes from 0x2 to 0x82 to 0x20AC, with size 3.
  const auto b0 = static_cast<unsigned char>(s[0]);
  int size;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t r;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    size = 2;
    r = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    size = 3;
    r = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    size = 4;
    r = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return bad;
  }
  // Must come before s[1] is read, as the sequence may be cut off after its lead byte.
  if (s.size() < static_cast<std::size_t>(size)) return bad;
  const auto b1 = static_cast<unsigned char>(s[1]);
  if (b1 < lo || b1 > hi) return bad;
  r = (r << 6) | (b1 & 0x3F);
  for (int i = 2; i < size; ++i) {
    const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
    if (!isContinuation(b)) return bad;
    r = (r << 6) | (b & 0x3F);
  }
  return {r, size};
}

utf8proc_category_t category(char32_t r) {
  // Tested before the cast, which would turn values from 0x80000000 up negative.
  if (r > 0x10FFFF) return UTF8PROC_CATEGORY_CN;
  return utf8proc_category(static_cast<utf8proc_int32_t>(r));
}

// Relies on utf8proc numbering its letter categories consecutively, LU to LO.
bool isLetterCategory(utf8proc_category_t c) {
  return c >= UTF8PROC_CATEGORY_LU && c <= UTF8PROC_CATEGORY_LO;
}

}  // namespace

Decoded DecodeRune(std::string_view s) {
  if (s.empty()) return {RuneError, 0};
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return {b0, 1};
  return decodeMultiByte(s);
}

Decoded DecodeLastRune(std::string_view s) {
  if (s.empty()) return {RuneError, 0};
  const auto last = static_cast<unsigned char>(s.back());
  if (last < 0x80) return {last, 1};
  // Walk back over at most three continuation bytes to a possible lead byte;
  // the rune counts only if it ends exactly at the end of `s`.
  std::size_t start = s.size() - 1;
  const std::size_t limit = s.size() >= 4 ? s.size() - 4 : 0;
  while (start > limit && isContinuation(static_cast<unsigned char>(s[start]))) --start;
  const Decoded d = decodeMultiByte(s.substr(start));
  // For E2 82 AC 80 the walk stops at E2, whose rune ends at 3, not 4, so the last byte alone is
  // reported as bad.
  if (start + static_cast<std::size_t>(d.size) != s.size()) return bad;
  return d;
}

void AppendRune(std::string& out, char32_t r) {
  if (r < 0x80) {
    out.push_back(static_cast<char>(r));
    return;
  }
  // Replaced before the length is chosen, so surrogates and too large values are never encoded.
  if (r > 0x10FFFF || (r >= 0xD800 && r <= 0xDFFF)) r = RuneError;
  if (r < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (r >> 6)));
  } else if (r < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (r >> 12)));
    out.push_back(static_cast<char>(0x80 | ((r >> 6) & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (r >> 18)));
    out.push_back(static_cast<char>(0x80 | ((r >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((r >> 6) & 0x3F)));
  }
  // The last byte is the same for all multi-byte lengths: U+00E9 gives C3 above and A9 here.
  out.push_back(static_cast<char>(0x80 | (r & 0x3F)));
}

bool ValidUTF8(std::string_view s) {
  while (!s.empty()) {
    if (static_cast<unsigned char>(s[0]) < 0x80) {
      s.remove_prefix(1);
      continue;
    }
    const Decoded d = decodeMultiByte(s);
    if (d.rune == RuneError && d.size == 1) return false;
    s.remove_prefix(static_cast<std::size_t>(d.size));
  }
  return true;
}

// An ill-formed byte counts as one rune, so a cut-off E2 82 counts as 2.
std::size_t RuneCount(std::string_view s) {
  std::size_t n = 0;
  while (!s.empty()) {
    s.remove_prefix(static_cast<std::size_t>(DecodeRune(s).size));
    ++n;
  }
  return n;
}

// The range covers letters, marks, numbers, punctuation and symbols. Separators lie outside it, so
// even U+0020 gives false.
bool isPrintSlow(char32_t r) {
  const utf8proc_category_t c = category(r);
  return c >= UTF8PROC_CATEGORY_LU && c <= UTF8PROC_CATEGORY_SO;
}

bool isSpaceSlow(char32_t r) {
  // U+0085 is a control character by category, so the separator test below would miss it.
  if (r == 0x85 || r == 0xA0) return true;
  const utf8proc_category_t c = category(r);
  return c == UTF8PROC_CATEGORY_ZS || c == UTF8PROC_CATEGORY_ZL || c == UTF8PROC_CATEGORY_ZP;
}

bool isUpperSlow(char32_t r) { return category(r) == UTF8PROC_CATEGORY_LU; }

bool isLetterSlow(char32_t r) { return isLetterCategory(category(r)); }

// Takes in letter-like and other numbers too, such as Roman numeral signs and fractions, not just
// decimal digits.
bool isNumberSlow(char32_t r) {
  const utf8proc_category_t c = category(r);
  return c >= UTF8PROC_CATEGORY_ND && c <= UTF8PROC_CATEGORY_NO;
}

}  // namespace velk::internal::unicode
