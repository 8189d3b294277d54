// velk/internal/engine/verdicts.h: the verdicts of element pairs, kept.
// internal; include velk/velk.h
//
// The edit-script search of a sequence compares element pairs in full, and
// the walk that follows descends into the pairs of the script again, where
// nested sequences are searched again: each level would double the work.
// A verdictTable keeps the counts of each pair the search compared, keyed by
// the pair's data, so that a nested search during the walk (or the walk of
// a pair when nobody listens) reuses them:
//
//   verdictTable verdicts;
//   if (const diff::Result* r = verdicts.find(key)) return *r;
//   diff::Result r = compareInFull(pair);
//   verdicts.insert(key, r);
//
// The table grows by doubling and allocates nothing per entry.
#ifndef VELK_INTERNAL_ENGINE_VERDICTS_H_
#define VELK_INTERNAL_ENGINE_VERDICTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::engine {

// pairKey is one element pair: both data, their type and their flags.
struct pairKey {
  const void* x = nullptr;
  const void* y = nullptr;
  const reflect::Type* t = nullptr;
  std::uint8_t fx = 0, fy = 0;

  static pairKey of(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy) {
    return {vx.UnsafeAddr(), vy.UnsafeAddr(), t, vx.Flags(), vy.Flags()};
  }
  friend bool operator==(const pairKey&, const pairKey&) = default;
};

class verdictTable {
 public:
  const diff::Result* find(const pairKey& k) const;
  void insert(const pairKey& k, const diff::Result& r);
  std::size_t size() const { return size_; }

 private:
  struct slot {
    pairKey key;
    diff::Result result;
  };
  std::size_t indexOf(const pairKey& k) const;
  void grow();
  std::vector<slot> slots_;  // an empty slot has no type
  std::size_t size_ = 0;
};

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_VERDICTS_H_
