#include "velk/internal/diff/diff.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velk::internal::diff {

namespace {

// zeroBlock: the kBlock edits at p are all Identity, the zero byte. Four
// words are or-ed before one test: long scripts are mostly long runs.
constexpr std::size_t kBlock = 32;
std::uint64_t wordAt(const EditType* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}
bool zeroBlock(const EditType* p) {
  static_assert(static_cast<std::uint8_t>(EditType::Identity) == 0);
  return (wordAt(p) | wordAt(p + 8) | wordAt(p + 16) | wordAt(p + 24)) == 0;
}

}  // namespace

void EditScript::appendReversed(const EditScript& other) {
  // A word at a time, its bytes swapped: the reverse path of a search over
  // long equal lists is as long as they are. The new edits start as
  // Identity, so blocks of Identity edits are passed over.
  static_assert(sizeof(EditType) == 1);
  const std::size_t at = edits_.size();
  const std::size_t n = other.edits_.size();
  edits_.resize(at + n);
  EditType* dst = edits_.data() + at;
  const EditType* src = other.edits_.data();
  std::size_t i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    const EditType* from = src + n - i - kBlock;
    if (zeroBlock(from)) continue;
    for (std::size_t w = 0; w < kBlock; w += 8) {
      const std::uint64_t word = __builtin_bswap64(wordAt(from + kBlock - 8 - w));
      std::memcpy(dst + i + w, &word, 8);
    }
  }
  for (; i < n; ++i) dst[i] = src[n - 1 - i];
}

EditScript::size_type EditScript::identityRun(size_type from) const {
  // A word at a time for the first few words (most runs are short), then
  // blocks while they are all Identity, then words again: the first edit of
  // another type is the lowest non-zero byte of its word.
  size_type i = from;
  const size_type n = edits_.size();
  auto inWord = [&](std::uint64_t w) {
    const int bits = std::endian::native == std::endian::little ? std::countr_zero(w) : std::countl_zero(w);
    return i + static_cast<size_type>(bits / 8) - from;
  };
  for (int k = 0; k < 4 && i + 8 <= n; ++k, i += 8) {
    if (const std::uint64_t w = wordAt(edits_.data() + i); w != 0) return inWord(w);
  }
  while (i + kBlock <= n && zeroBlock(edits_.data() + i)) i += kBlock;
  for (; i + 8 <= n; i += 8) {
    if (const std::uint64_t w = wordAt(edits_.data() + i); w != 0) return inWord(w);
  }
  while (i < n && edits_[i] == EditType::Identity) ++i;
  return i - from;
}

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
