// hello prints a greeting, stored backwards, and the report of one comparison.
#include <iostream>

#include "importpackage/reverse.h"
#include "velk/velk.h"

int main() {
  std::cout << importpackage::ReverseRunes("!oG ,olleH") << '\n';
  std::cout << velk::Diff("Hello World", "Hello Go") << '\n';
  return 0;
}
