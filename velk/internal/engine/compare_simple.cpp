#include "velk/internal/engine/compare_simple.h"

#include <algorithm>
#include <complex>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "velk/internal/core/failure.h"
#include "velk/internal/diff/runs.h"

namespace velk::internal::engine {

using reflect::Kind;


namespace {

// collect appends the leaves of the value of type t at `at` (inside the
// value at `base`); false when t is not simple. With `sequences`, vectors
// and arrays that lie contiguously are taken too, as sequences.
template <class Sequences>
bool collect(const reflect::Type* t, const char* base, const char* at, std::vector<simplePlan::leaf>& out,
             Sequences* sequences) {
  if (reflect::detail::opsOf(t).equal != nullptr) return false;
  if (reflect::detail::opsOf(t).leafEqual != nullptr) {
    // One leaf, whatever its kind says (a record without fields, a
    // sequence of bits): the walk compares it whole, by the type's own
    // operator==, and counts it once.
    out.push_back({at - base, t, value_rules::LeafRuleOf(t)});
    return true;
  }
  switch (t->Kind()) {
    case Kind::Struct:
      for (int i = 0; i < t->NumField(); ++i) {
        const reflect::Field& f = t->Field(i);
        if (f.Name == "_") continue;
        if (!f.IsExported()) return false;
        const char* fieldAt = static_cast<const char*>(f.Addr(const_cast<char*>(at)));
        if (!collect(f.Type, base, fieldAt, out, sequences)) return false;
      }
      return true;
    case Kind::Array: case Kind::Slice:
      if constexpr (!std::is_same_v<Sequences, std::nullptr_t>) {
        if (sequences != nullptr && sequences->simple(t)) {
          sequences->add(at - base, t);
          return true;
        }
      }
      return false;
    case Kind::Map: case Kind::Set: case Kind::Ptr: case Kind::Interface:
    case Kind::Chan:
    case Kind::Invalid:
      return false;
    default:
      out.push_back({at - base, t, value_rules::LeafRuleOf(t)});
      return true;
  }
}

// isBytewise: leaves of these kinds are equal exactly when their bytes are.
bool isBytewise(Kind k) {
  switch (k) {
    case Kind::Bool: case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
      return true;
    default:
      return false;
  }
}

// bytewiseSize is the size of t when its leaves are all bytewise and cover
// it without a gap, else 0.
std::size_t bytewiseSize(const reflect::Type* t, std::vector<simplePlan::leaf> leaves) {
  std::sort(leaves.begin(), leaves.end(), [](const auto& a, const auto& b) { return a.offset < b.offset; });
  std::ptrdiff_t end = 0;
  for (const simplePlan::leaf& l : leaves) {
    if (!isBytewise(l.type->Kind()) || l.offset != end) return 0;
    end += static_cast<std::ptrdiff_t>(l.type->Size());
  }
  return static_cast<std::size_t>(end) == t->Size() ? t->Size() : 0;
}

}  // namespace

std::int64_t simplePlan::runForward(const reflect::Elements& x, std::int64_t ix, const reflect::Elements& y,
                                    std::int64_t iy, std::int64_t n) const {
  if (n <= 0) return 0;
  return diff::EqualRunForward([&](std::int64_t i, std::int64_t j) { return equal(x.Addr(i), y.Addr(j)); }, ix, iy, n);
}

std::int64_t simplePlan::runBackward(const reflect::Elements& x, std::int64_t ix, const reflect::Elements& y,
                                     std::int64_t iy, std::int64_t n) const {
  if (n <= 0) return 0;
  return diff::EqualRunBackward([&](std::int64_t i, std::int64_t j) { return equal(x.Addr(i), y.Addr(j)); }, ix, iy, n);
}

const simplePlan* simplePlans::planFor(const reflect::Type* t, const void* sample) {
  auto [it, fresh] = plans_.try_emplace(t);
  if (fresh) {
    simplePlan plan;
    const char* base = static_cast<const char*>(sample);
    if (collect(t, base, base, plan.leaves_, static_cast<std::nullptr_t*>(nullptr))) {
      plan.bytewise_ = bytewiseSize(t, plan.leaves_);
      it->second = std::move(plan);
    }
  }
  return it->second ? &*it->second : nullptr;
}

// sequenceCollector takes the sequences a deep plan compares: contiguous,
// of elements that are simple but for sequences themselves.
struct simplePlans::sequenceCollector {
  std::vector<deepPlan::sequence>* out;
  simplePlans* plans;
  bool simple(const reflect::Type* sequence) { return plans->simpleButSequences(sequence); }
  void add(std::ptrdiff_t offset, const reflect::Type* t) { out->push_back({offset, t}); }
};

bool simplePlans::simpleButSequences(const reflect::Type* t) {
  // From the types alone, so that a plan made from one value holds for
  // all: no pointer, map, set, interface, method of their own or member
  // that is not public anywhere below. A type that holds itself (through a
  // vector) is taken as it is being found out.
  auto [it, fresh] = simpleButSequences_.try_emplace(t, true);
  if (!fresh) return it->second;
  bool simple = reflect::detail::opsOf(t).equal == nullptr;
  // A value compared whole by its own operator== is one leaf, whatever
  // its kind (see collect).
  const bool wholeLeaf = reflect::detail::opsOf(t).leafEqual != nullptr;
  switch (wholeLeaf ? Kind::Invalid : t->Kind()) {
    case Kind::Invalid:
      simple = simple && wholeLeaf;
      break;
    case Kind::Struct:
      for (int i = 0; i < t->NumField() && simple; ++i) {
        const reflect::Field& f = t->Field(i);
        if (f.Name == "_") continue;
        simple = f.IsExported() && simpleButSequences(f.Type);
      }
      break;
    case Kind::Array: case Kind::Slice: {
      const auto& ops = reflect::detail::opsOf(t);
      simple = simple && ops.contiguous && ops.elements == nullptr && ops.index != nullptr &&
               (t->Kind() == Kind::Array || ops.len != nullptr) && simpleButSequences(t->Elem());
      break;
    }
    case Kind::Map: case Kind::Set: case Kind::Ptr: case Kind::Interface: case Kind::Chan:
      simple = false;
      break;
    default:
      simple = simple && value_rules::LeafRuleOf(t) != nullptr;
      break;
  }
  simpleButSequences_[t] = simple;
  return simple;
}

const deepPlan* simplePlans::deepPlanFor(const reflect::Type* t, const void* sample) {
  auto [it, fresh] = deepPlans_.try_emplace(t);
  if (fresh) {
    deepPlan plan;
    plan.plans_ = this;
    const char* base = static_cast<const char*>(sample);
    sequenceCollector found{&plan.sequences_, this};
    if (collect(t, base, base, plan.flat_.leaves_, &found)) {
      plan.flat_.bytewise_ = bytewiseSize(t, plan.flat_.leaves_) != 0 && plan.sequences_.empty() ? t->Size() : 0;
      it->second = std::move(plan);
    }
  }
  return it->second ? &*it->second : nullptr;
}

deepPlan::verdict deepPlan::compare(const void* a, const void* b, std::int64_t* leaves, int depth) const {
  if (depth > kMaxDepth) return verdict::unknown;
  if (!flat_.leaves_.empty()) {
    const diff::Result r = flat_.compare(a, b);
    if (!r.Equal()) return verdict::differ;
    *leaves += r.NumSame;
  }
  for (const sequence& s : sequences_) {
    const char* pa = static_cast<const char*>(a) + s.offset;
    const char* pb = static_cast<const char*>(b) + s.offset;
    const auto& ops = reflect::detail::opsOf(s.type);
    const std::int64_t n = s.type->Kind() == Kind::Array ? s.type->Len() : ops.len(pa);
    if (s.type->Kind() != Kind::Array && ops.len(pb) != n) return verdict::differ;
    if (n == 0) continue;
    bool addressable = false;
    const char* ea = static_cast<const char*>(ops.index(pa, 0, &addressable));
    const char* eb = static_cast<const char*>(ops.index(pb, 0, &addressable));
    if (!s.elementsKnown) {
      s.elements = plans_->deepPlanFor(s.type->Elem(), ea);
      s.elementsKnown = true;
    }
    if (s.elements == nullptr) return verdict::unknown;
    const std::size_t size = s.type->Elem()->Size();
    const deepPlan& e = *s.elements;
    if (e.sequences_.empty() && e.flat_.bytewise_ != 0) {
      // Plain integers: the whole run at once.
      if (diff::EqualBytesForward(ea, eb, size, n) != n) return verdict::differ;
      *leaves += n * e.flat_.leaves();
      continue;
    }
    if (e.sequences_.empty() && e.flat_.leaves_.size() == 1 && depth < kMaxDepth) {
      // Elements of one leaf (texts, floats): its rule pair after pair, as
      // the plan of the element would ask it.
      const simplePlan::leaf& l = e.flat_.leaves_.front();
      for (std::int64_t i = 0; i < n; ++i) {
        const std::size_t at = static_cast<std::size_t>(i) * size + static_cast<std::size_t>(l.offset);
        if (!l.equal(l.type, ea + at, eb + at)) return verdict::differ;
      }
      *leaves += n;
      continue;
    }
    for (std::int64_t i = 0; i < n; ++i) {
      const std::size_t at = static_cast<std::size_t>(i) * size;
      const verdict v = e.compare(ea + at, eb + at, leaves, depth + 1);
      if (v != verdict::same) return v;
    }
  }
  return verdict::same;
}

}  // namespace velk::internal::engine
