// velk/internal/literals/float.h
//
// internal; include velk/velk.h
//
// The default notation of floating-point and complex numbers: the fewest
// digits that read back as the same value (at the width of the value's own
// type), in plain notation while the decimal exponent lies in -4..5 and in
// exponent notation otherwise, with the exponent's sign and at least two of
// its digits. Infinities are +Inf and -Inf, not-a-number is NaN. A complex
// number is "(", the real part, the imaginary part always signed, "i)".
//
//   FormatFloat64(0.1)        // "0.1"
//   FormatFloat64(1e6)        // "1e+06"
//   FormatFloat64(0.00001)    // "1e-05"
//   FormatFloat32(0.1f)       // "0.1"
//   FormatComplex128({1, -1.5})  // "(1-1.5i)"
#ifndef VELK_INTERNAL_LITERALS_FLOAT_H_
#define VELK_INTERNAL_LITERALS_FLOAT_H_

#include <complex>
#include <string>

namespace velk::internal::literals {

// AppendFloat64 appends `v` in the default notation; with `plus`, a
// non-negative value (and NaN) gets a "+" in front.
void AppendFloat64(std::string& out, double v, bool plus = false);

// AppendFloat32 is AppendFloat64 with the fewest digits that read back as
// the same float.
void AppendFloat32(std::string& out, float v, bool plus = false);

// AppendComplex128 appends `c` as "(re±imi)".
void AppendComplex128(std::string& out, std::complex<double> c);

// AppendComplex64 appends `c` as "(re±imi)", each part at float width.
void AppendComplex64(std::string& out, std::complex<float> c);

// FormatFloat64 returns `v` in the default notation.
std::string FormatFloat64(double v);

// FormatFloat32 returns `v` in the default notation, digits at float width.
std::string FormatFloat32(float v);

// FormatComplex128 returns `c` as "(re±imi)", e.g. "(1+2i)", "(NaN+Infi)".
std::string FormatComplex128(std::complex<double> c);

// FormatComplex64 returns `c` as "(re±imi)", each part at float width.
std::string FormatComplex64(std::complex<float> c);

}  // namespace velk::internal::literals

#endif  // VELK_INTERNAL_LITERALS_FLOAT_H_
