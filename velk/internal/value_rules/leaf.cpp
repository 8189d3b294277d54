/*
 * Picks, for a type descriptor, the function that compares two values of that type given by
 * address. A type's own equality comes first, then the kind decides, and for integers the size.
 * Some rules read their operations from the descriptor passed in, so a rule must be called with
 * the type it was chosen for.
 */
#include "velk/internal/value_rules/leaf.h"

#include <complex>
#include <cstdint>
#include <cstring>
#include <string>

#include "velk/reflect/type_of.h"

namespace velk::internal::value_rules {

using reflect::Kind;

namespace {

template <class T>
bool same(const reflect::Type*, const void* a, const void* b) {
  T x, y;
  // Copying the bytes into a T avoids reading the object through a pointer to another type, as
  // when a signed integer is compared as std::uint32_t.
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

bool sameText(const reflect::Type* t, const void* a, const void* b) {
  return reflect::detail::opsOf(t).str(a) == reflect::detail::opsOf(t).str(b);
}

// sameString is sameText for std::string, the text type most values hold,
// compared without reading either through its type's operations.
bool sameString(const reflect::Type*, const void* a, const void* b) {
  return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
}

// Two functions that are not nil are unequal, even when a and b are the same address.
bool bothNil(const reflect::Type* t, const void* a, const void* b) {
  return reflect::detail::opsOf(t).isNil(a) && reflect::detail::opsOf(t).isNil(b);
}

}  // namespace

namespace {

// ownEquality: a type compared whole by its own operator== (std::bitset).
bool ownEquality(const reflect::Type* t, const void* a, const void* b) {
  return reflect::detail::opsOf(t).leafEqual(a, b);
}

}  // namespace

LeafRule LeafRuleOf(const reflect::Type* t) {
  // Tested before the kind, so a type with its own equality gets it even where its kind has no
  // rule below.
  if (reflect::detail::opsOf(t).leafEqual != nullptr) return &ownEquality;
  switch (t->Kind()) {
    case Kind::Bool: return &same<bool>;
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
      // Equality needs only the width, not the sign: -1 in four bytes is 0xFFFFFFFF on both sides
      // either way.
      switch (t->Size()) {
        case 1: return &same<std::uint8_t>;
        case 2: return &same<std::uint16_t>;
        case 4: return &same<std::uint32_t>;
        default: return &same<std::uint64_t>;
      }
    case Kind::Float32: return &same<float>;
    case Kind::Float64: return &same<double>;
    case Kind::Complex64: return &same<std::complex<float>>;
    case Kind::Complex128: return &same<std::complex<double>>;
    case Kind::String: return t == reflect::TypeOf<std::string>() ? &sameString : &sameText;
    case Kind::Chan:
    case Kind::UnsafePointer: return &same<const void*>;
    case Kind::Func: return &bothNil;
    // Callers have to test for null before calling the result.
    default: return nullptr;
  }
}

}  // namespace velk::internal::value_rules
