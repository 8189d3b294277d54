// velk/internal/options/options.h: the option kinds as the engine knows them.
// internal; include velk/options.h
//
// Every option is an `option`: the engine asks each, at every node where its
// record (record.h) says it may apply, whether it applies there (filter),
// and lets the one the precedence rule keeps decide (apply). A velk::Option
// is a counted handle to one (optionBox).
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
#include "velk/internal/options/record.h"
#include "velk/internal/options/user_functions.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::engine {

class state;

// option is the base of every option kind. What the walk may take for
// granted of it, it says once, in its record; the virtual functions do its
// work.
class option {
 public:
  explicit option(optionRecord record) : record_(std::move(record)) {}
  option(const option&) = delete;
  option& operator=(const option&) = delete;
  virtual ~option() = default;
  optionKind kind() const { return record_.kind; }
  const optionRecord& record() const { return record_; }
  // filter says which option, if any, applies to the pair (vx, vy) of type t
  // at the current path of s.
  virtual const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                               const reflect::Value& vy) const = 0;
  // apply decides the pair: it reports to s or walks further.
  virtual void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const;
  // mayChooseAtNode: whether filter may choose at the node s is deciding,
  // of type t, by the record (mayApplyTo, and at a struct's field
  // mayApplyToField). A filter that calls code of the user's asks it
  // first: the walk skips the options at the nodes where none may choose,
  // and so skips no call of the user's that the filters would make.
  bool mayChooseAtNode(const state& s, const reflect::Type* t) const;
  // String is the option's text in messages.
  virtual std::string String() const;
  // typeName is the name of its dynamic type, as messages print it.
  std::string typeName() const;

 private:
  const optionRecord record_;
};

using optionPtr = std::shared_ptr<const option>;

// optionList is a sequence of options (the Options kind).
class optionList final : public option {
 public:
  explicit optionList(std::vector<optionPtr> elems) : option(recordOf(elems)), elems_(std::move(elems)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  std::string String() const override;
  const std::vector<optionPtr>& elems() const { return elems_; }

 private:
  static optionRecord recordOf(const std::vector<optionPtr>& elems);
  std::vector<optionPtr> elems_;
};

class ignore final : public option {
 public:
  ignore() : option(recordOf(this)) {}
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
    return this;
  }
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  std::string String() const override { return "Ignore()"; }

 private:
  static optionRecord recordOf(const option* self) {
    optionRecord r = optionRecord::decider(optionKind::ignore, self, {});
    r.ignores = true;
    r.unfiltered = true;
    return r;
  }
};

class validator final : public option {
 public:
  validator() : option(optionRecord::anything(optionKind::validator, true)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  std::string String() const override { return "{}"; }
  // applies is the filter's test, for the engine's fast path.
  static bool applies(const reflect::Value& vx, const reflect::Value& vy) {
    return !vx.IsValid() || !vy.IsValid() || vx.IsReadOnly() || vy.IsReadOnly();
  }
};

// transformer compares the results of a function of the values instead of
// the values. At a field's node it is a decider: the node's step is the
// field's, never one of its own results.
class transformer final : public option,
                          public vocabulary::transformInfo,
                          public std::enable_shared_from_this<transformer> {
 public:
  transformer(std::string name, const reflect::Type* in, const reflect::Type* out,
              std::unique_ptr<const transformFunc> fn)
      : option(recordOf(this, in, out)), transformInfo(std::move(name)), typ_(in), out_(out), fn_(std::move(fn)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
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
  static optionRecord recordOf(const option* self, const reflect::Type* in, const reflect::Type* out) {
    std::vector<typeClause> types;
    if (in != nullptr) types.push_back(typeClause::assignableTo(in));
    optionRecord r = optionRecord::decider(optionKind::transformer, self, std::move(types));
    r.transforms = true;
    r.transformsIntoReferences = out == nullptr || !out->Leafy();
    r.unfiltered = in == nullptr;
    return r;
  }
  const reflect::Type* typ_;
  const reflect::Type* out_;
  std::unique_ptr<const transformFunc> fn_;
};

// comparer decides the pairs of values of its type by a user function.
class comparer final : public option {
 public:
  comparer(const reflect::Type* t, std::unique_ptr<const pairPredicate> eq)
      : option(optionRecord::decider(optionKind::comparer, this, {typeClause::assignableTo(t)})),
        typ_(t),
        eq_(std::move(eq)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  void apply(state& s, const reflect::Value& vx, const reflect::Value& vy) const override;
  std::string String() const override;
  // equal is apply's verdict of the pair, without its report.
  const pairPredicate& equal() const { return *eq_; }

 private:
  const reflect::Type* typ_;
  std::unique_ptr<const pairPredicate> eq_;
};

// valuesFilter restricts an option to the pairs of values of its type that
// a user predicate accepts; the predicate is asked only of values of its
// type.
class valuesFilter final : public option {
 public:
  valuesFilter(const reflect::Type* t, std::unique_ptr<const pairPredicate> pred, optionPtr opt)
      : option(recordOf(t, pred.get(), *opt)), typ_(t), pred_(std::move(pred)), opt_(std::move(opt)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  std::string String() const override;

 private:
  static optionRecord recordOf(const reflect::Type* t, const pairPredicate* pred, const option& opt) {
    scope ofType = scope::ofTypes({typeClause::assignableTo(t)});
    ofType.spelled = true;
    const leafChain::guard g{nullptr, pred};
    return opt.record().restricted({ofType}, false, &g);
  }
  const reflect::Type* typ_;
  std::unique_ptr<const pairPredicate> pred_;
  optionPtr opt_;
};

// pathFilter restricts an option to the places whose path a user predicate
// accepts.
class pathFilter final : public option {
 public:
  pathFilter(std::shared_ptr<const pathPredicate> pred, optionPtr opt)
      : option(recordOf(pred.get(), *opt)),
        pred_(std::move(pred)),
        opt_(std::move(opt)),
        everywhere_(record().everywhere()) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  std::string String() const override;

 private:
  static optionRecord recordOf(const pathPredicate* pred, const option& opt) {
    scope anywhere;
    anywhere.spelled = true;
    const leafChain::guard g{pred, nullptr};
    return opt.record().restricted({anywhere}, true, &g);
  }
  std::shared_ptr<const pathPredicate> pred_;
  optionPtr opt_;
  bool everywhere_;  // record().everywhere(), asked once
};

// oneFieldFilter restricts an option to the nodes of one field of one
// struct type, and says so precisely, so that the other fields keep their
// fast paths. An internal filter for the tests and the benchmarks:
//
//   asOption(std::make_shared<oneFieldFilter>(reflect::TypeOf<S>(), 0, optionOf(Ignore())))
class oneFieldFilter final : public option {
 public:
  oneFieldFilter(const reflect::Type* structType, int field, optionPtr opt)
      : option(recordOf(structType, field, *opt)), struct_(structType), field_(field), opt_(std::move(opt)) {}
  const option* filter(state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override;
  std::string String() const override;

 private:
  // At its field's nodes the element's step is the struct's.
  static optionRecord recordOf(const reflect::Type* structType, int field, const option& opt) {
    scope theField = scope::ofFields(structType->Field(field).Type, {{structType, field}});
    theField.spelled = true;
    return opt.record().restricted({theField}, true);
  }
  const reflect::Type* struct_;
  int field_;
  optionPtr opt_;
};

class exporter final : public option {
 public:
  explicit exporter(std::unique_ptr<const typePredicate> f)
      : option(optionRecord::nowhere(optionKind::exporter)), f_(std::move(f)) {}
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  // test is the user's predicate of struct types (state::callTypePredicate).
  const typePredicate& test() const { return *f_; }

 private:
  std::unique_ptr<const typePredicate> f_;
};

class reporter final : public option {
 public:
  explicit reporter(ReporterInterface& r) : option(optionRecord::nowhere(optionKind::reporter)), r_(&r) {}
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  ReporterInterface& get() const { return *r_; }

 private:
  ReporterInterface* r_;
};

// notation chooses how the built-in reporter spells its report. It takes
// no part in the comparison: it applies nowhere.
class notation final : public option {
 public:
  explicit notation(bool cpp) : option(optionRecord::nowhere(optionKind::notation)), cpp_(cpp) {}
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
