/*
 * Checks that overrides apply to one thread and one scope, leave other settings alone, and can be
 * carried to another thread. The start-up draw differs between runs, so expectations are computed
 * from Drawn() and not written as constants.
 */
#include "velk/internal/variation/variation.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace velk::internal::variation {
namespace {

// The join comes before v is read, so the thread's write is complete and the captured references
// outlive their use. The result type must be default-constructible.
template <class F>
auto onOtherThread(F f) {
  decltype(f()) v{};
  std::thread([&] { v = f(); }).join();
  return v;
}

// Each override is in force on its own thread only, while it lives; the
// innermost one wins.
template <class Scoped>
void checkScopedAndPerThread(bool (*inForce)(), bool drawn) {
  EXPECT_EQ(onOtherThread(inForce), drawn);
  EXPECT_EQ(inForce(), drawn);
  {
    // The opposite of the draw is used, since an override equal to it would pass even if it did
    // nothing.
    Scoped outer(!drawn);
    EXPECT_EQ(inForce(), !drawn);
    {
      // Returning to the drawn value while outer is alive shows that the innermost override wins.
      Scoped inner(drawn);
      EXPECT_EQ(inForce(), drawn);
    }
    EXPECT_EQ(inForce(), !drawn);
    // A new thread has its own thread_local overrides, all -1, so it sees the default although
    // outer is in force here.
    EXPECT_EQ(onOtherThread(inForce), drawn);
  }
  EXPECT_EQ(inForce(), drawn);
}

TEST(Variation, OverridesAreScopedAndPerThread) {
  {
    SCOPED_TRACE("search direction");
    checkScopedAndPerThread<ScopedSearchDirection>(ForwardFirst, Drawn().forwardFirst);
  }
  {
    SCOPED_TRACE("spacing flavour");
    checkScopedAndPerThread<ScopedSpacingFlavour>(OrdinarySpaces, Drawn().ordinarySpaces);
  }
  {
    SCOPED_TRACE("shortcuts");
    // This default is fixed at true and not drawn, as for the checks below.
    checkScopedAndPerThread<ScopedShortcuts>(Shortcuts, true);
  }
  {
    SCOPED_TRACE("checks");
    checkScopedAndPerThread<ScopedChecks>(Checks, true);
  }
}

TEST(Variation, OverridesAreIndependent) {
  const Toss drawn = Drawn();
  {
    ScopedSearchDirection direction(!drawn.forwardFirst);
    EXPECT_EQ(OrdinarySpaces(), drawn.ordinarySpaces);
  }
  {
    ScopedSpacingFlavour flavour(!drawn.ordinarySpaces);
    EXPECT_EQ(ForwardFirst(), drawn.forwardFirst);
  }
}

TEST(Variation, CarriedOverridesAreInForceOnAnotherThread) {
  const Toss drawn = Drawn();
  struct seen {
    bool forwardFirst, ordinarySpaces;
  };
  auto carriedTo = [](const Overrides& carried) {
    return onOtherThread([&] {
      // The carried overrides replace the thread's own, and only while they
      // are installed.
      ScopedSearchDirection own(!Drawn().forwardFirst);
      seen in;
      {
        CarriedOverrides installed(carried);
        in = {ForwardFirst(), OrdinarySpaces()};
      }
      // Destroying installed must bring back own, not clear the overrides to -1.
      EXPECT_EQ(ForwardFirst(), !Drawn().forwardFirst);
      return in;
    });
  };
  struct Case {
    const char* name;
    int forwardFirst, ordinarySpaces;  // -1: no override on the caller
  };
  // Each variation is set to both 0 and 1, so whichever way the toss fell, one case differs from
  // the draw. For {"direction", 0, -1} the other thread must see forwardFirst false and the drawn
  // ordinarySpaces.
  for (const Case& c : {Case{"none", -1, -1}, Case{"direction", 0, -1}, Case{"direction", 1, -1},
                        Case{"flavour", -1, 0}, Case{"flavour", -1, 1}, Case{"both", 0, 1}, Case{"both", 1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.name << " " << c.forwardFirst << " " << c.ordinarySpaces);
    // Optionals let a case leave a variation alone; those that were set end with the iteration, so
    // the next case starts without overrides.
    std::optional<ScopedSearchDirection> direction;
    std::optional<ScopedSpacingFlavour> flavour;
    if (c.forwardFirst >= 0) direction.emplace(c.forwardFirst == 1);
    if (c.ordinarySpaces >= 0) flavour.emplace(c.ordinarySpaces == 1);
    const seen there = carriedTo(CurrentOverrides());
    EXPECT_EQ(there.forwardFirst, c.forwardFirst < 0 ? drawn.forwardFirst : c.forwardFirst == 1);
    EXPECT_EQ(there.ordinarySpaces, c.ordinarySpaces < 0 ? drawn.ordinarySpaces : c.ordinarySpaces == 1);
  }
}

}  // namespace
}  // namespace velk::internal::variation
