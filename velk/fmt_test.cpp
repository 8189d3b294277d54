/*
 * Compares the output of velk's fmt formatters with exact texts. Paths and steps are captured
 * inside a FilterPath predicate while Diff walks two values that differ in one slice element,
 * whereas values, kinds and types are mostly formatted directly. The predicates return false, so
 * the Ignore they guard never applies and they serve only to observe. The last test covers format
 * options that do not suit a text.
 */
#include "velk/fmt.h"

#include <boost/describe.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "velk/reflect/type_of.h"
#include "velk/velk.h"

namespace fmtdemo {

struct Inner {
  std::vector<int> L;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (L))

struct Outer {
  std::map<std::string, Inner*> M;
};
BOOST_DESCRIBE_STRUCT(Outer, (), (M))

struct Point {
  // A signed and an unsigned field show both number styles in one literal: X prints in decimal, Y
  // in hexadecimal.
  int X;
  std::uint8_t Y;
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

}  // namespace fmtdemo

namespace velk {
namespace {

// leafPath formats, with each of `fields`, the path of the changed element of
// two Outers that differ at M["k"]->L[2], as a FilterPath predicate sees it.
std::vector<std::string> leafPath(const std::vector<std::string>& fields) {
  fmtdemo::Inner a{{1, 2, 3}}, b{{1, 2, 4}};
  // The maps hold pointers to a and b, so both must outlive the call to Diff.
  fmtdemo::Outer x{{{"k", &a}}}, y{{{"k", &b}}};
  std::vector<std::string> got;
  auto atLeaf = [&](const Path& p) {
    // got.empty() keeps the first visit only, so a predicate called again for the same element
    // adds nothing. If the element is never reached, got stays empty and the caller's comparison
    // fails.
    if (got.empty() && p.Last().Is<SliceIndex>() && p.Last().String() == "[2]") {
      for (const std::string& field : fields) got.push_back(fmt::format(fmt::runtime(field), p));
    }
    return false;
  };
  Diff(x, y, FilterPath(atLeaf, Ignore()));
  return got;
}

TEST(Fmt, PathShortAndFullForms) {
  // The full form has 27 characters, so a width of 40 adds 13 spaces. The short form M.L has
  // three, so a width of 6 adds three fill characters, and a precision of 1 leaves only M.
  const std::vector<std::string> fields = {"{}", "{:#}", "{:#40}", "{:#>6}", "{:*<6}", "{:.1}"};
  const std::vector<std::string> want = {
      "M.L",
      "{fmtdemo.Outer}.M[\"k\"].L[2]",
      "{fmtdemo.Outer}.M[\"k\"].L[2]             ",  // "#", then a width
      "###M.L",                                    // "#" before an alignment is the fill
      "M.L***",
      "M",
  };
  EXPECT_EQ(leafPath(fields), want);
}

TEST(Fmt, StepTypeKindAndValue) {
  fmtdemo::Inner a{{1, 2, 3}}, b{{1, 2, 4}};
  fmtdemo::Outer x{{{"k", &a}}}, y{{{"k", &b}}};
  std::vector<std::string> got;
  auto atLeaf = [&](const Path& p) {
    const PathStep s = p.Last();
    if (got.empty() && s.Is<SliceIndex>() && s.String() == "[2]") {
      // The path has six steps: the root, .M, ["k"], the pointer step, .L and [2]. Index(-4)
      // counts back from the end to ["k"], and Index(1) is .M, whose type is the map.
      got = {fmt::format("{}", s), fmt::format("{}", p.Index(-4)), fmt::format("{}|{:>8}|", *s.Type(), s.Type()->Kind()),
             fmt::format("{} {}", s.Values().first, s.Values().second), fmt::format("{}", *p.Index(1).Type())};
    }
    return false;
  };
  Diff(x, y, FilterPath(atLeaf, Ignore()));
  const std::vector<std::string> want = {"[2]", "[\"k\"]", "int|     int|", "3 4", "map[string]*fmtdemo.Inner"};
  EXPECT_EQ(got, want);
}

TEST(Fmt, ValueLiterals) {
  const std::string text = "a\"b";
  const unsigned u = 42;
  const fmtdemo::Point pt{-1, 7};
  const std::vector<int> v{1, 2};
  struct Case {
    int line;
    std::string got, want;
  };
  // The slice literal has 11 characters, so a width of 12 puts one space before it. Each case
  // records its own line, so a failure in the shared loop points to its entry.
  const Case cases[] = {
      {__LINE__, fmt::format("{}", reflect::ValueOf(-5)), "-5"},
      {__LINE__, fmt::format("{}", reflect::ValueOf(u)), "0x2a"},
      {__LINE__, fmt::format("{}", reflect::ValueOf(2.5)), "2.5"},
      {__LINE__, fmt::format("{}", reflect::ValueOf(text)), "\"a\\\"b\""},
      {__LINE__, fmt::format("{}", reflect::ValueOf(pt)), "fmtdemo.Point{X:-1, Y:0x7}"},
      {__LINE__, fmt::format("{:>12}", reflect::ValueOf(v)), " []int{1, 2}"},
      {__LINE__, fmt::format("{}", reflect::Value()), "<invalid reflect.Value>"},
      {__LINE__, fmt::format("{}", reflect::Kind::UnsafePointer), "unsafe.Pointer"},
      {__LINE__, fmt::format("{}", *reflect::TypeOf<std::map<std::string, int>>()), "map[string]int"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << "line " << c.line;
}

TEST(Fmt, SpecsOfNoTextAreRefused) {
  const reflect::Kind k = reflect::Kind::Int;
  // fmt::runtime puts off the check of the format string until the call, so a bad option throws
  // here rather than stopping the build.
  EXPECT_THROW((void)fmt::format(fmt::runtime("{:d}"), k), fmt::format_error);
  EXPECT_THROW((void)fmt::format(fmt::runtime("{:x}"), *reflect::TypeOf<int>()), fmt::format_error);
  EXPECT_THROW((void)fmt::format(fmt::runtime("{:#d}"), Path()), fmt::format_error);
}

}  // namespace
}  // namespace velk
