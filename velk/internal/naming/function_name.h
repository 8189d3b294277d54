// velk/internal/naming/function_name.h: the readable names of functions.
// internal; include velk/velk.h
//
// The short readable name of a function value (NameOf), used in option
// texts and failure messages.
//
//   NameOfSymbol("demo::Point::Equal(demo::Point const&) const");  // "demo.Point.Equal"
//
// NameOf reads the demangled C++ name of the function a value holds and
// shortens it to its scope path, joined by dots. What it gives per form:
//
//   demangled symbol                                  name
//   "demo::ParseInt(std::string const&)"              "demo.ParseInt"
//   "demo::Point::Equal(demo::Point const&) const"    "demo.Point.Equal"
//   "int demo::Twice<int>(int)"                       "demo.Twice"
//   "demo::Doubler" (a functor's type)                "demo.Doubler"
//   "demo::Doubler::operator()(int) const"            "demo.Doubler"
//   "demo::main()::{lambda(int)#1}" (GCC)             "demo.main.func1"
//   "demo::main()::$_0" (Clang)                       "demo.main.func1"
//   "(anonymous namespace)::helper(int)"              "helper"
//   "demo::operator==(demo::A const&, demo::A const&)" "demo.operator=="
//   "velk::opts::internal::approxEqual(double, double)" "velkopts.internal.approxEqual"
//   no symbol ("")                                    "<unknown>"
//
// Return types, template arguments, parameter lists with their qualifiers,
// ABI tags and clone suffixes are dropped; "(anonymous namespace)" and other
// unnamed scopes disappear; the N-th lambda of a scope is "funcN". A symbol
// from which no name can be read is returned as it is.
#ifndef VELK_INTERNAL_NAMING_FUNCTION_NAME_H_
#define VELK_INTERNAL_NAMING_FUNCTION_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::naming {

// lastIdent finds the identifier ([_\p{L}][_\p{L}\p{N}]*) that ends `s` and
// returns its start, or npos when `s` does not end in one. Letters and digits
// are meant in the Unicode sense; bytes that do not decode end the search.
std::size_t lastIdent(std::string_view s);

// dottedName shortens a dotted symbol name such as "pkg/path.(*T).Method-fm"
// to the identifiers at its end ("path.T.Method"): a method-value mark "-fm"
// is dropped, and a parenthesised receiver keeps only its type name.
std::string dottedName(std::string_view symbol);

// NameOfSymbol is the readable name of a demangled C++ symbol; see the table
// above. Empty input gives "<unknown>".
std::string NameOfSymbol(std::string_view demangled);

// NameOf is the readable name of the function held by the func value `fn`:
// "<unknown>" when it is nil, not a function, or its code has no symbol.
std::string NameOf(const reflect::Value& fn);

}  // namespace velk::internal::naming

#endif  // VELK_INTERNAL_NAMING_FUNCTION_NAME_H_
