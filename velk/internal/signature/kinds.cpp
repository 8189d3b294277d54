/*
 * Matches a function type's descriptor against one signature kind, turning away null, non-function
 * and variadic types before it looks at inputs and outputs.
 */
#include "velk/internal/signature/kinds.h"

#include "velk/reflect/type_of.h"

namespace velk::internal::signature {

const reflect::Type* boolType() {
  static const reflect::Type* const t = reflect::TypeOf<bool>();
  return t;
}

bool IsType(const reflect::Type* t, funcType ft) {
  if (t == nullptr || t->Kind() != reflect::Kind::Func || t->IsVariadic()) return false;
  const int ni = t->NumIn();
  const int no = t->NumOut();
  const bool boolOut = no == 1 && t->Out(0) == boolType();
  switch (ft) {
    case funcType::tbFunc: return ni == 1 && boolOut;
    case funcType::ttbFunc: return ni == 2 && boolOut && t->In(0) == t->In(1);
    case funcType::trbFunc: return ni == 2 && boolOut;
    // Direction matters: the first input must be assignable to the second. The ni test comes first
    // so that both inputs exist.
    case funcType::tibFunc: return ni == 2 && boolOut && t->In(0)->AssignableTo(t->In(1));
    case funcType::trFunc: return ni == 1 && no == 1;
  }
  return false;
}

}  // namespace velk::internal::signature
