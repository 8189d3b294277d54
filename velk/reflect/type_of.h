// velk/reflect/type_of.h
//
// TypeOf<T>() gives the descriptor of a C++ type; ValueOf(x) a handle to x.
// Descriptors are made on first use, once per type, and compared by address.
// docs/types.md says how each C++ type appears (its kind and its name in
// reports); detail/type_builder.h is where that mapping is made.
//
//   auto* t = velk::reflect::TypeOf<std::map<std::string, int>>();
//   t->String();  // "map[string]int"
//   std::vector<int> v = {1, 2, 3};
//   velk::reflect::ValueOf(v).Index(1).Int();  // 2
#ifndef VELK_REFLECT_TYPE_OF_H_
#define VELK_REFLECT_TYPE_OF_H_

#include <type_traits>

#include "velk/reflect/detail/type_builder.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::reflect {

// TypeOf is the descriptor of T (references and top-level const removed).
template <class T>
const Type* TypeOf() {
  return detail::TypeBuilder<detail::canonical_t<std::remove_reference_t<T>>>::get();
}

// ValueOf is a handle to x (not addressable: the caller's object is seen,
// as compared values are, from outside).
template <class T>
Value ValueOf(const T& x) {
  return Value(TypeOf<T>(), &x);
}

}  // namespace velk::reflect

#endif  // VELK_REFLECT_TYPE_OF_H_
