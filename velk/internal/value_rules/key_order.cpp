#include "velk/internal/value_rules/key_order.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>

#include "velk/internal/core/failure.h"
#include "velk/reflect/complex.h"

namespace velk::internal::value_rules {

namespace {

// NaN sorts first; -0 and +0 are not ordered.
bool floatLess(double x, double y) { return x < y || (std::isnan(x) && !std::isnan(y)); }

bool less(reflect::Value x, reflect::Value y);
void sortedElements(const reflect::Value& set, std::vector<reflect::Value>& out);

// less is isLess for two valid values of one type; the callers check that
// once, so the recursion does not.
bool less(reflect::Value x, reflect::Value y) {
  using reflect::Kind;
  // Interfaces continue with what they hold: a loop, not a recursion, so a
  // long chain of values holding values costs no stack.
  for (;;) {
    switch (x.Kind()) {
      case Kind::Bool: return !x.Bool() && y.Bool();
      case Kind::Int:
      case Kind::Int8:
      case Kind::Int16:
      case Kind::Int32:
      case Kind::Int64: return x.Int() < y.Int();
      case Kind::Uint:
      case Kind::Uint8:
      case Kind::Uint16:
      case Kind::Uint32:
      case Kind::Uint64:
      case Kind::Uintptr: return x.Uint() < y.Uint();
      case Kind::Float32:
      case Kind::Float64: return floatLess(x.Float(), y.Float());
      case Kind::Complex64:
      case Kind::Complex128: {
        std::complex<double> cx = reflect::ComplexOf(x), cy = reflect::ComplexOf(y);
        bool realsTie = cx.real() == cy.real() || (std::isnan(cx.real()) && std::isnan(cy.real()));
        return realsTie ? floatLess(cx.imag(), cy.imag()) : floatLess(cx.real(), cy.real());
      }
      case Kind::Ptr:
        // An optional is a value, and maps order it by what it holds: an
        // empty one first, then by the value held.
        if (reflect::detail::opsOf(x.Type()).byValue) {
          reflect::Value hx = x.Elem(), hy = y.Elem();
          if (!hx.IsValid() || !hy.IsValid()) return !hx.IsValid() && hy.IsValid();
          x = hx;
          y = hy;
          continue;
        }
        return std::less<const void*>()(x.Pointer(), y.Pointer());
      case Kind::Chan:
      case Kind::UnsafePointer: return std::less<const void*>()(x.Pointer(), y.Pointer());
      case Kind::String: return x.Str() < y.Str();
      case Kind::Array:
      case Kind::Slice: {
        // Element by element; of two sequences where one begins the other,
        // the shorter first. (Sequences are keys of C++ maps.)
        const reflect::Elements ex(x), ey(y);
        std::int64_t nx = ex.Len(), ny = ey.Len();
        for (std::int64_t i = 0; i < nx && i < ny; ++i) {
          reflect::Value xi = ex.At(i), yi = ey.At(i);
          if (less(xi, yi)) return true;
          if (less(yi, xi)) return false;
        }
        return nx < ny;
      }
      case Kind::Set: {
        // As the sequences of their elements in order.
        std::vector<reflect::Value> ex, ey;
        sortedElements(x, ex);
        sortedElements(y, ey);
        for (std::size_t i = 0; i < ex.size() && i < ey.size(); ++i) {
          if (less(ex[i], ey[i])) return true;
          if (less(ey[i], ex[i])) return false;
        }
        return ex.size() < ey.size();
      }
      case Kind::Struct:
        for (int i = 0, n = x.NumField(); i < n; ++i) {
          reflect::Value xi = x.Field(i), yi = y.Field(i);
          if (less(xi, yi)) return true;
          if (less(yi, xi)) return false;
        }
        return false;
      case Kind::Interface: {
        reflect::Value hx = x.Elem(), hy = y.Elem();
        if (!hx.IsValid() || !hy.IsValid()) return !hx.IsValid() && hy.IsValid();
        const reflect::Type* tx = hx.Type();
        const reflect::Type* ty = hy.Type();
        if (tx != ty) {
          if (tx->Kind() != ty->Kind()) return tx->Kind() < ty->Kind();
          if (tx->String() != ty->String()) return tx->String() < ty->String();
          if (tx->PkgPath() != ty->PkgPath()) return tx->PkgPath() < ty->PkgPath();
          return std::less<const reflect::Type*>()(tx, ty);
        }
        // A holder that holds itself on both sides would never end.
        if (tx == x.Type() && hx.UnsafeAddr() == x.UnsafeAddr() && hy.UnsafeAddr() == y.UnsafeAddr()) return false;
        x = hx;
        y = hy;
        continue;
      }
      case Kind::Func:
      case Kind::Map:
      case Kind::Invalid: break;
    }
    // The message names the type of the key's type descriptor, not the key's type.
    fail(fmt::format("{} is not comparable", reflect::DescriptorTypeName));
  }
}

void sortedElements(const reflect::Value& set, std::vector<reflect::Value>& out) {
  const reflect::Elements elems(set);
  for (std::int64_t i = 0; i < elems.Len(); ++i) out.push_back(elems.At(i));
  std::stable_sort(out.begin(), out.end(), less);
}

void requireSameType(const reflect::Value& x, const reflect::Value& y) {
  if (!x.IsValid() || x.Type() != y.Type()) assertionFailure();
}

}  // namespace

bool isLess(const reflect::Value& x, const reflect::Value& y) {
  requireSameType(x, y);
  return less(x, y);
}

std::vector<reflect::Value>& SortKeys(std::vector<reflect::Value>& keys) {
  if (keys.empty()) return keys;
  for (const reflect::Value& k : keys) requireSameType(keys.front(), k);
  // Keys usually come as one or two ascending runs (the keys of two ordered
  // maps, one after the other): merging those is linear and gives exactly
  // what the stable sort would.
  auto firstRun = std::is_sorted_until(keys.begin(), keys.end(), less);
  if (firstRun != keys.end() && std::is_sorted(firstRun, keys.end(), less)) {
    std::vector<reflect::Value> merged;
    merged.reserve(keys.size());
    std::merge(keys.begin(), firstRun, firstRun, keys.end(), std::back_inserter(merged), less);
    std::copy(merged.begin(), merged.end(), keys.begin());
  } else if (firstRun != keys.end()) {
    std::stable_sort(keys.begin(), keys.end(), less);
  }
  std::size_t kept = 1;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (less(keys[kept - 1], keys[i])) keys[kept++] = keys[i];
  }
  keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(kept), keys.end());
  return keys;
}

}  // namespace velk::internal::value_rules
