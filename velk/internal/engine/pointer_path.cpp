#include "velk/internal/engine/pointer_path.h"

#include <algorithm>
#include <bit>

namespace velk::internal::engine {

std::size_t pointerPath::home(const value_rules::Pointer& k) const {
  // Multiplicative hashing keeps the high bits: the low bits of addresses
  // of nodes allocated one after the other differ little, and would pile
  // the entries of a chain onto a few slots.
  std::uint64_t h = static_cast<std::uint64_t>(k.Uintptr()) ^
                    (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.t)) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::uint32_t pointerPath::find(const table& t, const value_rules::Pointer& k, value_rules::Pointer entry::*side,
                                bool& found) const {
  const std::size_t mask = t.size() - 1;
  for (std::size_t i = home(k);; i = (i + 1) & mask) {
    const std::uint32_t at = t[i];
    if (at == 0 || entries_[at - 1].*side == k) {
      found = at != 0;
      return static_cast<std::uint32_t>(i);
    }
  }
}

void pointerPath::grow() {
  // The tables are rebuilt entry by entry in the order of the path, so that
  // each is again the table that pushing the path's pairs would have made.
  const std::size_t size = xs_.empty() ? 64 : xs_.size() * 2;
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
  xs_.assign(size, 0);
  ys_.assign(size, 0);
  bool found = false;
  for (std::size_t n = 0; n < entries_.size(); ++n) {
    entry& e = entries_[n];
    e.slotX = find(xs_, e.px, &entry::px, found);
    e.slotY = find(ys_, e.py, &entry::py, found);
    xs_[e.slotX] = ys_[e.slotY] = static_cast<std::uint32_t>(n + 1);
  }
}

pointerPath::pushResult pointerPath::Push(value_rules::Pointer px, value_rules::Pointer py, std::int64_t mark,
                                         std::int64_t* found) {
  // At most half full: a search for a side not on the path (every search of
  // a walk without cycles) mostly ends at its first slot.
  if ((entries_.size() + 1) * 2 > xs_.size()) grow();
  bool inX = false, inY = false;
  const std::uint32_t sx = find(xs_, px, &entry::px, inX);
  const std::uint32_t sy = find(ys_, py, &entry::py, inY);
  if (inX || inY) return visit(inX ? &entries_[xs_[sx] - 1] : nullptr, inY ? &entries_[ys_[sy] - 1] : nullptr, px, py, found);
  entries_.push_back({px, py, mark, sx, sy});
  xs_[sx] = ys_[sy] = static_cast<std::uint32_t>(entries_.size());
  return {false, false};
}

pointerPath::pushResult pointerPath::Find(value_rules::Pointer px, value_rules::Pointer py) const {
  // A short path (a linked list below a few references, asked at each of
  // its nodes) is looked through without hashing.
  if (entries_.size() <= 4) {
    const entry *qx = nullptr, *qy = nullptr;
    for (const entry& e : entries_) {
      if (e.px == px) qx = &e;
      if (e.py == py) qy = &e;
    }
    if (qx == nullptr && qy == nullptr) return {false, false};
    return visit(qx, qy, px, py, nullptr);
  }
  bool inX = false, inY = false;
  const std::uint32_t sx = find(xs_, px, &entry::px, inX);
  const std::uint32_t sy = find(ys_, py, &entry::py, inY);
  if (!inX && !inY) return {false, false};
  return visit(inX ? &entries_[xs_[sx] - 1] : nullptr, inY ? &entries_[ys_[sy] - 1] : nullptr, px, py, nullptr);
}

pointerPath::pushResult pointerPath::visit(const entry* qx, const entry* qy, const value_rules::Pointer& px,
                                          const value_rules::Pointer& py, std::int64_t* found) {
  // qx holds px on the x side, qy holds py on the y side (either may be
  // null): the pair returns to one entry when each leads to the other.
  value_rules::Pointer toY = qx ? qx->py : value_rules::Pointer{};
  value_rules::Pointer toX = qy ? qy->px : value_rules::Pointer{};
  if (found != nullptr) *found = std::max(qx ? qx->mark : qy->mark, qy ? qy->mark : qx->mark);
  return {toY == py && toX == px, true};
}

void pointerPath::Pop() {
  // The last pair went into the slot where its search ended, and every pair
  // that came after it has left: emptying that slot gives back the table of
  // the pairs before it, whose searches never passed it.
  const entry& e = entries_.back();
  xs_[e.slotX] = 0;
  ys_[e.slotY] = 0;
  entries_.pop_back();
}

}  // namespace velk::internal::engine
