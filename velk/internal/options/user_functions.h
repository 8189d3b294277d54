// velk/internal/options/user_functions.h: the user's functions as the engine
// calls them.
// internal; do not include directly: include velk/options.h
//
// The option templates of velk/options.h turn each function they are given
// into one of the type-erased interfaces below, and hand it to a factory
// compiled once in the engine (options.cpp):
//
//   newComparer(TypeOf<A>(), new typedPairPredicate<A, F>(std::move(f)));
#ifndef VELK_INTERNAL_OPTIONS_USER_FUNCTIONS_H_
#define VELK_INTERNAL_OPTIONS_USER_FUNCTIONS_H_

#include <cstddef>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "velk/internal/core/option.h"
#include "velk/reflect/detail/arena.h"
#include "velk/internal/naming/demangle.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"

namespace velk {

class Path;
class ReporterInterface;

namespace internal {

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
    return reflect::detail::DemangledName(reflect::detail::cppTypeOf<F>());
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
// newIgnore and newReporter make velk::Ignore() and velk::Reporter(r);
// the ready-made options build on newIgnore.
Option newIgnore();
Option newReporter(ReporterInterface& r);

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

}  // namespace internal
}  // namespace velk

#endif  // VELK_INTERNAL_OPTIONS_USER_FUNCTIONS_H_
