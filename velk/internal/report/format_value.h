// velk/internal/report/format_value.h: values and types in the report notation.
// internal; include velk/velk.h
//
// Where a report shows a value whole (a removed or inserted value, the equal
// context around a difference, a map key), formatValue renders it as text
// nodes: numbers in decimal or 0x hex, texts quoted or between backquotes
// (long removed or inserted multi-line texts as a block between """ lines),
// composites as entries between braces, pointers behind "&", absent
// references as nil, a value's own Error or String text as e"..." or
// s"...", and type names in front by the type mode (formatType). The
// verbosity limits cut what is too long to "...".
//
//   pointerReferences ptrs;
//   formatSettings opts;                            // emitType
//   formatValue(opts, reflect::ValueOf(5), reflect::Kind::Invalid, ptrs)
//       ->String();                 // "  int(5)\n" (ordinary-space flavour)
//   quoteString("a\"b");                            // "`a\"b`"
#ifndef VELK_INTERNAL_REPORT_FORMAT_VALUE_H_
#define VELK_INTERNAL_REPORT_FORMAT_VALUE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/internal/naming/cpp_name.h"
#include "velk/reflect/value.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {

// formatValue renders v, an element of a parentKind value (Kind::Invalid at
// the top); none for the invalid value. A slice element is registered by
// its address, so that a cycle through it ends in a reference leaf.
textNodePtr formatValue(const formatSettings& opts, const reflect::Value& v, reflect::Kind parentKind,
                        pointerReferences& ptrs);

// formatType puts the name of type t in front of s, as the type mode says;
// s as it is for none.
textNodePtr formatType(const formatSettings& opts, const reflect::Type* t, textNodePtr s);

// formatStringValue renders the text s behind prefix ("", or "e" and "s"
// for a value's own Error and String texts): a removed or inserted text of
// four or more printable lines as a block between lines of three double
// quotes, anything else quoted on one line, cut at the verbosity limits. In
// C++, t is the type of the text (cppText).
textNodePtr formatStringValue(const formatSettings& opts, std::string_view prefix, std::string_view s,
                              const reflect::Type* t = nullptr);

// splitLines cuts s at every line feed: k line feeds give k + 1 lines.
std::vector<std::string_view> splitLines(std::string_view s);

// tripleQuote is the line that opens and closes a text block.
inline constexpr std::string_view tripleQuote = R"(""")";

// blockLine is line as a text block shows it: without the carriage return
// of a CRLF ending, nor one at its start. It is none when the line would not
// read back unambiguously from a block: when it looks like the delimiter
// (tripleQuote, after prefix or not) or like "...", or has a byte that is
// no printable UTF-8 character (a tab counts as printable).
std::optional<std::string_view> blockLine(std::string_view line, std::string_view prefix = {});

// textNil is the one shared line "nil".
textNodePtr textNil();

// wrapParens puts s between "(" and ")" unless it already is delimited by
// parentheses or braces. The label of a reference node stays outside: the
// parentheses go around its value, in place.
textNodePtr wrapParens(textNodePtr s);

// quoteString quotes s on one line: double quotes when nothing needs an
// escape or when backquotes cannot hold it, else between backquotes (so a
// text with a double quote, a backslash or a tab stays readable).
std::string quoteString(std::string_view s);

// formatMapKey renders a map key as one line, without type names; with
// `disambiguate` structurally, with addresses and qualified names, so that
// keys that print alike can be told apart.
std::string formatMapKey(const reflect::Value& v, bool disambiguate, pointerReferences& ptrs);
// formatCppMapKey is formatMapKey in C++ notation, for a key of `map`.
std::string formatCppMapKey(const reflect::Value& v, const reflect::Type* map, bool disambiguate,
                            pointerReferences& ptrs);

// cppScalar spells a bool or a number as a C++ literal: a character type's
// value (ct) as a character literal, a float with its f, a byte of a
// sequence in hex, a duration with its unit.
std::string cppScalar(const reflect::Value& v, internal::naming::charType ct, reflect::Kind parentKind);

// cppQuote spells s as a C++ string literal: printable UTF-8 as it is, the
// usual escapes, and octal escapes (which end by themselves) for the rest.
std::string cppQuote(std::string_view s);

// cppText spells s, a text of type t (null for std::string), as a C++
// literal of it: cppQuote, and where s holds a NUL, which would end a
// plain literal read as a C string, the suffix of a whole text of t
// ("a\000b"s, "a\000b"sv for std::string_view; std::string_literals).
std::string cppText(std::string_view s, const reflect::Type* t);

// rawDelimiters are the lines that open and close a text shown line by
// line as a raw string literal.
inline constexpr std::string_view rawOpen = "R\"(", rawClose = ")\"";

// rawLinesFit: the lines can stand inside R"(...)".
bool rawLinesFit(const std::vector<std::string_view>& lines);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FORMAT_VALUE_H_
