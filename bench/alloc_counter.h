// bench/alloc_counter.h
//
// Heap accounting for the benchmark executable: alloc_counter.cpp replaces
// every form of the global operator new and delete with versions that count
// calls and live bytes. An AllocScope brackets one measured call.
//
//   bench::AllocScope scope;
//   f();
//   bench::AllocDelta d = scope.Read();  // d.Count, d.PeakBytes
#ifndef VELK_BENCH_ALLOC_COUNTER_H_
#define VELK_BENCH_ALLOC_COUNTER_H_

#include <cstdint>

namespace bench {

// AllocDelta is the heap use of one bracketed region.
struct AllocDelta {
  std::uint64_t Count = 0;      // operator new calls that succeeded
  std::uint64_t PeakBytes = 0;  // highest live bytes above the level at the start
};

// The raw counters; usable bytes as the allocator reports them.
std::uint64_t AllocCount();
std::int64_t LiveBytes();
// ResetPeak lowers the peak mark to the current live level.
void ResetPeak();
std::int64_t PeakLiveBytes();

// AllocScope reads the counters at construction and again in Read. Only one
// scope may be open at a time since the peak mark is global.
class AllocScope {
 public:
  AllocScope() : count_(AllocCount()), live_(LiveBytes()) { ResetPeak(); }
  AllocDelta Read() const {
    std::int64_t peak = PeakLiveBytes() - live_;
    return AllocDelta{AllocCount() - count_, peak > 0 ? static_cast<std::uint64_t>(peak) : 0};
  }

 private:
  std::uint64_t count_;
  std::int64_t live_;
};

}  // namespace bench

#endif  // VELK_BENCH_ALLOC_COUNTER_H_
