// velk/internal/matching/verdict.h: what a velk matcher decides and what it says.
// internal; do not include directly: include velk/gtest.h, velk/catch2.h or velk/doctest.h
//
// Every framework's matcher compares with velk and words the outcome the
// same way: a mismatch is the report under a header that says which side
// is which, an aborted comparison is the abort's message. The texts are
// plain ASCII and the same in every run; only the report's own marker
// column varies.
//
//   verdict v = decide(want, got, opts, /*explain=*/true);
//   if (!v.equal) std::cout << v.explanation;  // "differs (-want +got):\n  int(\n- \t3,\n..."
#ifndef VELK_INTERNAL_MATCHING_VERDICT_H_
#define VELK_INTERNAL_MATCHING_VERDICT_H_

#include <string>
#include <string_view>
#include <type_traits>

#include "velk/failure.h"
#include "velk/format.h"
#include "velk/options.h"
#include "velk/velk.h"

namespace velk::internal::matching {

// diffHeader opens the explanation of a mismatch; the report follows.
inline constexpr std::string_view diffHeader = "differs (-want +got):\n";
// abortHeader comes before the message of a comparison that aborted.
inline constexpr std::string_view abortHeader = "velk aborted the comparison: ";

// verdict is one comparison: whether the values are equal and, when it was
// asked for, what explains a mismatch.
struct verdict {
  bool equal = false;
  std::string explanation;
};

// decide compares want with got. Without `explain` it only tells equality
// (no report is built); a comparison that aborts is a mismatch either way,
// explained by its message.
template <class X, class Y>
verdict decide(const X& want, const Y& got, const Option& opts, bool explain) {
  try {
    if (!explain) return {velk::Equal(want, got, opts), {}};
    std::string report = velk::Diff(want, got, opts);
    if (report.empty()) return {true, {}};
    return {false, std::string(diffHeader) + report};
  } catch (const Failure& f) {
    return {false, std::string(abortHeader) + f.what()};
  }
}

// describe is `verb`, a space and want in the notation of the report that
// the options make (CppNotation spells it in C++).
template <class W>
std::string describe(std::string_view verb, const W& want, const Option& opts) {
  std::string out(verb);
  out += ' ';
  try {
    std::string text;
    out += internal::formatOneAs(internal::operand(want, text), opts);
  } catch (const Failure& f) {
    out += "a value velk cannot show (";
    out += f.what();
    out += ')';
  }
  return out;
}

// checkOptions stops a matcher whose options are not all options at one
// message.
template <class... O>
constexpr bool checkOptions() {
  constexpr bool eachIsAnOption = (std::is_convertible_v<const O&, Option> && ...);
  static_assert(eachIsAnOption,
                "a velk matcher takes options after the wanted value, and this is not one: make an option with "
                "velk::Transformer(name, f), velk::Exporter(f) or velk::Reporter(r), or a list of options with "
                "velk::Options{...}");
  return eachIsAnOption;
}

// allOptions joins a matcher's options into the one option it passes on.
template <class... O>
Option allOptions(const O&... opts) {
  if constexpr (checkOptions<O...>()) {
    return Options{Option(opts)...};
  } else {
    return Option();
  }
}

}  // namespace velk::internal::matching

#endif  // VELK_INTERNAL_MATCHING_VERDICT_H_
