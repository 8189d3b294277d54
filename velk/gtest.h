// velk/gtest.h
//
// GoogleTest and gMock integration. velk::testing::Equals(want, options...)
// is a matcher that compares with velk::Diff; when the values differ, the
// failure message is velk's report under a header that says which side is
// which. It takes the options Diff takes, converts want to the type of the
// value it is matched against where that is exact, and works inside other
// matchers:
//
//   EXPECT_THAT(got, velk::testing::Equals(want));
//   EXPECT_THAT(got, velk::testing::Equals(want, velk::Transformer("Lower", lower)));
//   EXPECT_THAT(v.size(), velk::testing::Equals(3));  // 3 compared as a size_t
//   EXPECT_THAT(people, testing::ElementsAre(velk::testing::Equals(ann), testing::_));
//
// gtest prints a value it cannot print otherwise as its bytes; written in
// the namespace of a described type, VELK_GTEST_PRINTER(Type) makes it
// print that type in velk's notation instead (see velk/format.h).
#ifndef VELK_GTEST_H_
#define VELK_GTEST_H_

#include <gmock/gmock.h>

#include <ostream>
#include <type_traits>
#include <utility>

#include "velk/format.h"
#include "velk/internal/matching/verdict.h"
#include "velk/internal/matching/want.h"
#include "velk/options.h"

namespace velk::testing {

namespace internal {

// equalsMatcher is the matcher for values of type T (T may be a reference).
template <class T, class W>
class equalsMatcher final : public ::testing::MatcherInterface<T> {
 public:
  equalsMatcher(const W& want, Option opts) : want_(want), opts_(std::move(opts)) {}

  bool MatchAndExplain(T got, ::testing::MatchResultListener* listener) const override {
    const bool explain = listener->IsInterested();
    const auto v = want_.visit([&](const auto& want) {
      return velk::internal::matching::decide(want, got, opts_, explain);
    });
    // The stream takes the report as it is: gtest escapes nothing it is
    // given there.
    if (!v.equal && explain) *listener << v.explanation;
    return v.equal;
  }
  void DescribeTo(std::ostream* os) const override { *os << describe("equals"); }
  void DescribeNegationTo(std::ostream* os) const override { *os << describe("differs from"); }

 private:
  std::string describe(std::string_view verb) const {
    return want_.visit([&](const auto& want) { return velk::internal::matching::describe(verb, want); });
  }

  velk::internal::matching::wantFor<T, W> want_;
  Option opts_;
};

// equals is the polymorphic matcher Equals returns: it becomes a matcher
// of whatever type gtest asks for.
template <class W>
class equals {
 public:
  equals(W want, Option opts) : want_(std::move(want)), opts_(std::move(opts)) {}

  template <class T>
  operator ::testing::Matcher<T>() const {  // NOLINT: gtest converts matchers implicitly
    return ::testing::MakeMatcher(new equalsMatcher<T, W>(want_, opts_));
  }

 private:
  W want_;
  Option opts_;
};

}  // namespace internal

// Equals matches a value equal to want by velk::Equal(want, got, opts...).
// A mismatch is explained by the report of Diff(want, got, opts...), "-"
// lines from want and "+" lines from got; a comparison that aborts with a
// velk::Failure fails the match with the failure's message.
template <class W, class... O>
auto Equals(const W& want, const O&... opts) {
  using stored = velk::internal::matching::stored<W>;
  return internal::equals<stored>(stored(want), velk::internal::matching::allOptions(opts...));
}

}  // namespace velk::testing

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
