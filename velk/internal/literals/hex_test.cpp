/*
 * Checks the zero fill of FormatHex on both sides of byte boundaries.
 */
#include "velk/internal/literals/hex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace velk::internal::literals {
namespace {

// 1 << 32 has nine hex digits and gets a tenth in front; ~0 uses all sixteen, where widening has
// to stop.
TEST(FormatHex, WholeBytes) {
  struct Case {
    std::uint64_t u;
    std::string want;
  } cases[] = {
      {0, "0x00"},
      {10, "0x0a"},
      {0xff, "0xff"},
      {256, "0x0100"},
      {65536, "0x010000"},
      {0xffffffff, "0xffffffff"},
      {1ull << 32, "0x0100000000"},
      {1ull << 56, "0x0100000000000000"},
      {~0ull, "0xffffffffffffffff"},
  };
  for (const Case& tc : cases) EXPECT_EQ(FormatHex(tc.u), tc.want) << tc.u;
}

}  // namespace
}  // namespace velk::internal::literals
