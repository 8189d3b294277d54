// velk/internal/variation/variation.h: what varies from one run to the next.
// internal; include velk/velk.h
//
// Two details of the output are left to chance, so that nobody comes to rely
// on them: which corner the edit-script search starts from (the script, and
// so the report, of some inputs depends on it), and whether the marker
// column of a report is padded with ordinary or with no-break spaces. Both
// come from one toss, drawn once per process at start-up from the clock.
//
// A third setting is no chance but a switch for tests: whether the engine
// takes its shortcuts (verdict memos, simple plans, counted replays, known
// runs, option reach, early decisions) or walks every node the plain way.
// The shortcuts are on unless a test turns them off, and whatever they do
// must give what the plain walk gives.
//
// Another switch for tests turns on a debug check of the options' records:
// the walk holds what each option says of where it applies to what it
// does at every node it visits (engine::state::checkRecords). Off unless a
// test turns it on.
//
// A fourth is whether comparisons check the user's functions for
// determinism: on, but off inside the calls of a check (engine/checker.h),
// whose comparisons are part of the call being checked.
//
// Tests fix any of them on their own thread with a scoped override. Work that
// continues on another thread (deep recursion, stack::Deep) carries the
// overrides in force along:
//
//   variation::ScopedSpacingFlavour ordinary(true);  // OrdinarySpaces() is true here
//   variation::Overrides carried = variation::CurrentOverrides();
//   std::thread([&] {
//     variation::CarriedOverrides in(carried);      // and on this thread too
//     ...
//   }).join();
#ifndef VELK_INTERNAL_VARIATION_VARIATION_H_
#define VELK_INTERNAL_VARIATION_VARIATION_H_

#include <cstdint>

namespace velk::internal::variation {

// Toss is the start-up draw: the value of each variation where nothing
// overrides it. It is drawn during static initialisation (or at the first
// call, if that comes earlier) and never changes afterwards.
struct Toss {
  bool forwardFirst;    // the search moves from (0, 0) first, else from (nx, ny)
  bool ordinarySpaces;  // the marker column uses ordinary spaces, else no-break ones
};
const Toss& Drawn();

// ForwardFirst and OrdinarySpaces are the variations in force on the calling
// thread: the start-up draw unless an override below says otherwise.
bool ForwardFirst();
bool OrdinarySpaces();
// Shortcuts: the engine may take its shortcuts on the calling thread (true
// unless a ScopedShortcuts turns them off).
bool Shortcuts();
// Checks: comparisons on the calling thread check the user's functions
// (true unless a ScopedChecks turns them off).
bool Checks();
// RecordChecks: comparisons on the calling thread check the options'
// records (false unless a ScopedRecordChecks turns it on).
bool RecordChecks();

// Overrides are the overrides in force on a thread, each -1 (none), 0 or 1.
struct Overrides {
  std::int8_t forwardFirst = -1;
  std::int8_t ordinarySpaces = -1;
  std::int8_t shortcuts = -1;
  std::int8_t checks = -1;
  std::int8_t recordChecks = -1;
};

// ScopedOverride<&Overrides::x> overrides variation x on the current thread
// for its lifetime (tests only: output that depends on it is checked both
// ways). Overrides nest; the innermost one is in force.
template <std::int8_t Overrides::*Field>
class ScopedOverride {
 public:
  explicit ScopedOverride(bool value);
  ~ScopedOverride();
  ScopedOverride(const ScopedOverride&) = delete;
  ScopedOverride& operator=(const ScopedOverride&) = delete;

 private:
  std::int8_t previous_;
};
using ScopedSearchDirection = ScopedOverride<&Overrides::forwardFirst>;
using ScopedSpacingFlavour = ScopedOverride<&Overrides::ordinarySpaces>;
// ScopedShortcuts(false) makes every comparison on the thread walk the plain
// way: the oracle that the shortcuts are held to.
using ScopedShortcuts = ScopedOverride<&Overrides::shortcuts>;
using ScopedChecks = ScopedOverride<&Overrides::checks>;
// ScopedRecordChecks(true) makes every comparison on the thread hold the
// options' records to what the options do, failing where one understates.
using ScopedRecordChecks = ScopedOverride<&Overrides::recordChecks>;

// CurrentOverrides are the overrides in force on the current thread.
Overrides CurrentOverrides();

// CarriedOverrides puts overrides carried over from another thread in force
// on the current thread for its lifetime, in place of the ones it had.
class CarriedOverrides {
 public:
  explicit CarriedOverrides(const Overrides& o);
  ~CarriedOverrides();
  CarriedOverrides(const CarriedOverrides&) = delete;
  CarriedOverrides& operator=(const CarriedOverrides&) = delete;

 private:
  Overrides previous_;
};

}  // namespace velk::internal::variation

#endif  // VELK_INTERNAL_VARIATION_VARIATION_H_
