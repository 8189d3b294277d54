/*
 * Chooses which comparison option decides a pair of values, carries out that decision, and builds
 * the counted handles through which options are shared. For a node of the walk, filter yields the
 * deciding option or null, and apply on that result reports, fails or walks further. Filters that
 * wrap another option return the wrapped option's answer, so the wrapper itself is not what gets
 * applied. Both steps read the current path from the state, so they have to run at the same node.
 * The factory functions take ownership of the function objects passed to them by pointer.
 */
#include "velk/internal/options/options.h"

#include <fmt/core.h>

#include <typeinfo>

#include "velk/internal/engine/compare.h"
#include "velk/internal/core/failure.h"
#include "velk/internal/literals/quote.h"
#include "velk/internal/naming/function_name.h"
#include "velk/internal/naming/demangle.h"
#include "velk/internal/engine/value_format.h"

namespace velk::internal::engine {

// Filter options inherit this: they hand back the option they wrap instead of themselves, so a
// call landing here means a filter result was not respected.
void option::apply(state&, const reflect::Value&, const reflect::Value&) const { fail("not reachable"); }

std::string option::String() const { return "{}"; }

// Tests the type first, then the field. For a path of struct S followed by its field 2, Index(-2)
// is the step of S, and the record is asked about S and 2. A null type skips the type test, and a
// last step of another kind needs no field test.
bool option::mayChooseAtNode(const state& s, const reflect::Type* t) const {
  if (!s.gatedByRecords()) return true;
  if (t != nullptr && !record_.mayApplyTo(t)) return false;
  // A path of one step has no parent, so Index(-2) below would have nothing to name.
  if (s.curPath.Len() < 2) return true;
  const vocabulary::pathStep* last = vocabulary::recordOf(s.curPath.Last());
  if (last->kind != vocabulary::stepKind::structField) return true;
  return record_.mayApplyToField(s.curPath.Index(-2).Type(), static_cast<const vocabulary::structField*>(last)->idx);
}

// Runs while the base class is being constructed, before the elements are moved into the member.
// Null elements contribute nothing.
optionRecord optionList::recordOf(const std::vector<optionPtr>& elems) {
  std::vector<const optionRecord*> records;
  for (const optionPtr& e : elems) {
    if (e) records.push_back(&e->record());
  }
  return optionRecord::anyOf(records);
}

// typeid of the dereferenced object gives the dynamic type, since option is polymorphic.
std::string option::typeName() const { return dottedTypeName(internal::naming::Demangle(typeid(*this).name())); }

namespace {

// These two overloads let one template walk both owning and raw pointers.
const option* rawOf(const optionPtr& o) { return o.get(); }
const option* rawOf(const option* o) { return o; }

// The precedence rule: an ignore wins at once, the validator replaces any
// earlier choice and keeps its place against later comparers and
// transformers, and two of those make a list whose apply reports them.
template <class Options>
const option* chooseAmong(state& s, const Options& elems, const reflect::Type* t, const reflect::Value& vx,
                          const reflect::Value& vy) {
  // Example: comparers A and B both apply, so out becomes a list of A and B; a third, C, makes a
  // list of that list and C. A validator after them replaces the whole list, and an ignore after
  // that still wins. Null means nothing applied.
  const option* out = nullptr;
  for (const auto& e : elems) {
    const option* o = rawOf(e);
    const option* r = o != nullptr ? o->filter(s, t, vx, vy) : nullptr;
    if (r == nullptr) continue;
    switch (r->kind()) {
      // Returning here also means that the filters of later options, and any user predicates in
      // them, are not called.
      case optionKind::ignore: return r;
      case optionKind::validator: out = r; break;
      default:
        // A nested list whose own choice was ambiguous returns a list, which lands here and is
        // merged like a single option.
        if (out == nullptr) {
          out = r;
        } else if (out->kind() != optionKind::validator) {
          // The list refers to its elements without owning them: they are
          // all owned by the state's options for the whole walk.
          auto nonOwning = [](const option* o) { return optionPtr(optionPtr(), o); };
          // The lambda uses shared_ptr's aliasing constructor with an empty owner, so releasing
          // these pointers deletes nothing. The new list goes to the state because this function
          // returns a raw pointer, which would dangle once the local shared_ptr was gone.
          out = s.keep(std::make_shared<optionList>(std::vector<optionPtr>{nonOwning(out), nonOwning(r)}));
        }
    }
  }
  return out;
}

}  // namespace

const option* optionList::filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                                 const reflect::Value& vy) const {
  return chooseAmong(s, elems_, t, vx, vy);
}

const option* chooseOption(state& s, std::span<const option* const> opts, const reflect::Type* t,
                           const reflect::Value& vx, const reflect::Value& vy) {
  // A sole entry must not be null, whereas null entries of a longer span are skipped. An empty
  // span yields null.
  if (opts.size() == 1) return opts[0]->filter(s, t, vx, vy);  // what the rule keeps of one choice
  return chooseAmong(s, opts, t, vx, vy);
}

// Reached when several options were kept for one pair. Flattening turns lists built step by step,
// such as ((A, B), C), into one line of text per option.
void optionList::apply(state& s, const reflect::Value&, const reflect::Value&) const {
  std::vector<const option*> flat;
  flattenOptions(flat, this);
  std::string lines;
  for (std::size_t i = 0; i < flat.size(); ++i) {
    if (i) lines += "\n\t";
    lines += flat[i]->String();
  }
  fail(fmt::format("{} at {:#}:\n\t{}\n{}", "ambiguous set of applicable options", s.curPath, lines,
                   "consider using filters to ensure at most one Comparer or Transformer may apply"));
}

// The tripled braces print one literal pair around the elements, so an ignore and a null element
// give "Options{Ignore(), <nil>}". An empty list gives "Options{}".
std::string optionList::String() const {
  std::string inner;
  for (std::size_t i = 0; i < elems_.size(); ++i) {
    if (i) inner += ", ";
    inner += elems_[i] ? elems_[i]->String() : std::string("<nil>");
  }
  return fmt::format("Options{{{}}}", inner);
}

void ignore::apply(state& s, const reflect::Value&, const reflect::Value&) const { s.report(true, ReportByIgnore); }

const option* validator::filter(state&, const reflect::Type*, const reflect::Value& vx,
                                const reflect::Value& vy) const {
  return applies(vx, vy) ? this : nullptr;
}

// Settles pairs that other options can't read: a missing side is reported as a result, while an
// unreadable value ends the comparison with an error that suggests a remedy.
void validator::apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const {
  if (!vx.IsValid() || !vy.IsValid()) {
    // Two missing sides count as equal, one missing side as a difference.
    s.report(vx.IsValid() == vy.IsValid(), 0);
    return;
  }
  if (!vx.CanInterface() || !vy.CanInterface()) {
    // The step before the last is the struct that holds the field, and the message names that
    // struct rather than the field's type.
    const reflect::Type* t = s.curPath.Index(-2).Type();
    std::string name;
    std::string help =
        "consider using a custom Comparer; if you control the implementation of type, you can also consider using "
        "an Exporter, AllowUnexported, or velkopts.IgnoreUnexported";
    if (t != nullptr && !t->Name().empty()) {
      name = fmt::format("{}.{}", literals::Quote(t->PkgPath()), t->Name());
      // Error types are tested first, so one that also has operator== gets the advice about
      // errors.
      if (reflect::detail::opsOf(t).error != nullptr) {
        help = "consider using velkopts.EquateErrors to compare error values";
      } else if (reflect::detail::opsOf(t).comparable) {
        help = "consider using velkopts::EquateComparable to compare values of this type by its operator==";
      }
    } else if (t != nullptr) {
      std::string pkgPath;
      // An unnamed struct is described by the first non-empty package path among its fields; the
      // loop stops as soon as it finds one.
      for (int i = 0; i < t->NumField() && pkgPath.empty(); ++i) pkgPath = t->Field(i).PkgPath;
      name = fmt::format("{}.({})", literals::Quote(pkgPath), t->String());
    }
    fail(fmt::format("cannot handle unexported field at {:#}:\n\t{}\n{}", s.curPath, name, help));
  }
  fail("not reachable");
}

// Looks back through the unbroken run of transform steps at the end of the path. If it ends with
// transforms A then B, both refuse, so A and B can't feed each other forever. Any other step, such
// as a field, ends the run, and A may apply again to a part of its own result.
const option* transformer::filter(state& s, const reflect::Type* t, const reflect::Value&,
                                  const reflect::Value&) const {
  // Never apply a transformer directly to its own output.
  for (std::int64_t i = static_cast<std::int64_t>(s.curPath.Len()) - 1; i >= 0; --i) {
    PathStep ps = s.curPath.Index(i);
    if (!ps.Is<Transform>()) break;
    // Compares identity, not name: two transformers that share a name don't block each other.
    if (&vocabulary::transformerOf(ps.As<Transform>()) == this) return nullptr;
  }
  // A transformer without an input type accepts every type, even a null one.
  if (typ_ == nullptr || (t != nullptr && t->AssignableTo(typ_))) return this;
  return nullptr;
}

// Transforms both sides first, then continues the walk on the two results under a new transform
// step. Nothing is reported here directly; the verdict comes from that walk.
void transformer::apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const {
  transform step;
  step.typ = out_;
  step.trans = this;
  reflect::Value rx = s.callTRFunc(*this, vx, step);
  reflect::Value ry = s.callTRFunc(*this, vy, step);
  step.vx = rx;
  step.vy = ry;
  // The step lives in this stack frame and is passed by pointer, so it must not be used after this
  // call returns.
  s.compareAny(vocabulary::stepOf(&step));
}

// Requires that a shared_ptr already owns the transformer, as newTransformer arranges; otherwise
// shared_from_this throws.
Option transformer::handle() const { return asOption(shared_from_this()); }

std::string transformer::String() const { return fmt::format("Transformer({}, {})", name(), naming::NameOf(fnc())); }

// Assignability is enough, so the value's type need not be identical to the comparer's. A null
// type never matches.
const option* comparer::filter(state&, const reflect::Type* t, const reflect::Value&, const reflect::Value&) const {
  return t != nullptr && t->AssignableTo(typ_) ? this : nullptr;
}

void comparer::apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const {
  s.report(s.callPairPredicate(*eq_, vx, vy), ReportByFunc);
}

std::string comparer::String() const { return fmt::format("Comparer({})", naming::NameOfSymbol(eq_->symbol())); }

const option* valuesFilter::filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                                   const reflect::Value& vy) const {
  // The predicate sees two values it may read: a missing side, or a member
  // the caller may not open, is left to the other options.
  if (t == nullptr || !t->AssignableTo(typ_)) return nullptr;
  if (!vx.IsValid() || !vy.IsValid() || !vx.CanInterface() || !vy.CanInterface()) return nullptr;
  // The order matters: the record is consulted before the user's predicate, so the predicate isn't
  // called at nodes the walk is free to skip.
  if (!mayChooseAtNode(s, t) || !s.callPairPredicate(*pred_, vx, vy)) return nullptr;
  // The wrapped option may still decline. Its answer is returned as it is, so the precedence rule
  // sees the kind of the wrapped option.
  return opt_->filter(s, t, vx, vy);
}

std::string valuesFilter::String() const {
  return fmt::format("FilterValues({}, {})", naming::NameOfSymbol(pred_->symbol()), opt_->String());
}

const option* pathFilter::filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                                 const reflect::Value& vy) const {
  // The predicate gets the path and no values, so it is also asked where a side is missing or
  // unreadable. The node test is dropped when the record already covers everywhere.
  if ((!everywhere_ && !mayChooseAtNode(s, t)) || !s.callPathPredicate(*pred_)) return nullptr;
  return opt_->filter(s, t, vx, vy);
}

std::string pathFilter::String() const {
  return fmt::format("FilterPath({}, {})", naming::NameOfSymbol(pred_->symbol()), opt_->String());
}

// For field 0 of S, the path S, field 0 matches, but one step deeper it no longer does, because
// the last step is then not that field. The struct is matched by the identity of its type pointer.
const option* oneFieldFilter::filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                                     const reflect::Value& vy) const {
  if (s.curPath.Len() < 2) return nullptr;
  const vocabulary::pathStep* last = vocabulary::recordOf(s.curPath.Last());
  // The cast is valid only because the kind is tested first.
  if (last->kind != vocabulary::stepKind::structField || static_cast<const vocabulary::structField*>(last)->idx != field_) {
    return nullptr;
  }
  if (s.curPath.Index(-2).Type() != struct_) return nullptr;
  return opt_->filter(s, t, vx, vy);
}

std::string oneFieldFilter::String() const {
  return fmt::format("FilterField({}.{}, {})", *struct_, struct_->Field(field_).Name, opt_->String());
}

// An exporter's record applies nowhere, so asking it to choose is an error. The reporter below
// behaves alike, while notation simply answers null.
const option* exporter::filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const {
  fail("not implemented");
}

const option* reporter::filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const {
  fail("not implemented");
}

// Walks depth first and keeps order: A, (B, null), C appends A, B, C. Existing content of dst
// stays, and the appended pointers are borrowed from src. An option that isn't core fails the
// call, when earlier ones may already have been appended.
std::vector<const option*>& flattenOptions(std::vector<const option*>& dst, const option* src) {
  if (src == nullptr) return dst;
  if (src->kind() == optionKind::list) {
    for (const optionPtr& e : static_cast<const optionList*>(src)->elems()) {
      if (e == nullptr) continue;
      if (e->kind() == optionKind::list) {
        flattenOptions(dst, e.get());
      } else if (e->record().core) {
        dst.push_back(e.get());
      } else {
        fail(fmt::format("invalid option type: {}", e->typeName()));
      }
    }
  } else if (src->record().core) {
    dst.push_back(src);
  } else {
    fail(fmt::format("invalid option type: {}", src->typeName()));
  }
  return dst;
}

}  // namespace velk::internal::engine

namespace velk {

namespace internal {

Option newTransformer(std::string name, const reflect::Type* in, const reflect::Type* out, const transformFunc* fn) {
  // Ownership is taken before anything is allocated, so the function is freed if make_shared
  // throws.
  std::unique_ptr<const transformFunc> owned(fn);
  return engine::asOption(std::make_shared<engine::transformer>(std::move(name), in, out, std::move(owned)));
}

Option newIgnore() { return engine::asOption(std::make_shared<engine::ignore>()); }

// Only the address of the reporter is stored, so the caller must keep it alive as long as the
// option is in use.
Option newReporter(ReporterInterface& r) { return engine::asOption(std::make_shared<engine::reporter>(r)); }

Option newCppNotation() { return engine::asOption(std::make_shared<engine::notation>(true)); }

Option newExporter(const typePredicate* allow) {
  std::unique_ptr<const typePredicate> owned(allow);
  return engine::asOption(std::make_shared<engine::exporter>(std::move(owned)));
}

Option newComparer(const reflect::Type* t, const pairPredicate* eq) {
  std::unique_ptr<const pairPredicate> owned(eq);
  return engine::asOption(std::make_shared<engine::comparer>(t, std::move(owned)));
}

namespace {

// filterable is the option a filter restricts: options that decide pairs
// only, checked when the filter is made; an empty handle restricts nothing.
engine::optionPtr filterable(const Option& opt) {
  engine::optionPtr p = engine::optionOf(opt);
  // The filter constructors dereference the wrapped option, so an empty handle becomes an empty
  // list, which chooses nothing.
  if (p == nullptr) return std::make_shared<engine::optionList>(std::vector<engine::optionPtr>{});
  // The flattened result is discarded; the call is made for its failure on options that can't be
  // filtered. The option itself is returned with its nesting intact.
  std::vector<const engine::option*> flat;
  engine::flattenOptions(flat, p.get());
  return p;
}

}  // namespace

Option newValuesFilter(const reflect::Type* t, const pairPredicate* pred, Option opt) {
  // Owned before filterable runs, so an exception thrown there doesn't leak the predicate.
  std::unique_ptr<const pairPredicate> owned(pred);
  engine::optionPtr inner = filterable(opt);
  return engine::asOption(std::make_shared<engine::valuesFilter>(t, std::move(owned), std::move(inner)));
}

Option newPathFilter(const pathPredicate* pred, Option opt) {
  std::unique_ptr<const pathPredicate> owned(pred);
  engine::optionPtr inner = filterable(opt);
  // The unique_ptr converts to the shared_ptr that pathFilter holds, passing on ownership.
  return engine::asOption(std::make_shared<engine::pathFilter>(std::move(owned), std::move(inner)));
}

namespace engine {

// The count starts at 1 for the handle returned here; each copy adds one.
Option optionAccess::make(optionPtr p) { return Option(new optionBox{{1}, std::move(p)}); }

// The static null pointer gives empty handles something to refer to. For others the reference
// points into the box and is valid only while some handle keeps that box alive.
const optionPtr& optionAccess::ptr(const Option& o) {
  static const optionPtr none;
  return o.box_ != nullptr ? o.box_->opt : none;
}

}  // namespace engine
}  // namespace internal

Option::Option(const Option& o) noexcept : box_(o.box_) {
  // Relaxed order suffices because the source handle already holds a count, so the box can't be
  // deleted meanwhile.
  if (box_ != nullptr) box_->refs.fetch_add(1, std::memory_order_relaxed);
}

Option::~Option() {
  // fetch_sub returns the old count, so 1 marks the last handle. The acquire and release order
  // makes other threads' earlier use of the box visible before it is deleted.
  if (box_ != nullptr && box_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete box_;
}

Options::operator Option() const {
  std::vector<internal::engine::optionPtr> elems;
  elems.reserve(opts_.size());
  // Empty handles become null elements and keep their position; choosing and flattening skip them.
  for (const Option& o : opts_) elems.push_back(internal::engine::optionOf(o));
  return internal::engine::asOption(std::make_shared<internal::engine::optionList>(std::move(elems)));
}


}  // namespace velk
