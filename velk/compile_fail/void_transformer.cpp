// Must not compile: a transformer that returns nothing has nothing to compare.
#include <string>

#include "velk/velk.h"

int main() {
  auto drop = velk::Transformer("Drop", [](const std::string&) {});
  return velk::Equal(std::string("a"), std::string("b"), drop);
}
