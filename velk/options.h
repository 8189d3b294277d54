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

#include <cstddef>
#include <initializer_list>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "velk/reflect/callable.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/detail/names.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"

namespace velk {

class Option;
class Path;
class reporterIface;

namespace internal {

namespace engine {
struct optionBox;
struct optionAccess;
}  // namespace engine

// resultSlot holds one small result of a transformer's function, made in
// place where the engine reads the result at once and keeps nothing of it.
struct resultSlot {
  alignas(16) unsigned char bytes[16];
};

// transformFunc is a transformer's function as the engine calls it.
class transformFunc {
 public:
  virtual ~transformFunc() = default;
  // fnc is the function as a value (its signature and its name).
  virtual reflect::Value fnc() const = 0;
  // call runs the function on v and keeps the result in the arena.
  virtual reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const = 0;
  // callInto is call for a result read at once: one of a small trivially
  // copyable type is made in slot, valid until the slot's next use.
  virtual reflect::Value callInto(const reflect::Value& v, resultSlot&, reflect::detail::Arena& arena) const {
    return call(v, arena);
  }
};

// typedTransformFunc calls Fn, a function of A that returns R: a plain
// function as its pointer, so that its name is found from its address, and
// any other callable as a reflect::Callable, named by the callable's type.
template <class R, class A, class Fn>
class typedTransformFunc final : public transformFunc {
 public:
  template <class F>
  explicit typedTransformFunc(F&& f) : fn_(makeFn(std::forward<F>(f))), out_(reflect::TypeOf<R>()) {}
  reflect::Value fnc() const override { return reflect::Value(reflect::TypeOf<Fn>(), &fn_); }
  reflect::Value call(const reflect::Value& v, reflect::detail::Arena& arena) const override {
    R* r;
    if constexpr (std::is_same_v<A, reflect::Value>) {
      // A function of the empty interface sees any value, wrapped.
      r = arena.Make<R>(fn_(v.Type() == reflect::TypeOf<A>() ? v.As<A>() : v));
    } else {
      r = arena.Make<R>(fn_(v.As<A>()));
    }
    return reflect::Value(out_, r);
  }
  reflect::Value callInto(const reflect::Value& v, resultSlot& slot, reflect::detail::Arena& arena) const override {
    if constexpr (std::is_trivially_copyable_v<R> && sizeof(R) <= sizeof slot.bytes &&
                  alignof(R) <= alignof(resultSlot) && !std::is_same_v<A, reflect::Value>) {
      return reflect::Value(out_, ::new (static_cast<void*>(slot.bytes)) R(fn_(v.As<A>())));
    } else {
      return call(v, arena);
    }
  }

 private:
  template <class F>
  static Fn makeFn(F&& f) {
    if constexpr (std::is_pointer_v<Fn>) return Fn(f);
    else return Fn{std::forward<F>(f)};
  }
  Fn fn_;
  const reflect::Type* out_;  // the descriptor of R, made once
};

// ownFunction is the base of the functions velk's own options give the
// core ones: deterministic and symmetric by construction, they take their
// place in the schedule of checks without a check, which could not fail.
struct ownFunction {};

// symbolOfCallable names a callable: a plain function by its symbol, any
// other callable by its class.
template <class F>
std::string symbolOfCallable(const F& f) {
  if constexpr (std::is_pointer_v<F>) {
    return reflect::detail::symbolOfFunction(reinterpret_cast<const void*>(f));
  } else {
    return reflect::detail::Demangle(typeid(F).name());
  }
}

// typePredicate is an exporter's test of a struct type.
class typePredicate {
 public:
  virtual ~typePredicate() = default;
  virtual bool allows(const reflect::Type* t) const = 0;
  // symbol names the function for messages; checked: the engine checks it
  // for determinism (not velk's own, ownFunction).
  virtual std::string symbol() const = 0;
  virtual bool checked() const { return true; }
};

template <class F>
class typedTypePredicate final : public typePredicate {
 public:
  explicit typedTypePredicate(F f) : f_(std::move(f)) {}
  bool allows(const reflect::Type* t) const override { return static_cast<bool>(f_(t)); }
  std::string symbol() const override { return symbolOfCallable(f_); }
  bool checked() const override { return !std::is_base_of_v<ownFunction, F>; }

 private:
  F f_;
};

// pairPredicate is a user function of two values of one type, as the
// engine calls it: a comparer's equality, a value filter's test.
class pairPredicate {
 public:
  virtual ~pairPredicate() = default;
  // symbol is the demangled name of the function (or of the callable's
  // class), for messages.
  virtual std::string symbol() const = 0;
  virtual bool call(const reflect::Value& x, const reflect::Value& y) const = 0;
  // checked: the engine checks the function for determinism and symmetry
  // at the calls its schedule picks; not velk's own (ownFunction).
  virtual bool checked() const { return true; }
};

// argumentOf gives a function of A the value v: a function of the empty
// interface sees any value, wrapped.
template <class A>
decltype(auto) argumentOf(const reflect::Value& v) {
  if constexpr (std::is_same_v<A, reflect::Value>) {
    return v.Type() == reflect::TypeOf<A>() ? v.As<A>() : v;
  } else {
    return v.As<A>();
  }
}

template <class A, class F>
class typedPairPredicate final : public pairPredicate {
 public:
  explicit typedPairPredicate(F f) : f_(std::move(f)) {}
  std::string symbol() const override { return symbolOfCallable(f_); }
  bool call(const reflect::Value& x, const reflect::Value& y) const override {
    return static_cast<bool>(f_(argumentOf<A>(x), argumentOf<A>(y)));
  }
  bool checked() const override { return !std::is_base_of_v<ownFunction, F>; }

 private:
  mutable F f_;  // called as a modifiable object, as std::function does
};

// pathPredicate is a path filter's test.
class pathPredicate {
 public:
  virtual ~pathPredicate() = default;
  virtual std::string symbol() const = 0;
  virtual bool call(const Path& p) const = 0;
};

template <class F>
class typedPathPredicate final : public pathPredicate {
 public:
  explicit typedPathPredicate(F f) : f_(std::move(f)) {}
  std::string symbol() const override { return symbolOfCallable(f_); }
  bool call(const Path& p) const override { return static_cast<bool>(f_(p)); }

 private:
  mutable F f_;
};

// The factories take ownership of the function objects they are given,
// which they delete if they cannot make the option.
Option newTransformer(std::string name, const reflect::Type* in, const reflect::Type* out, const transformFunc* fn);
Option newExporter(const typePredicate* allow);
Option newComparer(const reflect::Type* t, const pairPredicate* eq);
Option newValuesFilter(const reflect::Type* t, const pairPredicate* pred, Option opt);
Option newPathFilter(const pathPredicate* pred, Option opt);

// typeSet is an exporter's predicate for a fixed list of struct types.
template <std::size_t N>
struct typeSet : ownFunction {
  const reflect::Type* types[N];
  bool operator()(const reflect::Type* t) const {
    for (const reflect::Type* u : types) {
      if (u == t) return true;
    }
    return false;
  }
};
// newCppNotation makes the option that spells the report in C++.
Option newCppNotation();

// callSignature is the signature R(A...) (`type`) of a callable with one
// fixed signature: a function pointer, or a class with one call operator
// that is not a template. Anything else (a generic lambda, an overloaded
// call operator, a value that cannot be called) has `type` void.
template <class M>
struct callOperatorSignature {
  using type = void;
};
template <class C, class R, class... A>
struct callOperatorSignature<R (C::*)(A...) const> {
  using type = R(A...);
};
template <class C, class R, class... A>
struct callOperatorSignature<R (C::*)(A...) const noexcept> : callOperatorSignature<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct callOperatorSignature<R (C::*)(A...)> : callOperatorSignature<R (C::*)(A...) const> {};
template <class C, class R, class... A>
struct callOperatorSignature<R (C::*)(A...) noexcept> : callOperatorSignature<R (C::*)(A...) const> {};

template <class F>
struct callSignature {
  using type = void;
  static constexpr bool plainFunction = false;
};
template <class F>
  requires std::is_class_v<F> && requires { &F::operator(); }
struct callSignature<F> : callOperatorSignature<decltype(&F::operator())> {
  static constexpr bool plainFunction = false;
};
template <class R, class... A>
struct callSignature<R (*)(A...)> {
  using type = R(A...);
  static constexpr bool plainFunction = true;
};
template <class R, class... A>
struct callSignature<R (*)(A...) noexcept> : callSignature<R (*)(A...)> {};

// oneArgument and twoArguments read a signature of that many arguments
// (`fixed`); twoArguments also says whether both have one type (cv and
// references aside), which is then `arg`.
template <class Sig>
struct oneArgument {
  static constexpr bool fixed = false;
};
template <class R, class A>
struct oneArgument<R(A)> {
  static constexpr bool fixed = true;
  using arg = A;
  using result = R;
};
template <class Sig>
struct twoArguments {
  static constexpr bool fixed = false;
};
template <class R, class A, class B>
struct twoArguments<R(A, B)> {
  static constexpr bool fixed = true;
  static constexpr bool same = std::is_same_v<std::remove_cvref_t<A>, std::remove_cvref_t<B>>;
  using arg = std::remove_cvref_t<A>;
  using result = R;
};

// callableArgOf and callablePairOf describe a callable of one argument, or
// of two, by the types of its fixed signature.
template <class F>
struct callableArg : oneArgument<typename callSignature<F>::type> {
  static constexpr bool plainFunction = callSignature<F>::plainFunction;
};
template <class F>
using callableArgOf = callableArg<std::decay_t<F>>;
template <class F>
using callablePairOf = twoArguments<typename callSignature<std::decay_t<F>>::type>;

// isPairPredicate: F is a function of two values of one type that returns
// a truth value.
template <class F>
constexpr bool isPairPredicate() {
  using sig = callablePairOf<F>;
  if constexpr (!sig::fixed) {
    return false;
  } else {
    return sig::same && std::is_convertible_v<typename sig::result, bool>;
  }
}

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

// Comparer decides every pair of values of type T (or of a type assignable
// to it) by f(x, y), a function `bool(const T&, const T&)` that must be
// symmetric and deterministic: the engine calls it now and then with the
// values swapped, and on another thread, and aborts when the answers
// differ. Its results are reported as decided by a user function.
//
//   auto near = velk::Comparer([](const double& a, const double& b) { return std::abs(a - b) < 1e-9; });
template <class F>
Option Comparer(F f) {
  if constexpr (!internal::isPairPredicate<F>()) {
    static_assert(internal::isPairPredicate<F>(),
                  "velk::Comparer needs a function of two arguments of one fixed type that returns bool, such as "
                  "[](const Point& a, const Point& b) { return a.X == b.X; }; not a generic lambda (auto "
                  "parameters), an overloaded call operator or arguments of two types");
    return Option();
  } else {
    using A = typename internal::callablePairOf<F>::arg;
    return internal::newComparer(reflect::TypeOf<A>(), new internal::typedPairPredicate<A, std::decay_t<F>>(std::move(f)));
  }
}

// Ignore leaves every pair it applies to out of the comparison: they count
// as equal and the report leaves them out. It must be restricted by a
// filter (FilterPath, FilterValues) to where it applies.
Option Ignore();

// FilterPath restricts opt (an option or a list) to the places of the walk
// whose path pred(const velk::Path&) accepts. pred is asked at every node
// opt may apply to; to aim opt at one field of a struct,
// velkopts::FilterField<T>("Name", opt) names the field instead, which the
// engine knows from the types and asks no predicate for.
//
//   velk::FilterPath([](const velk::Path& p) { return p.Last().String() == ".Id"; }, velk::Ignore());
template <class P>
Option FilterPath(P pred, Option opt) {
  if constexpr (!std::is_invocable_r_v<bool, P&, const Path&>) {
    static_assert(std::is_invocable_r_v<bool, P&, const Path&>,
                  "velk::FilterPath needs a predicate of the path, bool(const velk::Path&), such as "
                  "[](const velk::Path& p) { return p.Last().String() == \".Id\"; }");
    return Option();
  } else {
    return internal::newPathFilter(new internal::typedPathPredicate<P>(std::move(pred)), std::move(opt));
  }
}

// FilterValues restricts opt to the pairs of values of type T (or of a
// type assignable to it) for which pred(x, y), a function
// `bool(const T&, const T&)`, holds. Like a comparer, pred must be
// symmetric and deterministic.
template <class F>
Option FilterValues(F pred, Option opt) {
  if constexpr (!internal::isPairPredicate<F>()) {
    static_assert(internal::isPairPredicate<F>(),
                  "velk::FilterValues needs a function of two arguments of one fixed type that returns bool, such "
                  "as [](const double& a, const double& b) { return std::isnan(a) && std::isnan(b); }");
    return Option();
  } else {
    using A = typename internal::callablePairOf<F>::arg;
    return internal::newValuesFilter(reflect::TypeOf<A>(),
                                     new internal::typedPairPredicate<A, std::decay_t<F>>(std::move(pred)),
                                     std::move(opt));
  }
}

// AllowUnexported lets the engine read the non-public members of exactly
// the struct types Ts.
template <class... Ts>
Option AllowUnexported() {
  static_assert(sizeof...(Ts) > 0, "velk::AllowUnexported needs at least one type: AllowUnexported<demo::Account>()");
  return Exporter(internal::typeSet<sizeof...(Ts)>{{}, {reflect::TypeOf<Ts>()...}});
}

// Reporter registers r to receive the events of the walk. The caller keeps r
// alive during the call.
Option Reporter(reporterIface& r);

}  // namespace velk

#endif  // VELK_OPTIONS_H_
