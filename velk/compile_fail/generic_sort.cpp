// A sort's less-than must have one fixed element type: a generic lambda
// does not.
#include "velk/velk.h"
#include "velk/opts.h"

int main() {
  auto sorted = velk::opts::SortSlices([](const auto& a, const auto& b) { return a < b; });
  return velk::Equal(1, 2, sorted) ? 0 : 1;
}
