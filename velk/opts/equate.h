// velk/opts/equate.h: options that make more pairs of values equal.
// include velk/opts.h
//
//   velk::Diff(want, got, velk::opts::EquateApprox(1e-9, 0), velk::opts::EquateNaNs());
#ifndef VELK_OPTS_EQUATE_H_
#define VELK_OPTS_EQUATE_H_

#include <concepts>

#include "velk/options.h"

namespace velk::opts {

namespace internal {

// chronoHeaderMissing is false, for the EquateApproxTime of this header:
// a static_assert that fires only where that function is chosen.
template <class>
inline constexpr bool chronoHeaderMissing = false;

// equalByOperator decides a pair by T's own operator==.
template <class T>
struct equalByOperator {
  bool operator()(const T& a, const T& b) const { return static_cast<bool>(a == b); }
};

}  // namespace internal

// EquateApprox compares float and double values within a relative
// `fraction` and an absolute `margin`: x and y are equal when
// |x - y| <= max(margin, fraction * min(|x|, |y|)). Infinities are equal only
// to themselves; a NaN stays unequal to everything (see EquateNaNs). Both
// bounds must be numbers of zero or more, else it aborts with
// "velkopts.EquateApprox: fraction and margin must be non-negative numbers,
// not <fraction> and <margin>". The report shows the values as they are.
velk::Option EquateApprox(double fraction, double margin);

// EquateNaNs makes a float or double NaN equal to any NaN of its type.
velk::Option EquateNaNs();

// EquateEmpty makes an absent value equal to an empty one: a null pointer,
// an empty std::optional or a variant without a value (std::monostate)
// equals one that holds, at any depth of pointers, an empty sequence, map,
// set or text.
velk::Option EquateEmpty();

// EquateErrors compares values with an error text (a member
// `std::string Error() const`) by what they say: two errors are equal when
// their Error() texts are, whatever their members hold. It takes the place
// of the members (private ones included, so no exporter is needed) and of
// the type's own Equal.
velk::Option EquateErrors();

// EquateApproxTime is declared in velk/opts/chrono.h, which brings
// <chrono> with it. A call with this header alone stops at one message that
// names the header, instead of a lookup failure; with chrono.h included, its
// own template, more specialised, is the one chosen.
template <class T = void, class Margin>
velk::Option EquateApproxTime(Margin) {
  static_assert(internal::chronoHeaderMissing<Margin>,
                "velk::opts::EquateApproxTime takes a std::chrono duration and is declared in "
                "velk/opts/chrono.h: include \"velk/opts/chrono.h\"");
  return velk::Option();
}

// EquateComparable decides the values of the types Ts by their own
// operator==, instead of comparing their members.
template <class... Ts>
velk::Option EquateComparable() {
  static_assert(sizeof...(Ts) > 0, "velk::opts::EquateComparable needs at least one type: EquateComparable<demo::Id>()");
  static_assert((std::equality_comparable<Ts> && ...),
                "velk::opts::EquateComparable needs types with an operator== of two values of the type");
  return velk::Options{velk::Comparer(internal::equalByOperator<Ts>{})...};
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_EQUATE_H_
