// velk/internal/engine/options.h: the option kinds as the engine knows them.
// internal; include velk/options.h
//
// Every option is an `option`: the engine asks each, at every node, whether
// it applies there (filter) and lets the one the precedence rule keeps
// decide (apply). A velk::Option is a counted handle to one (optionBox).
//
//   Option o = asOption(std::make_shared<ignore>());
//   const option* impl = optionOf(o).get();  // impl->kind() == optionKind::ignore
#ifndef VELK_INTERNAL_ENGINE_OPTIONS_H_
#define VELK_INTERNAL_ENGINE_OPTIONS_H_

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "velk/internal/walk/steps.h"
#include "velk/options.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/reporter.h"

namespace velk::internal::engine {

class state;

enum class optionKind { list, ignore, validator, transformer, comparer, exporter, reporter, notation, other };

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
  // String is the option's text for %v.
  virtual std::string String() const;
  // typeName is its dynamic type for %T.
  std::string typeName() const;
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
class transformer final : public option, public walk::transformInfo {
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
  std::string String() const override;

  const reflect::Type* inType() const { return typ_; }
  const reflect::Type* outType() const { return out_; }
  reflect::Value fnc() const override { return fn_->fnc(); }
  // call runs the function on v and keeps the result in the arena.
  reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const { return fn_->call(v, arena); }

 private:
  const reflect::Type* typ_;
  const reflect::Type* out_;
  std::unique_ptr<const transformFunc> fn_;
};

// comparer is known to the precedence rule only: nothing makes one.
class comparer final : public option {
 public:
  optionKind kind() const override { return optionKind::comparer; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
    return nullptr;
  }
  bool isCore() const override { return true; }
};

class exporter final : public option {
 public:
  explicit exporter(std::unique_ptr<const typePredicate> f) : f_(std::move(f)) {}
  optionKind kind() const override { return optionKind::exporter; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  bool allows(const reflect::Type* t) const { return f_->allows(t); }

 private:
  std::unique_ptr<const typePredicate> f_;
};

class reporter final : public option {
 public:
  explicit reporter(reporterIface& r) : r_(&r) {}
  optionKind kind() const override { return optionKind::reporter; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  reporterIface& get() const { return *r_; }

 private:
  reporterIface* r_;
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

#endif  // VELK_INTERNAL_ENGINE_OPTIONS_H_
