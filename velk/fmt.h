// velk/fmt.h
//
// fmt::formatter specialisations for the types velk hands to user code, so
// that fmt::format and fmt::print show them as velk's own messages do. This
// header is kept apart from velk.h, as fmt keeps fmt/chrono.h apart, so that
// only the code that prints velk's types pays for fmt's headers.
//
//   {}   of a Path        String(): the struct field names, "A.B"
//   {:#} of a Path        GoString(): the full route, "(*root.M["k"]).L[2]"
//   {}   of a PathStep    String(): "{demo.Point}", ".Name", "[2->3]", "*"
//   {}   of a Type        String(): "demo.Point", "[]int", "map[string]int"
//   {}   of a Kind        KindName(): "int", "slice", "unsafe.Pointer"
//   {}   of a Value       its literal: 42, 0x2a for an unsigned number,
//                         "quoted" texts, demo.Point{X:1, Y:2}, []int{1, 2},
//                         (*int)(0x...) for a pointer, and
//                         <invalid reflect.Value> for an absent value
//
// After the "#" of a Path, each takes fmt's specs of a text: fill, alignment,
// width and precision ("{:>12}", "{:#30}", "{:.8}"). A "#" right before an
// alignment ('<', '>' or '^') is the fill, as for any text: "{:#>12}" is the
// short form padded with '#'. A Type is printed by reference: fmt prints no
// pointer but void*, so write `*t` for a `const reflect::Type* t`.
//
//   void PushStep(velk::PathStep ps) override {
//     fmt::print("{} at {:#}: {} of kind {}\n", ps, path, *ps.Type(), ps.Type()->Kind());
//   }
#ifndef VELK_FMT_H_
#define VELK_FMT_H_

#include <fmt/core.h>

#include "velk/path.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

// The format functions are defined in the library, where fmt's text
// formatter is complete: this header needs fmt/core.h alone.
template <>
struct fmt::formatter<velk::reflect::Kind> : fmt::formatter<fmt::string_view> {
  fmt::format_context::iterator format(velk::reflect::Kind k, fmt::format_context& ctx) const;
};

template <>
struct fmt::formatter<velk::reflect::Type> : fmt::formatter<fmt::string_view> {
  fmt::format_context::iterator format(const velk::reflect::Type& t, fmt::format_context& ctx) const;
};

template <>
struct fmt::formatter<velk::reflect::Value> : fmt::formatter<fmt::string_view> {
  fmt::format_context::iterator format(const velk::reflect::Value& v, fmt::format_context& ctx) const;
};

template <>
struct fmt::formatter<velk::PathStep> : fmt::formatter<fmt::string_view> {
  fmt::format_context::iterator format(const velk::PathStep& s, fmt::format_context& ctx) const;
};

template <>
struct fmt::formatter<velk::Path> : fmt::formatter<fmt::string_view> {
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
    return fmt::formatter<fmt::string_view>::parse(ctx);
  }

  fmt::format_context::iterator format(const velk::Path& p, fmt::format_context& ctx) const;
};

#endif  // VELK_FMT_H_
