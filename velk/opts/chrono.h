// velk/opts/chrono.h
//
// Ready-made options for std::chrono values: EquateApproxTime. They live
// apart from velk/opts.h so that only the users who compare times pay
// for <chrono>:
//
//   #include "velk/opts/chrono.h"
//
//   velk::Diff(want, got, velk::opts::EquateApproxTime(std::chrono::seconds(1)));
#ifndef VELK_OPTS_CHRONO_H_
#define VELK_OPTS_CHRONO_H_

#include <chrono>
#include <cmath>
#include <type_traits>

#include "velk/options.h"

namespace velk::opts {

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

[[noreturn]] void failNegativeMargin();

}  // namespace internal

// EquateApproxTime compares values of type T within `margin`: time points
// (std::chrono::system_clock::time_point unless T is given) or, with a
// duration type for T, durations. It aborts with "velkopts.EquateApproxTime:
// the margin must not be negative" for a negative margin.
//
//   velk::opts::EquateApproxTime(std::chrono::milliseconds(10));
//   velk::opts::EquateApproxTime<std::chrono::seconds>(std::chrono::seconds(1));
template <class T = std::chrono::system_clock::time_point, class Rep, class Period>
velk::Option EquateApproxTime(std::chrono::duration<Rep, Period> margin) {
  static_assert(internal::isTimePoint<T>::value || internal::isDuration<T>::value,
                "velk::opts::EquateApproxTime needs a std::chrono time point or duration type, such as "
                "EquateApproxTime<std::chrono::steady_clock::time_point>(std::chrono::milliseconds(5))");
  using D = typename internal::durationOf<T>::type;
  const auto m = std::chrono::duration<long double, typename D::period>(margin).count();
  if (!(m >= 0)) internal::failNegativeMargin();
  return velk::Comparer(internal::withinMargin<T>{{}, m});
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_CHRONO_H_
