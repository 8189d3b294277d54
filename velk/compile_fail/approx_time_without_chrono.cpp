// EquateApproxTime is not in velk/opts.h: a call with that header alone
// names the header to include.
#include <chrono>

#include "velk/velk.h"
#include "velk/opts.h"

int main() {
  auto near = velk::opts::EquateApproxTime(std::chrono::milliseconds(10));
  return velk::Equal(1, 2, near) ? 0 : 1;
}
