// velk/reflect/detail/cpp_type.h: a C++ type as velk names it.
// internal; do not include directly: include velk/velk.h
//
// The descriptors and the messages name C++ types by the demangled name of
// their type_info. A program built without RTTI (-fno-rtti) has none: it
// gives the signature of cppTypeOf<T> instead, in which GCC and Clang spell
// T, and the library reads the name from that. Both spell the same name for
// the types of the standard library, scalars and non-template classes; a
// class template's arguments left at their defaults, and a lambda's number,
// are known from the type_info only.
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
// the signature that spells it.
struct cppType {
  const std::type_info* info = nullptr;
  const char* signature = nullptr;
};

// signatureOf<T> is a signature that spells T: "... [with T = X]" (GCC),
// "... [T = X]" (Clang).
template <class T>
constexpr const char* signatureOf() {
  return __PRETTY_FUNCTION__;
}

template <class T>
cppType cppTypeOf() {
#if VELK_HAS_RTTI
  return {&typeid(T), nullptr};
#else
  return {nullptr, signatureOf<T>()};
#endif
}

// DemangledName is the type's C++ name as the demangler spells it
// ("std::vector<int, std::allocator<int> >"), "" for no type.
std::string DemangledName(const cppType& t);

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_CPP_TYPE_H_
