/*
 * Checks the zero test kind by kind: scalars, references, aggregates, and values that are
 * read-only or invalid. Most cases go through one helper that reflects a C++ value and compares
 * the verdict with the expected one. The small described structs supply what the standard types
 * lack: no fields, nested fields and a private field.
 */
#include "velk/internal/value_rules/zero.h"

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "velk/reflect/type_of.h"

namespace zerotest {

// Without fields the struct loop does not run once, so the result is true.
struct Empty {};
BOOST_DESCRIBE_STRUCT(Empty, (), ())

struct Pair {
  int A = 0;
  std::string B;
};
BOOST_DESCRIBE_STRUCT(Pair, (), (A, B))

struct Nested {
  std::array<Pair, 2> Pairs{};
  double F = 0;
};
BOOST_DESCRIBE_STRUCT(Nested, (), (Pairs, F))

class Secret {
 public:
  explicit Secret(long n) : n_(n) {}

 private:
  long n_;
  // Lists n_ among the private members, which is how reflection finds it and marks it read-only.
  BOOST_DESCRIBE_CLASS(Secret, (), (), (), (n_))
};

}  // namespace zerotest

namespace velk::internal::value_rules {
namespace {

// The caller passes its own __LINE__, because a failure inside the helper is reported at the
// helper's line, the same for every case.
template <class T>
void expectZero(int line, const T& x, bool want) {
  EXPECT_EQ(IsZero(reflect::ValueOf(x)), want) << "line " << line << ", type " << reflect::TypeOf<T>()->String();
}

TEST(IsZero, Scalars) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  expectZero(__LINE__, false, true);
  expectZero(__LINE__, true, false);
  expectZero(__LINE__, 0, true);
  expectZero(__LINE__, -1, false);
  expectZero(__LINE__, static_cast<signed char>(0), true);
  expectZero(__LINE__, 0UL, true);
  expectZero(__LINE__, static_cast<unsigned char>(200), false);
  expectZero(__LINE__, 0.0, true);
  expectZero(__LINE__, -0.0, false);  // only +0 has the all-zero pattern
  expectZero(__LINE__, nan, false);
  expectZero(__LINE__, 0.0f, true);
  expectZero(__LINE__, -0.0f, false);
  expectZero(__LINE__, std::numeric_limits<float>::quiet_NaN(), false);
  expectZero(__LINE__, std::complex<double>(0, 0), true);
  // The real part passes and only the imaginary part fails, so both parts must be tested.
  expectZero(__LINE__, std::complex<double>(0, -0.0), false);
  expectZero(__LINE__, std::complex<float>(nan, 0), false);
  expectZero(__LINE__, std::string(), true);
  expectZero(__LINE__, std::string("a"), false);
}

TEST(IsZero, References) {
  int n = 0;
  expectZero(__LINE__, static_cast<int*>(nullptr), true);
  expectZero(__LINE__, &n, false);  // a pointer to zero is not nil
  expectZero(__LINE__, std::optional<int>(), true);
  // Holding 0 makes the optional non-nil; the contained value does not count.
  expectZero(__LINE__, std::optional<int>(0), false);
  expectZero(__LINE__, std::unique_ptr<int>(), true);
  expectZero(__LINE__, std::make_shared<int>(0), false);
  expectZero(__LINE__, static_cast<void*>(nullptr), true);
  expectZero(__LINE__, static_cast<void*>(&n), false);
  expectZero(__LINE__, std::function<void()>(), true);
  expectZero(__LINE__, std::function<void()>([] {}), false);
  expectZero(__LINE__, std::variant<std::monostate, int>(), true);
  expectZero(__LINE__, std::variant<std::monostate, int>(0), false);  // holds a value, even a zero one
  expectZero(__LINE__, reflect::Any(), true);
  // C++ containers always exist: empty is not nil.
  expectZero(__LINE__, std::vector<int>(), false);
  expectZero(__LINE__, std::map<int, int>(), false);
}

TEST(IsZero, Aggregates) {
  expectZero(__LINE__, std::array<int, 3>{}, true);
  // The only nonzero element is the last, so a loop that stopped early would wrongly give true.
  expectZero(__LINE__, std::array<int, 3>{0, 0, 1}, false);
  expectZero(__LINE__, std::array<double, 2>{0.0, -0.0}, false);
  expectZero(__LINE__, zerotest::Empty{}, true);
  expectZero(__LINE__, zerotest::Pair{}, true);
  expectZero(__LINE__, zerotest::Pair{0, "x"}, false);
  expectZero(__LINE__, zerotest::Nested{}, true);
  zerotest::Nested deep;
  // Pairs[0] is still zero, so the scan must go on to Pairs[1] and its field A, through struct,
  // array and struct, to find the 1.
  deep.Pairs[1].A = 1;
  expectZero(__LINE__, deep, false);
}

TEST(IsZero, ReadOnlyAndInvalid) {
  zerotest::Secret zero(0), seven(7);
  reflect::Value z = reflect::ValueOf(zero).Field(0);
  reflect::Value s = reflect::ValueOf(seven).Field(0);
  // An assertion that ends the test: the checks below prove something about read-only values only
  // if z is one.
  ASSERT_TRUE(z.IsReadOnly());
  EXPECT_TRUE(IsZero(z));
  EXPECT_FALSE(IsZero(s));
  // The whole object takes its verdict from the private field alone: 0 gives true, 7 gives false.
  EXPECT_TRUE(IsZero(reflect::ValueOf(zero)));
  EXPECT_FALSE(IsZero(reflect::ValueOf(seven)));
  // A default-constructed Value is invalid and has no type whose zero it could be.
  EXPECT_FALSE(IsZero(reflect::Value()));
}

}  // namespace
}  // namespace velk::internal::value_rules
