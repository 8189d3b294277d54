/*
 * Gives a path or one of its steps a text. A single step is spelled according to its kind. A whole
 * path is either cut down to its field names or written as one expression, where dereferences and
 * transforms wrap what came before them and the other steps append their own text.
 */
#include "velk/internal/vocabulary/path.h"

#include <fmt/core.h>

#include <algorithm>

#include "velk/internal/literals/literals.h"
#include "velk/internal/engine/value_format.h"

namespace velk {

std::string PathStep::String() const {
  using internal::vocabulary::stepKind;
  switch (rec_->kind) {
    case stepKind::root: {
      if (rec_->typ == nullptr) return "<nil>";
      const std::string& s = rec_->typ->String();
      // Braces or a newline in the type's text would blur the braces added around it, so such a
      // type falls back to root, as does an empty text.
      if (s.empty() || s.find_first_of("{}\n") != std::string::npos) return "root";
      return "{" + s + "}";
    }
    case stepKind::structField: {
      std::string out = ".";
      out += static_cast<const internal::vocabulary::structField*>(rec_)->name;
      return out;
    }
    case stepKind::sliceIndex: {
      const auto& si = *static_cast<const internal::vocabulary::sliceIndex*>(rec_);
      // An index of -1 stands for a side without the element: xkey 3 with ykey -1 gives [3->?].
      if (si.xkey == si.ykey) return fmt::format("[{}]", si.xkey);
      if (si.ykey == -1) return fmt::format("[{}->?]", si.xkey);
      if (si.xkey == -1) return fmt::format("[?->{}]", si.ykey);
      return fmt::format("[{}->{}]", si.xkey, si.ykey);
    }
    case stepKind::mapIndex: {
      std::string out = "[";
      internal::engine::appendLiteral(out, static_cast<const internal::vocabulary::mapIndex*>(rec_)->key);
      return out + "]";
    }
    case stepKind::indirect: return "*";
    case stepKind::typeAssertion: return fmt::format(".({})", *rec_->typ);
    case stepKind::transform: return static_cast<const internal::vocabulary::transform*>(rec_)->trans->name() + "()";
  }
  return "";
}

std::string Path::String() const {
  std::string out;
  for (const PathStep& s : steps_) {
    if (s.Is<StructField>()) out += s.String();
  }
  // Each field's text begins with a dot, so .A.B loses the first one and becomes A.B.
  if (!out.empty() && out[0] == '.') out.erase(0, 1);
  return out;
}

std::string Path::GoString() const {
  // pre is written backwards and post forwards, so a later wrapper opens further left and closes
  // further right: root, transform T, index 1 gives T(root)[1].
  std::vector<std::string> pre, post;
  int numIndirect = 0;
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const PathStep& s = steps_[i];
    const PathStep* next = i + 1 < steps_.size() ? &steps_[i + 1] : nullptr;
    switch (internal::vocabulary::kindOf(s)) {
      case internal::vocabulary::stepKind::indirect: {
        ++numIndirect;
        std::string pPre = "(", pPost = ")";
        if (next != nullptr) {
          if (next->Is<Indirect>()) continue;  // gather consecutive dereferences
          // One dereference before a field drops to 0 and leaves no text; two drop to 1, which
          // gives (*root).A.
          if (next->Is<StructField>()) --numIndirect;  // a field access dereferences by itself
        } else {
          pPre.clear();
          pPost.clear();
        }
        if (numIndirect > 0) {
          pre.push_back(pPre + std::string(static_cast<std::size_t>(numIndirect), '*'));
          post.push_back(pPost);
        }
        numIndirect = 0;
        continue;
      }
      case internal::vocabulary::stepKind::transform:
        pre.push_back(s.As<Transform>().Name() + "(");
        post.push_back(")");
        continue;
      default: post.push_back(s.String());
    }
  }
  std::string out;
  for (auto it = pre.rbegin(); it != pre.rend(); ++it) out += *it;
  for (const std::string& s : post) out += s;
  return out;
}

}  // namespace velk
