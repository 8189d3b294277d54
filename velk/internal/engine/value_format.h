// velk/internal/engine/value_format.h: the literal form of values and the
// dotted names of C++ types; value_format.cpp defines the formatters of
// velk/fmt.h.
// internal; include velk/velk.h
//
// Messages print types, kinds, values and paths with fmt, through the
// formatters of velk/fmt.h: {} of a type is its text form, of a path its
// short form; {:#} of a path its full form; {} of a value a literal that
// names its type (appendLiteral).
//
//   fmt::format("{:#} has map key with NaNs", s.curPath);
#ifndef VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_
#define VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_

#include <string>
#include <string_view>

#include "velk/internal/vocabulary/formatters.h"
#include "velk/reflect/value.h"

namespace velk::internal::engine {

// appendLiteral writes the literal form of v, which {} of a Value prints.
void appendLiteral(std::string& out, const reflect::Value& v);

// typeOrNil is the name {} of *t prints, or "<nil>" for no type (the input
// type of a transformer that takes any type).
inline std::string_view typeOrNil(const reflect::Type* t) { return t ? std::string_view(t->String()) : "<nil>"; }

// dottedTypeName is the "pkg.Name" form of a C++ type name as the demangler
// spells it (used for the type names of objects that are not reflected, such
// as options).
std::string dottedTypeName(const std::string& cxxName);

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_VALUE_FORMAT_H_
