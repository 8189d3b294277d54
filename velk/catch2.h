// velk/catch2.h
//
// Catch2 (version 2) integration. velk::catch2::Equals(want, options...) is
// a matcher for CHECK_THAT and REQUIRE_THAT that compares with velk::Diff;
// when the values differ, the failure shows velk's report under a header
// that says which side is which. It takes the options Diff takes and
// converts want to the type of the value it is matched against where that
// is exact:
//
//   REQUIRE_THAT(got, velk::catch2::Equals(want));
//   CHECK_THAT(v.size(), velk::catch2::Equals(3));  // 3 compared as a size_t
//
// Catch2's console reporter wraps lines longer than its width and indents
// the expansion by two spaces; the report's lines are otherwise as velk
// draws them.
#ifndef VELK_CATCH2_H_
#define VELK_CATCH2_H_

#include <catch2/catch.hpp>

#include <string>
#include <utility>

#include "velk/internal/matching/verdict.h"
#include "velk/internal/matching/want.h"
#include "velk/options.h"

namespace velk::catch2 {

// EqualsMatcher matches a value equal to the wanted one by velk::Equal. Its
// description, which Catch2 asks for after the match, is the wanted value
// and, after a mismatch, the explanation.
template <class W>
class EqualsMatcher final : public Catch::Matchers::Impl::MatcherUntypedBase {
 public:
  EqualsMatcher(W want, Option opts) : want_(std::move(want)), opts_(std::move(opts)) {}

  template <class G>
  bool match(const G& got) const {
    const velk::internal::matching::wantFor<G, W> want(want_);
    return want.visit([&](const auto& w) {
      auto v = velk::internal::matching::decide(w, got, opts_, /*explain=*/true);
      description_ = velk::internal::matching::describe("equals", w);
      explanation_ = std::move(v.explanation);
      return v.equal;
    });
  }

 protected:
  std::string describe() const override {
    if (explanation_.empty()) return description_;
    return description_ + ", but " + explanation_;
  }

 private:
  W want_;
  Option opts_;
  // What the last match found. Catch2 describes the copy of the matcher it
  // makes right after the match, so the copy carries it.
  mutable std::string description_;
  mutable std::string explanation_;
};

// Equals matches a value equal to want by velk::Equal(want, got, opts...).
// A mismatch is explained by the report of Diff(want, got, opts...), "-"
// lines from want and "+" lines from got; a comparison that aborts with a
// velk::Failure fails the match with the failure's message.
template <class W, class... O>
auto Equals(const W& want, const O&... opts) {
  using stored = velk::internal::matching::stored<W>;
  return EqualsMatcher<stored>(stored(want), velk::internal::matching::allOptions(opts...));
}

}  // namespace velk::catch2

#endif  // VELK_CATCH2_H_
