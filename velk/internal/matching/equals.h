// velk/internal/matching/equals.h: velk::match::Equals, the one matcher of every framework.
// internal; do not include directly: include velk/gtest.h, velk/catch2.h or velk/doctest.h
//
// Equals(want, opts...) makes an EqualsMatcher, which knows no framework:
// it answers Catch2's calls (match, toString) itself, velk/gtest.h teaches
// it to become a ::testing::Matcher<T>, and velk/doctest.h's That asks it
// for a printable outcome. One object, so that the three headers can meet
// in one file.
//
// The namespace is velk::match: `match::Equals(want)` says what it makes,
// and no framework names a namespace so (gtest's is ::testing, Catch2's
// ::Catch, doctest's ::doctest), so `using namespace velk;` in a test file
// leaves the framework's names as they are.
#ifndef VELK_INTERNAL_MATCHING_EQUALS_H_
#define VELK_INTERNAL_MATCHING_EQUALS_H_

#include <concepts>
#include <memory>
#include <string>
#include <utility>

#include "velk/internal/matching/printable.h"
#include "velk/internal/matching/verdict.h"
#include "velk/internal/matching/want.h"
#include "velk/options.h"

namespace velk::internal::matching {

// frameworkMatcher<M>::make(m) gives the framework's matcher type M for a
// velk matcher m; a framework's header specialises it (velk/gtest.h for
// ::testing::Matcher<T>). Nothing converts where it is not specialised.
template <class M>
struct frameworkMatcher;

template <class M, class V>
concept becomes = requires(const V& v) {
  { frameworkMatcher<M>::make(v) } -> std::same_as<M>;
};

// access is the door of the framework headers to a matcher's parts.
struct access;

// judgement is one match as a framework shows it: the verdict, the wanted
// value ("equals ...") and, after a mismatch, what explains it.
struct judgement {
  bool equal = false;
  std::string description;
  std::string explanation;
};

// anyValue holds for every type. velk::match::Equals is constrained by it
// so that where a file sees both it and the deprecated ::testing::Equals in
// one scope (`using namespace testing;` beside `using namespace
// velk::match;`), the more constrained velk::match::Equals is chosen, and
// no call is ambiguous.
template <class W>
concept anyValue = true;

}  // namespace velk::internal::matching

namespace velk::match {

// EqualsMatcher matches a value equal to the wanted one by velk::Equal.
// Catch2's CHECK_THAT calls match, then toString on a copy of the matcher,
// so the copy carries what the last match found: the wanted value and,
// after a mismatch, the explanation.
template <class W>
class EqualsMatcher {
 public:
  EqualsMatcher(W want, Option opts) : want_(std::move(want)), opts_(std::move(opts)) {}

  template <class G>
  bool match(const G& got) const {
    auto j = judge(got);
    // Catch2 prints the value it matched next: in C++ where the options
    // say so (internal/matching/printable.h).
    if (!j.equal && internal::choosesCppNotation(opts_)) internal::matching::cppNotationFor = std::addressof(got);
    description_ = std::move(j.description);
    explanation_ = std::move(j.explanation);
    return j.equal;
  }

  std::string toString() const {
    if (explanation_.empty()) return description_;
    return description_ + ", but " + explanation_;
  }

  template <class M>
    requires internal::matching::becomes<M, EqualsMatcher>
  operator M() const {  // NOLINT: frameworks convert matchers implicitly
    return internal::matching::frameworkMatcher<M>::make(*this);
  }

 private:
  friend struct internal::matching::access;

  template <class G>
  internal::matching::judgement judge(const G& got) const {
    const internal::matching::wantFor<G, W> want(want_);
    return want.visit([&](const auto& w) {
      auto v = internal::matching::decide(w, got, opts_, /*explain=*/true);
      return internal::matching::judgement{v.equal, internal::matching::describe("equals", w, opts_), std::move(v.explanation)};
    });
  }

  W want_;
  Option opts_;
  mutable std::string description_;
  mutable std::string explanation_;
};

// Equals matches a value equal to want by velk::Equal(want, got, opts...).
// A mismatch is explained by the report of Diff(want, got, opts...), "-"
// lines from want and "+" lines from got; a comparison that aborts with a
// velk::Failure fails the match with the failure's message. want is
// converted to the type of the value it is matched against where C++
// converts it implicitly and nothing is lost.
template <class W, class... O>
  requires internal::matching::anyValue<W>
[[nodiscard]] auto Equals(const W& want, const O&... opts) {
  using stored = internal::matching::stored<W>;
  return EqualsMatcher<stored>(stored(want), internal::matching::allOptions(opts...));
}

}  // namespace velk::match

namespace velk::internal::matching {

struct access {
  template <class W>
  static const W& want(const match::EqualsMatcher<W>& m) {
    return m.want_;
  }
  template <class W>
  static const Option& options(const match::EqualsMatcher<W>& m) {
    return m.opts_;
  }
  template <class W, class G>
  static judgement judge(const match::EqualsMatcher<W>& m, const G& got) {
    return m.judge(got);
  }
};

}  // namespace velk::internal::matching

#endif  // VELK_INTERNAL_MATCHING_EQUALS_H_
