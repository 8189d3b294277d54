// The spellings of an earlier release keep compiling, deprecated, until the
// next one removes them.
#include <gtest/gtest.h>

#include <vector>

#include "velk/velk.h"
#include "velk/velkopts.h"
#include "velk/velkopts/chrono.h"

namespace {

TEST(DeprecatedSpellings, FormerOptionHeadersAndNamespace) {
  const std::vector<double> want{1.0, 2.0}, got{1.0, 2.05};
  EXPECT_TRUE(velk::Equal(want, got, velkopts::EquateApprox(0, 0.1)));
  EXPECT_EQ(velk::Diff(want, got, velkopts::EquateApprox(0, 0.1)),
            velk::Diff(want, got, velk::opts::EquateApprox(0, 0.1)));
  EXPECT_TRUE(velk::Equal(std::chrono::seconds(1), std::chrono::seconds(2),
                          velkopts::EquateApproxTime<std::chrono::seconds>(std::chrono::seconds(1))));
}

}  // namespace
