// velk/reflect/detail/cpp_type.h: a C++ type as velk names it.
// internal; do not include directly: include velk/velk.h
//
// The descriptors and the messages name C++ types by the demangled name of
// their type_info. A program built without RTTI (-fno-rtti) has none: it
// gives a function instantiated for T instead, whose symbol names T as the
// type_info does, and whose signature, in which GCC and Clang spell T, is
// read where the symbol is not to be found (a stripped program). The
// signature spells the same name for the types of the standard library,
// scalars and non-template classes; a class template's arguments left at
// their defaults and a lambda's number are missing from it.
#ifndef VELK_REFLECT_DETAIL_CPP_TYPE_H_
#define VELK_REFLECT_DETAIL_CPP_TYPE_H_

#include <string>
#include <typeinfo>

namespace velk::reflect::detail {

// VELK_HAS_RTTI: this translation unit has RTTI (typeid).
#if defined(__cpp_rtti) || defined(__GXX_RTTI)
#define VELK_HAS_RTTI 1
#else
#define VELK_HAS_RTTI 0
#endif

// cppType stands for one C++ type: its type_info where there is RTTI, else
// the function typeProbe<T>, which returns a signature that spells T and
// whose symbol names T as the demangler does (found where the program's
// symbol table is there to read).
struct cppType {
  const std::type_info* info = nullptr;
  const char* (*probe)() = nullptr;
};

// typeProbe<T> returns a signature that spells T: "... [with T = X]"
// (GCC), "... [T = X]" (Clang). Each returns its own text, so that no two
// are folded into one function.
template <class T>
const char* typeProbe() {
  return __PRETTY_FUNCTION__;
}

template <class T>
cppType cppTypeOf() {
#if VELK_HAS_RTTI
  return {&typeid(T), nullptr};
#else
  return {nullptr, &typeProbe<T>};
#endif
}

// DemangledName is the type's C++ name as the demangler spells it
// ("std::vector<int, std::allocator<int> >"), "" for no type.
std::string DemangledName(const cppType& t);

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_CPP_TYPE_H_
