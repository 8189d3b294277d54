// velk/velkopts/equate.h: options that make more pairs of values equal.
// include velk/velkopts.h
//
//   velk::Diff(want, got, velkopts::EquateApprox(1e-9, 0), velkopts::EquateNaNs());
//   velk::Diff(want, got, velkopts::EquateApproxTime(std::chrono::seconds(1)));
#ifndef VELK_VELKOPTS_EQUATE_H_
#define VELK_VELKOPTS_EQUATE_H_

#include <chrono>
#include <cmath>
#include <concepts>
#include <type_traits>

#include "velk/internal/opts/hooks.h"
#include "velk/options.h"

namespace velkopts {

namespace internal {

template <class T>
struct isDuration : std::false_type {};
template <class R, class P>
struct isDuration<std::chrono::duration<R, P>> : std::true_type {};
template <class T>
struct isTimePoint : std::false_type {};
template <class C, class D>
struct isTimePoint<std::chrono::time_point<C, D>> : std::true_type {};
// durationOf is the duration of a time point type, and a duration type
// itself (whose own ::duration would name its constructor).
template <class T>
struct durationOf {
  using type = T;
};
template <class C, class D>
struct durationOf<std::chrono::time_point<C, D>> {
  using type = D;
};

// withinMargin: two time points or durations at most `margin` apart,
// counted in long double ticks of T's period (exact for 64-bit counts
// where long double has a 64-bit mantissa, and never overflowing).
template <class T>
struct withinMargin : velk::internal::ownFunction {
  long double margin;
  bool operator()(const T& a, const T& b) const {
    long double x, y;
    if constexpr (isTimePoint<T>::value) {
      x = static_cast<long double>(a.time_since_epoch().count());
      y = static_cast<long double>(b.time_since_epoch().count());
    } else {
      x = static_cast<long double>(a.count());
      y = static_cast<long double>(b.count());
    }
    if (std::isnan(x) || std::isnan(y)) return false;
    if (std::isinf(x) || std::isinf(y)) return x == y;
    return std::fabs(x - y) <= margin;
  }
};

// equalByOperator decides a pair by T's own operator==.
template <class T>
struct equalByOperator {
  bool operator()(const T& a, const T& b) const { return static_cast<bool>(a == b); }
};

[[noreturn]] void failNegativeMargin();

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

// EquateApproxTime compares values of type T within `margin`: time points
// (std::chrono::system_clock::time_point unless T is given) or, with a
// duration type for T, durations. It aborts with "velkopts.EquateApproxTime:
// the margin must not be negative" for a negative margin.
//
//   velkopts::EquateApproxTime(std::chrono::milliseconds(10));
//   velkopts::EquateApproxTime<std::chrono::seconds>(std::chrono::seconds(1));
template <class T = std::chrono::system_clock::time_point, class Rep, class Period>
velk::Option EquateApproxTime(std::chrono::duration<Rep, Period> margin) {
  static_assert(internal::isTimePoint<T>::value || internal::isDuration<T>::value,
                "velkopts::EquateApproxTime needs a std::chrono time point or duration type, such as "
                "EquateApproxTime<std::chrono::steady_clock::time_point>(std::chrono::milliseconds(5))");
  using D = typename internal::durationOf<T>::type;
  const auto m = std::chrono::duration<long double, typename D::period>(margin).count();
  if (!(m >= 0)) internal::failNegativeMargin();
  return velk::Comparer(internal::withinMargin<T>{{}, m});
}

// EquateComparable decides the values of the types Ts by their own
// operator==, instead of comparing their members.
template <class... Ts>
velk::Option EquateComparable() {
  static_assert(sizeof...(Ts) > 0, "velkopts::EquateComparable needs at least one type: EquateComparable<demo::Id>()");
  static_assert((std::equality_comparable<Ts> && ...),
                "velkopts::EquateComparable needs types with an operator== of two values of the type");
  return velk::Options{velk::Comparer(internal::equalByOperator<Ts>{})...};
}

}  // namespace velkopts

#endif  // VELK_VELKOPTS_EQUATE_H_
