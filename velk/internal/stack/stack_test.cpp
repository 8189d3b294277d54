#include "velk/internal/stack/stack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velk::internal::stack {
namespace {

long depthSum(long n) {
  if (n == 0) return 0;
  volatile char frame[64] = {};
  (void)frame;
  return Deep([&] { return n + depthSum(n - 1); });
}

void throwAt(long n) {
  if (n == 0) throw std::out_of_range("bottom");
  Deep([&] { throwAt(n - 1); });
}

TEST(Deep, RecursesFarBeyondTheThreadStack) {
  constexpr long n = 2'000'000;
  EXPECT_EQ(depthSum(n), n * (n + 1) / 2);
}

TEST(Deep, CarriesExceptionsBackAcrossThreads) {
  EXPECT_THROW(throwAt(1'000'000), std::out_of_range);
}

}  // namespace
}  // namespace velk::internal::stack
