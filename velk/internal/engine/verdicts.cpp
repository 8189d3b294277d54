/*
 * Open-addressing hash table with linear probing over a power-of-two number of slots. insert keeps
 * at least half of them empty, so the probe loops of find and insert meet an empty slot and end. A
 * pointer returned by find does not survive an insert that grows the table.
 */
#include "velk/internal/engine/verdicts.h"

#include <functional>

namespace velk::internal::engine {

std::size_t verdictTable::indexOf(const pairKey& k) const {
  std::size_t h = std::hash<const void*>()(k.x);
  h = h * 0x9e3779b97f4a7c15ULL ^ std::hash<const void*>()(k.y);
  h = h * 0x9e3779b97f4a7c15ULL ^ std::hash<const void*>()(k.t);
  h ^= (static_cast<std::size_t>(k.fx) << 8 | k.fy) * 0x9e3779b97f4a7c15ULL;
  h ^= h >> 29;
  return h & (slots_.size() - 1);
}

const diff::Result* verdictTable::find(const pairKey& k) const {
  // Before the first insert there are no slots, so the mask size() - 1 must not be used.
  if (size_ == 0) return nullptr;
  for (std::size_t i = indexOf(k);; i = (i + 1) & (slots_.size() - 1)) {
    const slot& s = slots_[i];
    if (s.key.t == nullptr) return nullptr;
    if (s.key == k) return &s.result;
  }
}

void verdictTable::grow() {
  std::vector<slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : old.size() * 2, slot{});
  size_ = 0;
  for (const slot& s : old) {
    if (s.key.t != nullptr) insert(s.key, s.result);
  }
}

void verdictTable::insert(const pairKey& k, const diff::Result& r) {
  // With 64 slots the 33rd key doubles the table, as 33 * 2 > 64.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  std::size_t i = indexOf(k);
  while (slots_[i].key.t != nullptr) {
    if (slots_[i].key == k) {
      slots_[i].result = r;
      return;
    }
    i = (i + 1) & (slots_.size() - 1);
  }
  slots_[i] = {k, r};
  ++size_;
}

}  // namespace velk::internal::engine
