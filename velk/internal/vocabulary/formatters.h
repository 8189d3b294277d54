// velk/internal/vocabulary/formatters.h: fmt::formatter specialisations of the
// types velk hands to user code.
// internal; do not include directly: include velk/fmt.h, which says what each
// one prints.
#ifndef VELK_INTERNAL_VOCABULARY_FORMATTERS_H_
#define VELK_INTERNAL_VOCABULARY_FORMATTERS_H_

#include <fmt/core.h>

#include "velk/internal/vocabulary/path.h"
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

// The engine's own path prints as the Path it is.
template <>
struct formatter<velk::internal::vocabulary::walkPath> : formatter<velk::Path> {};

}  // namespace fmt

#endif  // VELK_INTERNAL_VOCABULARY_FORMATTERS_H_
