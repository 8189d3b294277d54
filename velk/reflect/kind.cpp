/*
 * Turns a kind into its printed name by using the enumerator's number as an index into a constant
 * table.
 */
#include "velk/reflect/kind.h"

#include <array>

namespace velk::reflect {

std::string_view KindName(Kind k) {
  // Entries follow the order of Kind, Invalid at 0 to Set at 27.
  static constexpr std::array<std::string_view, 28> names = {
      "invalid", "bool",    "int",       "int8",      "int16",     "int32",     "int64",
      "uint",    "uint8",   "uint16",    "uint32",    "uint64",    "uintptr",   "float32",
      "float64", "complex64", "complex128", "array",  "chan",      "func",      "interface",
      "map",     "ptr",     "slice",     "string",    "struct",    "unsafe.Pointer", "set",
  };
  auto i = static_cast<std::size_t>(k);
  return i < names.size() ? names[i] : std::string_view("kind" /* out of range */);
}

}  // namespace velk::reflect
