/*
 * Writes floats and complex numbers in their shortest round-trip notation. The public functions
 * all end in appendShortest, whose template type decides the width at which digits are sought; a
 * complex number takes two such calls. The Append functions extend the caller's string, the Format
 * functions start from an empty one.
 */
#include "velk/internal/literals/float.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace velk::internal::literals {
namespace {

// appendShortest lays out the shortest round-trip digits that to_chars gives
// in scientific form ("-1.2345e-05"): exponents -4..5 are written out plainly,
// others keep the scientific form, whose exponent already carries its sign and
// at least two digits.
template <class F>
void appendShortest(std::string& out, F v, bool plus) {
  // NaN and infinities must leave here, as their to_chars text has no exponent to parse. The sign
  // of a NaN is dropped.
  if (std::isnan(v)) {
    out += plus ? "+NaN" : "NaN";
    return;
  }
  if (std::isinf(v)) {
    out += v < 0 ? "-Inf" : "+Inf";
    return;
  }
  // Ample room: the longest shortest double, such as -1.7976931348623157e+308, takes 24
  // characters.
  char buf[64];
  const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // The sign is taken from the text, not from v < 0, so -0.0 keeps its minus.
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  } else if (plus) {
    out.push_back('+');
  }
  const std::size_t e = sci.find('e');
  const std::string_view mantissa = sci.substr(0, e);
  int exponent = 0;
  // Starts past the 'e' and the sign, because from_chars accepts no '+'; the next line restores a
  // minus.
  std::from_chars(sci.data() + e + 2, sci.data() + sci.size(), exponent);
  if (sci[e + 1] == '-') exponent = -exponent;
  if (exponent < -4 || exponent > 5) {
    out.append(sci);
    return;
  }

  // Collects the digits without the point: 1.2345 becomes 12345.
  std::string digits(mantissa.substr(0, 1));
  if (mantissa.size() > 2) digits.append(mantissa.substr(2));
  if (exponent < 0) {
    out += "0.";
    // For 1.2345e-04 this adds three zeros, giving 0.00012345.
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return;
  }
  const auto intDigits = static_cast<std::size_t>(exponent) + 1;
  // Too few digits are filled up with zeros: 1e+05 has one digit and needs six, so five zeros
  // follow.
  if (digits.size() <= intDigits) {
    out += digits;
    out.append(intDigits - digits.size(), '0');
  } else {
    // Otherwise the point goes after intDigits digits: 1.234567e+05 becomes 123456.7.
    out.append(digits, 0, intDigits);
    out.push_back('.');
    out.append(digits, intDigits);
  }
}

template <class F>
void appendComplex(std::string& out, std::complex<F> c) {
  out.push_back('(');
  appendShortest(out, c.real(), false);
  // The forced sign is what separates the two parts.
  appendShortest(out, c.imag(), true);
  out += "i)";
}

}  // namespace

void AppendFloat64(std::string& out, double v, bool plus) { appendShortest(out, v, plus); }

void AppendFloat32(std::string& out, float v, bool plus) { appendShortest(out, v, plus); }

void AppendComplex128(std::string& out, std::complex<double> c) { appendComplex(out, c); }

void AppendComplex64(std::string& out, std::complex<float> c) { appendComplex(out, c); }

std::string FormatFloat64(double v) {
  std::string out;
  appendShortest(out, v, false);
  return out;
}

std::string FormatFloat32(float v) {
  std::string out;
  appendShortest(out, v, false);
  return out;
}

std::string FormatComplex128(std::complex<double> c) {
  std::string out;
  appendComplex(out, c);
  return out;
}

std::string FormatComplex64(std::complex<float> c) {
  std::string out;
  appendComplex(out, c);
  return out;
}

}  // namespace velk::internal::literals
