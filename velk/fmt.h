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
// After the "#" of a Path, each takes fmt's format options of a text: fill,
// alignment, width and precision ("{:>12}", "{:#40}", "{:.8}"); any other option is a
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

#include "velk/internal/vocabulary/formatters.h"  // IWYU pragma: export

#endif  // VELK_FMT_H_
