// velk/doctest.h
//
// doctest integration. velk::check::Equals(got, want, options...) compares
// with velk::Diff and gives a Comparison that CHECK, REQUIRE and WARN take:
// true when the values are equal, and printed by doctest, when they are
// not, as velk's report under a header that says which side is which. It
// takes the options Diff takes and converts want to the type of got where
// that is exact:
//
//   CHECK(velk::check::Equals(got, want));
//   REQUIRE(velk::check::Equals(v.size(), 3));  // 3 compared as a size_t
//
// (The namespace is not velk::doctest, so that `using namespace velk;`
// leaves doctest's own macros alone.)
#ifndef VELK_DOCTEST_H_
#define VELK_DOCTEST_H_

#include <doctest/doctest.h>

#include <ostream>
#include <string>
#include <utility>

#include "velk/internal/matching/verdict.h"
#include "velk/internal/matching/want.h"
#include "velk/options.h"

namespace velk::check {

// Comparison is the outcome of Equals: whether the values are equal, and
// what doctest prints for it: the wanted value, and after a mismatch the
// explanation (the header and the report, or the message of an abort).
class Comparison {
 public:
  Comparison(bool equal, std::string description, std::string explanation)
      : equal_(equal), description_(std::move(description)), explanation_(std::move(explanation)) {}

  explicit operator bool() const { return equal_; }
  const std::string& explanation() const { return explanation_; }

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

// Equals compares got with want by velk::Diff(want, got, opts...): "-"
// lines of its report come from want and "+" lines from got. A comparison
// that aborts with a velk::Failure is a mismatch explained by the failure's
// message.
template <class G, class W, class... O>
Comparison Equals(const G& got, const W& want, const O&... opts) {
  using stored = velk::internal::matching::stored<W>;
  const Option all = velk::internal::matching::allOptions(opts...);
  const velk::internal::matching::wantFor<G, stored> converted{stored(want)};
  return converted.visit([&](const auto& w) {
    auto v = velk::internal::matching::decide(w, got, all, /*explain=*/true);
    return Comparison(v.equal, velk::internal::matching::describe("equals", w), std::move(v.explanation));
  });
}

}  // namespace velk::check

#endif  // VELK_DOCTEST_H_
