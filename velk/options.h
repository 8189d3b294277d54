// velk/options.h
//
// Options change how Diff compares two values. Before a pair is compared by
// its kind, the engine asks its options which of them apply to the pair at
// this place of the walk, and lets the one that remains decide instead:
//
//   auto trim = velk::Transformer("Trim", [](const std::string& s) { return trimmed(s); });
//   velk::Diff(want, got, trim);
//   velk::Diff(want, got, velk::Options{trim, velk::Exporter(allowDemo)});
//
// Precedence: an ignore wins over everything, the built-in validator (which
// reports values missing on one side and refuses unreadable ones) wins over
// transformers and comparers, and two transformers or comparers that apply
// at one place are an error.
#ifndef VELK_OPTIONS_H_
#define VELK_OPTIONS_H_

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "velk/internal/walk/steps.h"
#include "velk/reflect/arena.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"
#include "velk/reporter.h"

namespace velk {

namespace internal::engine {

class state;

enum class optionKind { list, ignore, validator, transformer, comparer, exporter, reporter, other };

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
class transformer : public option, public walk::transformInfo {
 public:
  transformer(std::string name, const reflect::Type* in, const reflect::Type* out)
      : transformInfo(std::move(name)), typ_(in), out_(out) {}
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
  // call runs the function (fnc) on v and stores the result in the arena.
  virtual reflect::Value call(const reflect::Value& v, reflect::Arena& arena) const = 0;

 private:
  const reflect::Type* typ_;
  const reflect::Type* out_;
};

// typedTransformer calls a function of A that returns R, kept as `Fn`: a
// plain function as its pointer, so that its name is found from its address,
// and any other callable in a std::function, named by the callable's type.
template <class R, class A, class Fn = std::function<R(const A&)>>
class typedTransformer final : public transformer {
 public:
  template <class F>
  typedTransformer(std::string name, F&& f)
      : transformer(std::move(name), reflect::TypeOf<A>(), reflect::TypeOf<R>()), fn_(std::forward<F>(f)) {}
  reflect::Value fnc() const override { return reflect::Value(reflect::TypeOf<Fn>(), &fn_); }
  reflect::Value call(const reflect::Value& v, reflect::Arena& arena) const override {
    R* r;
    if constexpr (std::is_same_v<A, reflect::Value>) {
      // A function of the empty interface sees any value, wrapped.
      r = arena.Make<R>(fn_(v.Type() == inType() ? v.As<A>() : v));
    } else {
      r = arena.Make<R>(fn_(v.As<A>()));
    }
    return reflect::Value(outType(), r);
  }

 private:
  Fn fn_;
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
  explicit exporter(std::function<bool(const reflect::Type*)> f) : f_(std::move(f)) {}
  optionKind kind() const override { return optionKind::exporter; }
  const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override;
  bool allows(const reflect::Type* t) const { return f_(t); }

 private:
  std::function<bool(const reflect::Type*)> f_;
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

// flattenOptions appends the core options of src to dst, flattening lists.
std::vector<const option*>& flattenOptions(std::vector<const option*>& dst, const option* src);

// callableArg gives the argument and result types of a callable of one
// argument: a function pointer, or a class with one call operator.
template <class F>
struct callableArg : callableArg<decltype(&F::operator())> {
  static constexpr bool plainFunction = false;
};
template <class C, class R, class A>
struct callableArg<R (C::*)(A) const> {
  using arg = A;
  using result = R;
};
template <class C, class R, class A>
struct callableArg<R (C::*)(A) const noexcept> : callableArg<R (C::*)(A) const> {};
template <class C, class R, class A>
struct callableArg<R (C::*)(A)> : callableArg<R (C::*)(A) const> {};
template <class C, class R, class A>
struct callableArg<R (C::*)(A) noexcept> : callableArg<R (C::*)(A) const> {};
template <class R, class A>
struct callableArg<R (*)(A)> {
  using arg = A;
  using result = R;
  static constexpr bool plainFunction = true;
};
template <class R, class A>
struct callableArg<R (*)(A) noexcept> : callableArg<R (*)(A)> {};

template <class F>
using callableArgOf = callableArg<std::decay_t<F>>;

}  // namespace internal::engine

// Option is anything that can be passed to Diff: a handle to one option.
class Option {
 public:
  Option() = default;
  explicit Option(internal::engine::optionPtr impl) : impl_(std::move(impl)) {}
  const internal::engine::option* get() const { return impl_.get(); }
  const internal::engine::optionPtr& ptr() const { return impl_; }

 private:
  internal::engine::optionPtr impl_;
};

// Options is a list of options, itself an option.
class Options {
 public:
  Options(std::initializer_list<Option> opts) : opts_(opts) {}
  explicit Options(std::vector<Option> opts) : opts_(std::move(opts)) {}
  operator Option() const;  // NOLINT: a list is an option
  const std::vector<Option>& items() const { return opts_; }

 private:
  std::vector<Option> opts_;
};

// Transformer compares f(x) with f(y) instead of x with y, for every pair of
// values of f's argument type. f takes one argument and returns a value of
// any type velk can compare. A transformer is never applied directly to its
// own output.
template <class F>
Option Transformer(std::string name, F&& f) {
  using sig = internal::engine::callableArgOf<F>;
  using A = std::remove_cvref_t<typename sig::arg>;
  using R = std::remove_cvref_t<typename sig::result>;
  static_assert(!std::is_void_v<R>, "a transformer returns the value to compare");
  using Fn = std::conditional_t<sig::plainFunction, typename sig::result (*)(typename sig::arg),
                                std::function<R(const A&)>>;
  return Option(std::make_shared<internal::engine::typedTransformer<R, A, Fn>>(std::move(name), std::forward<F>(f)));
}

// Exporter lets the engine read the non-public fields of the struct types
// for which f answers true.
Option Exporter(std::function<bool(const reflect::Type*)> f);

// Reporter registers r to receive the events of the walk. The caller keeps r
// alive during the call.
Option Reporter(reporterIface& r);

}  // namespace velk

#endif  // VELK_OPTIONS_H_
