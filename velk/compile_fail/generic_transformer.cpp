// Must not compile: a generic lambda has no argument type to transform.
#include <string>

#include "velk/velk.h"

int main() {
  auto size = velk::Transformer("Size", [](const auto& s) { return s.size(); });
  return velk::Equal(std::string("a"), std::string("b"), size);
}
