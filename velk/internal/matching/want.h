// velk/internal/matching/want.h: the wanted value of a matcher, as compared with a got value.
// internal; do not include directly: include velk/gtest.h, velk/catch2.h or velk/doctest.h
//
// A matcher keeps its wanted value as given (a C string as a std::string)
// and compares it with each got value converted to the got value's type
// where C++ converts it implicitly and nothing is lost, so that a literal 3
// matches a size_t of 3 but 2.5 never matches an int of 2:
//
//   wantFor<std::size_t, int> w(3);
//   w.visit([&](const auto& want) { return velk::Diff(want, got); });  // two uint64s
#ifndef VELK_INTERNAL_MATCHING_WANT_H_
#define VELK_INTERNAL_MATCHING_WANT_H_

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "velk/velk.h"

namespace velk::internal::matching {

// stored is how a matcher keeps a wanted value of type W.
template <class W>
using stored = std::conditional_t<isText<W>, std::string, std::decay_t<W>>;

template <class T>
concept number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

// convertNumber gives w as a U when the conversion is defined and exact.
template <class U, class W>
std::optional<U> convertNumber(W w) {
  if constexpr (std::is_integral_v<W> && std::is_integral_v<U>) {
    const U u = static_cast<U>(w);
    if (static_cast<W>(u) != w) return std::nullopt;
    if constexpr (std::is_signed_v<W> != std::is_signed_v<U>) {
      // A negative value wraps around to a positive one of the same bits.
      if constexpr (std::is_signed_v<W>) {
        if (w < 0) return std::nullopt;
      } else {
        if (u < 0) return std::nullopt;
      }
    }
    return u;
  } else if constexpr (std::is_integral_v<W>) {
    // Integer to floating point is defined for every value; exact when it
    // comes back unchanged, which is checked in long double, wide enough
    // for both.
    const U u = static_cast<U>(w);
    if (static_cast<long double>(u) != static_cast<long double>(w)) return std::nullopt;
    return u;
  } else if constexpr (std::is_integral_v<U>) {
    // Floating point to integer is defined only for values in range, and
    // exact only for whole ones.
    if (!std::isfinite(w) || std::trunc(w) != w) return std::nullopt;
    // Both ends of U's range are exact in long double: its least value
    // and the power of two above its greatest.
    const long double l = w;
    const long double above = std::ldexp(1.0L, std::numeric_limits<U>::digits);
    if (l < static_cast<long double>(std::numeric_limits<U>::min()) || l >= above) return std::nullopt;
    const U u = static_cast<U>(w);
    if (static_cast<long double>(u) != l) return std::nullopt;
    return u;
  } else {
    // Between floating point types: NaN and the infinities carry over; a
    // finite value out of range has no defined conversion.
    if (std::isnan(w)) return std::numeric_limits<U>::quiet_NaN();
    const long double l = w;
    if (std::isfinite(w) && std::fabs(l) > static_cast<long double>(std::numeric_limits<U>::max())) {
      return std::nullopt;
    }
    const U u = static_cast<U>(w);
    if (static_cast<long double>(u) != l) return std::nullopt;
    return u;
  }
}

// wantFor holds a wanted value of type W as compared with got values of
// type G: converted to G's plain type where that is exact, else as it is.
// It may refer to itself (a std::string_view of the held text), so it
// stays where it was made.
template <class G, class W>
class wantFor {
 public:
  using got = std::remove_cvref_t<G>;

  explicit wantFor(const W& want) : original_(want) {
    if constexpr (numbers) {
      converted_ = convertNumber<got>(original_);
    } else if constexpr (converts) {
      converted_.emplace(original_);
    }
  }
  wantFor(const wantFor&) = delete;
  wantFor& operator=(const wantFor&) = delete;

  // visit calls f with the wanted value as it is compared.
  template <class F>
  decltype(auto) visit(F&& f) const {
    if constexpr (numbers || converts) {
      if (converted_) return f(*converted_);
    }
    return f(original_);
  }

 private:
  static constexpr bool numbers = number<got> && number<W>;
  static constexpr bool converts = !numbers && !std::is_same_v<got, W> && std::is_convertible_v<const W&, got>;
  // held is what converted_ may hold: any object type where nothing converts.
  using held = std::conditional_t<numbers || converts, got, char>;

  W original_;
  std::optional<held> converted_;
};

}  // namespace velk::internal::matching

#endif  // VELK_INTERNAL_MATCHING_WANT_H_
