#include "velk/internal/value_rules/pointer.h"

namespace velk::internal::value_rules {

Pointer PointerOf(const reflect::Value& v) {
  if (!v.IsValid()) return {};
  const reflect::Type* t = v.Type();
  if (t->Kind() == reflect::Kind::Ptr) return {v.Pointer(), t->PointerIdentity()};
  return {v.Pointer(), t};
}

Pointer AddressOf(const reflect::Value& v) {
  if (!v.IsValid()) return {};
  const reflect::Type* pt = v.Type()->PtrTo();
  // Pointer types have no pointer type of their own here; their element
  // addresses keep the element type, which no target can share.
  return {v.UnsafeAddr(), pt ? pt : v.Type()};
}

}  // namespace velk::internal::value_rules
