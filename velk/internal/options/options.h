// velk/internal/options/options.h: the option kinds as the engine knows them.
// internal; include velk/options.h
//
// Every option is an `option`: the engine asks each, at every node, whether
// it applies there (filter) and lets the one the precedence rule keeps
// decide (apply). A velk::Option is a counted handle to one (optionBox).
//
//   Option o = asOption(std::make_shared<ignore>());
//   const option* impl = optionOf(o).get();  // impl->kind() == optionKind::ignore
#ifndef VELK_INTERNAL_OPTIONS_OPTIONS_H_
#define VELK_INTERNAL_OPTIONS_OPTIONS_H_

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "velk/internal/vocabulary/steps.h"
#include "velk/internal/core/option.h"
#include "velk/internal/options/user_functions.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::engine {

class state;

enum class optionKind { list, ignore, validator, transformer, comparer, exporter, reporter, notation, other };

class option;

// leafChain is what an option does at every node of one struct field whose
// two values are valid and readable, spelled out so that the walk can run
// it without asking the filters one inside the other: the user's
// predicates that must hold, in the order the filters call them, then the
// option that decides the pair (null: none, once they hold).
struct leafChain {
  struct guard {
    const pathPredicate* path = nullptr;  // a path filter's test, or
    const pairPredicate* values = nullptr;  // a values filter's
  };
  std::vector<guard> guards;
  const option* decides = nullptr;
};

// option is the base of every option kind.
class option {
 public:
  virtual ~option() = default;
  virtual optionKind kind() const = 0;
  // filter says which option, if any, applies to the pair (vx, vy) of type t
  // at the current path of s.
  virtual const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                               const reflect::Value& vy) const = 0;
  // apply decides the pair: it reports to s or walks further.
  virtual void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const;
  // isCore marks the fundamental kinds (ignore, validator, comparer,
  // transformer).
  virtual bool isCore() const { return false; }
  // canSayFiltered / isFiltered: whether the option is restricted to some
  // values, for the options that can say.
  virtual bool canSayFiltered() const { return false; }
  virtual bool isFiltered() const { return true; }
  // What the option may do, decided once per walk from the options: the
  // engine keeps its fast paths where no option can reach.
  // mayApplyTo: whether filter can ever choose an option at a node of type t
  // (an answer from the type alone, so true where it cannot tell).
  virtual bool mayApplyTo(const reflect::Type* t) const;
  // mayApplyToField: whether filter can ever choose an option at the node
  // of field `field` of struct type `structType`. It may be narrower than
  // mayApplyTo of the field's type (a filter that knows the field), never
  // wider: true here implies mayApplyTo(structType->Field(field).Type).
  virtual bool mayApplyToField(const reflect::Type* structType, int field) const;
  // fieldChoice: the option that filter chooses at every node of field
  // `field` of struct type `structType` whose two values are valid and
  // readable, whatever the path above the struct and the values are, and
  // without calling code of the user's; null where it cannot tell so.
  virtual const option* fieldChoice(const reflect::Type* structType, int field) const;
  // choosesNothingAtField: filter chooses no option at any node of field
  // `field` of struct type `structType`, and calls no code of the user's
  // there.
  virtual bool choosesNothingAtField(const reflect::Type*, int) const { return false; }
  // atField is an option whose filter chooses, at every node of field
  // `field` of struct type `structType`, what this one's filter chooses
  // there, calling the same code of the user's in the same order: this
  // one, or one made without the parts that choose nothing there, kept by
  // s for its walk.
  virtual const option* atField(state&, const reflect::Type*, int) const { return this; }
  // chainAtField spells out into `out` what filter does at every node of
  // field `field` of struct type `structType` whose two values are valid
  // and readable (a leaf field, walked in place): false where this option
  // cannot say so. Only the guards' predicates may call code of the user's.
  virtual bool chainAtField(const reflect::Type*, int, leafChain&) const { return false; }
  // mayChooseAtNode: whether filter may choose at the node s is deciding,
  // of type t, by what the option says of itself (mayApplyTo, and at a
  // struct's field mayApplyToField). A filter that calls code of the
  // user's asks it first: the walk skips the options at the nodes where
  // none may choose, and so skips no call of the user's that the filters
  // would make.
  bool mayChooseAtNode(const state& s, const reflect::Type* t) const;
  // appliesEverywhere: mayApplyTo and mayApplyToField hold for every type
  // and field (an ignore), so that mayChooseAtNode is always true.
  virtual bool appliesEverywhere() const { return false; }
  // dependsOnPath: whether what it chooses depends on the path to the node,
  // not only on the two values.
  virtual bool dependsOnPath() const { return true; }
  // mayTransform: whether it may compare other values in place of the pair.
  virtual bool mayTransform() const { return true; }
  // mayTransformIntoReferences: whether a value it compares in place of
  // the pair may hold references (a transformer whose results are of a
  // type that is not leafy). Where no option may, a leafy value leads to
  // no reference however it is transformed.
  virtual bool mayTransformIntoReferences() const { return mayTransform(); }
  // mayIgnore: whether what it chooses may be an ignore.
  virtual bool mayIgnore() const { return true; }
  // String is the option's text in messages.
  virtual std::string String() const;
  // typeName is the name of its dynamic type, as messages print it.
  std::string typeName() const;

 protected:
  // decidesAtField is chainAtField of an option that decides the pairs it
  // applies to itself, with no test of its own beyond their type.
  bool decidesAtField(const reflect::Type* structType, int field, leafChain& out) const {
    if (!mayApplyTo(structType->Field(field).Type)) return false;
    out.decides = this;
    return true;
  }
};

using optionPtr = std::shared_ptr<const option>;

// optionList is a sequence of options (the Options kind).
class optionList final : public option {
 public:
  explicit optionList(std::vector<optionPtr> elems) : elems_(std::move(elems)) {}
  optionKind kind() const override { return optionKind::list; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  std::string String() const override;
  bool mayApplyTo(const reflect::Type* t) const override;
  bool mayApplyToField(const reflect::Type* structType, int field) const override;
  bool appliesEverywhere() const override;
  bool choosesNothingAtField(const reflect::Type* structType, int field) const override;
  const option* atField(state& s, const reflect::Type* structType, int field) const override;
  bool dependsOnPath() const override;
  bool mayTransform() const override;
  bool mayTransformIntoReferences() const override;
  bool mayIgnore() const override;
  // One element that may choose at the field is the list's choice there.
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override;
  const std::vector<optionPtr>& elems() const { return elems_; }
  void append(optionPtr o) { elems_.push_back(std::move(o)); }

 private:
  std::vector<optionPtr> elems_;
};

class ignore final : public option {
 public:
  optionKind kind() const override { return optionKind::ignore; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
    return this;
  }
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool isFiltered() const override { return false; }
  bool mayApplyTo(const reflect::Type*) const override { return true; }
  bool appliesEverywhere() const override { return true; }
  const option* fieldChoice(const reflect::Type*, int) const override { return this; }
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    return decidesAtField(structType, field, out);
  }
  bool dependsOnPath() const override { return false; }
  bool mayTransform() const override { return false; }
  std::string String() const override { return "Ignore()"; }
};

class validator final : public option {
 public:
  optionKind kind() const override { return optionKind::validator; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  std::string String() const override { return "{}"; }
  // applies is the filter's test, for the engine's fast path.
  static bool applies(const reflect::Value& vx, const reflect::Value& vy) {
    return !vx.IsValid() || !vy.IsValid() || vx.IsReadOnly() || vy.IsReadOnly();
  }
};

// transformer compares the results of a function of the values instead of
// the values.
class transformer final : public option,
                          public vocabulary::transformInfo,
                          public std::enable_shared_from_this<transformer> {
 public:
  transformer(std::string name, const reflect::Type* in, const reflect::Type* out,
              std::unique_ptr<const transformFunc> fn)
      : transformInfo(std::move(name)), typ_(in), out_(out), fn_(std::move(fn)) {}
  optionKind kind() const override { return optionKind::transformer; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool isFiltered() const override { return typ_ != nullptr; }
  bool mayApplyTo(const reflect::Type* t) const override { return typ_ == nullptr || t->AssignableTo(typ_); }
  bool choosesNothingAtField(const reflect::Type* structType, int field) const override {
    return !mayApplyTo(structType->Field(field).Type);
  }
  // A field's node is no result of its own: its step is the field's.
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    return decidesAtField(structType, field, out);
  }
  bool dependsOnPath() const override { return false; }
  bool mayTransformIntoReferences() const override { return out_ == nullptr || !out_->Leafy(); }
  bool mayIgnore() const override { return false; }
  std::string String() const override;

  const reflect::Type* inType() const { return typ_; }
  const reflect::Type* outType() const { return out_; }
  reflect::Value fnc() const override { return fn_->fnc(); }
  // handle is a handle to this transformer, for Transform::Option().
  Option handle() const override;
  // call runs the function on v and keeps the result in the arena.
  reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const { return fn_->call(v, arena); }
  // callInto is call for a caller that uses the result at once: a small
  // result of a trivially copyable type is made in `slot`, not kept.
  reflect::Value callInto(const reflect::Value& v, resultSlot& slot, reflect::detail::Arena& arena) const {
    return fn_->callInto(v, slot, arena);
  }

 private:
  const reflect::Type* typ_;
  const reflect::Type* out_;
  std::unique_ptr<const transformFunc> fn_;
};

// comparer decides the pairs of values of its type by a user function.
class comparer final : public option {
 public:
  comparer(const reflect::Type* t, std::unique_ptr<const pairPredicate> eq) : typ_(t), eq_(std::move(eq)) {}
  optionKind kind() const override { return optionKind::comparer; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool mayApplyTo(const reflect::Type* t) const override { return t->AssignableTo(typ_); }
  const option* fieldChoice(const reflect::Type* structType, int field) const override {
    return mayApplyTo(structType->Field(field).Type) ? this : nullptr;
  }
  bool choosesNothingAtField(const reflect::Type* structType, int field) const override {
    return !mayApplyTo(structType->Field(field).Type);
  }
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    return decidesAtField(structType, field, out);
  }
  bool dependsOnPath() const override { return false; }
  bool mayTransform() const override { return false; }
  bool mayIgnore() const override { return false; }
  std::string String() const override;
  // equal is apply's verdict of the pair, without its report.
  const pairPredicate& equal() const { return *eq_; }

 private:
  const reflect::Type* typ_;
  std::unique_ptr<const pairPredicate> eq_;
};

// valuesFilter restricts an option to the pairs of values of its type that
// a user predicate accepts.
class valuesFilter final : public option {
 public:
  valuesFilter(const reflect::Type* t, std::unique_ptr<const pairPredicate> pred, optionPtr opt)
      : typ_(t), pred_(std::move(pred)), opt_(std::move(opt)) {}
  optionKind kind() const override { return optionKind::other; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool mayApplyTo(const reflect::Type* t) const override { return t->AssignableTo(typ_) && opt_->mayApplyTo(t); }
  bool mayApplyToField(const reflect::Type* structType, int field) const override {
    return structType->Field(field).Type->AssignableTo(typ_) && opt_->mayApplyToField(structType, field);
  }
  // Its predicate is asked only of values of its type.
  bool choosesNothingAtField(const reflect::Type* structType, int field) const override {
    return !structType->Field(field).Type->AssignableTo(typ_);
  }
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    if (!structType->Field(field).Type->AssignableTo(typ_)) return false;
    out.guards.push_back({nullptr, pred_.get()});
    return opt_->chainAtField(structType, field, out);
  }
  bool dependsOnPath() const override { return opt_->dependsOnPath(); }
  bool mayTransform() const override { return opt_->mayTransform(); }
  bool mayTransformIntoReferences() const override { return opt_->mayTransformIntoReferences(); }
  bool mayIgnore() const override { return opt_->mayIgnore(); }
  std::string String() const override;

 private:
  const reflect::Type* typ_;
  std::unique_ptr<const pairPredicate> pred_;
  optionPtr opt_;
};

// pathFilter restricts an option to the places whose path a user predicate
// accepts.
class pathFilter final : public option {
 public:
  pathFilter(std::shared_ptr<const pathPredicate> pred, optionPtr opt)
      : pred_(std::move(pred)), opt_(std::move(opt)), everywhere_(opt_->appliesEverywhere()) {}
  optionKind kind() const override { return optionKind::other; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool mayApplyTo(const reflect::Type* t) const override { return opt_->mayApplyTo(t); }
  bool mayApplyToField(const reflect::Type* structType, int field) const override {
    return opt_->mayApplyToField(structType, field);
  }
  const option* atField(state& s, const reflect::Type* structType, int field) const override;
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    out.guards.push_back({pred_.get(), nullptr});
    return opt_->chainAtField(structType, field, out);
  }
  bool appliesEverywhere() const override { return everywhere_; }
  bool mayTransform() const override { return opt_->mayTransform(); }
  bool mayTransformIntoReferences() const override { return opt_->mayTransformIntoReferences(); }
  bool mayIgnore() const override { return opt_->mayIgnore(); }
  std::string String() const override;

 private:
  std::shared_ptr<const pathPredicate> pred_;  // shared with those atField makes
  optionPtr opt_;
  bool everywhere_;  // opt_->appliesEverywhere(), asked once
};

// oneFieldFilter restricts an option to the nodes of one field of one
// struct type, and says so precisely (mayApplyToField), so that the other
// fields keep their fast paths. An internal filter for the tests and the
// benchmarks:
//
//   asOption(std::make_shared<oneFieldFilter>(reflect::TypeOf<S>(), 0, optionOf(Ignore())))
class oneFieldFilter final : public option {
 public:
  oneFieldFilter(const reflect::Type* structType, int field, optionPtr opt)
      : struct_(structType), field_(field), opt_(std::move(opt)) {}
  optionKind kind() const override { return optionKind::other; }
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool mayApplyTo(const reflect::Type* t) const override {
    return t == struct_->Field(field_).Type && opt_->mayApplyTo(t);
  }
  bool mayApplyToField(const reflect::Type* structType, int field) const override {
    return structType == struct_ && field == field_ && opt_->mayApplyToField(structType, field);
  }
  const option* fieldChoice(const reflect::Type* structType, int field) const override {
    return structType == struct_ && field == field_ ? opt_->fieldChoice(structType, field) : nullptr;
  }
  bool choosesNothingAtField(const reflect::Type* structType, int field) const override {
    return structType != struct_ || field != field_ || opt_->choosesNothingAtField(structType, field);
  }
  // At its field's nodes the element's step is the struct's.
  bool chainAtField(const reflect::Type* structType, int field, leafChain& out) const override {
    return structType == struct_ && field == field_ && opt_->chainAtField(structType, field, out);
  }
  bool mayTransform() const override { return opt_->mayTransform(); }
  bool mayTransformIntoReferences() const override { return opt_->mayTransformIntoReferences(); }
  bool mayIgnore() const override { return opt_->mayIgnore(); }
  std::string String() const override;

 private:
  const reflect::Type* struct_;
  int field_;
  optionPtr opt_;
};

class exporter final : public option {
 public:
  explicit exporter(std::unique_ptr<const typePredicate> f) : f_(std::move(f)) {}
  optionKind kind() const override { return optionKind::exporter; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  // test is the user's predicate of struct types (state::callTypePredicate).
  const typePredicate& test() const { return *f_; }

 private:
  std::unique_ptr<const typePredicate> f_;
};

class reporter final : public option {
 public:
  explicit reporter(ReporterInterface& r) : r_(&r) {}
  optionKind kind() const override { return optionKind::reporter; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  ReporterInterface& get() const { return *r_; }

 private:
  ReporterInterface* r_;
};

// notation chooses how the built-in reporter spells its report. It takes
// no part in the comparison: it applies nowhere.
class notation final : public option {
 public:
  explicit notation(bool cpp) : cpp_(cpp) {}
  optionKind kind() const override { return optionKind::notation; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
    return nullptr;
  }
  std::string String() const override { return cpp_ ? "CppNotation()" : "{}"; }
  bool cpp() const { return cpp_; }

 private:
  bool cpp_;
};

// chooseOption is the option the precedence rule keeps of what opts choose
// at the pair (vx, vy) of type t, as optionList::filter of those options.
const option* chooseOption(state& s, std::span<const option* const> opts, const reflect::Type* t,
                           const reflect::Value& vx, const reflect::Value& vy);

// flattenOptions appends the core options of src to dst, flattening lists.
std::vector<const option*>& flattenOptions(std::vector<const option*>& dst, const option* src);

// optionBox is what a velk::Option shares: the option, counted.
struct optionBox {
  std::atomic<long> refs{1};
  optionPtr opt;
};

// optionAccess converts between the public handle and the engine's pointer.
struct optionAccess {
  static Option make(optionPtr p);
  static const optionPtr& ptr(const Option& o);
};

// asOption wraps an option made by the engine (or a test) into a handle;
// optionOf gives the option a handle shares (null for an empty handle).
inline Option asOption(optionPtr p) { return optionAccess::make(std::move(p)); }
inline const optionPtr& optionOf(const Option& o) { return optionAccess::ptr(o); }

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_OPTIONS_OPTIONS_H_
