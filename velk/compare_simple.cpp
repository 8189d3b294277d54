/*
 * Decides whether a type's values can be compared as a flat list of leaves, and builds that list.
 * planFor walks a sample value through collect, which records each leaf's offset, type and the
 * equality function chosen by leafRuleOf. The outcome is kept per type, refusals included, so
 * later calls skip the walk.
 */
#include "velk/compare_simple.h"

#include <complex>
#include <cstring>
#include <string_view>

#include "velk/failure.h"

namespace velk::internal {

using reflect::Kind;

namespace {

template <class T>
bool same(const reflect::Type*, const void* a, const void* b) {
  // Copying the bytes out avoids alignment and aliasing demands on a and b. For floats == still
  // decides: NaN differs from itself, and 0.0 equals -0.0.
  T x, y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

bool sameText(const reflect::Type* t, const void* a, const void* b) { return t->Ops().str(a) == t->Ops().str(b); }

// Two non-nil functions are unequal, even when both are the same function.
bool bothNil(const reflect::Type* t, const void* a, const void* b) { return t->Ops().isNil(a) && t->Ops().isNil(b); }

}  // namespace

leafRule leafRuleOf(const reflect::Type* t) {
  switch (t->Kind()) {
    case Kind::Bool: return &same<bool>;
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
      // Signedness doesn't affect equality, so width alone picks the rule: an Int16 is compared as
      // uint16_t.
      switch (t->Size()) {
        case 1: return &same<std::uint8_t>;
        case 2: return &same<std::uint16_t>;
        case 4: return &same<std::uint32_t>;
        default: return &same<std::uint64_t>;
      }
    case Kind::Float32: return &same<float>;
    case Kind::Float64: return &same<double>;
    case Kind::Complex64: return &same<std::complex<float>>;
    case Kind::Complex128: return &same<std::complex<double>>;
    case Kind::String: return &sameText;
    case Kind::Chan:
    case Kind::UnsafePointer: return &same<const void*>;
    case Kind::Func: return &bothNil;
    default: return nullptr;
  }
}

namespace {

// collect appends the leaves of the value of type t at `at` (inside the
// value at `base`); false when t is not simple.
bool collect(const reflect::Type* t, const char* base, const char* at, std::vector<simplePlan::leaf>& out) {
  if (t->Ops().equal != nullptr) return false;
  switch (t->Kind()) {
    case Kind::Struct:
      for (int i = 0; i < t->NumField(); ++i) {
        const reflect::Field& f = t->Field(i);
        if (f.Name == "_") continue;
        // One unexported field makes the whole enclosing type not simple.
        if (!f.IsExported()) return false;
        const char* fieldAt = static_cast<const char*>(f.Addr(const_cast<char*>(at)));
        if (!collect(f.Type, base, fieldAt, out)) return false;
      }
      return true;
    case Kind::Array: case Kind::Slice: case Kind::Map: case Kind::Ptr: case Kind::Interface: case Kind::Chan:
    case Kind::Invalid:
      return false;
    default:
      // Offsets count from the outermost value: a field at 4 in a struct at 8 is stored as 12.
      out.push_back({at - base, t, leafRuleOf(t)});
      return true;
  }
}

}  // namespace

const simplePlan* simplePlans::planFor(const reflect::Type* t, const void* sample) {
  auto [it, fresh] = plans_.try_emplace(t);
  if (fresh) {
    simplePlan plan;
    const char* base = static_cast<const char*>(sample);
    // On refusal the entry stays empty and the leaves gathered so far are dropped.
    if (collect(t, base, base, plan.leaves_)) it->second = std::move(plan);
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace velk::internal
