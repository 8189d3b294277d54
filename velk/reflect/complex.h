// velk/reflect/complex.h
//
// ComplexOf reads a complex number out of a value handle; it lives apart
// from Value so that velk/reflect/value.h need not include <complex>.
//
//   std::complex<float> c{1, 2};
//   velk::reflect::ComplexOf(velk::reflect::ValueOf(c));  // (1, 2) as complex<double>
#ifndef VELK_REFLECT_COMPLEX_H_
#define VELK_REFLECT_COMPLEX_H_

#include <complex>

#include "velk/reflect/value.h"

namespace velk::reflect {

// ComplexOf is the value of a complex64 (widened) or complex128 datum; any
// other kind aborts the comparison (velk::Failure).
std::complex<double> ComplexOf(const Value& v);

namespace detail {

// valueAccess lets the layer's free readers fail as Value's own do.
struct valueAccess {
  [[noreturn]] static void wrongKind(const Value& v, const char* op) { v.wrongKind(op); }
};

}  // namespace detail
}  // namespace velk::reflect

#endif  // VELK_REFLECT_COMPLEX_H_
