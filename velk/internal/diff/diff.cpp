#include "velk/internal/diff/diff.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace velk::internal::diff {
namespace {

// drawBit seeds a fresh generator with the wall-clock time in whole seconds
// and tosses one fair coin.
bool drawBit() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  std::mt19937_64 generator(static_cast<std::uint64_t>(seconds));
  return std::uniform_int_distribution<int>(0, 1)(generator) == 0;
}

// Forces the draw during static initialisation, so that no comparison ever
// pays for it or races for it.
[[maybe_unused]] const bool drawnAtStartUp = randBool();

// directionOverride: -1 none, 0 reverse first, 1 forward first.
thread_local int directionOverride = -1;

}  // namespace

bool randBool() {
  static const bool bit = drawBit();
  return bit;
}

bool ForwardFirst() { return directionOverride < 0 ? randBool() : directionOverride == 1; }

ScopedSearchDirection::ScopedSearchDirection(bool forwardFirst) : previous_(directionOverride) {
  directionOverride = forwardFirst ? 1 : 0;
}

ScopedSearchDirection::~ScopedSearchDirection() { directionOverride = previous_; }

EditStats EditScript::stats() const {
  // Whole-script passes: long scripts (one edit per byte of two texts) are
  // counted at memory speed.
  auto count = [this](EditType t) { return static_cast<std::int64_t>(std::count(edits_.begin(), edits_.end(), t)); };
  if (!edits_.empty() && static_cast<std::uint8_t>(*std::max_element(edits_.begin(), edits_.end())) >
                             static_cast<std::uint8_t>(EditType::Modified)) {
    fail("invalid edit-type");
  }
  EditStats s;
  s.NumUniqueX = count(EditType::UniqueX);
  s.NumUniqueY = count(EditType::UniqueY);
  s.NumModified = count(EditType::Modified);
  s.NumIdentity = static_cast<std::int64_t>(edits_.size()) - s.NumUniqueX - s.NumUniqueY - s.NumModified;
  return s;
}

std::int64_t EditScript::Dist() const {
  return static_cast<std::int64_t>(edits_.size()) - stats().NumIdentity;
}

std::string EditScript::String() const {
  std::string s;
  s.reserve(edits_.size());
  for (EditType e : edits_) {
    switch (e) {
      case EditType::Identity: s += '.'; break;
      case EditType::UniqueX: s += 'X'; break;
      case EditType::UniqueY: s += 'Y'; break;
      case EditType::Modified: s += 'M'; break;
      default: s += '?';
    }
  }
  return s;
}

}  // namespace velk::internal::diff
