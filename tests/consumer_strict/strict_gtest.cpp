// The GoogleTest matcher, in and around other matchers, with options.
#include "everything.h"
#include "velk/gtest.h"

namespace strict {
VELK_GTEST_PRINTER(Point)
}  // namespace strict

TEST(Strict, Matchers) {
  const strict::Point p{1, 2};
  EXPECT_THAT(p, velk::match::Equals(p, velk::opts::EquateEmpty()));
  EXPECT_THAT(std::size_t{3}, velk::match::Equals(3));
  EXPECT_THAT(std::vector<strict::Point>{p}, testing::ElementsAre(velk::match::Equals(p)));
  EXPECT_THAT(p, testing::Not(velk::match::Equals(strict::Point{1, 3})));
  EXPECT_FALSE(strict::compareEverything().empty());
}
