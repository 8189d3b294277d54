// velk/internal/value_rules/zero.h: the zero-value test.
// internal; include velk/velk.h
//
// IsZero tells whether a value is the zero value of its type; the report
// leaves zero struct fields out. Floats are zero only as +0 (the bit pattern
// is all zeros), so -0 and NaN are not. C++ containers are never nil, so an
// empty vector or map is not zero. Read-only values (reached through a
// private member) are read all the same.
//
//   double negZero = -0.0;
//   IsZero(reflect::ValueOf(negZero));        // false
//   IsZero(reflect::ValueOf(std::string()));  // true
#ifndef VELK_INTERNAL_VALUE_RULES_ZERO_H_
#define VELK_INTERNAL_VALUE_RULES_ZERO_H_

#include "velk/reflect/value.h"

namespace velk::internal::value_rules {

// IsZero reports whether v is the zero value of its type: false, 0, +0, an
// empty string, a nil pointer, function or interface, an array or struct of
// zero parts. An invalid value is never zero.
bool IsZero(const reflect::Value& v);

}  // namespace velk::internal::value_rules

#endif  // VELK_INTERNAL_VALUE_RULES_ZERO_H_
