// velk/catch2.h
//
// Catch2 (version 2) integration. velk::match::Equals(want, options...) is
// a matcher for CHECK_THAT and REQUIRE_THAT that compares with velk::Diff;
// when the values differ, the failure shows velk's report under a header
// that says which side is which. It takes the options Diff takes and
// converts want to the type of the value it is matched against where that
// is exact:
//
//   REQUIRE_THAT(got, velk::match::Equals(want));
//   CHECK_THAT(v.size(), velk::match::Equals(3));  // 3 compared as a size_t
//
// The same Equals, spelt the same way, is the matcher of velk/gtest.h and
// velk/doctest.h; velk::catch2::Equals, the spelling of earlier releases,
// still compiles and is deprecated.
//
// Catch2's console reporter wraps lines longer than its width and indents
// the expansion by two spaces; the report's lines are otherwise as velk
// draws them.
#ifndef VELK_CATCH2_H_
#define VELK_CATCH2_H_

#include <catch2/catch.hpp>

#include <string>

#include "velk/format.h"
#include "velk/internal/matching/equals.h"
#include "velk/internal/matching/printable.h"

// Catch2 shows a value it cannot stream as {?}; the values velk can print
// and nothing else prints are shown as velk::Format shows them, one line
// (see velk/internal/matching/printable.h).
namespace Catch {

template <class T>
  requires ::velk::internal::matching::PrintedByVelk<T>
struct StringMaker<T, void> {
  static std::string convert(const T& value) { return ::velk::internal::matching::Printed(value); }
};

}  // namespace Catch

namespace velk {

// The spelling of earlier releases, for one more release. The namespace is
// deprecated as a whole, so that every use of one of its names warns; the
// pragmas keep its own definitions quiet (GCC warns inside it too).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
namespace [[deprecated("use velk::match::Equals")]] catch2 {

template <class W>
using EqualsMatcher = match::EqualsMatcher<W>;

template <class W, class... O>
auto Equals(const W& want, const O&... opts) {
  return match::Equals(want, opts...);
}

}  // namespace catch2
#pragma GCC diagnostic pop

}  // namespace velk

#endif  // VELK_CATCH2_H_
