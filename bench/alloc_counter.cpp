/*
 * Replaces the global operator new and delete with versions over malloc and free that keep three
 * process-wide counters: successful allocations, live bytes and the highest live level. The
 * operator new forms reach tryAllocate, directly or through the retry loop in allocate, and a
 * block is counted only once it exists. The delete forms go through release, which takes the block
 * off the live figure before freeing it. The readers in namespace bench expose the counters, and
 * ResetPeak has to come before a measured region for the peak to describe that region alone.
 */
#include "bench/alloc_counter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

// Relaxed atomics: the figures are read by the thread that ran the measured
// call, and helper threads the library may start are joined before it returns.
std::atomic<std::uint64_t> allocs{0};
// Constant-initialized like its neighbours, so allocations made by other static initializers
// already find valid counters.
std::atomic<std::int64_t> live{0};
std::atomic<std::int64_t> peak{0};

void noteAlloc(void* p) {
  allocs.fetch_add(1, std::memory_order_relaxed);
  // The usable size can exceed the requested one; noteFree asks the same function, so both sides
  // of a block's life cancel out.
  auto size = static_cast<std::int64_t>(malloc_usable_size(p));
  // fetch_add returns the old level, so size is added again to get the level this call produced.
  std::int64_t now = live.fetch_add(size, std::memory_order_relaxed) + size;
  std::int64_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads seen. With now 300 and seen 200, if another thread stores 350 first,
  // seen becomes 350 and the loop ends without lowering the peak.
  while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
  }
}

void noteFree(void* p) {
  // Deleting a null pointer is legal and must leave the figures alone.
  if (p != nullptr) live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}

void* tryAllocate(std::size_t n, std::size_t align) {
  void* p = nullptr;
  if (n == 0) n = 1;  // new must return a distinct pointer even for zero bytes
  // malloc already meets every alignment up to this one; only stricter requests need
  // posix_memalign.
  if (align <= alignof(std::max_align_t)) {
    p = std::malloc(n);
  } else if (posix_memalign(&p, std::max(align, sizeof(void*)), n) != 0) {
    p = nullptr;
  }
  if (p != nullptr) noteAlloc(p);
  return p;
}

// The throwing forms retry through the new handler as the standard ones do.
void* allocate(std::size_t n, std::size_t align) {
  for (;;) {
    if (void* p = tryAllocate(n, align)) return p;
    std::new_handler h = std::get_new_handler();
    if (h == nullptr) throw std::bad_alloc();
    // The handler may free memory, throw or end the process; if it returns, the allocation is
    // tried again.
    h();
  }
}

void release(void* p) noexcept {
  // The size can be read only while the block is still allocated, so this must precede free.
  noteFree(p);
  std::free(p);
}

}  // namespace

std::uint64_t AllocCount() { return allocs.load(std::memory_order_relaxed); }
std::int64_t LiveBytes() { return live.load(std::memory_order_relaxed); }
void ResetPeak() { peak.store(live.load(std::memory_order_relaxed), std::memory_order_relaxed); }
std::int64_t PeakLiveBytes() { return peak.load(std::memory_order_relaxed); }

}  // namespace bench

using bench::allocate;
using bench::release;
using bench::tryAllocate;

constexpr std::size_t kPlain = alignof(std::max_align_t);

void* operator new(std::size_t n) { return allocate(n, kPlain); }
void* operator new[](std::size_t n) { return allocate(n, kPlain); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return tryAllocate(n, kPlain); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return tryAllocate(n, kPlain); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tryAllocate(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  return tryAllocate(n, static_cast<std::size_t>(a));
}

// Sizes and alignments passed to the forms below are ignored: free accepts blocks from malloc and
// posix_memalign alike, and the allocator knows their size.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
