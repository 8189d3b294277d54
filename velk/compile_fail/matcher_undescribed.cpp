// Must not compile: the matcher is asked to compare a class nobody described
// and that has no operator== either.
#include <gmock/gmock.h>

#include "velk/gtest.h"

namespace demo {
class Hidden {
 public:
  Hidden() = default;

 private:
  int a_ = 0;
};
}  // namespace demo

int main() {
  ::testing::Matcher<const demo::Hidden&> m = velk::match::Equals(demo::Hidden{});
  return m.Matches(demo::Hidden{});
}
