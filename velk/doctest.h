// velk/doctest.h
//
// doctest integration. doctest has no matchers: its assertions take an
// expression, and velk::match::That(got, matcher) is that expression for
// velk::match::Equals(want, options...), the matcher of velk/gtest.h and
// velk/catch2.h. It compares with velk::Diff and gives a Comparison that
// CHECK, REQUIRE, WARN and the rest take: true when the values are equal,
// and printed by doctest, when they are not, as velk's report under a
// header that says which side is which. Equals takes the options Diff
// takes and converts want to the type of got where that is exact:
//
//   CHECK(velk::match::That(got, velk::match::Equals(want)));
//   REQUIRE(velk::match::That(v.size(), velk::match::Equals(3)));  // 3 compared as a size_t
//
// That(got, matcher) reads as the CHECK_THAT(got, matcher) of Catch2 and
// the EXPECT_THAT(got, matcher) of gtest, with the same arguments in the
// same order, so a check reads the same in the three frameworks and moves
// between them unchanged but for the macro; a function, unlike a
// CHECK_THAT macro of velk's, works inside every doctest assertion.
//
// velk::check::Equals(got, want, options...), the spelling of earlier
// releases (got first), still compiles and is deprecated.
#ifndef VELK_DOCTEST_H_
#define VELK_DOCTEST_H_

#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <utility>

#include "velk/format.h"
#include "velk/internal/matching/equals.h"
#include "velk/internal/matching/printable.h"

// doctest shows a value it cannot stream as {?}; the values velk can print
// and nothing else prints are shown as velk::Format shows them, one line
// (see velk/internal/matching/printable.h).
namespace doctest {

template <class T>
  requires ::velk::internal::matching::PrintedByVelk<T>
struct StringMaker<T> {
  static String convert(const T& value) {
    const std::string text = ::velk::Format(value);
    return String(text.c_str(), static_cast<unsigned>(text.size()));
  }
};

}  // namespace doctest

namespace velk::match {

// Comparison is the outcome of That: whether got matches, and what doctest
// prints for it: the wanted value, and after a mismatch the explanation
// (the header and the report, or the message of an abort). One left
// outside an assertion checks nothing, hence nodiscard.
class [[nodiscard]] Comparison {
 public:
  Comparison(bool equal, std::string description, std::string explanation)
      : equal_(equal), description_(std::move(description)), explanation_(std::move(explanation)) {}

  explicit operator bool() const { return equal_; }
  const std::string& Explanation() const { return explanation_; }
  [[deprecated("use Comparison::Explanation()")]] const std::string& explanation() const { return explanation_; }

  friend std::ostream& operator<<(std::ostream& os, const Comparison& c) {
    os << c.description_;
    if (!c.explanation_.empty()) os << ", but " << c.explanation_;
    return os;
  }

 private:
  bool equal_;
  std::string description_;
  std::string explanation_;
};

// That matches got against a velk matcher (velk::match::Equals).
template <class G, class W>
Comparison That(const G& got, const EqualsMatcher<W>& matcher) {
  auto j = internal::matching::access::judge(matcher, got);
  return Comparison(j.equal, std::move(j.description), std::move(j.explanation));
}

// That of anything else than a matcher stops at one message.
template <class G, class M>
Comparison That(const G&, const M&) {
  static_assert(sizeof(M) == 0,
                "velk::match::That takes the value and then a velk matcher: "
                "CHECK(velk::match::That(got, velk::match::Equals(want)))");
  return Comparison(false, {}, {});
}

}  // namespace velk::match

namespace velk {

// The spelling of earlier releases, for one more release. The namespace is
// deprecated as a whole, so that every use of one of its names warns; the
// pragmas keep its own definitions quiet (GCC warns inside it too).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
namespace [[deprecated("use CHECK(velk::match::That(got, velk::match::Equals(want)))")]] check {

using Comparison = match::Comparison;

template <class G, class W, class... O>
Comparison Equals(const G& got, const W& want, const O&... opts) {
  return match::That(got, match::Equals(want, opts...));
}

}  // namespace check
#pragma GCC diagnostic pop

}  // namespace velk

#endif  // VELK_DOCTEST_H_
