#include "velk/internal/diff/diff.h"

#include <algorithm>
#include <cstring>

namespace velk::internal::diff {

void EditScript::appendReversed(const EditScript& other) {
  // Eight edits at a time, a word with its bytes swapped: the reverse path
  // of a search over long equal lists is as long as they are.
  static_assert(sizeof(EditType) == 1);
  const std::size_t at = edits_.size();
  const std::size_t n = other.edits_.size();
  edits_.resize(at + n);
  EditType* dst = edits_.data() + at;
  const EditType* src = other.edits_.data();
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, src + n - i - 8, 8);
    word = __builtin_bswap64(word);
    std::memcpy(dst + i, &word, 8);
  }
  for (; i < n; ++i) dst[i] = src[n - 1 - i];
}

EditScript::size_type EditScript::identityRun(size_type from) const {
  // Identity is the zero byte: eight edits are looked at in one word.
  static_assert(static_cast<std::uint8_t>(EditType::Identity) == 0);
  size_type i = from;
  const size_type n = edits_.size();
  for (std::uint64_t word = 0; i + sizeof word <= n; i += sizeof word) {
    std::memcpy(&word, edits_.data() + i, sizeof word);
    if (word != 0) break;
  }
  while (i < n && edits_[i] == EditType::Identity) ++i;
  return i - from;
}

EditScript::size_type EditScript::identityCount(size_type from) const {
  // A word of eight Identity edits is zero.
  size_type count = 0, i = from;
  const size_type n = edits_.size();
  for (std::uint64_t word = 0; i + sizeof word <= n; i += sizeof word) {
    std::memcpy(&word, edits_.data() + i, sizeof word);
    if (word == 0) {
      count += sizeof word;
      continue;
    }
    for (size_type k = i; k < i + sizeof word; ++k) count += edits_[k] == EditType::Identity;
  }
  for (; i < n; ++i) count += edits_[i] == EditType::Identity;
  return count;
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
