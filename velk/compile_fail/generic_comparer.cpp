// A comparer must have one fixed argument type: a generic lambda does not.
#include "velk/velk.h"

int main() {
  auto any = velk::Comparer([](const auto& a, const auto& b) { return a == b; });
  return velk::Equal(1, 2, any) ? 0 : 1;
}
