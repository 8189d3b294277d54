/*
 * Puts text in double quotes and escapes what is not printable. AppendQuoted copies plain ASCII in
 * runs and, at the first other byte, decodes one character and leaves it to appendEscapedRune.
 */
#include "velk/internal/literals/quote.h"

#include <fmt/format.h>

#include <cstdint>
#include <iterator>

#include "velk/internal/unicode/unicode.h"

namespace velk::internal::literals {
namespace {

namespace unicode = velk::internal::unicode;

// The digit count is a minimum filled with zeros: x, 2 and 7 give \x07.
void appendHexEscape(std::string& out, char prefix, int digits, std::uint32_t value) {
  out.push_back('\\');
  out.push_back(prefix);
  fmt::format_to(std::back_inserter(out), "{:0{}x}", value, digits);
}

// appendEscapedRune writes one decoded character that is not plain ASCII
// text, or one bad byte.
void appendEscapedRune(std::string& out, std::string_view s, unicode::Decoded d) {
  // Only size 1 marks a bad byte; a genuine U+FFFD in the text takes three bytes and is handled as
  // a character below.
  if (d.rune == unicode::RuneError && d.size == 1) {
    appendHexEscape(out, 'x', 2, static_cast<unsigned char>(s[0]));
    return;
  }
  const char32_t r = d.rune;
  switch (r) {
    case '"':
    case '\\':
      out.push_back('\\');
      out.push_back(static_cast<char>(r));
      return;
    case '\a': out += "\\a"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\v': out += "\\v"; return;
    default: break;
  }
  if (unicode::IsPrint(r)) {
    // Copies the source bytes, so no re-encoding is needed.
    out.append(s.substr(0, static_cast<std::size_t>(d.size)));
  } else if (r < 0x20) {
    // Control characters without a short escape, such as 0x01, end up here as \x01.
    appendHexEscape(out, 'x', 2, r);
  } else if (r < 0x10000) {
    appendHexEscape(out, 'u', 4, r);
  } else {
    appendHexEscape(out, 'U', 8, r);
  }
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view s) {
  out.push_back('"');
  while (!s.empty()) {
    // Printable ASCII other than the two escaped characters is copied as a run.
    std::size_t n = 0;
    while (n < s.size()) {
      // Unsigned, so bytes from 0x80 up compare as large and end the run.
      const auto c = static_cast<unsigned char>(s[n]);
      if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
      ++n;
    }
    out.append(s.substr(0, n));
    s.remove_prefix(n);
    // The run may have reached the end, leaving nothing to decode.
    if (s.empty()) break;
    const unicode::Decoded d = unicode::DecodeRune(s);
    appendEscapedRune(out, s, d);
    // Progress depends on each decode taking at least one byte.
    s.remove_prefix(static_cast<std::size_t>(d.size));
  }
  out.push_back('"');
}

std::string Quote(std::string_view s) {
  std::string out;
  AppendQuoted(out, s);
  return out;
}

}  // namespace velk::internal::literals
