// velk/gtest.h
//
// GoogleTest and gMock integration. velk::match::Equals(want, options...)
// is a matcher that compares with velk::Diff; when the values differ, the
// failure message is velk's report under a header that says which side is
// which. It takes the options Diff takes, converts want to the type of the
// value it is matched against where that is exact, and works inside other
// matchers:
//
//   EXPECT_THAT(got, velk::match::Equals(want));
//   EXPECT_THAT(got, velk::match::Equals(want, velk::Transformer("Lower", lower)));
//   EXPECT_THAT(v.size(), velk::match::Equals(3));  // 3 compared as a size_t
//   EXPECT_THAT(people, testing::ElementsAre(velk::match::Equals(ann), testing::_));
//
// The same Equals, spelt the same way, is the matcher of velk/catch2.h and
// velk/doctest.h. Its namespace, velk::match, is named by no framework, so
// `using namespace velk;` leaves testing::, Catch:: and doctest:: as they
// are. velk::testing::Equals, the spelling of earlier releases, still
// compiles and is deprecated.
//
// gtest prints a value it cannot print otherwise as its bytes. With this
// header, the values velk can print and nothing else prints (described
// classes, plain aggregates, classes with an operator==, scoped enums, and
// the containers of them, whose elements gtest prints one by one) print as
// velk::Format prints them, in the Expected:, Actual: and Which is: lines:
// one line in velk's notation, cut where it is long. A type with an
// operator<< or a PrintTo of its own is printed by it, as before.
// VELK_GTEST_PRINTER(Type), written in the namespace of a type, defines
// such a PrintTo, printing in velk's notation: it makes that printing part
// of the type, for tests that do not include this header.
#ifndef VELK_GTEST_H_
#define VELK_GTEST_H_

#include <gmock/gmock.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "velk/format.h"
#include "velk/internal/matching/equals.h"
#include "velk/internal/matching/printable.h"
#include "velk/internal/matching/verdict.h"
#include "velk/internal/matching/want.h"
#include "velk/options.h"
#include "velk/opts.h"

namespace velk::internal::matching {

// gtestMatcher is an EqualsMatcher as the matcher of values of type T (T
// may be a reference): its wanted value converted to T once.
template <class T, class W>
class gtestMatcher final : public ::testing::MatcherInterface<T> {
 public:
  explicit gtestMatcher(const match::EqualsMatcher<W>& m)
      : want_(access::want(m)), opts_(access::options(m)), cpp_(internal::choosesCppNotation(opts_)) {}

  bool MatchAndExplain(T got, ::testing::MatchResultListener* listener) const override {
    const bool explain = listener->IsInterested();
    // gtest prints the value it matched right after this (Actual:): in C++
    // where the options say so.
    if (explain && cpp_) cppNotationFor = std::addressof(got);
    const auto v = want_.visit([&](const auto& want) { return matching::decide(want, got, opts_, explain); });
    // The stream takes the report as it is: gtest escapes nothing it is
    // given there.
    if (!v.equal && explain) *listener << v.explanation;
    return v.equal;
  }
  void DescribeTo(std::ostream* os) const override { *os << describeAs("equals"); }
  void DescribeNegationTo(std::ostream* os) const override { *os << describeAs("differs from"); }

 private:
  std::string describeAs(std::string_view verb) const {
    return want_.visit([&](const auto& want) { return matching::describe(verb, want, opts_); });
  }

  wantFor<T, W> want_;
  Option opts_;
  bool cpp_ = false;
};

template <class T>
struct frameworkMatcher<::testing::Matcher<T>> {
  template <class W>
  static ::testing::Matcher<T> make(const match::EqualsMatcher<W>& m) {
    return ::testing::MakeMatcher(new gtestMatcher<T, W>(m));
  }
};

}  // namespace velk::internal::matching

// gtest's printer chain ends in its universal printer, which it
// specialises for the types it knows; the types it would print as bytes
// get this one, constrained so that it never meets one of gtest's own.
namespace testing::internal {

template <class T>
  requires ::velk::internal::matching::PrintedByVelk<T>
class UniversalPrinter<T> {
 public:
  static void Print(const T& value, ::std::ostream* os) { *os << ::velk::internal::matching::Printed(value); }
};

}  // namespace testing::internal

// The spelling of earlier releases, velk::testing::Equals, for one more
// release. velk::testing names gtest's own namespace, so that under
// `using namespace velk;` a file's testing::ElementsAre still means
// gtest's; the old Equals is therefore declared there. Where a file sees
// it beside velk::match::Equals, the constrained velk::match::Equals is
// chosen (see anyValue in velk/internal/matching/equals.h).
namespace testing {

template <class W, class... O>
[[deprecated("use velk::match::Equals")]] auto Equals(const W& want, const O&... opts) {
  return ::velk::match::Equals(want, opts...);
}

}  // namespace testing

namespace velk {
namespace testing = ::testing;
}  // namespace velk

// VELK_GTEST_PRINTER(Type) defines the PrintTo that gtest finds for Type,
// printing values in velk's notation (velk::Format). Write it in Type's own
// namespace, where argument-dependent lookup finds it, and where every test
// that prints the type sees it: next to the type's description, or in the
// one test header that includes the type.
//
//   namespace demo {
//   VELK_GTEST_PRINTER(Address)
//   }
#define VELK_GTEST_PRINTER(Type) \
  inline void PrintTo(const Type& value, ::std::ostream* os) { *os << ::velk::Format(value); }

#endif  // VELK_GTEST_H_
