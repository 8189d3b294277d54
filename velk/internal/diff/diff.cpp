#include "velk/internal/diff/diff.h"

#include <algorithm>

namespace velk::internal::diff {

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
