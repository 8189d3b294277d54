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

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "velk/reflect/callable.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"

namespace velk {

class Option;
class reporterIface;

namespace internal {

namespace engine {
struct optionBox;
struct optionAccess;
}  // namespace engine

// transformFunc is a transformer's function as the engine calls it.
class transformFunc {
 public:
  virtual ~transformFunc() = default;
  // fnc is the function as a value (its signature and its name).
  virtual reflect::Value fnc() const = 0;
  // call runs the function on v and keeps the result in the arena.
  virtual reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const = 0;
};

// typedTransformFunc calls Fn, a function of A that returns R: a plain
// function as its pointer, so that its name is found from its address, and
// any other callable as a reflect::Callable, named by the callable's type.
template <class R, class A, class Fn>
class typedTransformFunc final : public transformFunc {
 public:
  template <class F>
  explicit typedTransformFunc(F&& f) : fn_(makeFn(std::forward<F>(f))) {}
  reflect::Value fnc() const override { return reflect::Value(reflect::TypeOf<Fn>(), &fn_); }
  reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const override {
    R* r;
    if constexpr (std::is_same_v<A, reflect::Value>) {
      // A function of the empty interface sees any value, wrapped.
      r = arena.Make<R>(fn_(v.Type() == reflect::TypeOf<A>() ? v.As<A>() : v));
    } else {
      r = arena.Make<R>(fn_(v.As<A>()));
    }
    return reflect::Value(reflect::TypeOf<R>(), r);
  }

 private:
  template <class F>
  static Fn makeFn(F&& f) {
    if constexpr (std::is_pointer_v<Fn>) return Fn(f);
    else return Fn{std::forward<F>(f)};
  }
  Fn fn_;
};

// typePredicate is an exporter's test of a struct type.
class typePredicate {
 public:
  virtual ~typePredicate() = default;
  virtual bool allows(const reflect::Type* t) const = 0;
};

template <class F>
class typedTypePredicate final : public typePredicate {
 public:
  explicit typedTypePredicate(F f) : f_(std::move(f)) {}
  bool allows(const reflect::Type* t) const override { return static_cast<bool>(f_(t)); }

 private:
  F f_;
};

// newTransformer and newExporter make the options; each takes ownership of
// its function object, which it deletes if it cannot make the option.
Option newTransformer(std::string name, const reflect::Type* in, const reflect::Type* out, const transformFunc* fn);
Option newExporter(const typePredicate* allow);
// newCppNotation makes the option that spells the report in C++.
Option newCppNotation();

// callableArg gives the argument and result types of a callable of one
// argument of a fixed type (`fixed`): a function pointer, or a class with
// one call operator that is not a template. Anything else is not `fixed`:
// a generic lambda, an overloaded call operator, another number of
// arguments, a value that cannot be called.
template <class M>
struct callOperatorArg {
  static constexpr bool fixed = false;
};
template <class C, class R, class A>
struct callOperatorArg<R (C::*)(A) const> {
  static constexpr bool fixed = true;
  using arg = A;
  using result = R;
};
template <class C, class R, class A>
struct callOperatorArg<R (C::*)(A) const noexcept> : callOperatorArg<R (C::*)(A) const> {};
template <class C, class R, class A>
struct callOperatorArg<R (C::*)(A)> : callOperatorArg<R (C::*)(A) const> {};
template <class C, class R, class A>
struct callOperatorArg<R (C::*)(A) noexcept> : callOperatorArg<R (C::*)(A) const> {};

template <class F>
struct callableArg {
  static constexpr bool fixed = false;
};
template <class F>
  requires std::is_class_v<F> && requires { &F::operator(); }
struct callableArg<F> : callOperatorArg<decltype(&F::operator())> {
  static constexpr bool plainFunction = false;
};
template <class R, class A>
struct callableArg<R (*)(A)> {
  static constexpr bool fixed = true;
  using arg = A;
  using result = R;
  static constexpr bool plainFunction = true;
};
template <class R, class A>
struct callableArg<R (*)(A) noexcept> : callableArg<R (*)(A)> {};

template <class F>
using callableArgOf = callableArg<std::decay_t<F>>;

}  // namespace internal

// Option is anything that can be passed to Diff: a shared handle to one
// option, cheap to copy.
class Option {
 public:
  Option() noexcept = default;
  Option(const Option& o) noexcept;
  Option(Option&& o) noexcept : box_(o.box_) { o.box_ = nullptr; }
  Option& operator=(Option o) noexcept {
    std::swap(box_, o.box_);
    return *this;
  }
  ~Option();

 private:
  friend struct internal::engine::optionAccess;
  explicit Option(internal::engine::optionBox* box) noexcept : box_(box) {}
  internal::engine::optionBox* box_ = nullptr;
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
  using sig = internal::callableArgOf<F>;
  // Each misuse stops at its own message: nothing below is instantiated.
  if constexpr (!sig::fixed) {
    static_assert(sig::fixed,
                  "velk::Transformer needs a function of one argument of a fixed type: a plain function, or a "
                  "lambda or functor with one call operator whose parameter has a declared type, such as "
                  "[](const std::string& s) { return s.size(); }; not a generic lambda (an auto parameter), an "
                  "overloaded call operator or a function of another number of arguments");
    return Option();
  } else if constexpr (std::is_void_v<typename sig::result>) {
    static_assert(!std::is_void_v<typename sig::result>,
                  "velk::Transformer needs a function that returns the value to compare; this one returns void");
    return Option();
  } else {
    using A = std::remove_cvref_t<typename sig::arg>;
    using R = std::remove_cvref_t<typename sig::result>;
    using Fn = std::conditional_t<sig::plainFunction, typename sig::result (*)(typename sig::arg),
                                  reflect::Callable<R(const A&), std::decay_t<F>>>;
    const reflect::Type* in = reflect::TypeOf<A>();
    const reflect::Type* out = reflect::TypeOf<R>();
    return internal::newTransformer(std::move(name), in, out,
                                    new internal::typedTransformFunc<R, A, Fn>(std::forward<F>(f)));
  }
}

// Exporter lets the engine read the non-public fields of the struct types
// for which f(const velk::reflect::Type*) answers true.
template <class F>
Option Exporter(F f) {
  if constexpr (!std::is_invocable_r_v<bool, const F&, const reflect::Type*>) {
    static_assert(std::is_invocable_r_v<bool, const F&, const reflect::Type*>,
                  "velk::Exporter needs a predicate of the struct type, bool(const velk::reflect::Type*) callable "
                  "as const, such as [](const velk::reflect::Type* t) { return t == "
                  "velk::reflect::TypeOf<demo::Account>(); }");
    return Option();
  } else {
    return internal::newExporter(new internal::typedTypePredicate<F>(std::move(f)));
  }
}

// Reporter registers r to receive the events of the walk. The caller keeps r
// alive during the call.
Option Reporter(reporterIface& r);

}  // namespace velk

#endif  // VELK_OPTIONS_H_
