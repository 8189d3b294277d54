// velk/internal/naming/cpp_name.h: type names as C++ spells them.
// internal; include velk/velk.h
//
// The C++ notation of a report names types as a user writes them: the
// compiler's name of the type, with inline namespaces and default template
// arguments left out and the standard aliases put back.
//
//   CppTypeName(reflect::TypeOf<std::map<std::string, int>>())  // "std::map<std::string, int>"
//   CppTypeName(reflect::TypeOf<std::int64_t>())                // "std::int64_t"
//   CppSpelling("std::vector<char, std::allocator<char> >")     // "std::vector<char>"
#ifndef VELK_INTERNAL_NAMING_CPP_NAME_H_
#define VELK_INTERNAL_NAMING_CPP_NAME_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "velk/reflect/type.h"

namespace velk::internal::naming {

// CppTypeName is the C++ name of t (made once per descriptor).
const std::string& CppTypeName(const reflect::Type* t);

// CppNameOf is the C++ name of a type known by its type_info.
std::string CppNameOf(const std::type_info& cxx);

// CppSpelling tidies a demangled type name.
std::string CppSpelling(std::string_view demangled);

// CppTemplateArgs are the template arguments of a tidied name, outermost
// level only: {"std::string", "int"} of "std::map<std::string, int>".
std::vector<std::string> CppTemplateArgs(std::string_view name);

// charType is the character type a value was declared as, which its
// descriptor may not tell (char shares one with unsigned char): its values
// read as character literals of that type.
enum class charType : std::uint8_t { none, plain, utf8, utf16, utf32, wide };

// CharTypeOf is the character type a tidied name spells, none for others.
charType CharTypeOf(std::string_view name);
// CharTypeOfArg is the character type of template argument i of t's name
// (the elements of std::vector<char>, the key of std::map<char, int>).
charType CharTypeOfArg(const reflect::Type* t, std::size_t i);
// CharTypeOfField is the character type a struct member was declared as.
charType CharTypeOfField(const reflect::Field& f);

// CharLiteral spells code point c as a literal of character type ct.
std::string CharLiteral(charType ct, std::uint32_t c);

}  // namespace velk::internal::naming

#endif  // VELK_INTERNAL_NAMING_CPP_NAME_H_
