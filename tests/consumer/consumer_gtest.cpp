// A GoogleTest suite of a velk user: the matcher passes on equal values,
// and on different ones its message is velk's report under its header.
// The file says `using namespace velk;`, and gtest's names keep theirs.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "velk/gtest.h"

namespace shop {
struct Item {
  std::string Name;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Count))
}  // namespace shop

using namespace velk;

namespace {

using match::Equals;

const shop::Item pen{"pen", 1}, twoPens{"pen", 2};

TEST(Consumer, MatcherPassesOnEqualValues) {
  EXPECT_THAT(shop::Item(pen), Equals(pen));
  const std::vector<int> two = {1, 2};
  EXPECT_THAT(two.size(), Equals(2));
  const std::vector<shop::Item> items = {pen, twoPens};
  EXPECT_THAT(items, testing::ElementsAre(Equals(pen), testing::_));
}

TEST(Consumer, MatcherExplainsADifferenceByTheReport) {
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(twoPens, Equals(pen)), "differs (-want +got):\n");
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(twoPens, Equals(pen)), "Count: 2,\n");
}

}  // namespace
