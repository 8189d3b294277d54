// velk/internal/value_rules/nan.h: finding not-a-number values inside keys.
// internal; include velk/velk.h
//
// A map key that holds a NaN is equal to no key, itself included, so no
// lookup finds its entry: the walk refuses such maps. MayHoldNaN tells from
// the key type alone whether a key can hold one (most cannot, and need no
// scan); HoldsNaN scans one key.
//
//   struct K { double D; };
//   MayHoldNaN(reflect::TypeOf<K>());                   // true
//   HoldsNaN(reflect::ValueOf(K{std::nan("")}));        // true
#ifndef VELK_INTERNAL_VALUE_RULES_NAN_H_
#define VELK_INTERNAL_VALUE_RULES_NAN_H_

#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::value_rules {

// MayHoldNaN: a value of t can hold a float or complex number (in a field,
// an element, an optional or an interface), which may be NaN.
bool MayHoldNaN(const reflect::Type* t);

// HoldsNaN: v holds a float or complex NaN, at any depth that MayHoldNaN
// looks at (not behind raw or smart pointers, which keys compare by
// address).
bool HoldsNaN(const reflect::Value& v);

}  // namespace velk::internal::value_rules

#endif  // VELK_INTERNAL_VALUE_RULES_NAN_H_
