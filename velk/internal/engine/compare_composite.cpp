// The rules for values made of other values: structs, maps, pointers and
// interfaces (slices and arrays: sequence.cpp).
#include <fmt/core.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "velk/internal/engine/compare.h"
#include "velk/internal/core/failure.h"
#include "velk/internal/value_rules/nan.h"
#include "velk/internal/value_rules/key_order.h"
#include "velk/internal/engine/value_format.h"
#include "velk/internal/vocabulary/steps.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

// keysOrderLikeEquality: two keys of t are equal exactly when neither orders
// before the other (no NaNs, nothing unequal to itself), and keys that are
// distinct entries of one map may still tie only where they pair up in the
// maps' own order (C strings, which maps key by address).
bool keysOrderLikeEquality(const reflect::Type* t) {
  switch (t->Kind()) {
    case Kind::Bool: case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
    case Kind::UnsafePointer: case Kind::String:
      return true;
    // Raw and smart pointers order by address, optionals by what they hold.
    case Kind::Ptr: return !reflect::detail::opsOf(t).byValue || keysOrderLikeEquality(t->Elem());
    case Kind::Slice: case Kind::Array: return keysOrderLikeEquality(t->Elem());
    default: return false;
  }
}

void state::compareStruct(const reflect::Type* t, const Value& vx, const Value& vy) {
  // One step record for all fields, rewritten for each. Its frame is on the
  // stack at every level of a deep value (a linked list goes through a field
  // at each link), so what only some fields need is kept out of it.
  structField step;
  bool mayForce = false, mayForceInit = false;
  // A public leaf field nobody listens to, that no option can reach and no
  // method of its own decides, counts as the walk of its node would count
  // it: first all of those, then the walk of the others. Its walk would
  // call nothing and be told to nobody, so only the counts, the same, show;
  // the recursion scan, which the order could matter to, skips this depth.
  const typeFacts* direct = nullptr;
  // The fields' own facts, where options take part: a field no option can
  // reach is walked as without options, even where its type is reached
  // elsewhere.
  const typeFacts* fields = optionsCannotApply(nullptr) ? nullptr : &directFields(t);
  if (reporters.empty() && !vx.IsReadOnly() && !vy.IsReadOnly() && recursion.Skips(curPath.Len() + 1)) {
    direct = fields != nullptr ? fields : &directFields(t);
    void* px = const_cast<void*>(vx.UnsafeAddr());
    void* py = const_cast<void*>(vy.UnsafeAddr());
    for (const directLeaf& l : direct->leaves) ++(l.equal(l.type, l.addr(px), l.addr(py)) ? result.NumSame : result.NumDiff);
  }
  for (int i = 0; i < t->NumField(); ++i) {
    const typeFacts::fieldWay way = direct != nullptr ? direct->fields[static_cast<std::size_t>(i)].way : typeFacts::walked;
    if (way == typeFacts::direct || way == typeFacts::ignored) continue;
    const reflect::Field& f = t->Field(i);
    if (way == typeFacts::walked && f.Name == "_") continue;  // a blank field is never compared
    step.typ = f.Type;
    step.vx = vx.Field(i);
    step.vy = vy.Field(i);
    step.name = f.Name;
    step.idx = i;
    step.unexported = !f.IsExported();
    step.mayForce = false;
    step.field = &f;
    if (way == typeFacts::optionLeaf) {
      decideOptionLeaf(step);
      continue;
    }
    const bool enterUntouched = fields != nullptr && !fields->fields[static_cast<std::size_t>(i)].reach;
    if (enterUntouched) untouched_ = true;
    onExit leaveUntouched([&] {
      if (enterUntouched) untouched_ = false;
    });
    if (step.unexported) {
      // The addressable parents, which the record keeps from then on, and
      // whether an exporter allows forced reads are the same for every
      // unexported field: found at the first.
      if (!mayForceInit) mayForce = prepareForcedReads(t, vx, vy, step);
      mayForceInit = true;
      step.mayForce = mayForce;
    }
    compareAny(vocabulary::stepOf(&step));
  }
}

void state::decideOptionLeaf(structField& step) {
  // A leaf nobody listens to: its node holds nothing to walk and no
  // method of its own, so only the options or the rule of its kind
  // decide it, with the path where it is.
  curPath.push(vocabulary::stepOf(&step));
  onExit pop([&] { curPath.pop(); });
  if (!tryOptions(step.typ, step.vx, step.vy, !untouched_)) {
    report(value_rules::LeafRuleOf(step.typ)(step.typ, step.vx.UnsafeAddr(), step.vy.UnsafeAddr()), 0);
  }
}

bool state::prepareForcedReads(const reflect::Type* t, const Value& vx, const Value& vy, structField& step) {
  step.paddr = vx.CanAddr() || vy.CanAddr();
  step.pvx = makeAddressable(vx);
  step.pvy = makeAddressable(vy);
  for (const exporter* e : exporters) {
    if (callTypePredicate(e->test(), t)) return true;
  }
  return false;
}

bool state::enterReference(const Value& vx, const Value& vy) {
  if (vx.IsNil() || vy.IsNil()) {
    report(vx.IsNil() && vy.IsNil(), 0);
    return false;
  }
  auto [equal, visited] = curPtrs.Push(value_rules::PointerOf(vx), value_rules::PointerOf(vy), transforms);
  if (visited) {
    report(equal, ReportByCycle);
    return false;
  }
  return true;
}

void state::compareMap(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (!enterReference(vx, vy)) return;
  onExit leave([&] { curPtrs.Pop(); });

  mapIndex step;
  step.typ = t->Elem();

  // Key lists are reused across maps, one per level of nesting.
  if (keyDepth_ == keyBuffers_.size()) keyBuffers_.emplace_back();
  keyBuffers& buf = keyBuffers_[keyDepth_++];
  onExit release([&] { --keyDepth_; });

  const reflect::Type* kt = t->Key();
  if (keysOrderLikeEquality(kt) && reflect::detail::opsOf(t).standardKeys) {
    // Keys of these kinds are equal exactly when neither orders before the
    // other, so the entries of both maps, each in key order, merge into the
    // same sequence that sorting all keys and looking each up would give.
    const std::uint8_t fx = vx.Flags() & Value::FlagReadOnly, fy = vy.Flags() & Value::FlagReadOnly;
    auto keyLess = [kt](const std::pair<const void*, const void*>& a, const std::pair<const void*, const void*>& b) {
      return value_rules::isLess(Value(kt, a.first), Value(kt, b.first));
    };
    for (auto [v, list] : {std::pair{&vx, &buf.xs}, std::pair{&vy, &buf.ys}}) {
      list->clear();
      reflect::detail::opsOf(v->Type()).entries(v->UnsafeAddr(), *list);
      if (!std::is_sorted(list->begin(), list->end(), keyLess)) std::stable_sort(list->begin(), list->end(), keyLess);
    }
    const reflect::Type* et = t->Elem();
    std::size_t i = 0, j = 0;
    while (i < buf.xs.size() || j < buf.ys.size()) {
      bool takeX = j == buf.ys.size() || (i < buf.xs.size() && !keyLess(buf.ys[j], buf.xs[i]));
      bool takeY = i == buf.xs.size() || (j < buf.ys.size() && !keyLess(buf.xs[i], buf.ys[j]));
      step.key = takeX ? Value(kt, buf.xs[i].first, fx) : Value(kt, buf.ys[j].first, fy);
      step.vx = takeX ? Value(et, buf.xs[i++].second, fx) : Value();
      step.vy = takeY ? Value(et, buf.ys[j++].second, fy) : Value();
      compareAny(vocabulary::stepOf(&step));
    }
    return;
  }

  compareMapByLookup(t, vx, vy, step, buf);
}

// compareMapByLookup pairs the entries of two maps by the maps' own lookup:
// an entry of x meets the entry of y whose key y holds equivalent to its
// key. Equivalent keys that are not the same key (an ordering that looks at
// some fields only, a case-blind hash) make a key difference: the x entry
// removed and the y entry inserted. The entries are walked in key order.
void state::compareMapByLookup(const reflect::Type* t, const Value& vx, const Value& vy, mapIndex& step,
                               keyBuffers& buf) {
  const reflect::Type* kt = t->Key();
  const reflect::Type* et = t->Elem();
  const reflect::detail::TypeOps& ops = reflect::detail::opsOf(t);
  const void* mx = vx.UnsafeAddr();
  const void* my = vy.UnsafeAddr();
  buf.xs.clear();
  buf.ys.clear();
  ops.entries(mx, buf.xs);
  ops.entries(my, buf.ys);
  checkKeys(t, mx, buf.xs);
  checkKeys(t, my, buf.ys);

  auto sameKey = [kt](const void* a, const void* b) {
    return !value_rules::isLess(Value(kt, a), Value(kt, b)) && !value_rules::isLess(Value(kt, b), Value(kt, a));
  };
  std::vector<entryPair>& pairs = buf.pairs;
  pairs.clear();
  for (auto [kx, ex] : buf.xs) {
    auto [ky, ey] = ops.lookup(my, kx);
    if (ky == nullptr) {
      pairs.push_back({kx, ex, nullptr, nullptr});
      continue;
    }
    // The key y holds for kx must lead back to kx: equivalence is symmetric.
    if (ops.lookup(mx, ky).first != kx) failKeyOrder(t);
    if (sameKey(kx, ky)) {
      pairs.push_back({kx, ex, ky, ey});
    } else {
      pairs.push_back({kx, ex, nullptr, nullptr});
      pairs.push_back({nullptr, nullptr, ky, ey});
    }
  }
  for (auto [ky, ey] : buf.ys) {
    if (ops.lookup(mx, ky).first == nullptr) pairs.push_back({nullptr, nullptr, ky, ey});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [kt](const entryPair& a, const entryPair& b) {
    return value_rules::isLess(Value(kt, a.key()), Value(kt, b.key()));
  });

  const std::uint8_t fx = vx.Flags() & Value::FlagReadOnly, fy = vy.Flags() & Value::FlagReadOnly;
  for (const entryPair& p : pairs) {
    step.key = p.kx != nullptr ? Value(kt, p.kx, fx) : Value(kt, p.ky, fy);
    step.vx = p.kx != nullptr ? Value(et, p.ex, fx) : Value();
    step.vy = p.ky != nullptr ? Value(et, p.ey, fy) : Value();
    compareAny(vocabulary::stepOf(&step));
  }
}

// checkKeys refuses keys the lookup cannot work with: a key that holds a
// NaN (equal to no key), and keys on which the map's own comparison is not
// a strict weak order (ordered maps) or not an equivalence (hashed maps),
// so that a key does not find its own entry, or the map's order does not
// hold between neighbours.
void state::checkKeys(const reflect::Type* t, const void* m,
                      const std::vector<std::pair<const void*, const void*>>& entries) {
  const reflect::Type* kt = t->Key();
  const reflect::detail::TypeOps& ops = reflect::detail::opsOf(t);
  if (value_rules::MayHoldNaN(kt)) {
    for (auto [k, e] : entries) {
      if (value_rules::HoldsNaN(Value(kt, k))) {
        fail(fmt::format("{:#} has map key with NaNs\n{}", curPath,
                         "consider providing a Comparer to compare the map"));
      }
    }
  }
  const void* prev = nullptr;
  for (auto [k, e] : entries) {
    if (ops.lookup(m, k).first != k) failKeyOrder(t);
    if (ops.keyLess != nullptr) {
      if (ops.keyLess(m, k, k)) failKeyOrder(t);
      if (prev != nullptr && (!ops.keyLess(m, prev, k) || ops.keyLess(m, k, prev))) failKeyOrder(t);
    } else if (!ops.keyEqual(m, k, k)) {
      failKeyOrder(t);
    }
    prev = k;
  }
}

void state::failKeyOrder(const reflect::Type* t) {
  const char* what = reflect::detail::opsOf(t).keyLess != nullptr ? "whose ordering is not a strict weak order"
                                                 : "whose equality is not an equivalence";
  fail(fmt::format("{:#} has map key type {} {} on its keys\n{}", curPath, *t->Key(), what,
                   "consider providing a Comparer to compare the map"));
}

void state::comparePtr(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (!enterReference(vx, vy)) return;
  onExit leave([&] { curPtrs.Pop(); });
  // Linked lists, where nobody listens or the built-in reporter alone does,
  // and no option can apply (compare_list.cpp): the counts and events of
  // the recursion, in a loop. Never without shortcuts (no list link).
  const bool onlyBuiltIn = builtIn != nullptr && reporters.size() == 1;
  if ((reporters.empty() || onlyBuiltIn) && optionsCannotApply(nullptr) && !vx.IsReadOnly() && !vy.IsReadOnly() &&
      listLink(t->Elem()) >= 0) {
    if (reporters.empty()) {
      walkList(t, vx, vy);
    } else {
      walkListReported(t, vx, vy);
    }
    return;
  }

  indirect step;
  step.typ = t->Elem();
  step.vx = vx.Elem();
  step.vy = vy.Elem();
  compareAny(vocabulary::stepOf(&step));
}

void state::compareInterface(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (vx.IsNil() || vy.IsNil()) {
    report(vx.IsNil() && vy.IsNil(), 0);
    return;
  }
  Value hx = vx.Elem(), hy = vy.Elem();
  if (hx.Type() != hy.Type() && !asOneText(hx, hy)) {
    report(false, 0);
    return;
  }
  // The empty interface holds a handle to a datum stored elsewhere, so it
  // refers to that datum as a pointer to it would, and a walk through it can
  // come back to where it was: the datum is entered in curPtrs. A held
  // pointer is entered as itself below, and a datum that holds no reference
  // cannot lead back. A return that passed through a transformer is not a
  // cycle: a transformer's results are new values, even where they hold the
  // very datum it was given, and the recursion scan ends such a loop.
  value_rules::Pointer px, py;
  bool entered = false;
  if (t->IsEmptyInterface() && hx.Kind() != Kind::Ptr && !hx.Type()->Leafy()) {
    px = value_rules::AddressOf(hx);
    py = value_rules::AddressOf(hy);
    std::int64_t mark = 0;
    auto [equal, visited] = curPtrs.Push(px, py, transforms, &mark);
    if (visited && mark == transforms) {
      report(equal, ReportByCycle);
      return;
    }
    entered = !visited;
  }
  onExit leave([&] {
    if (entered) curPtrs.Pop();
  });
  typeAssertion step;
  step.typ = hx.Type();
  step.vx = hx;
  step.vy = hy;
  compareAny(vocabulary::stepOf(&step));
}

}  // namespace velk::internal::engine
