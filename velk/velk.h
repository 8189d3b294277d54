// velk/velk.h
//
// velk compares two values of any C++ type structurally and reports their
// differences in a form a person reads at a glance: the report is empty
// when the values are equal, otherwise indented text that marks what was
// removed ("-", the first value) and inserted ("+", the second).
//
//   struct Point { int X, Y; };
//
//   std::string report = velk::Diff(want, got);
//   if (!report.empty()) std::cout << "mismatch (-want +got):\n" << report;
//
// Plain aggregates compare by their fields with nothing written; other
// structs and classes are described with Boost.Describe (public members are
// compared directly; protected and private ones need an Exporter), or
// compared as one value by their operator==. Options
// (Transformer, Exporter, Reporter, and lists of them in Options{...}) adjust
// the comparison. Misuse aborts the call with a velk::Failure.
#ifndef VELK_VELK_H_
#define VELK_VELK_H_

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

#include "velk/failure.h"
#include "velk/options.h"
#include "velk/path.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"
#include "velk/reporter.h"

namespace velk {

namespace internal {

std::string diffValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts);
bool equalValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts);

template <class T>
constexpr bool isText = std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;

// operand gives the handle of one compared value: nullptr is the absent
// value, and a C string is compared as the text it holds.
template <class T>
reflect::Value operand(const T& x, std::string& text) {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    return reflect::Value();
  } else if constexpr (isText<T>) {
    const char* s = x;
    if (s == nullptr) return reflect::Value();
    text = s;
    return reflect::ValueOf(text);
  } else {
    return reflect::ValueOf(x);
  }
}

// checkOptions stops a call whose options are not all options at one
// message, before anything tries to make them options.
template <class... O>
constexpr bool checkOptions() {
  constexpr bool eachIsAnOption = (std::is_convertible_v<const O&, Option> && ...);
  static_assert(eachIsAnOption,
                "velk::Diff and velk::Equal take options after the two values, and this is not one: make an option "
                "with velk::Transformer(name, f), velk::Exporter(f) or velk::Reporter(r), or a list of options "
                "with velk::Options{...}");
  return eachIsAnOption;
}

// optionArray holds the options of one call, each made an Option.
template <class... O>
struct optionArray {
  explicit optionArray(const O&... opts) : list{Option(opts)...} {}
  std::span<const Option> span() const { return list; }
  Option list[sizeof...(O)];
};
template <>
struct optionArray<> {
  std::span<const Option> span() const { return {}; }
};

// withList calls f with a braced list of operands made a container X when X
// is made from such a list (a vector, a set, a map), else with the list.
template <class X, class E, class F>
auto withList(std::initializer_list<E> list, F&& f) {
  if constexpr (std::is_constructible_v<X, std::initializer_list<E>>) {
    const X made(list);
    return f(made);
  } else {
    return f(list);
  }
}

}  // namespace internal

// Diff returns a report of the differences between x and y, or the empty
// text when they are equal. Pass nullptr for an absent value.
template <class X, class Y, class... O>
std::string Diff(const X& x, const Y& y, const O&... opts) {
  if constexpr (!internal::checkOptions<O...>()) {
    return {};
  } else {
    std::string tx, ty;
    return internal::diffValues(internal::operand(x, tx), internal::operand(y, ty),
                                internal::optionArray<O...>(opts...).span());
  }
}

// Equal is true exactly when Diff(x, y, opts...) would return the empty text;
// it walks the values once and builds no report.
template <class X, class Y, class... O>
bool Equal(const X& x, const Y& y, const O&... opts) {
  if constexpr (!internal::checkOptions<O...>()) {
    return false;
  } else {
    std::string tx, ty;
    return internal::equalValues(internal::operand(x, tx), internal::operand(y, ty),
                                 internal::optionArray<O...>(opts...).span());
  }
}

// Either operand of Diff and Equal may be a braced list. Next to a
// container it is a container of that type made from the list, so
// Diff(v, {1, 2, 3}) compares two vectors and Diff(m, {{"a", 1}}) two maps;
// two lists compare as two sequences of their elements.
template <class X, class... O>
  requires requires { typename X::value_type; }
std::string Diff(const X& x, std::initializer_list<typename X::value_type> y, const O&... opts) {
  return internal::withList<X>(y, [&](const auto& ly) { return Diff<X, std::decay_t<decltype(ly)>>(x, ly, opts...); });
}
template <class Y, class... O>
  requires requires { typename Y::value_type; }
std::string Diff(std::initializer_list<typename Y::value_type> x, const Y& y, const O&... opts) {
  return internal::withList<Y>(x, [&](const auto& lx) { return Diff<std::decay_t<decltype(lx)>, Y>(lx, y, opts...); });
}
template <class E, class... O>
std::string Diff(std::initializer_list<E> x, std::initializer_list<E> y, const O&... opts) {
  return Diff<std::initializer_list<E>, std::initializer_list<E>>(x, y, opts...);
}
template <class X, class... O>
  requires requires { typename X::value_type; }
bool Equal(const X& x, std::initializer_list<typename X::value_type> y, const O&... opts) {
  return internal::withList<X>(y, [&](const auto& ly) { return Equal<X, std::decay_t<decltype(ly)>>(x, ly, opts...); });
}
template <class Y, class... O>
  requires requires { typename Y::value_type; }
bool Equal(std::initializer_list<typename Y::value_type> x, const Y& y, const O&... opts) {
  return internal::withList<Y>(x, [&](const auto& lx) { return Equal<std::decay_t<decltype(lx)>, Y>(lx, y, opts...); });
}
template <class E, class... O>
bool Equal(std::initializer_list<E> x, std::initializer_list<E> y, const O&... opts) {
  return Equal<std::initializer_list<E>, std::initializer_list<E>>(x, y, opts...);
}

}  // namespace velk

#endif  // VELK_VELK_H_
