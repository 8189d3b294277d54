// Must not compile: the matcher is asked to compare a class nobody described.
#include <gmock/gmock.h>

#include "velk/gtest.h"

namespace demo {
struct Hidden {
  int A = 0;
};
}  // namespace demo

int main() {
  ::testing::Matcher<const demo::Hidden&> m = velk::match::Equals(demo::Hidden{});
  return m.Matches(demo::Hidden{});
}
