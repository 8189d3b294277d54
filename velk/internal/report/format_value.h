// velk/internal/report/format_value.h: values and types in the report notation.
// internal; include velk/velk.h
//
// Where a report shows a value whole (a removed or inserted value, the equal
// context around a difference, a map key), formatOptions::FormatValue
// renders it as text nodes: numbers in decimal or 0x hex, texts quoted or
// between backquotes (long removed or inserted multi-line texts as a block
// between """ lines), composites as entries between braces, pointers behind
// "&", absent references as nil, a value's own Error or String text as e"..."
// or s"...", and type names in front by the type mode (FormatType). The
// verbosity limits cut what is too long to "...".
//
//   pointerReferences ptrs;
//   formatOptions opts;                             // emitType
//   opts.FormatValue(reflect::ValueOf(5), reflect::Kind::Invalid, ptrs)
//       ->String();                 // "  int(5)\n" (ordinary-space flavour)
//   formatString("a\"b");                           // "`a\"b`"
#ifndef VELK_INTERNAL_REPORT_FORMAT_VALUE_H_
#define VELK_INTERNAL_REPORT_FORMAT_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "velk/reflect/value.h"
#include "velk/internal/report/format_options.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {

// textNil is the one shared line "nil".
textNodePtr textNil();

// wrapParens puts s between "(" and ")" unless it already is delimited by
// parentheses or braces. The label of a reference node stays outside: the
// parentheses go around its value, in place.
textNodePtr wrapParens(textNodePtr s);

// formatString quotes s on one line: double quotes when nothing needs an
// escape or when backquotes cannot hold it, else between backquotes (so a
// text with a double quote, a backslash or a tab stays readable).
std::string formatString(std::string_view s);

// formatMapKey renders a map key as one line, without type names; with
// `disambiguate` structurally, with addresses and qualified names, so that
// keys that print alike can be told apart.
std::string formatMapKey(const reflect::Value& v, bool disambiguate, pointerReferences& ptrs);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FORMAT_VALUE_H_
