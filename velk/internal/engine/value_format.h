// velk/internal/engine/value_format.h: types, kinds, values and paths as format arguments.
// internal; include velk/velk.h
//
// The format verbs print these with the system's notation: %v of a type is
// its text form, of a path its short form; %#v of a path its full form and
// of a value a literal that names its type; %T the name of the dynamic type.
//
//   Sprintf("%#v has map key with NaNs", fmtPath(s.curPath));
#ifndef VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_
#define VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_

#include <string>

#include "velk/internal/format/format.h"
#include "velk/internal/walk/path.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::engine {

format::Custom fmtType(const reflect::Type* t);
format::Custom fmtKind(const reflect::Kind& k);
format::Custom fmtValue(const reflect::Value& v);
format::Custom fmtPath(const Path& p);

// appendLiteral writes the %#v form of v.
void appendLiteral(std::string& out, const reflect::Value& v);

// dottedTypeName is the "pkg.Name" form of a C++ type name as the demangler
// spells it (used for %T of objects that are not reflected, such as options).
std::string dottedTypeName(const std::string& cxxName);

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_
