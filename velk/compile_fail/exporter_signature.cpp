// Must not compile: an exporter's predicate takes the type by pointer.
#include "velk/velk.h"

int main() {
  auto all = velk::Exporter([](const velk::reflect::Type&) { return true; });
  return velk::Equal(1, 2, all);
}
