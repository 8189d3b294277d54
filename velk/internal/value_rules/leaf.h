// velk/internal/value_rules/leaf.h: equality of two leaves by the rule of their kind.
// internal; include velk/velk.h
//
// A leaf is a value whose kind has no parts to walk: numbers, texts,
// addresses, functions. The walk decides leaves by these rules, and so do
// the shortcuts that compare simple elements directly and the report when it
// tells apart map keys that print alike: one rule per kind, shared by all.
//
//   value_rules::LeafRule same = value_rules::LeafRuleOf(reflect::TypeOf<double>());
//   double a = 0.0, b = -0.0;
//   same(reflect::TypeOf<double>(), &a, &b);  // true: -0 equals +0
#ifndef VELK_INTERNAL_VALUE_RULES_LEAF_H_
#define VELK_INTERNAL_VALUE_RULES_LEAF_H_

#include "velk/reflect/type.h"

namespace velk::internal::value_rules {

// LeafRule decides two leaves of type t, at a and b, by the rule of t's
// kind: equal numbers (NaN unequal to itself, -0 equal to +0), equal texts,
// equal addresses, functions only when both are nil.
using LeafRule = bool (*)(const reflect::Type* t, const void* a, const void* b);

// LeafRuleOf is the rule of t's kind, or null when t's kind is not a leaf
// (structs, sequences, maps, pointers, interfaces).
LeafRule LeafRuleOf(const reflect::Type* t);

}  // namespace velk::internal::value_rules

#endif  // VELK_INTERNAL_VALUE_RULES_LEAF_H_
