// velk/fmt.h
//
// fmt::formatter specialisations for the types velk hands to user code, so
// that fmt::format and fmt::print show them as velk's own messages do. This
// header is kept apart from velk.h, as fmt keeps fmt/chrono.h apart, so that
// only the code that prints velk's types pays for fmt's headers.
//
//   {}   of a Path        String(): the struct field names, "Items.Price"
//   {:#} of a Path        GoString(): the full route,
//                         "{demo.Order}.Items["pen"].Price"
//   {}   of a PathStep    String(): "{demo.Point}", ".Name", "[2->3]", "*"
//   {}   of a Type        String(): "demo.Point", "[]int", "map[string]int"
//   {}   of a Kind        KindName(): "int", "slice", "unsafe.Pointer"
//   {}   of a Value       its literal: -5, 0x2a for an unsigned number,
//                         "quoted" texts, demo.Point{X:1, Y:0x2},
//                         []int{1, 2}, (*int)(0x...) for a pointer, and
//                         <invalid reflect.Value> for an absent value
//
// After the "#" of a Path, each takes fmt's specs of a text: fill, alignment,
// width and precision ("{:>12}", "{:#40}", "{:.8}"); any other spec is a
// fmt::format_error. A "#" right before an alignment ('<', '>' or '^') is
// the fill, as for any text: "{:#>12}" is the short form padded with '#'.
// A Type is printed by reference, since fmt prints no pointer but void*:
// write `*t` for a `const reflect::Type* t`.
//
//   auto logged = velk::FilterPath([](const velk::Path& p) {
//     fmt::print("{:#}: {} of kind {}\n", p, *p.Last().Type(), p.Last().Type()->Kind());
//     return false;
//   }, velk::Ignore());
#ifndef VELK_FMT_H_
#define VELK_FMT_H_

#include <fmt/core.h>

#include "velk/path.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

// The format functions are defined in the library, where fmt's text
// formatter is complete: this header needs fmt/core.h alone.
namespace fmt {

template <>
struct formatter<velk::reflect::Kind> : formatter<string_view> {
  format_context::iterator format(velk::reflect::Kind k, format_context& ctx) const;
};

template <>
struct formatter<velk::reflect::Type> : formatter<string_view> {
  format_context::iterator format(const velk::reflect::Type& t, format_context& ctx) const;
};

template <>
struct formatter<velk::reflect::Value> : formatter<string_view> {
  format_context::iterator format(const velk::reflect::Value& v, format_context& ctx) const;
};

template <>
struct formatter<velk::PathStep> : formatter<string_view> {
  format_context::iterator format(const velk::PathStep& s, format_context& ctx) const;
};

template <>
struct formatter<velk::Path> : formatter<string_view> {
  // full: "#" asked for GoString().
  bool full = false;

  template <class ParseContext>
  constexpr auto parse(ParseContext& ctx) -> decltype(ctx.begin()) {
    auto it = ctx.begin();
    if (it != ctx.end() && *it == '#') {
      auto next = it + 1;
      const bool isFill = next != ctx.end() && (*next == '<' || *next == '>' || *next == '^');
      if (!isFill) {
        full = true;
        ctx.advance_to(next);
      }
    }
    return formatter<string_view>::parse(ctx);
  }

  format_context::iterator format(const velk::Path& p, format_context& ctx) const;
};

}  // namespace fmt

#endif  // VELK_FMT_H_
