#include "velk/internal/variation/variation.h"

#include <chrono>
#include <random>

namespace velk::internal::variation {
namespace {

// toss seeds a fresh generator with the wall-clock time in whole seconds and
// tosses one fair coin. Both variations read the one toss: heads is forward
// first and ordinary spaces.
Toss toss() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::mt19937_64 generator(static_cast<std::uint64_t>(seconds));
  const bool heads = std::uniform_int_distribution<int>(0, 1)(generator) == 0;
  return Toss{heads, heads};
}

// Forces the draw during static initialisation, so that no comparison ever
// pays for it or races for it.
[[maybe_unused]] const Toss& drawnAtStartUp = Drawn();

thread_local Overrides overrides;

bool inForce(std::int8_t override, bool drawn) { return override < 0 ? drawn : override == 1; }

}  // namespace

const Toss& Drawn() {
  static const Toss drawn = toss();
  return drawn;
}

bool ForwardFirst() { return inForce(overrides.forwardFirst, Drawn().forwardFirst); }

bool OrdinarySpaces() { return inForce(overrides.ordinarySpaces, Drawn().ordinarySpaces); }

bool Shortcuts() { return overrides.shortcuts != 0; }
bool RecordChecks() { return overrides.recordChecks == 1; }

bool Checks() { return overrides.checks != 0; }

template <std::int8_t Overrides::*Field>
ScopedOverride<Field>::ScopedOverride(bool value) : previous_(overrides.*Field) {
  overrides.*Field = value ? 1 : 0;
}

template <std::int8_t Overrides::*Field>
ScopedOverride<Field>::~ScopedOverride() {
  overrides.*Field = previous_;
}

template class ScopedOverride<&Overrides::forwardFirst>;
template class ScopedOverride<&Overrides::ordinarySpaces>;
template class ScopedOverride<&Overrides::shortcuts>;
template class ScopedOverride<&Overrides::recordChecks>;
template class ScopedOverride<&Overrides::checks>;

Overrides CurrentOverrides() { return overrides; }

CarriedOverrides::CarriedOverrides(const Overrides& o) : previous_(overrides) { overrides = o; }

CarriedOverrides::~CarriedOverrides() { overrides = previous_; }

}  // namespace velk::internal::variation
