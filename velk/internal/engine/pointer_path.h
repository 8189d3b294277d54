// velk/internal/engine/pointer_path.h: the references on the walk's path.
// internal; include velk/velk.h
//
// The walk enters a pair of references (pointers, maps, slice elements,
// the datum of an interface) before it descends into them and leaves it
// when it comes back, so the pairs on the path form a stack. A pair whose
// x side or y side is already on the path closes a cycle.
//
//   pointerPath path;
//   if (!path.Push(px, py).visited) { /* descend */ path.Pop(); }
#ifndef VELK_INTERNAL_ENGINE_POINTER_PATH_H_
#define VELK_INTERNAL_ENGINE_POINTER_PATH_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velk/internal/value_rules/pointer.h"

namespace velk::internal::engine {

// pointerPath holds the pairs on the path in the order they were entered,
// and an index of each side: an open-addressing table of positions in that
// stack. Entering a pair looks each side up once; the empty slot where a
// side's search ends is where it goes. Leaving the last pair empties the two
// slots it took: since pairs leave in the reverse order they came, each
// table is then just as it was before that pair came (see Pop), so no other
// slot moves. Once warm, entering and leaving cost no allocation.
class pointerPath {
 public:
  // Push enters the pair; visited when either side is already on the path,
  // with equal true when both return to the very pair they entered together.
  struct pushResult {
    bool equal;
    bool visited;
  };
  // The pair is given by its identities (value_rules::PointerOf of the two
  // references). A pair may carry a mark; when the pair is visited, *found
  // (if given) is the largest mark of the entries that made it so. A
  // visited pair is not entered.
  pushResult Push(value_rules::Pointer px, value_rules::Pointer py, std::int64_t mark = 0, std::int64_t* found = nullptr);
  // Find is what Push would answer for the pair, which it does not enter.
  pushResult Find(value_rules::Pointer px, value_rules::Pointer py) const;
  // Pop leaves the pair entered last: pairs leave in the reverse order of
  // their Push.
  void Pop();
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct entry {
    value_rules::Pointer px, py;
    std::int64_t mark;
    std::uint32_t slotX, slotY;  // where the sides are in their tables
  };
  // A table's slot holds an entry's position + 1; 0 is empty.
  using table = std::vector<std::uint32_t>;
  std::size_t home(const value_rules::Pointer& k) const;
  // find gives the slot that holds k (found) or the empty slot where its
  // search ended; side picks which pointer of an entry is the table's key.
  std::uint32_t find(const table& t, const value_rules::Pointer& k, value_rules::Pointer entry::*side, bool& found) const;
  void grow();
  static pushResult visit(const entry* qx, const entry* qy, const value_rules::Pointer& px, const value_rules::Pointer& py,
                          std::int64_t* found);

  std::vector<entry> entries_;
  table xs_, ys_;
  unsigned shift_ = 64;  // 64 - log2 of the tables' size
};

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_POINTER_PATH_H_
