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

#include <string>
#include <type_traits>
#include <utility>

// Option and Options, the handle of an option and a list of them.
#include "velk/internal/core/option.h"
// What the templates below are made of: the signature of a user's function
// and the type-erased functions the engine calls.
#include "velk/internal/signature/callable.h"
#include "velk/internal/options/user_functions.h"
#include "velk/reflect/callable.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"

namespace velk {

class Path;
class ReporterInterface;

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
// velk::opts::FilterField<T>("Name", opt) names the field instead, which the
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
Option Reporter(ReporterInterface& r);

}  // namespace velk

#endif  // VELK_OPTIONS_H_
