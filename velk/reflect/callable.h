// velk/reflect/callable.h
//
// Callable<R(A), C> holds a callable object of class C (a lambda, a functor)
// as a function value of type func(A) R: the reflective layer describes it
// as a function of that signature, named after C. A transformer keeps its
// function this way, so that its function value has a signature and a name
// without a type-erased wrapper.
//
//   auto lower = [](const std::string& s) { return toLower(s); };
//   velk::reflect::Callable<std::string(const std::string&), decltype(lower)> f{lower};
//   velk::reflect::TypeOf<decltype(f)>()->String();  // "func(string) string"
#ifndef VELK_REFLECT_CALLABLE_H_
#define VELK_REFLECT_CALLABLE_H_

namespace velk::reflect {

template <class Sig, class C>
struct Callable;

template <class R, class A, class C>
struct Callable<R(A), C> {
  // A std::function calls its target as a modifiable object, whatever its
  // own constness; so does a Callable.
  mutable C Fn;
  R operator()(A a) const { return Fn(static_cast<A&&>(a)); }
};

}  // namespace velk::reflect

#endif  // VELK_REFLECT_CALLABLE_H_
