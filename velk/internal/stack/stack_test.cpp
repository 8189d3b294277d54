#include "velk/internal/stack/stack.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>

#include "velk/internal/variation/variation.h"

namespace velk::internal::stack {
namespace {

long depthSum(long n) {
  if (n == 0) return 0;
  volatile char frame[64] = {};
  (void)frame;
  return Deep([&] { return n + depthSum(n - 1); });
}

void throwAt(long n) {
  if (n == 0) throw std::out_of_range("bottom");
  Deep([&] { throwAt(n - 1); });
}

// What a piece of work sees of the variations, and where it runs.
struct seen {
  bool forwardFirst = false, ordinarySpaces = false;
  std::thread::id thread;
};

seen look() { return {variation::ForwardFirst(), variation::OrdinarySpaces(), std::this_thread::get_id()}; }

seen lookAtDepth(long n) {
  if (n == 0) return look();
  volatile char frame[64] = {};
  (void)frame;
  return Deep([&] { return lookAtDepth(n - 1); });
}

TEST(Deep, RecursesFarBeyondTheThreadStack) {
  constexpr long n = 2'000'000;
  EXPECT_EQ(depthSum(n), n * (n + 1) / 2);
}

TEST(Deep, CarriesExceptionsBackAcrossThreads) {
  EXPECT_THROW(throwAt(1'000'000), std::out_of_range);
}

TEST(Deep, HelperThreadsKeepTheCallersTestOverrides) {
  const variation::Toss drawn = variation::Drawn();
  const std::thread::id caller = std::this_thread::get_id();
  // Each override the other way from the draw, so that a lost one shows.
  for (bool both : {false, true}) {
    SCOPED_TRACE(both ? "both overridden" : "search direction only");
    variation::ScopedSearchDirection direction(!drawn.forwardFirst);
    std::optional<variation::ScopedSpacingFlavour> flavour;
    if (both) flavour.emplace(!drawn.ordinarySpaces);
    const bool wantSpaces = both ? !drawn.ordinarySpaces : drawn.ordinarySpaces;

    seen direct;
    runOnLargeStack([](void* p) { *static_cast<seen*>(p) = look(); }, &direct);
    // Deep enough to hop from one helper thread to the next.
    const seen bottom = lookAtDepth(1'000'000);
    for (const seen& s : {direct, bottom}) {
      EXPECT_NE(s.thread, caller);
      EXPECT_EQ(s.forwardFirst, !drawn.forwardFirst);
      EXPECT_EQ(s.ordinarySpaces, wantSpaces);
    }
  }
  // Without overrides, helper threads see the draw.
  const seen bottom = lookAtDepth(1'000'000);
  EXPECT_EQ(bottom.forwardFirst, drawn.forwardFirst);
  EXPECT_EQ(bottom.ordinarySpaces, drawn.ordinarySpaces);
}

}  // namespace
}  // namespace velk::internal::stack
