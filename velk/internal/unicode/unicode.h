// velk/internal/unicode/unicode.h
//
// internal; include velk/velk.h
//
// UTF-8 decoding and the few character classes the report layer needs. The
// classes come from the Unicode database through utf8proc; ASCII is answered
// without it. Decoding accepts only well-formed sequences (shortest form, no
// surrogates, at most U+10FFFF); any other byte decodes as {RuneError, 1}.
//
//   using namespace velk::internal::unicode;
//   Decoded d = DecodeRune("\xC3\xA9t\xC3\xA9");  // {U'é', 2}
//   std::string s;
//   AppendRune(s, U'→');                           // "\xE2\x86\x92"
//   bool ok = ValidUTF8("\xFF");                   // false
#ifndef VELK_INTERNAL_UNICODE_UNICODE_H_
#define VELK_INTERNAL_UNICODE_UNICODE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace velk::internal::unicode {

// RuneError stands in for bytes that do not decode and for invalid code points.
inline constexpr char32_t RuneError = 0xFFFD;

// Decoded is one decoded rune and the number of bytes it took. size is 0 only
// for empty input; a bad byte gives {RuneError, 1}.
struct Decoded {
  char32_t rune;
  int size;
};

// DecodeRune decodes the first rune of `s`.
Decoded DecodeRune(std::string_view s);

// DecodeLastRune decodes the last rune of `s`.
Decoded DecodeLastRune(std::string_view s);

// AppendRune appends the UTF-8 encoding of `r`; surrogates and values above
// U+10FFFF append RuneError instead.
void AppendRune(std::string& out, char32_t r);

// ValidUTF8 reports whether `s` consists of well-formed sequences only.
bool ValidUTF8(std::string_view s);

// RuneCount counts the runes of `s`, each bad byte counting as one.
std::size_t RuneCount(std::string_view s);

// The class tests answer ASCII inline; the rest asks the Unicode database.
bool isPrintSlow(char32_t r);
bool isSpaceSlow(char32_t r);
bool isUpperSlow(char32_t r);
bool isLetterSlow(char32_t r);
bool isNumberSlow(char32_t r);

// IsPrint: general category L*, M*, N*, P*, S*, or exactly U+0020.
inline bool IsPrint(char32_t r) {
  if (r < 0x80) return r >= 0x20 && r < 0x7F;
  return isPrintSlow(r);
}

// IsSpace: '\t' '\n' '\v' '\f' '\r' ' ' U+0085 U+00A0, or category Zs, Zl, Zp.
inline bool IsSpace(char32_t r) {
  if (r < 0x80) return r == ' ' || (r >= '\t' && r <= '\r');
  return isSpaceSlow(r);
}

// IsUpper: category Lu.
inline bool IsUpper(char32_t r) {
  if (r < 0x80) return r >= 'A' && r <= 'Z';
  return isUpperSlow(r);
}

// IsLetter: category L*.
inline bool IsLetter(char32_t r) {
  if (r < 0x80) return (r | 0x20) >= 'a' && (r | 0x20) <= 'z';
  return isLetterSlow(r);
}

// IsNumber: category N*.
inline bool IsNumber(char32_t r) {
  if (r < 0x80) return r >= '0' && r <= '9';
  return isNumberSlow(r);
}

// AllRunes tells whether f holds for each character of s; a byte that
// starts no valid sequence counts as RuneError.
template <class F>
bool AllRunes(std::string_view s, F f) {
  while (!s.empty()) {
    if (static_cast<unsigned char>(s.front()) < 0x80) {
      if (!f(static_cast<char32_t>(s.front()))) return false;
      s.remove_prefix(1);
      continue;
    }
    const Decoded d = DecodeRune(s);
    if (!f(d.rune)) return false;
    s.remove_prefix(static_cast<std::size_t>(d.size));
  }
  return true;
}

}  // namespace velk::internal::unicode

#endif  // VELK_INTERNAL_UNICODE_UNICODE_H_
