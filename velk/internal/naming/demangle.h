// velk/internal/naming/demangle.h: C++ names as the reflective layer spells them.
// internal; do not include directly: include velk/velk.h
#ifndef VELK_INTERNAL_NAMING_DEMANGLE_H_
#define VELK_INTERNAL_NAMING_DEMANGLE_H_

#include <string>
#include <string_view>

namespace velk::internal::naming {

// Demangle turns a mangled name (typeid(T).name(), a symbol) into its C++
// spelling; an unknown form is returned unchanged.
std::string Demangle(const char* mangled);

// DemangledFromSignature reads the type T a function template's signature
// spells ("... [with T = X]" from GCC, "... [T = X]" from Clang) and spells
// it as Demangle spells the type's name: GCC's "long int" is "long",
// "{anonymous}" is "(anonymous namespace)", a qualifier follows what it
// qualifies ("char const*"), and nested template arguments close with "> >".
// A signature of another form is returned unchanged.
std::string DemangledFromSignature(std::string_view signature);

// SplitQualifiedName splits "a::b::Point<int>" into the package path "a::b"
// and the name "Point<int>". Anonymous namespaces are dropped, so a type
// in one reads as if declared in the enclosing namespace; a function that
// holds a local class is a component without its parameters ("run" of
// "demo::Job::run() const::Local").
void SplitQualifiedName(std::string_view qualified, std::string& pkgPath, std::string& name);

// PackageName is the last component of a package path ("b" of "a::b").
std::string_view PackageName(std::string_view pkgPath);

// InStandardLibrary<T>() is true when T belongs to namespace std (inline
// namespaces of the library included): the compiler spells T, fully
// qualified, in the signature of the function, as GCC and Clang do at
// compile time.
template <class T>
constexpr bool InStandardLibrary() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view::size_type at = signature.find("T = ");
  return at != std::string_view::npos && signature.substr(at + 4).starts_with("std::");
}

}  // namespace velk::internal::naming

#endif  // VELK_INTERNAL_NAMING_DEMANGLE_H_
