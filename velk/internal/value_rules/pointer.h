// velk/internal/value_rules/pointer.h: identities of references.
// internal; include velk/velk.h
//
// A Pointer is an address together with the type of the reference it came
// from, so a struct and its first field, which share an address, are two
// identities. Pointers of every smart kind (T*, unique_ptr<T>, shared_ptr<T>,
// optional<T>) and the address of a T element all designate their target
// with the raw pointer type T*, so a cycle closes whichever of them it uses.
//
//   Pointer p = PointerOf(ValueOf(ptr));
//   p.IsNil();
#ifndef VELK_INTERNAL_VALUE_RULES_POINTER_H_
#define VELK_INTERNAL_VALUE_RULES_POINTER_H_

#include <cstddef>
#include <cstdint>
#include <functional>

#include "velk/reflect/value.h"

namespace velk::internal::value_rules {

struct Pointer {
  const void* p = nullptr;
  const reflect::Type* t = nullptr;

  bool IsNil() const { return p == nullptr; }
  std::uintptr_t Uintptr() const { return reinterpret_cast<std::uintptr_t>(p); }
  bool operator==(const Pointer&) const = default;
};

struct PointerHash {
  std::size_t operator()(const Pointer& x) const noexcept {
    std::uintptr_t h = x.Uintptr() ^ (reinterpret_cast<std::uintptr_t>(x.t) * 0x9E3779B97F4A7C15ull);
    return std::hash<std::uintptr_t>()(h);
  }
};

// PointerOf is the identity of a pointer, slice or map value: the target, the
// first element or the table, with the value's reference type.
Pointer PointerOf(const reflect::Value& v);

// AddressOf is the identity of the datum v itself, as a pointer to it would
// have it (used for slice elements).
Pointer AddressOf(const reflect::Value& v);

}  // namespace velk::internal::value_rules

#endif  // VELK_INTERNAL_VALUE_RULES_POINTER_H_
