/*
 * Decides whether a value can contain, or does contain, a floating-point NaN. One recursive scan
 * looks at the type alone, the other at a concrete value, and both descend through the same kinds,
 * so a false from the first makes the second needless. An interface ends the type scan with true,
 * since only the value shows what it holds.
 */
#include "velk/internal/value_rules/nan.h"

#include <cmath>
#include <complex>
#include <cstdint>

#include "velk/reflect/complex.h"

namespace velk::internal::value_rules {

using reflect::Kind;

namespace {

// depthLimit stops the type scan of types that contain themselves through
// optionals or sequences; such a type is taken as able to hold a NaN.
constexpr int depthLimit = 64;

bool mayHoldNaN(const reflect::Type* t, int depth) {
  if (depth > depthLimit) return true;
  switch (t->Kind()) {
    case Kind::Float32:
    case Kind::Float64:
    case Kind::Complex64:
    case Kind::Complex128:
    case Kind::Interface: return true;
    case Kind::Array:
    case Kind::Slice:
    case Kind::Set: return mayHoldNaN(t->Elem(), depth + 1);
    // A pointer kind not marked byValue gives false even when its target is a float, because the
    // target is no part of the comparison.
    case Kind::Ptr: return reflect::detail::opsOf(t).byValue && mayHoldNaN(t->Elem(), depth + 1);
    case Kind::Struct:
      for (int i = 0; i < t->NumField(); ++i) {
        if (mayHoldNaN(t->Field(i).Type, depth + 1)) return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace

bool MayHoldNaN(const reflect::Type* t) { return t != nullptr && mayHoldNaN(t, 0); }

bool HoldsNaN(const reflect::Value& v) {
  switch (v.Kind()) {
    case Kind::Float32:
    case Kind::Float64: return std::isnan(v.Float());
    case Kind::Complex64:
    case Kind::Complex128: {
      std::complex<double> c = reflect::ComplexOf(v);
      return std::isnan(c.real()) || std::isnan(c.imag());
    }
    case Kind::Interface: return !v.IsNil() && HoldsNaN(v.Elem());
    // The nil test comes before Elem, so an empty optional holds no NaN.
    case Kind::Ptr: return reflect::detail::opsOf(v.Type()).byValue && !v.IsNil() && HoldsNaN(v.Elem());
    case Kind::Array:
    case Kind::Slice:
    case Kind::Set: {
      const reflect::Elements elems(v);
      for (std::int64_t i = 0, n = elems.Len(); i < n; ++i) {
        if (HoldsNaN(elems.At(i))) return true;
      }
      return false;
    }
    case Kind::Struct:
      for (int i = 0, n = v.NumField(); i < n; ++i) {
        if (HoldsNaN(v.Field(i))) return true;
      }
      return false;
    default: return false;
  }
}

}  // namespace velk::internal::value_rules
