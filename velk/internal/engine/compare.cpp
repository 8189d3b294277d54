#include "velk/internal/engine/compare.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <memory>
#include <unordered_map>

#include "velk/internal/core/failure.h"
#include "velk/internal/naming/function_name.h"
#include "velk/internal/signature/kinds.h"
#include "velk/internal/stack/stack.h"
#include "velk/internal/engine/value_format.h"
#include "velk/internal/variation/variation.h"
#include "velk/internal/vocabulary/steps.h"
#include "velk/internal/core/thread_spare.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

// ---- guards ----------------------------------------------------------------

void recChecker::scan(const Path& p) {
  next *= 2;
  std::unordered_map<const transformer*, int> seen;
  std::vector<std::string> lines;
  for (const PathStep& s : p) {
    if (!s.Is<Transform>()) continue;
    const auto& t = static_cast<const transformer&>(vocabulary::transformerOf(s.As<Transform>()));
    int& n = seen[&t];
    if (n == 1) {
      lines.push_back(fmt::format("{}: {} => {}", t.String(), typeOrNil(t.inType()), typeOrNil(t.outType())));
    }
    ++n;
  }
  if (lines.empty()) return;
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n\t" : "") + lines[i];
  fail(fmt::format("{}:\n\t{}\n{}", "recursive set of Transformers detected", joined,
                   "consider using velkopts.AcyclicTransformer"));
}

// ---- state -----------------------------------------------------------------

namespace {

// spareScripts are the edit scripts of the outermost searches of the last
// comparison of this thread, kept for its next one up to kSpareScriptBytes:
// a test that compares long sequences again and again grows them once,
// where scripts given back to the heap would go back to the system and the
// pages of the next ones be zeroed and mapped anew, which costs more than
// writing them.
constexpr std::size_t kSpareScriptBytes = std::size_t{4} << 20;
struct spareScripts {
  diff::EditScript script, scratch;
  bool held = false;
};

}  // namespace

state::~state() {
  // The checks of this comparison are over: the checker may sleep now.
  if (dyn.next != 0) checker::rest();
  spareScripts* spare = scriptBuffers_.empty() ? nullptr : internal::threadSpare<spareScripts>();
  if (spare != nullptr && !spare->held) {
    scriptBuffers& b = scriptBuffers_.front();
    if (b.script.capacity() + b.scratch.capacity() <= kSpareScriptBytes) {
      spare->script = std::move(b.script);
      spare->scratch = std::move(b.scratch);
      spare->held = true;
    }
  }
}

namespace {

const validator& theValidator() {
  static const validator* v = new validator;
  return *v;
}

}  // namespace

state::state(std::span<const Option> given)
    : validator_(theValidator()), shortcuts_(variation::Shortcuts()), checksRecords_(variation::RecordChecks()) {
  if (spareScripts* spare = internal::threadSpare<spareScripts>(); spare != nullptr && spare->held) {
    // A comparison made inside this one (by a function of the user's)
    // finds none and makes its own.
    scriptBuffers& b = scriptBuffers_.emplace_back();
    b.script = std::move(spare->script);
    b.scratch = std::move(spare->scratch);
    spare->held = false;
  }
  if (!variation::Checks()) dyn.Off();  // a comparison made inside a check's call (checker::callTwice)
  consulted.push_back(&validator_);
  curPath.reserve(64);
  for (const Option& o : given) processOption(optionOf(o));
  // Without shortcuts, nothing is taken as unreachable by the options:
  // every node consults them, and no fast path that needs them absent (the
  // built-in reporter's counting included) is taken.
  if (!shortcuts_) onlyValidator_ = false;
}

void state::processOption(const optionPtr& opt) {
  if (opt == nullptr) return;
  switch (opt->kind()) {
    case optionKind::list:
      for (const optionPtr& e : static_cast<const optionList*>(opt.get())->elems()) processOption(e);
      return;
    case optionKind::exporter:
      held_.push_back(opt);
      exporters.push_back(static_cast<const exporter*>(opt.get()));
      return;
    case optionKind::reporter:
      held_.push_back(opt);
      reporters.push_back(&static_cast<const reporter*>(opt.get())->get());
      return;
    case optionKind::notation:
      // Only the report's spelling: the fast paths of the walk stay.
      style_.cppNotation = static_cast<const notation*>(opt.get())->cpp();
      return;
    default: break;
  }
  const optionRecord& rec = opt->record();
  if (!rec.core) fail(fmt::format("unknown option {}", opt->typeName()));
  if (rec.unfiltered) fail(fmt::format("cannot use an unfiltered option: {}", opt->String()));
  held_.push_back(opt);
  consulted.push_back(opt.get());
  userOptions_.push_back(opt.get());
  onlyValidator_ = false;
  // What each option may do, its record says (an option of a kind unknown
  // to the engine says it may do anything).
  // An option that chooses by the path may choose otherwise, or ask the
  // user's predicate, at the path of a lone element: the ignore pre-pass
  // asks it there.
  if (rec.ignores || rec.readsPath) ignoring_.push_back(opt.get());
  if (rec.readsPath) pathDependent_ = true;
  if (rec.transformsIntoReferences) transformsIntoReferences_ = true;
}

bool state::mayBeIgnored(const reflect::Type* t) const {
  // Without shortcuts, the elements of every sequence go through the
  // ignore pre-pass.
  if (!shortcuts_) return true;
  for (const option* o : ignoring_) {
    if (o->record().mayApplyTo(t)) return true;
  }
  return false;
}

state::typeFacts& state::factsMissed(const reflect::Type* t) {
  // Neither of the set's two holds t: the older one makes room.
  auto* set = recentFacts_[recentSet(t)];
  set[1] = set[0];
  auto [entry, fresh] = facts_.try_emplace(t);
  if (fresh && !shortcuts_) plainFacts(t, entry->second);
  set[0] = {t, &entry->second};  // node-based: the entry stays where it is
  return *set[0].second;
}

void state::plainFacts(const reflect::Type* t, typeFacts& facts) {
  facts.hereKnown = facts.reachKnown = true;
  facts.here = facts.hereTransforms = facts.reach = facts.transformReach = true;
  facts.fieldsKnown = true;
  const std::size_t fields = t->Kind() == Kind::Struct ? static_cast<std::size_t>(t->NumField()) : 0;
  facts.fields.assign(fields, typeFacts::field{typeFacts::walked, true, true});
  facts.leafKnown = true;  // no leaf is decided without its walk
  facts.leaf = nullptr;
  facts.mixedKnown = true;  // no mixed plan
  facts.linkKnown = true;   // no list walked in a loop
  facts.link = -1;
}

const state::typeFacts& state::hereOf(const reflect::Type* t) {
  typeFacts& facts = factsOf(t);
  if (facts.hereKnown) return facts;
  facts.hereKnown = true;
  for (const option* o : userOptions_) {
    if (!o->record().mayApplyTo(t)) continue;
    facts.here = true;
    // Only where some option may make references does a transformer make
    // a cycle possible below a value that holds none.
    facts.hereTransforms = facts.hereTransforms || (transformsIntoReferences_ && o->record().transforms);
  }
  return facts;
}

std::pair<bool, bool> state::belowOf(const reflect::Type* t) {
  // The types a node of t may hold below itself, each visited once (a type
  // may hold itself), and what the options may do at any of them.
  bool any = false, transform = false;
  std::vector<const reflect::Type*> todo;
  std::vector<const reflect::Type*> seen;
  auto add = [&](const reflect::Type* u) {
    if (std::find(seen.begin(), seen.end(), u) != seen.end()) return;
    seen.push_back(u);
    todo.push_back(u);
  };
  auto addChildren = [&](const reflect::Type* u) {
    switch (u->Kind()) {
      case Kind::Interface:  // holds values of any type
        any = any || !userOptions_.empty();
        transform = transform || transformsIntoReferences_;
        break;
      case Kind::Slice: case Kind::Array: case Kind::Set: case Kind::Ptr: add(u->Elem()); break;
      case Kind::Map:
        add(u->Key());
        add(u->Elem());
        break;
      case Kind::Struct:
        for (int i = 0; i < u->NumField(); ++i) add(u->Field(i).Type);
        break;
      default: break;
    }
  };
  addChildren(t);
  while (!todo.empty() && !(any && transform)) {
    const reflect::Type* u = todo.back();
    todo.pop_back();
    const typeFacts& f = hereOf(u);
    any = any || f.here;
    transform = transform || f.hereTransforms;
    addChildren(u);
  }
  return {any, transform};
}

const state::typeFacts& state::reachOf(const reflect::Type* t) {
  // The map is node-based: a reference to its entry outlives the
  // insertions of the types below.
  typeFacts& facts = factsOf(t);
  if (facts.reachKnown) return facts;
  hereOf(t);
  auto [any, transform] = belowOf(t);
  facts.reach = facts.here || any;
  facts.transformReach = facts.hereTransforms || transform;
  facts.reachKnown = true;
  return facts;
}

namespace {

// kindRuleOf is the rule of the kind of t where a node of t is a leaf that
// the rule alone decides (no Equal method, no operator== of the type's
// own), null for any other type.
value_rules::LeafRule kindRuleOf(const reflect::Type* t) {
  if (reflect::detail::opsOf(t).equal != nullptr || reflect::detail::opsOf(t).leafEqual != nullptr) return nullptr;
  return value_rules::LeafRuleOf(t);
}

}  // namespace

bool state::ignoredAtEveryNode(const reflect::Type* t, int field) const {
  // The options are asked in order after the validator, and an ignore
  // that one chooses wins at once, over the validator and earlier choices
  // too: no later option is asked. Those before it must call nothing: by
  // their records they cannot apply at the field.
  for (const option* o : userOptions_) {
    const optionRecord& rec = o->record();
    if (!rec.mayApplyToField(t, field)) continue;
    const leafChain* chain = rec.chainAt(t, field);
    return chain != nullptr && chain->guards.empty() && chain->decides != nullptr &&
           chain->decides->kind() == optionKind::ignore;
  }
  return false;
}

const state::typeFacts& state::directFields(const reflect::Type* t) {
  typeFacts& facts = factsOf(t);
  if (facts.fieldsKnown) return facts;
  facts.fields.assign(static_cast<std::size_t>(t->NumField()), typeFacts::field{});
  for (int i = 0; i < t->NumField(); ++i) {
    const reflect::Field& f = t->Field(i);
    const reflect::Type* ft = f.Type;
    typeFacts::field& fact = facts.fields[static_cast<std::size_t>(i)];
    if (!onlyValidator_) {
      for (const option* o : userOptions_) fact.here = fact.here || o->record().mayApplyToField(t, i);
      fact.reach = fact.here || belowOf(ft).first;
    }
    if (!f.IsExported() || f.Name == "_") continue;
    const value_rules::LeafRule rule = kindRuleOf(ft);
    if (rule == nullptr) continue;
    if (fact.here) {
      fact.way = ignoredAtEveryNode(t, i) ? typeFacts::ignored : typeFacts::optionLeaf;
      continue;
    }
    facts.leaves.push_back({f.Addr, ft, rule});
    fact.way = typeFacts::direct;
  }
  facts.fieldsKnown = true;
  return facts;
}

const state::mixedPlan* state::mixedFields(const reflect::Type* t, const void* sample) {
  typeFacts& facts = factsOf(t);
  if (facts.mixedKnown) return facts.mixed.get();
  directFields(t);
  facts.mixedKnown = true;
  auto plan = std::make_unique<mixedPlan>();
  const value_rules::LeafRule word = value_rules::LeafRuleOf(reflect::TypeOf<std::uint64_t>());
  char* base = static_cast<char*>(const_cast<void*>(sample));
  std::vector<simplePlan::leaf> leaves;
  for (int i = 0; i < t->NumField(); ++i) {
    const reflect::Field& f = t->Field(i);
    const std::ptrdiff_t offset = static_cast<char*>(f.Addr(base)) - base;
    switch (facts.fields[static_cast<std::size_t>(i)].way) {
      case typeFacts::direct: {
        const value_rules::LeafRule rule = value_rules::LeafRuleOf(f.Type);
        leaves.push_back({offset, f.Type, rule});
        if (rule == word) {
          plan->words.push_back(offset);
        } else {
          plan->direct.push_back({offset, f.Type, rule});
        }
        break;
      }
      case typeFacts::optionLeaf: {
        mixedPlan::optionField field;
        field.field = &f;
        field.index = i;
        field.offset = offset;
        field.equal = value_rules::LeafRuleOf(f.Type);
        for (const option* o : userOptions_) {
          // By its record, an option that cannot apply at the field chooses
          // nothing there and calls nothing.
          if (!o->record().mayApplyToField(t, i)) continue;
          field.transforms = field.transforms || o->record().transforms;
          field.options.push_back(o);
        }
        const leafChain* chain = field.options.size() == 1 ? field.options[0]->record().chainAt(t, i) : nullptr;
        if (chain != nullptr) {
          using decider = mixedPlan::optionField::decider;
          field.chain = *chain;
          field.chained = true;
          if (const option* d = field.chain.decides; dynamic_cast<const comparer*>(d) != nullptr) {
            field.how = decider::comparer;
          } else if (const auto* tr = dynamic_cast<const transformer*>(d)) {
            field.how = decider::transformer;
            if (const reflect::Type* out = tr->outType()) {
              typeFacts& results = factsOf(out);
              if (!results.leafKnown) learnLeaf(out, results);
              if (!results.here) field.resultLeaf = results.leaf;
            }
          }
        }
        plan->reached.push_back(std::move(field));
        break;
      }
      case typeFacts::ignored: break;
      case typeFacts::walked:
        if (f.Name != "_") return nullptr;  // a blank field is never compared
        break;
    }
  }
  plan->leaves = simplePlan::ofLeaves(std::move(leaves));
  facts.mixed = std::move(plan);
  return facts.mixed.get();
}

const option* state::keep(optionPtr o) {
  held_.push_back(std::move(o));
  return held_.back().get();
}

diff::Result state::statelessCompare(PathStep step) {
  diff::Result saved = result;
  std::vector<ReporterInterface*> savedReporters;
  savedReporters.swap(reporters);
  result = {};
  onExit restore([&] {
    result = saved;
    reporters.swap(savedReporters);
  });
  compareAny(step);
  return result;
}

diff::Result state::verdictOf(PathStep step) {
  const pairKey key = pairKey::of(step.Type(), vocabulary::recordOf(step)->vx, vocabulary::recordOf(step)->vy);
  if (const diff::Result* kept = verdicts_.find(key)) return *kept;
  const std::int64_t cycles = cycleDecisions_;
  diff::Result r = statelessCompare(step);
  // A verdict that met a cycle depends on the references on the path; it
  // is not kept, and the pair is compared again wherever it comes.
  if (cycleDecisions_ == cycles) verdicts_.insert(key, r);
  return r;
}

bool state::keepsVerdicts(const reflect::Type* elem) {
  auto [it, added] = holdsSequences_.try_emplace(elem, false);
  if (!added) return it->second;  // known, or being found out (a type that holds itself)
  bool holds = false;
  switch (elem->Kind()) {
    case Kind::Slice:
    case Kind::Interface: holds = true; break;
    case Kind::Array:
    case Kind::Set:
    case Kind::Ptr: holds = keepsVerdicts(elem->Elem()); break;
    case Kind::Map: holds = keepsVerdicts(elem->Key()) || keepsVerdicts(elem->Elem()); break;
    case Kind::Struct:
      for (int i = 0; i < elem->NumField() && !holds; ++i) holds = keepsVerdicts(elem->Field(i).Type);
      break;
    default: break;
  }
  holdsSequences_[elem] = holds;
  return holds;
}

bool state::walksUserCode(const reflect::Type* t) {
  auto [it, added] = walksUserCode_.try_emplace(t, false);
  if (!added) return it->second;  // known, or being found out (a type that holds itself)
  bool calls = reflect::detail::opsOf(t).equal != nullptr;
  switch (calls ? Kind::Invalid : t->Kind()) {
    // Any type may be held, and sets may order by the user's code.
    case Kind::Interface:
    case Kind::Set: calls = true; break;
    case Kind::Map:
      // Maps of standard keys merge their entries by the keys' content.
      calls = !reflect::detail::opsOf(t).standardKeys || !keysOrderLikeEquality(t->Key()) || walksUserCode(t->Key()) ||
              walksUserCode(t->Elem());
      break;
    case Kind::Slice:
    case Kind::Array:
    case Kind::Ptr: calls = walksUserCode(t->Elem()); break;
    case Kind::Struct:
      for (int i = 0; i < t->NumField() && !calls; ++i) calls = walksUserCode(t->Field(i).Type);
      break;
    default: break;
  }
  walksUserCode_[t] = calls;
  return calls;
}

void state::compareAny(PathStep step) {
  if (reporters.empty() && decidedAsLeaf(step)) return;
  stack::Deep([&] { compareNode(step); });
}

void state::learnLeaf(const reflect::Type* t, typeFacts& facts) {
  // A leaf is never entered in the cycle path (it is leafy, and a
  // transformer that may apply to it makes it `here`), and its node sees
  // only the options, its type's methods and the recursion scan.
  facts.leaf = kindRuleOf(t);
  if (!onlyValidator_) hereOf(t);
  facts.leafKnown = true;
}

bool state::decidedAsLeaf(PathStep step) {
  const reflect::Type* t = step.Type();
  typeFacts& facts = factsOf(t);
  if (!facts.leafKnown) learnLeaf(t, facts);
  if (facts.leaf == nullptr) return false;
  if (!recursion.Skips(curPath.Len() + 1)) return false;
  if (!onlyValidator_ && !untouched_ && facts.here) return false;
  const Value& vx = vocabulary::recordOf(step)->vx;
  const Value& vy = vocabulary::recordOf(step)->vy;
  if (validator::applies(vx, vy)) return false;
  // report(eq, 0) where no reporter listens: the count alone.
  ++(facts.leaf(t, vx.UnsafeAddr(), vy.UnsafeAddr()) ? result.NumSame : result.NumDiff);
  return true;
}

diff::Result state::elementInPlace(PathStep step, bool here) {
  // What decideNode does for such a pair: no cycle entry (the element holds
  // no reference and no transformer may make one), no recursion scan at
  // this depth, no untouched subtree (options reach the element).
  const diff::Result saved = result;
  result = {};
  curPath.push(step);
  onExit restore([&] {
    curPath.pop();
    result = saved;
  });
  const reflect::Type* t = step.Type();
  auto [vx, vy] = step.Values();
  if (!tryOptions(t, vx, vy, here)) compareStruct(t, vx, vy);
  return result;
}

void state::compareNode(PathStep step) {
  curPath.push(step);
  const std::int64_t transform = vocabulary::kindOf(step) == stepKind::transform ? 1 : 0;
  transforms += transform;
  onExit popPath([&] {
    curPath.pop();
    transforms -= transform;
  });

  if (!reporters.empty()) {
    decideListenedNode(step);
    return;
  }
  decideNode(step);
}

void state::decideListenedNode(PathStep step) {
  std::size_t pushed = 0;
  onExitCallingOut popReporters([&] {
    while (pushed > 0) reporters[--pushed]->PopStep();
  });
  for (ReporterInterface* r : reporters) {
    r->PushStep(step);
    ++pushed;
  }
  decideNode(step);
}

void state::decideNode(PathStep step) {

  recursion.Check(curPath);

  const reflect::Type* t = step.Type();
  auto [vx, vy] = step.Values();
  // What the options may do here, known once per type; nothing, below a
  // node that no option can reach.
  const typeFacts* facts = onlyValidator_ || untouched_ ? nullptr : &reachOf(t);

  // Cycle check of slice elements by their addresses. An element of a type
  // that holds no reference can never be on the path already, unless a
  // transformer makes references out of it, so it is not entered there; nor
  // is an element without storage of its own (a bit of std::vector<bool>),
  // which nothing can refer to.
  bool pushedPair = false;
  if (vocabulary::kindOf(step) == stepKind::sliceIndex &&
      static_cast<const sliceIndex*>(vocabulary::recordOf(step))->isSlice && vx.IsValid() && vy.IsValid() && vx.CanAddr() && vy.CanAddr() && (!t->Leafy() || (facts != nullptr && facts->transformReach))) {
    if (!enterElement(vx, vy)) return;
    pushedPair = true;
  }
  onExit popPair([&] {
    if (pushedPair) curPtrs.Pop();
  });

  // Below a node that no option can reach, no node consults the options.
  const bool enteredUntouched = facts != nullptr && !facts->reach;
  if (enteredUntouched) untouched_ = true;
  onExit leaveUntouched([&] {
    if (enteredUntouched) untouched_ = false;
  });

  if (tryOptions(t, vx, vy, facts != nullptr && facts->here)) return;
  if (tryMethod(t, vx, vy)) return;
  if (reflect::detail::opsOf(t).leafEqual != nullptr) {
    // A type compared whole by its own operator== (std::bitset).
    report(reflect::detail::opsOf(t).leafEqual(vx.UnsafeAddr(), vy.UnsafeAddr()), 0);
    return;
  }

  switch (t->Kind()) {
    case Kind::Struct: compareStruct(t, vx, vy); return;
    case Kind::Slice: case Kind::Array: compareSlice(t, vx, vy); return;
    case Kind::Map: compareMap(t, vx, vy); return;
    case Kind::Set: compareSet(t, vx, vy); return;
    case Kind::Ptr: comparePtr(t, vx, vy); return;
    case Kind::Interface: compareInterface(t, vx, vy); return;
    case Kind::Invalid: break;
    default:
      // Scalars, texts, addresses and functions: one rule per kind, the
      // one simple sequence elements are compared with too.
      report(value_rules::LeafRuleOf(t)(t, vx.UnsafeAddr(), vy.UnsafeAddr()), 0);
      return;
  }
  failKind(t);
}

// Kept out of decideNode, whose frame is on the stack at every level of a
// deep value: the cycle entry of an element, and the failure.
bool state::enterElement(const Value& vx, const Value& vy) {
  auto [equal, visited] = curPtrs.Push(value_rules::AddressOf(vx), value_rules::AddressOf(vy), transforms);
  if (visited) report(equal, ReportByCycle);
  return !visited;
}

void state::failKind(const reflect::Type* t) { fail(fmt::format("{} kind not handled", t->Kind())); }

bool state::tryOptions(const reflect::Type* t, const Value& vx, const Value& vy, bool optionsHere) {
  // Where no user option can apply to the type, only the validator may.
  const option* o;
  if (!optionsHere) {
    o = validator::applies(vx, vy) ? &validator_ : nullptr;
  } else {
    if (checksRecords_) [[unlikely]] checkRecords(t, vx, vy);
    o = chooseOption(*this, consulted, t, vx, vy);
  }
  if (o == nullptr) return false;
  o->apply(*this, vx, vy);
  return true;
}

bool state::tryMethod(const reflect::Type* t, const Value& vx, const Value& vy) {
  // The type's own `bool Equal(const T&) const`; its descriptor records it
  // only when it has exactly that shape.
  if (reflect::detail::opsOf(t).equal == nullptr) return false;
  const reflect::Method* m = t->MethodByName("Equal");
  if (m == nullptr || !signature::IsType(m->Func, signature::EqualAssignable)) return false;
  report(callTTBFunc(t, vx, vy), ReportByMethod);
  return true;
}

reflect::Value state::checkTRFunc(const transformer& f, const Value& v, transform& step) {
  auto [got, want] = checker::callTwice<Value>([&f, v, &a = arena] { return f.call(v, a); },
                                               [&] { return f.call(v, arena); });
  step.vx = got;
  step.vy = want;
  if (statelessCompare(vocabulary::stepOf(&step)).Equal()) return want;
  step.vx = want;
  step.vy = want;
  if (!statelessCompare(vocabulary::stepOf(&step)).Equal()) return want;  // not reflexive: nothing to check against
  fail(fmt::format("non-deterministic function detected: {}", naming::NameOf(f.fnc())));
}

reflect::Value state::checkTRLeaf(const transformer& f, const Value& v, value_rules::LeafRule rule) {
  auto [got, want] = checker::callTwice<Value>([&f, v, &a = arena] { return f.call(v, a); },
                                               [&] { return f.call(v, arena); });
  const reflect::Type* out = want.Type();
  if (rule(out, got.UnsafeAddr(), want.UnsafeAddr())) return want;
  if (!rule(out, want.UnsafeAddr(), want.UnsafeAddr())) return want;  // not reflexive: nothing to check against
  fail(fmt::format("non-deterministic function detected: {}", naming::NameOf(f.fnc())));
}

bool state::callTTBFunc(const reflect::Type* t, const Value& x, const Value& y) {
  auto equal = reflect::detail::opsOf(t).equal;
  const void* a = x.UnsafeAddr();
  const void* b = y.UnsafeAddr();
  if (!dyn.Next()) return equal(a, b);
  auto [got, want] = checker::callTwice<bool>([equal, a, b] { return equal(b, a); }, [&] { return equal(a, b); });
  if (got != want) {
    std::string symbol = t->PkgPath().empty() ? t->Name() : t->PkgPath() + "::" + t->Name();
    fail(fmt::format("non-deterministic or non-symmetric function detected: {}",
                     naming::NameOfSymbol(symbol + "::Equal")));
  }
  return want;
}

bool state::checkPairPredicate(const pairPredicate& f, const Value& x, const Value& y) {
  auto [got, want] = checker::callTwice<bool>([&f, x, y] { return f.call(y, x); }, [&] { return f.call(x, y); });
  if (got != want) {
    fail(fmt::format("non-deterministic or non-symmetric function detected: {}", naming::NameOfSymbol(f.symbol())));
  }
  return want;
}

// ---- entry -----------------------------------------------------------------

namespace {

// isPlainText: one of the C++ text types without a name of their own
// (std::string, std::string_view, C strings), which compare as one type.
bool isPlainText(const reflect::Type* t) { return t->Kind() == Kind::String && t->Name().empty(); }

}  // namespace

bool state::asOneText(Value& x, Value& y) {
  if (!isPlainText(x.Type()) || !isPlainText(y.Type())) return false;
  const reflect::Type* text = reflect::TypeOf<std::string>();
  if (x.Type() != text) x = Value(text, arena.Make<std::string>(x.Str()), x.Flags() & Value::FlagReadOnly);
  if (y.Type() != text) y = Value(text, arena.Make<std::string>(y.Str()), y.Flags() & Value::FlagReadOnly);
  return true;
}

void rootStep(state& s, pathStep& rec, const Value& x, const Value& y) {
  rec = pathStep{};
  if (x.IsValid() && y.IsValid() && x.Type() != y.Type()) {
    Value tx = x, ty = y;
    if (s.asOneText(tx, ty)) {
      rec.typ = tx.Type();
      rec.vx = tx;
      rec.vy = ty;
      return;
    }
  }
  if (!x.IsValid() || !y.IsValid() || x.Type() != y.Type()) {
    const reflect::Type* any = reflect::TypeOf<reflect::Any>();
    rec.typ = any;
    if (x.IsValid()) rec.vx = Value(any, s.arena.Make<reflect::Any>(x));
    if (y.IsValid()) rec.vy = Value(any, s.arena.Make<reflect::Any>(y));
    return;
  }
  rec.typ = x.Type();
  rec.vx = x;
  rec.vy = y;
}

void state::lendSearchBuffers(vocabulary::builtInReporter& r) {
  if (scriptBuffers_.empty()) scriptBuffers_.emplace_back();
  scriptBuffers& b = scriptBuffers_.front();
  b.kept = b.keptSearched = false;  // what they held is overwritten
  r.lendSearchBuffers(b.script, b.scratch);
}

std::string diffValues(const Value& x, const Value& y, std::span<const Option> opts,
                       vocabulary::newBuiltInReporter newReporter) {
  state s(opts);
  pathStep root;
  if (s.reporters.empty()) {
    rootStep(s, root, x, y);
    s.compareAny(vocabulary::stepOf(&root));
    if (s.result.NumDiff == 0) return "";
    s.result = {};
  }
  std::unique_ptr<vocabulary::builtInReporter> r = newReporter(s.onlyValidator(), s.style());
  if (s.reporters.empty() && s.onlyValidator()) s.builtIn = r.get();
  s.reporters.push_back(r.get());
  rootStep(s, root, x, y);
  s.compareAny(vocabulary::stepOf(&root));
  s.lendSearchBuffers(*r);
  std::string d = r->String();
  if (d.empty() != (s.result.NumDiff == 0)) fail("inconsistent difference and equality results");
  return d;
}

bool equalValues(const Value& x, const Value& y, std::span<const Option> opts) {
  state s(opts);
  pathStep root;
  rootStep(s, root, x, y);
  s.compareAny(vocabulary::stepOf(&root));
  return s.result.NumDiff == 0;
}

}  // namespace velk::internal::engine
