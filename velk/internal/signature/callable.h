// velk/internal/signature/callable.h: the call signature of a user's function.
// internal; do not include directly: include velk/options.h
//
// Every option template that takes a function reads its argument types
// here, to refuse a function it cannot call at one message and to make the
// type-erased function the engine calls:
//
//   using sig = callablePairOf<decltype(less)>;  // sig::fixed, sig::arg, ...
#ifndef VELK_INTERNAL_SIGNATURE_CALLABLE_H_
#define VELK_INTERNAL_SIGNATURE_CALLABLE_H_

#include <type_traits>

namespace velk::internal {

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
// (`fixed`); twoArguments gives both types (cv and references aside:
// `first`, `second`) and says whether they are one type, which is then
// `arg`.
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
  using first = std::remove_cvref_t<A>;
  using second = std::remove_cvref_t<B>;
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

}  // namespace velk::internal

#endif  // VELK_INTERNAL_SIGNATURE_CALLABLE_H_
