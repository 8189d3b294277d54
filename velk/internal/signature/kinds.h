// velk/internal/signature/kinds.h: the kinds of signature a user's function may have.
// internal; include velk/velk.h
//
// The engine and the options accept a user's function only in the kinds of
// signature they call it by, read from its descriptor at run time:
//
//   auto* eq = velk::reflect::TypeOf<bool (*)(const Point&, const Point&)>();
//   signature::IsType(eq, signature::Equal);  // true
#ifndef VELK_INTERNAL_SIGNATURE_KINDS_H_
#define VELK_INTERNAL_SIGNATURE_KINDS_H_

#include "velk/reflect/type.h"

namespace velk::internal::signature {

// funcType names a kind of signature; see IsType.
enum class funcType {
  tbFunc = 1,   // func(T) bool
  ttbFunc = 2,  // func(T, T) bool
  trbFunc = 3,  // func(T, R) bool
  tibFunc = 4,  // func(T, I) bool, T assignable to I
  trFunc = 5,   // func(T) R
};

// The uses the engine and options make of the kinds.
inline constexpr funcType Equal = funcType::ttbFunc;
inline constexpr funcType EqualAssignable = funcType::tibFunc;
inline constexpr funcType Transformer = funcType::trFunc;
inline constexpr funcType ValueFilter = funcType::ttbFunc;
inline constexpr funcType Less = funcType::ttbFunc;
inline constexpr funcType ValuePredicate = funcType::tbFunc;
inline constexpr funcType KeyValuePredicate = funcType::trbFunc;

// boolType is the descriptor of bool, the output every predicate kind needs.
const reflect::Type* boolType();

// IsType reports whether `t` is a function type of kind `ft`. Null, non-function
// and variadic types are of no kind. Output counts exclude void: func(T) has
// no output.
bool IsType(const reflect::Type* t, funcType ft);

}  // namespace velk::internal::signature

#endif  // VELK_INTERNAL_SIGNATURE_KINDS_H_
