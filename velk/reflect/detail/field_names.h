// velk/reflect/detail/field_names.h: the names of an aggregate's fields, read
// from the compiler at compile time.
// internal; do not include directly: include velk/reflect/type_of.h
//
// C++20 has no way to ask for a member's name. But GCC and Clang spell the
// value of a pointer template argument, in the signature of the function
// instantiated on it, as the expression that makes it, and a pointer to a
// member of an object ends in that member's name:
//
//   spelledPointer<pointerBox<const int*>{&standInFor<demo::Point>.object.X}>()
//     GCC:   "... [with auto Where = pointerBox<const int*>{(& ...::object.demo::Point::X)}]"
//     Clang: "... [Where = {&standInFor.object.X}]"
//
// so the identifier before the closing brackets is the name. Only the name
// is kept (AggregateFieldNames), in one array per type; the signatures are
// read in constant evaluation and never reach the program.
//
// When C++26 reflection is available, std::meta::identifier_of applied to
// each of std::meta::nonstatic_data_members_of(^^T, ...) gives these names
// directly: this file is the one place to change, and it can then drop the
// stand-in object and the parsing.
#ifndef VELK_REFLECT_DETAIL_FIELD_NAMES_H_
#define VELK_REFLECT_DETAIL_FIELD_NAMES_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace velk::reflect::detail {

// standIn holds storage for a T that is never constructed: its members are
// only named, in constant evaluation, to make pointers to them. A defined
// object (rather than one declared extern) serves types of internal linkage
// too: Clang refuses an extern object of a type in an anonymous namespace.
template <class T, bool = std::is_trivially_destructible_v<T>>
union standIn {
  char none;
  T object;
  constexpr standIn() : none() {}
};
template <class T>
union standIn<T, false> {
  char none;
  T object;
  constexpr standIn() : none() {}
  ~standIn() {}
};
template <class T>
inline const standIn<T> standInFor{};

// pointerBox carries a pointer to a subobject as a template argument: Clang
// before 18 takes one only inside a class.
template <class P>
struct pointerBox {
  P p;
};

// spelledPointer returns a plain pointer: GCC spells a std::string_view
// return type after the template arguments, which must end the signature.
template <auto Where>
consteval const char* spelledPointer() {
  return __PRETTY_FUNCTION__;
}

consteval bool identifierChar(char c) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// spelledName is the member name at the end of a pointer's spelling.
consteval std::string_view spelledName(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && !identifierChar(s[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && identifierChar(s[begin - 1])) --begin;
  return s.substr(begin, end - begin);
}

// VELK_SPELLED_FIELD_AT is the name of the member that the constant
// pointer p points to, in a stand-in object.
#define VELK_SPELLED_FIELD_AT(p)         \
  ::velk::reflect::detail::spelledName( \
      ::velk::reflect::detail::spelledPointer<::velk::reflect::detail::pointerBox<std::remove_cvref_t<decltype(p)>>{p}>())

// namesText is the names of `spelled`, each followed by a NUL, in one array
// of exactly their size.
template <std::size_t Size, std::size_t N>
consteval std::array<char, Size> namesText(const std::array<std::string_view, N>& spelled) {
  std::array<char, Size> text{};
  std::size_t at = 0;
  for (std::string_view name : spelled) {
    for (char c : name) text[at++] = c;
    text[at++] = '\0';
  }
  return text;
}

template <std::size_t N>
consteval std::size_t namesSize(const std::array<std::string_view, N>& spelled) {
  std::size_t size = 0;
  for (std::string_view name : spelled) size += name.size() + 1;
  return size;
}

// The parsing is checked on a struct of known names, once, where names are
// first read (namesSpelledRight<true>).
struct spellingProbe {
  int first;
  int second_field;
};
template <bool>
inline constexpr bool namesSpelledRight =
    VELK_SPELLED_FIELD_AT(&standInFor<spellingProbe>.object.first) == "first" &&
    VELK_SPELLED_FIELD_AT(&standInFor<spellingProbe>.object.second_field) == "second_field";

// AggregateFieldNames<Spelled>: the names that Spelled::get() reads, kept as
// one text; Name(i) is field i's.
template <class Spelled>
struct AggregateFieldNames {
  static_assert(namesSpelledRight<sizeof(Spelled) != 0>, "velk cannot read the names of fields with this compiler");
  static constexpr auto spelled = Spelled::get();
  static constexpr std::size_t count = spelled.size();
  static constexpr auto text = namesText<namesSize(spelled)>(spelled);
  static constexpr auto starts = [] {
    std::array<std::size_t, count + 1> at{};
    for (std::size_t i = 0; i < count; ++i) at[i + 1] = at[i] + spelled[i].size() + 1;
    return at;
  }();
  static const char* Name(std::size_t i) { return text.data() + starts[i]; }
};



// A type without a name (struct { int a; } x;) has no name to show either.
template <class T>
consteval bool unnamedType() {
  constexpr std::string_view s = __PRETTY_FUNCTION__;
  return s.find("<unnamed") != std::string_view::npos || s.find("(unnamed") != std::string_view::npos ||
         s.find("(anonymous struct") != std::string_view::npos || s.find("<anonymous struct") != std::string_view::npos;
}

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_FIELD_NAMES_H_
