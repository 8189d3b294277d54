// EquateApproxTime is not in velk/velkopts.h: a call with that header alone
// names the header to include.
#include <chrono>

#include "velk/velk.h"
#include "velk/velkopts.h"

int main() {
  auto near = velkopts::EquateApproxTime(std::chrono::milliseconds(10));
  return velk::Equal(1, 2, near) ? 0 : 1;
}
