// Must not compile: a lambda given where an option goes is not an option.
#include <string>

#include "velk/velk.h"

int main() {
  auto lower = [](const std::string& s) { return s; };
  return velk::Diff(std::string("a"), std::string("b"), lower).empty();
}
