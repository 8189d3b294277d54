// velk/internal/matching/printable.h: the values the frameworks' printers
// leave to velk.
// internal; do not include directly: include velk/gtest.h, velk/catch2.h or velk/doctest.h
//
// A test framework prints a value it knows nothing of as bytes (gtest) or
// as {?} (Catch2, doctest). Each framework header teaches its printer to
// print such values with velk::Format instead, one line in velk's notation
// cut at the report's limits: the classes velk sees into (described,
// plain aggregates), the classes it compares by their operator==, and
// enums. A type that prints itself (an operator<<, gtest's PrintTo, a
// conversion the framework uses) keeps its own printing, and the standard
// library's types, containers and other ranges stay with the framework,
// which prints their elements with the same printer.
#ifndef VELK_INTERNAL_MATCHING_PRINTABLE_H_
#define VELK_INTERNAL_MATCHING_PRINTABLE_H_

#include <concepts>
#include <iosfwd>
#include <ranges>
#include <string_view>
#include <type_traits>

#include <memory>
#include <string>

#include "velk/format.h"
#include "velk/internal/naming/demangle.h"
#include "velk/opts.h"
#include "velk/reflect/type_of.h"

namespace velk::internal::matching {

// printsItself: T has an operator<< or a PrintTo that argument-dependent
// lookup finds (no PrintTo is declared in this namespace), or converts to
// a number or a text, which the frameworks print. An unscoped enum is a
// number to them, and stays one: whether an operator<< of its own exists
// cannot be told from the one it has as a number.
template <class T>
concept printsItself = requires(std::ostream& os, const T& v) { os << v; } ||
                       requires(const T& v, std::ostream* os) { PrintTo(v, os); } ||
                       std::is_convertible_v<const T&, long long> || std::is_convertible_v<const T&, std::string_view>;

template <class T>
concept velkSeesInto = reflect::detail::described<T> || reflect::detail::readableAggregate<T> ||
                       (!std::is_aggregate_v<T> && std::equality_comparable<T>);

// PrintedByVelk: the values a framework's printer leaves to velk.
template <class T>
concept PrintedByVelk =
    std::is_same_v<T, std::remove_cv_t<T>> && !printsItself<T> &&
    (std::is_enum_v<T> ||
     (std::is_class_v<T> && !std::is_union_v<T> && !naming::InStandardLibrary<T>() && !std::ranges::range<const T> && velkSeesInto<T>));

// cppNotationFor is the value that a matcher with CppNotation matched on
// this thread, and that the framework prints next, as the value it
// matched (gtest's Actual:, Catch2's expansion): Printed spells that one
// value in C++, once.
inline thread_local const void* cppNotationFor = nullptr;

template <class T>
std::string Printed(const T& value) {
  if (cppNotationFor != nullptr && cppNotationFor == static_cast<const void*>(std::addressof(value))) {
    cppNotationFor = nullptr;
    return formatOneAs(reflect::ValueOf(value), opts::CppNotation());
  }
  return velk::Format(value);
}

}  // namespace velk::internal::matching

#endif  // VELK_INTERNAL_MATCHING_PRINTABLE_H_
