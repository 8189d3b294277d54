#include "velk/internal/report/bitsets.h"

#include <boost/describe.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <map>
#include <memory>
#include <string>

#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"

namespace demo {

struct Mask {
  std::bitset<300> Bits;
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Mask, (), (Bits, N))

}  // namespace demo

namespace velk::internal::report {
namespace {

using fixtures::ExpectInBothDirections;
using fixtures::ReportOf;
using testing::HasSubstr;

std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

// row is a record of the rows form: mark, a tab, then the row's bits as a
// binary literal and a comma, the comment's column after pad spaces.
std::string row(const char* mark, const std::string& bits, const std::string& note, int pad = 0) {
  return fmt::format("{} {}0b{},{} // {}\n", mark, "\t", bits, std::string(static_cast<std::size_t>(pad), ' '), note);
}

// zeroRow is a row of 64 zeros, bit `one` set if it is not negative.
std::string zeroRow(int one = -1) {
  std::string bits = zeros(64);
  if (one >= 0) bits[static_cast<std::size_t>(63 - one)] = '1';
  return bits;
}

// A bitset past the text limit of a difference shows the rows of 64 bits
// that differ, two equal rows around them, and counts the rest. The row of
// the highest bits is the one that may be shorter.
TEST(BitSets, LongOnesShowTheRowsThatDiffer) {
  auto x = std::make_unique<std::bitset<1000000>>(), y = std::make_unique<std::bitset<1000000>>();
  x->set(70);
  ExpectInBothDirections(*x, *y,
                         "  std.bitset[1000000]{\n"
                         "  \t... // 999744 identical bits\n" +
                             row(" ", zeroRow(), "bits 255..192") + row(" ", zeroRow(), "bits 191..128") +
                             row("-", zeroRow(6), "bits 127..64") + row("+", zeroRow(), "bits 127..64") +
                             row(" ", zeroRow(), "bits 63..0") + "  }\n");

  // In a struct, the type is named; two changes far apart share context.
  demo::Mask mx, my;
  mx.Bits.set(299);
  mx.Bits.set(3);
  my.Bits.set(150);
  ExpectInBothDirections(mx, my,
                         "  demo.Mask{\n"
                         "  \tBits: std.bitset[300]{\n"
                         "- \t\t0b1" + zeros(43) + ",                     // bits 299..256\n"
                         "+ \t\t0b" + zeros(44) + ",                     // bits 299..256\n"
                         "  \t\t0b" + zeroRow() + ", // bits 255..192\n"
                         "- \t\t0b" + zeroRow() + ", // bits 191..128\n"
                         "+ \t\t0b" + zeroRow(150 - 128) + ", // bits 191..128\n"
                         "  \t\t0b" + zeroRow() + ", // bits 127..64\n"
                         "- \t\t0b" + zeroRow(3) + ", // bits 63..0\n"
                         "+ \t\t0b" + zeroRow() + ", // bits 63..0\n"
                         "  \t},\n"
                         "  \tN: 0,\n"
                         "  }\n");

  // 256 bits are one literal; 257 are rows, the first of one bit.
  std::bitset<256> a256, b256;
  b256.set(0);
  ExpectInBothDirections(a256, b256,
                         "  std.bitset[256](\n- \t0b" + zeros(256) + ",\n+ \t0b" + zeros(255) + "1,\n  )\n");
  std::bitset<257> a257, b257;
  b257.set(256);
  ExpectInBothDirections(a257, b257,
                         "  std.bitset[257]{\n" + row("-", "0", "bit 256", 63) + row("+", "1", "bit 256", 63) +
                             row(" ", zeroRow(), "bits 255..192") + row(" ", zeroRow(), "bits 191..128") +
                             "  \t... // 128 identical bits\n  }\n");
}

// Many changed rows fold as the rows of any sequence do: a run of more than
// 256 changed rows around their first and last 16, and once 32 are shown,
// the rest counted.
TEST(BitSets, ManyChangesStayBounded) {
  auto x = std::make_unique<std::bitset<1000000>>(), y = std::make_unique<std::bitset<1000000>>();
  y->flip();
  const std::string all = ReportOf(*x, *y, true);
  EXPECT_LT(all.size(), 64u << 10);
  EXPECT_THAT(all, HasSubstr("  \t... // 997952 modified bits\n"));
  EXPECT_THAT(all, HasSubstr("+ \t0b" + std::string(64, '1') + ", // bits 1023..960\n"));

  // Every other row differs in one bit: 32 changes are shown with the rows
  // between them, then one line counts the rest.
  std::bitset<8192> a, b;
  for (int i = 0; i < 8192; i += 128) b.set(static_cast<std::size_t>(i));
  const std::string every = ReportOf(a, b, true);
  EXPECT_EQ(std::count(every.begin(), every.end(), '+'), 32);
  EXPECT_THAT(every, HasSubstr("  \t... // 4064 identical and 32 modified bits\n  }\n"));
}

// Shown whole (removed, inserted, or as context), a long bitset shows the
// first 256 bits of its literal; a short one all of them.
TEST(BitSets, ShownWholeLongOnesAreCut) {
  std::bitset<300> bits;
  bits.set(299);
  const std::string cut = "0b1" + zeros(255) + "...";
  EXPECT_EQ(ReportOf(std::map<int, std::bitset<300>>{{1, bits}}, std::map<int, std::bitset<300>>{}, true),
            "  map[int]std.bitset[300]{\n- \t1: " + cut + ",\n  }\n");
  EXPECT_EQ(ReportOf(demo::Mask{bits, 1}, demo::Mask{bits, 2}, true),
            "  demo.Mask{\n  \tBits: " + cut + ",\n- \tN:    1,\n+ \tN:    2,\n  }\n");
  EXPECT_EQ(ReportOf(std::map<int, std::bitset<256>>{{1, {}}}, std::map<int, std::bitset<256>>{}, true),
            "  map[int]std.bitset[256]{\n- \t1: 0b" + zeros(256) + ",\n  }\n");
}

}  // namespace
}  // namespace velk::internal::report
