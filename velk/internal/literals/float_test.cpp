/*
 * Pins down the notation of floats and complex numbers by tables of exact texts, and its precision
 * by reading random values back. The tables cover the switch between plain and exponent form, the
 * limits of each type, signed zeros and the non-finite values. The Append functions are also run
 * on strings that already hold text, to show that they extend it.
 */
#include "velk/internal/literals/float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace velk::internal::literals {
namespace {

// Shared by the tables below; the float versions keep the FormatFloat32 cases at float width from
// the start.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr float infF = std::numeric_limits<float>::infinity();
constexpr float nanF = std::numeric_limits<float>::quiet_NaN();

// Texts are compared, not numbers, so 0 and -0 count as different results.
TEST(FormatFloat64, Table) {
  struct Case {
    // Holds the row's own __LINE__, since the line gtest reports is that of the shared loop.
    int line;
    double in;
    const char* want;
  };
  // Some inputs are not what they seem: 0.1 + 0.2 needs 17 digits to be told from 0.3, and
  // 9007199254740993 is 2^53 + 1, which no double holds, so it arrives as the even neighbour
  // ending in 992.
  const Case cases[] = {
      {__LINE__, 0, "0"},
      {__LINE__, -0.0, "-0"},
      {__LINE__, 1, "1"},
      {__LINE__, -2.25, "-2.25"},
      {__LINE__, 0.1, "0.1"},
      {__LINE__, 0.1 + 0.2, "0.30000000000000004"},
      {__LINE__, 1.0 / 3, "0.3333333333333333"},
      // Plain up to exponent 5, exponent form from 6.
      {__LINE__, 1e5, "100000"},
      {__LINE__, 123456.7, "123456.7"},
      {__LINE__, 999999, "999999"},
      {__LINE__, 1e6, "1e+06"},
      {__LINE__, 1234567, "1.234567e+06"},
      {__LINE__, 123456789, "1.23456789e+08"},
      {__LINE__, 1e20, "1e+20"},
      {__LINE__, 1e21, "1e+21"},
      {__LINE__, 1e100, "1e+100"},
      {__LINE__, -1.5e300, "-1.5e+300"},
      // Plain down to exponent -4, exponent form below.
      {__LINE__, 0.0001, "0.0001"},
      {__LINE__, 0.00012345, "0.00012345"},
      {__LINE__, -0.000999, "-0.000999"},
      {__LINE__, 1e-5, "1e-05"},
      {__LINE__, 1.5e-7, "1.5e-07"},
      {__LINE__, 1e-100, "1e-100"},
      // Limits.
      {__LINE__, std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {__LINE__, std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
      {__LINE__, std::numeric_limits<double>::denorm_min(), "5e-324"},
      {__LINE__, 9007199254740993.0, "9.007199254740992e+15"},
      {__LINE__, inf, "+Inf"},
      {__LINE__, -inf, "-Inf"},
      {__LINE__, nan, "NaN"},
      {__LINE__, -nan, "NaN"},
      // A float shown at double width keeps its binary value.
      {__LINE__, static_cast<double>(0.1f), "0.10000000149011612"},
      {__LINE__, static_cast<double>(1e6f), "1e+06"},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the others.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat64(c.in), c.want) << "line " << c.line;
  }
}

TEST(FormatFloat32, Table) {
  struct Case {
    int line;
    float in;
    const char* want;
  };
  // The digits are the fewest for a float: the smallest subnormal prints as 1e-45 because that one
  // digit already selects it among floats.
  const Case cases[] = {
      {__LINE__, 0.f, "0"},
      {__LINE__, -0.f, "-0"},
      {__LINE__, 0.1f, "0.1"},
      {__LINE__, 3.14159f, "3.14159"},
      {__LINE__, 1e5f, "100000"},
      {__LINE__, 1e6f, "1e+06"},
      {__LINE__, 16777216.f, "1.6777216e+07"},
      {__LINE__, 16777217.f, "1.6777216e+07"},  // rounds to 2^24 on the way in
      {__LINE__, 1e-5f, "1e-05"},
      {__LINE__, 0.0001f, "0.0001"},
      {__LINE__, std::numeric_limits<float>::max(), "3.4028235e+38"},
      {__LINE__, std::numeric_limits<float>::min(), "1.1754944e-38"},
      {__LINE__, std::numeric_limits<float>::denorm_min(), "1e-45"},
      {__LINE__, infF, "+Inf"},
      {__LINE__, -infF, "-Inf"},
      {__LINE__, nanF, "NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFloat32(c.in), c.want) << "line " << c.line;
  }
}

// The plus goes to zero, NaN and positive values, while -0.0 and -1e-7 keep their minus.
TEST(AppendFloat, PlusSignsEveryValue) {
  struct Case {
    int line;
    double in;
    const char* want;
  };
  // The infinities read the same with and without the flag.
  const Case cases[] = {
      {__LINE__, 1, "+1"}, {__LINE__, 0, "+0"},       {__LINE__, -0.0, "-0"},  {__LINE__, -1e-7, "-1e-07"},
      {__LINE__, inf, "+Inf"}, {__LINE__, -inf, "-Inf"}, {__LINE__, nan, "+NaN"},
  };
  for (const auto& c : cases) {
    // The leading x would vanish if the function overwrote its output instead of appending.
    std::string out = "x";
    AppendFloat64(out, c.in, true);
    EXPECT_EQ(out, std::string("x") + c.want) << "line " << c.line;
  }
  std::string out;
  AppendFloat32(out, 0.5f, true);
  EXPECT_EQ(out, "+0.5");
}

// The digits must read back as the same value for any bit pattern, in both
// notations.
TEST(FormatFloat, RoundTripsRandomValues) {
  // The fixed seed, with a generator whose sequence the standard defines, makes a failure
  // repeatable.
  std::mt19937_64 rng(42);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = rng();
    // Random bits instead of random numbers spread the inputs over the whole exponent range, so
    // very large and very small values turn up too.
    const auto d = std::bit_cast<double>(bits);
    // The low 32 bits of the same draw serve as the float.
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    // Infinities and NaNs are left to the tables; a NaN's many bit patterns all print as one text
    // and could not be recovered.
    if (std::isfinite(d)) {
      const std::string s = FormatFloat64(d);
      // strtod, not from_chars: not every standard library reads floats with it.
      const double back = std::strtod(s.c_str(), nullptr);
      // Comparing bits also catches a lost sign of zero, which == would miss. ASSERT stops at the
      // first failure, and hexfloat shows the exact value that caused it.
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back), bits) << s << " of " << std::hexfloat << d;
    }
    if (std::isfinite(f)) {
      const std::string s = FormatFloat32(f);
      // strtof rounds the text once, straight to float; going through double could round twice.
      const float back = std::strtof(s.c_str(), nullptr);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << s << " of " << std::hexfloat << f;
    }
  }
}

TEST(FormatComplex, Table) {
  struct Case {
    int line;
    // Holds the finished text, not the input, because the rows mix the two complex widths.
    std::string got;
    const char* want;
  };
  // The 0.1f row of FormatComplex128 widens its input and so shows the float's long binary value,
  // while FormatComplex64 prints the same number as 0.1.
  const Case cases[] = {
      {__LINE__, FormatComplex128({1, 2}), "(1+2i)"},
      {__LINE__, FormatComplex128({0, -1.5}), "(0-1.5i)"},
      {__LINE__, FormatComplex128({0, 0}), "(0+0i)"},
      {__LINE__, FormatComplex128({-0.0, -0.0}), "(-0-0i)"},
      {__LINE__, FormatComplex128({1e6, 1e-5}), "(1e+06+1e-05i)"},
      {__LINE__, FormatComplex128({nan, inf}), "(NaN+Infi)"},
      {__LINE__, FormatComplex128({-inf, -inf}), "(-Inf-Infi)"},
      {__LINE__, FormatComplex128({1, nan}), "(1+NaNi)"},
      {__LINE__, FormatComplex128({0.1f, 0}), "(0.10000000149011612+0i)"},
      {__LINE__, FormatComplex64({0.1f, 0.2f}), "(0.1+0.2i)"},
      {__LINE__, FormatComplex64({-3.4028235e38f, nanF}), "(-3.4028235e+38+NaNi)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.want) << "line " << c.line;
  }
  // Two appends in a row follow the existing prefix, and no separator is added between them.
  std::string out = "c=";
  AppendComplex128(out, {1, -1});
  AppendComplex64(out, {2, 2});
  EXPECT_EQ(out, "c=(1-1i)(2+2i)");
}

}  // namespace
}  // namespace velk::internal::literals
