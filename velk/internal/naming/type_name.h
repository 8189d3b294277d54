// velk/internal/naming/type_name.h: type names as reports print them.
// internal; include velk/velk.h
//
// A named type prints as its text form ("demo.Point"), or, qualified, with
// its full package path in quotes ("\"a::demo\".Point"). An unnamed type is
// spelled from its parts: []T, [N]T, map[K]V, *T, chan T, func(A, B) R,
// interface{}, struct{ A int; b string }.
//
//   TypeString(reflect::TypeOf<std::map<std::string, int>>(), false)
//       // "map[string]int"
//   std::string b = "type ";
//   appendTypeName(b, reflect::TypeOf<void (*)(int)>(), false, false);
//       // "type func(int)"
#ifndef VELK_INTERNAL_NAMING_TYPE_NAME_H_
#define VELK_INTERNAL_NAMING_TYPE_NAME_H_

#include <string>
#include <string_view>

#include "velk/reflect/type.h"

namespace velk::internal::naming {

// TypeString is the name of t; `qualified` spells named types with their
// quoted package path.
std::string TypeString(const reflect::Type* t, bool qualified);

// appendTypeName appends the name of t to b. `elideFunc` drops the leading
// "func" of a function type (as interface methods print). Aborts with
// "invalid kind: " and the kind's name for a type that has no name form.
void appendTypeName(std::string& b, const reflect::Type* t, bool qualified, bool elideFunc);

// IsExportedName: the name starts with an upper-case letter, the rule for
// names that carry no access of their own. Struct fields of described C++
// types carry their access instead (reflect::Field::IsExported).
bool IsExportedName(std::string_view name);

}  // namespace velk::internal::naming

#endif  // VELK_INTERNAL_NAMING_TYPE_NAME_H_
