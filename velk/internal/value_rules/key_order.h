// velk/internal/value_rules/key_order.h: the order of map keys.
// internal; include velk/velk.h
//
// Maps are walked and printed in one fixed key order, whatever the map's own
// iteration order. isLess is a total order on the values of every kind a key
// can have; SortKeys sorts a list of keys by it and drops duplicates, so keys
// that compare neither less nor greater (two NaNs, +0 and -0) collapse into
// the first of them.
//
//   std::vector<reflect::Value> keys;
//   mx.MapKeys(keys);
//   my.MapKeys(keys);
//   for (const reflect::Value& k : SortKeys(keys)) { ... }
#ifndef VELK_INTERNAL_VALUE_RULES_RULES_KEY_ORDER_H_
#define VELK_INTERNAL_VALUE_RULES_RULES_KEY_ORDER_H_

#include <vector>

#include "velk/reflect/value.h"

namespace velk::internal::value_rules {

// SortKeys sorts `keys` stably by isLess, then keeps the first key and each
// following key strictly greater than the last kept one, packed at the front.
// All keys must be of one type. Returns `keys`, shortened.
std::vector<reflect::Value>& SortKeys(std::vector<reflect::Value>& keys);

// isLess reports whether x orders before y; both are of one type. NaN sorts
// before every other float; pointers order by address; arrays and structs
// element by element; interfaces by what they hold, values of different
// types by kind, then type name. Aborts with "*reflect.Type is not
// comparable" (the type of the key's type descriptor) for kinds without an order
// (func, map, slice).
bool isLess(const reflect::Value& x, const reflect::Value& y);

}  // namespace velk::internal::value_rules

#endif  // VELK_INTERNAL_VALUE_RULES_RULES_KEY_ORDER_H_
