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
#include <type_traits>

namespace velk::internal::diff {

namespace runs {
constexpr std::int64_t kBlock = 64;  // elements a memcmp takes before the run looks closer
constexpr std::int64_t kHead = 16;   // elements looked at one by one first: most runs are short

// wordOf is the unsigned integer of Size bytes (1, 2, 4 or 8).
template <std::size_t Size>
using wordOf = std::conditional_t<Size == 1, std::uint8_t,
                                  std::conditional_t<Size == 2, std::uint16_t,
                                                     std::conditional_t<Size == 4, std::uint32_t, std::uint64_t>>>;

// same compares two elements of Size bytes (0: of size bytes).
template <std::size_t Size>
bool same(const char* a, const char* b, std::size_t size) {
  if constexpr (Size == 0) {
    return std::memcmp(a, b, size) == 0;
  } else {
    wordOf<Size> x, y;
    std::memcpy(&x, a, Size);
    std::memcpy(&y, b, Size);
    return x == y;
  }
}

// same compares two elements of size bytes, the common sizes as words.
inline bool same(const char* a, const char* b, std::size_t size) {
  if (size == 1) return *a == *b;
  if (size == 8) return same<8>(a, b, 8);
  return std::memcmp(a, b, size) == 0;
}

// forward and backward are EqualBytesForward and EqualBytesBackward for
// elements of Size bytes (0: of size bytes): the element loops compare
// words of a size known here.
template <std::size_t Size>
std::int64_t forward(const char* a, const char* b, std::size_t size, std::int64_t n) {
  if constexpr (Size != 0) size = Size;
  std::int64_t k = 0;
  for (const std::int64_t head = std::min(n, kHead); k < head; ++k) {
    const std::size_t at = static_cast<std::size_t>(k) * size;
    if (!same<Size>(a + at, b + at, size)) return k;
  }
  while (k < n) {
    const std::int64_t block = std::min(kBlock, n - k);
    const std::size_t at = static_cast<std::size_t>(k) * size;
    if (std::memcmp(a + at, b + at, static_cast<std::size_t>(block) * size) != 0) {
      while (same<Size>(a + static_cast<std::size_t>(k) * size, b + static_cast<std::size_t>(k) * size, size)) ++k;
      return k;
    }
    k += block;
  }
  return n;
}

template <std::size_t Size>
std::int64_t backward(const char* aEnd, const char* bEnd, std::size_t size, std::int64_t n) {
  if constexpr (Size != 0) size = Size;
  std::int64_t k = 0;
  for (const std::int64_t head = std::min(n, kHead); k < head; ++k) {
    const std::size_t at = static_cast<std::size_t>(k + 1) * size;
    if (!same<Size>(aEnd - at, bEnd - at, size)) return k;
  }
  while (k < n) {
    const std::int64_t block = std::min(kBlock, n - k);
    const std::size_t from = static_cast<std::size_t>(k + block) * size;
    if (std::memcmp(aEnd - from, bEnd - from, static_cast<std::size_t>(block) * size) != 0) {
      while (same<Size>(aEnd - static_cast<std::size_t>(k + 1) * size, bEnd - static_cast<std::size_t>(k + 1) * size,
                        size)) {
        ++k;
      }
      return k;
    }
    k += block;
  }
  return n;
}
}  // namespace runs

// EqualBytesForward is the number of equal elements a[i], b[i] (i < n)
// before the first unequal pair.
inline std::int64_t EqualBytesForward(const char* a, const char* b, std::size_t size, std::int64_t n) {
  switch (size) {
    case 1: return runs::forward<1>(a, b, size, n);
    case 2: return runs::forward<2>(a, b, size, n);
    case 4: return runs::forward<4>(a, b, size, n);
    case 8: return runs::forward<8>(a, b, size, n);
    default: return runs::forward<0>(a, b, size, n);
  }
}

// EqualBytesBackward is the number of equal elements before aEnd and bEnd,
// last ones first, up to n, before the first unequal pair.
inline std::int64_t EqualBytesBackward(const char* aEnd, const char* bEnd, std::size_t size, std::int64_t n) {
  switch (size) {
    case 1: return runs::backward<1>(aEnd, bEnd, size, n);
    case 2: return runs::backward<2>(aEnd, bEnd, size, n);
    case 4: return runs::backward<4>(aEnd, bEnd, size, n);
    case 8: return runs::backward<8>(aEnd, bEnd, size, n);
    default: return runs::backward<0>(aEnd, bEnd, size, n);
  }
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
