// Must not compile: a lambda given where a matcher's option goes is not an option.
#include <gmock/gmock.h>

#include <string>

#include "velk/gtest.h"

int main() {
  auto lower = [](const std::string& s) { return s; };
  ::testing::Matcher<const std::string&> m = velk::match::Equals(std::string("a"), lower);
  return m.Matches("a");
}
