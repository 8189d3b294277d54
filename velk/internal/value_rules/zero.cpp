/*
 * Tests a reflected value for zero by its kind. Scalars are compared directly, reference kinds are
 * only asked whether they are nil, and arrays and structs recurse until a part is not zero. An
 * array or struct without parts is therefore zero.
 */
#include "velk/internal/value_rules/zero.h"

#include <bit>
#include <complex>
#include <cstdint>

#include "velk/reflect/complex.h"

namespace velk::internal::value_rules {

namespace {

// Zero by bit pattern: +0 is, -0 and every NaN are not.
bool zeroBits(double f) { return std::bit_cast<std::uint64_t>(f) == 0; }

}  // namespace

bool IsZero(const reflect::Value& v) {
  using reflect::Kind;
  switch (v.Kind()) {
    case Kind::Bool: return !v.Bool();
    case Kind::Int:
    case Kind::Int8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: return v.Int() == 0;
    case Kind::Uint:
    case Kind::Uint8:
    case Kind::Uint16:
    case Kind::Uint32:
    case Kind::Uint64:
    case Kind::Uintptr: return v.Uint() == 0;
    case Kind::Float32:
    // Widening a float -0 to double keeps the sign bit, so its pattern is 0x8000000000000000 and
    // the test fails, where a plain == 0 would pass.
    case Kind::Float64: return zeroBits(v.Float());
    case Kind::Complex64:
    case Kind::Complex128: {
      std::complex<double> c = reflect::ComplexOf(v);
      return zeroBits(c.real()) && zeroBits(c.imag());
    }
    case Kind::String: return v.Str().empty();
    case Kind::UnsafePointer: return v.Pointer() == nullptr;
    case Kind::Chan:
    case Kind::Func:
    case Kind::Interface:
    case Kind::Map:
    case Kind::Set:
    case Kind::Ptr:
    // The target is not looked at: a pointer to 0 is not zero.
    case Kind::Slice: return v.IsNil();
    case Kind::Array:
      for (std::int64_t i = 0, n = v.Len(); i < n; ++i) {
        if (!IsZero(v.Index(i))) return false;
      }
      return true;
    case Kind::Struct:
      for (int i = 0, n = v.NumField(); i < n; ++i) {
        if (!IsZero(v.Field(i))) return false;
      }
      return true;
    case Kind::Invalid: break;
  }
  return false;
}

}  // namespace velk::internal::value_rules
