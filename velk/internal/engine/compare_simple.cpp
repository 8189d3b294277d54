#include "velk/internal/engine/compare_simple.h"

#include <complex>
#include <cstring>
#include <string_view>

#include "velk/failure.h"

namespace velk::internal::engine {

using reflect::Kind;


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
        if (!f.IsExported()) return false;
        const char* fieldAt = static_cast<const char*>(f.Addr(const_cast<char*>(at)));
        if (!collect(f.Type, base, fieldAt, out)) return false;
      }
      return true;
    case Kind::Array: case Kind::Slice: case Kind::Map: case Kind::Set: case Kind::Ptr: case Kind::Interface:
    case Kind::Chan:
    case Kind::Invalid:
      return false;
    default:
      out.push_back({at - base, t, value::LeafRuleOf(t)});
      return true;
  }
}

}  // namespace

const simplePlan* simplePlans::planFor(const reflect::Type* t, const void* sample) {
  auto [it, fresh] = plans_.try_emplace(t);
  if (fresh) {
    simplePlan plan;
    const char* base = static_cast<const char*>(sample);
    if (collect(t, base, base, plan.leaves_)) it->second = std::move(plan);
  }
  return it->second ? &*it->second : nullptr;
}

}  // namespace velk::internal::engine
