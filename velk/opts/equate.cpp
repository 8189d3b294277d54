// The options of velk/opts/equate.h and velk/opts/chrono.h that are
// not templates. Their functions are declared in velk::opts::internal,
// where messages name them ("velkopts.internal.approxEqual").
#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "velk/internal/core/failure.h"
#include "velk/internal/engine/compare.h"
#include "velk/internal/options/options.h"
#include "velk/internal/literals/float.h"
#include "velk/internal/options/hooks.h"
#include "velk/opts/chrono.h"
#include "velk/opts/equate.h"

namespace velk::opts {

namespace internal {

void failNegativeMargin() { velk::internal::fail("velkopts.EquateApproxTime: the margin must not be negative"); }

namespace {

// approxEqual and bothNaN are EquateApprox's and EquateNaNs's functions, as
// their messages name them.
// approxEqual sees no NaN (its filter, neitherNaN, leaves those out) and a
// fraction and a margin that are numbers, so the plain minimum and maximum
// are those of fmin and fmax (0 times an infinite fraction gives NaN, which
// the maximum with the margin drops, as fmax does).
template <class T>
struct approxEqual : velk::internal::ownFunction {
  double fraction, margin;
  bool operator()(const T& a, const T& b) const {
    const double x = a, y = b;
    if (std::isinf(x) || std::isinf(y)) return x == y;
    return std::fabs(x - y) <= std::max(margin, fraction * std::min(std::fabs(x), std::fabs(y)));
  }
};

template <class T>
struct neitherNaN : velk::internal::ownFunction {
  bool operator()(const T& a, const T& b) const { return !std::isnan(a) && !std::isnan(b); }
};

template <class T>
struct bothNaN : velk::internal::ownFunction {
  bool operator()(const T& a, const T& b) const { return std::isnan(a) && std::isnan(b); }
};

template <class T>
struct equalNaNs : velk::internal::ownFunction {
  bool operator()(const T&, const T&) const { return true; }
};

namespace reflect = velk::reflect;
using velk::internal::options::place;

// isEmpty: a nil reference, or one that leads to an empty container or
// text.
bool isEmpty(const reflect::Value& v) {
  switch (v.Kind()) {
    case reflect::Kind::Ptr:
    case reflect::Kind::Interface: return v.IsNil() || isEmpty(v.Elem());
    case reflect::Kind::Slice:
    case reflect::Kind::Map:
    case reflect::Kind::Set:
    case reflect::Kind::String: return v.Len() == 0;
    default: return false;
  }
}

// canBeEmpty: a value of t may be empty in isEmpty's sense.
bool canBeEmpty(const reflect::Type* t) {
  switch (t->Kind()) {
    case reflect::Kind::Ptr: return canBeEmpty(t->Elem());
    case reflect::Kind::Interface:
    case reflect::Kind::Slice:
    case reflect::Kind::Map:
    case reflect::Kind::Set:
    case reflect::Kind::String: return true;
    default: return false;
  }
}

// absentAndEmpty accepts a pair of one nil reference and one that leads to
// an empty value; pairs of two nils or two empties are equal without it.
bool mayBeAbsentOrEmpty(const reflect::Type* t) {
  return (t->Kind() == reflect::Kind::Ptr && canBeEmpty(t)) || t->Kind() == reflect::Kind::Interface;
}

class absentAndEmpty final : public velk::internal::options::placeTest {
 public:
  absentAndEmpty() : placeTest({velk::internal::engine::scope::ofTypes({velk::internal::engine::typeClause::where(mayBeAbsentOrEmpty)})}, false) {}
  bool accepts(const place& p) const override {
    if (!mayBeAbsentOrEmpty(p.type) || !p.vx.IsValid() || !p.vy.IsValid()) return false;
    if (!p.vx.CanInterface() || !p.vy.CanInterface()) return false;
    return p.vx.IsNil() != p.vy.IsNil() && isEmpty(p.vx) && isEmpty(p.vy);
  }
};

// errorTexts decides two errors by what they mean: by the type's own
// sense of that where it has one (an error code's condition, an
// exception's type and message), else by their texts.
bool isError(const reflect::Type* t) { return reflect::detail::opsOf(t).error != nullptr; }

class errorTexts final : public velk::internal::engine::option {
 public:
  errorTexts()
      : option(velk::internal::engine::optionRecord::decider(velk::internal::engine::optionKind::comparer, this,
                                                             {velk::internal::engine::typeClause::where(isError)})) {}
  const option* filter(velk::internal::engine::state&, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override {
    if (t == nullptr || reflect::detail::opsOf(t).error == nullptr) return nullptr;
    if (!vx.IsValid() || !vy.IsValid() || !vx.CanInterface() || !vy.CanInterface()) return nullptr;
    return this;
  }
  void apply(velk::internal::engine::state& s, const reflect::Value& vx, const reflect::Value& vy) const override {
    const auto& ops = reflect::detail::opsOf(vx.Type());
    const bool same = ops.sameError != nullptr ? ops.sameError(vx.UnsafeAddr(), vy.UnsafeAddr())
                                               : ops.error(vx.UnsafeAddr()) == ops.error(vy.UnsafeAddr());
    s.report(same, velk::ReportByFunc);
  }
  std::string String() const override { return "velkopts.EquateErrors()"; }
};

template <class T>
velk::Option approxOf(double fraction, double margin) {
  return velk::FilterValues(neitherNaN<T>{}, velk::Comparer(approxEqual<T>{{}, fraction, margin}));
}

template <class T>
velk::Option nansOf() {
  return velk::FilterValues(bothNaN<T>{}, velk::Comparer(equalNaNs<T>{}));
}

}  // namespace
}  // namespace internal

velk::Option EquateApprox(double fraction, double margin) {
  if (!(fraction >= 0) || !(margin >= 0)) {
    velk::internal::fail(
        fmt::format("velkopts.EquateApprox: fraction and margin must be non-negative numbers, not {} and {}",
                    velk::internal::literals::FormatFloat64(fraction), velk::internal::literals::FormatFloat64(margin)));
  }
  return velk::Options{internal::approxOf<double>(fraction, margin), internal::approxOf<float>(fraction, margin)};
}

velk::Option EquateNaNs() { return velk::Options{internal::nansOf<double>(), internal::nansOf<float>()}; }

velk::Option EquateEmpty() {
  return velk::internal::options::restrictTo(new internal::absentAndEmpty(),
                                          velk::internal::options::equateAlways("velkopts.EquateEmpty()"));
}

velk::Option EquateErrors() {
  return velk::internal::engine::asOption(std::make_shared<internal::errorTexts>());
}

}  // namespace velk::opts
