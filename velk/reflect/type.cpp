#include "velk/reflect/type.h"

#include <mutex>

#include "velk/reflect/names.h"
#include "velk/reflect/type_of.h"

namespace velk::reflect {

namespace detail {

void fillOnce(std::atomic<std::int8_t>& state, void (*fill)(Type&), Type& t) {
  // One lock for all descriptors: filling one may need others, possibly in a
  // cycle, and a recursive lock lets the thread that fills re-enter.
  static std::recursive_mutex mu;
  std::lock_guard<std::recursive_mutex> lock(mu);
  if (state.load(std::memory_order_relaxed) != 0) return;  // ready, or being filled by this thread
  state.store(1, std::memory_order_relaxed);
  fill(t);
  state.store(2, std::memory_order_release);
}

std::string symbolOfFunction(const void* code) { return SymbolAt(code); }

}  // namespace detail

const Method* Type::MethodByName(std::string_view name) const {
  for (const reflect::Method& m : methods_) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

bool Type::AssignableTo(const Type* u) const {
  return u != nullptr && (u == this || u->IsEmptyInterface());
}

bool Type::Leafy() const {
  std::int8_t known = leafy_.load(std::memory_order_relaxed);
  if (known >= 0) return known != 0;
  bool leafy = false;
  switch (kind_) {
    case reflect::Kind::Array: leafy = elem_->Leafy(); break;
    case reflect::Kind::Struct:
      leafy = true;
      for (const reflect::Field& f : fields_) leafy = leafy && f.Type->Leafy();
      break;
    case reflect::Kind::Ptr:
    case reflect::Kind::Slice:
    case reflect::Kind::Map:
    case reflect::Kind::Interface:
    case reflect::Kind::Invalid: leafy = false; break;
    default: leafy = true; break;  // scalars, strings, functions, unsafe pointers
  }
  leafy_.store(leafy ? 1 : 0, std::memory_order_relaxed);
  return leafy;
}

}  // namespace velk::reflect
