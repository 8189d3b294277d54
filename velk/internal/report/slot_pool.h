// velk/internal/report/slot_pool.h: storage for many objects of one type, reused as they go.
// internal; include velk/velk.h
//
// A report tree has a node per step of the walk, made and dropped one at a
// time: tens of thousands for a long chain. slotPool keeps their storage
// in a few large blocks, so making a node takes a slot off a free list (or
// the next unused one of the newest block) and dropping it puts the slot
// back, with no call of the heap for either. Every object must be
// destroyed and its slot given back before the pool goes.
//
// A pool that goes leaves its blocks to the next pool of its thread, up
// to maxSpareBytes of them: a walk after walk of one large value then
// writes into memory it has already, where blocks given back to the heap
// would be returned to the system and each page of the next ones zeroed
// and mapped anew, which costs more than the walk itself.
//
//   slotPool<node> pool;
//   node* n = new (pool.take()) node;
//   n->~node();
//   pool.give(n);
#ifndef VELK_INTERNAL_REPORT_SLOT_POOL_H_
#define VELK_INTERNAL_REPORT_SLOT_POOL_H_

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "velk/internal/core/thread_spare.h"

namespace velk::internal::report {

template <class T>
class slotPool {
 public:
  slotPool() = default;
  slotPool(const slotPool&) = delete;
  slotPool& operator=(const slotPool&) = delete;
  ~slotPool() {
    spareList* spare = spareBlocks();
    if (spare == nullptr) return;  // the thread is ending: the blocks go
    for (block& b : blocks_) {
      const std::size_t bytes = b.slots * sizeof(slot);
      if (spare->bytes + bytes > maxSpareBytes) break;
      spare->bytes += bytes;
      spare->blocks.push_back(std::move(b));
    }
  }

  // take is the storage of one T, not yet constructed.
  void* take() {
    if (free_ != nullptr) {
      slot* s = free_;
      free_ = s->next;
      return s;
    }
    if (unused_ == end_) grow();
    return unused_++;
  }
  // give takes back the storage of a T already destroyed.
  void give(void* p) noexcept {
    slot* s = static_cast<slot*>(p);
    s->next = free_;
    free_ = s;
  }

 private:
  union slot {
    slot* next;  // while free
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  // A block holds twice the slots of the one before, up to maxBlockSlots:
  // a small tree takes one small block, a large one few calls of the heap.
  static constexpr std::size_t firstBlockSlots = 32;
  static constexpr std::size_t maxBlockSlots = 4096;
  static constexpr std::size_t maxSpareBytes = std::size_t{8} << 20;

  struct block {
    std::unique_ptr<slot[]> slots_;
    std::size_t slots = 0;
  };

  struct spareList {
    std::vector<block> blocks;
    std::size_t bytes = 0;
  };

  // spareBlocks are the blocks the pools of this thread left, if the
  // thread still keeps them.
  static spareList* spareBlocks() { return internal::threadSpare<spareList>(); }

  void grow() {
    spareList* spare = spareBlocks();
    if (spare != nullptr && !spare->blocks.empty()) {
      blocks_.push_back(std::move(spare->blocks.back()));
      spare->blocks.pop_back();
      spare->bytes -= blocks_.back().slots * sizeof(slot);
    } else {
      const std::size_t n = blocks_.empty() ? firstBlockSlots : std::min(2 * blockSlots_, maxBlockSlots);
      // Left uninitialized: each slot is written when it is taken.
      blocks_.push_back({std::unique_ptr<slot[]>(new slot[n]), n});
    }
    blockSlots_ = blocks_.back().slots;
    unused_ = blocks_.back().slots_.get();
    end_ = unused_ + blockSlots_;
  }

  std::vector<block> blocks_;
  std::size_t blockSlots_ = 0;
  slot* free_ = nullptr;    // slots given back, the last first
  slot* unused_ = nullptr;  // the newest block's first slot never taken
  slot* end_ = nullptr;
};

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_SLOT_POOL_H_
