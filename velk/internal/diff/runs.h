// velk/internal/diff/runs.h
//
// internal; include velk/velk.h
//
// Runs of equal elements in memory, for the run measures of an
// EqualRunFunc (diff.h): elements of `size` bytes each that are equal
// exactly when their bytes are, compared in blocks that memcmp takes at
// once.
//
//   // the common prefix of two texts, up to 100 bytes
//   std::int64_t k = EqualBytesForward(x.data(), y.data(), 1, 100);
#ifndef VELK_INTERNAL_DIFF_RUNS_H_
#define VELK_INTERNAL_DIFF_RUNS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace velk::internal::diff {

namespace runs {
constexpr std::int64_t kBlock = 64;  // elements a memcmp takes before the run looks closer
constexpr std::int64_t kHead = 8;    // elements looked at one by one first: most runs are short

inline bool same(const char* a, const char* b, std::size_t size) {
  if (size == 1) return *a == *b;
  if (size == 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a, 8);
    std::memcpy(&y, b, 8);
    return x == y;
  }
  return std::memcmp(a, b, size) == 0;
}
}  // namespace runs

// EqualBytesForward is the number of equal elements a[i], b[i] (i < n)
// before the first unequal pair.
inline std::int64_t EqualBytesForward(const char* a, const char* b, std::size_t size, std::int64_t n) {
  std::int64_t k = 0;
  for (const std::int64_t head = std::min(n, runs::kHead); k < head; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * size;
    if (!runs::same(a + at, b + at, size)) return k;
  }
  while (k < n) {
    const std::int64_t block = std::min(runs::kBlock, n - k);
    const std::size_t at = static_cast<std::size_t>(k) * size;
    if (std::memcmp(a + at, b + at, static_cast<std::size_t>(block) * size) != 0) {
      while (runs::same(a + static_cast<std::size_t>(k) * size, b + static_cast<std::size_t>(k) * size, size)) {
        ++k;
      }
      return k;
    }
    k += block;
  }
  return n;
}

// EqualBytesBackward is the number of equal elements before aEnd and bEnd,
// last ones first, up to n, before the first unequal pair.
inline std::int64_t EqualBytesBackward(const char* aEnd, const char* bEnd, std::size_t size, std::int64_t n) {
  std::int64_t k = 0;
  for (const std::int64_t head = std::min(n, runs::kHead); k < head; ++k) {
    const std::size_t at = static_cast<std::size_t>(k + 1) * size;
    if (!runs::same(aEnd - at, bEnd - at, size)) return k;
  }
  while (k < n) {
    const std::int64_t block = std::min(runs::kBlock, n - k);
    const std::size_t from = static_cast<std::size_t>(k + block) * size;
    if (std::memcmp(aEnd - from, bEnd - from, static_cast<std::size_t>(block) * size) != 0) {
      while (runs::same(aEnd - static_cast<std::size_t>(k + 1) * size, bEnd - static_cast<std::size_t>(k + 1) * size,
                        size)) {
        ++k;
      }
      return k;
    }
    k += block;
  }
  return n;
}

// EqualRunForward is the number of pairs (ix + k, iy + k), k < n, for which
// same holds, before the first for which it does not; EqualRunBackward the
// same for the pairs (ix - 1 - k, iy - 1 - k). They measure runs pair
// after pair, where nothing faster tells them.
template <class Same>
std::int64_t EqualRunForward(Same&& same, std::int64_t ix, std::int64_t iy, std::int64_t n) {
  std::int64_t k = 0;
  while (k < n && same(ix + k, iy + k)) ++k;
  return k;
}

template <class Same>
std::int64_t EqualRunBackward(Same&& same, std::int64_t ix, std::int64_t iy, std::int64_t n) {
  std::int64_t k = 0;
  while (k < n && same(ix - 1 - k, iy - 1 - k)) ++k;
  return k;
}

}  // namespace velk::internal::diff

#endif  // VELK_INTERNAL_DIFF_RUNS_H_
