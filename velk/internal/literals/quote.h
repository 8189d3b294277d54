// velk/internal/literals/quote.h
//
// internal; include velk/velk.h
//
// Double-quoting of texts, as reports and messages show them. The text is
// decoded as UTF-8; printable characters stay as they are, the double quote
// and the backslash get a backslash, the common controls get their short
// escapes (\n, \t, ...), other controls and bad bytes become \x and two hex
// digits, and other non-printable characters \u or \U and lower hex digits.
// When nothing needs an escape the result is the text plus two bytes.
//
//   Quote("a\"b")        // "\"a\\\"b\""
//   Quote("x\n\xFF")     // "\"x\\n\\xff\""
//   std::string out = "key=";
//   AppendQuoted(out, "\u00E9");  // key="é"
#ifndef VELK_INTERNAL_LITERALS_QUOTE_H_
#define VELK_INTERNAL_LITERALS_QUOTE_H_

#include <string>
#include <string_view>

namespace velk::internal::literals {

// AppendQuoted appends `s` in double quotes, escaped as above.
void AppendQuoted(std::string& out, std::string_view s);

// Quote returns `s` in double quotes, escaped as above.
std::string Quote(std::string_view s);

}  // namespace velk::internal::literals

#endif  // VELK_INTERNAL_LITERALS_QUOTE_H_
