// velk/reflect/kind.h
//
// Kind is the category of a type as the engine sees it: the numbering orders
// map keys of different kinds, and the names appear in messages.
//
//   velk::reflect::KindName(velk::reflect::Kind::Slice)  // "slice"
#ifndef VELK_REFLECT_KIND_H_
#define VELK_REFLECT_KIND_H_

#include <cstdint>
#include <string_view>

namespace velk::reflect {

enum class Kind : std::uint8_t {
  Invalid = 0,
  Bool,
  Int,
  Int8,
  Int16,
  Int32,
  Int64,
  Uint,
  Uint8,
  Uint16,
  Uint32,
  Uint64,
  Uintptr,
  Float32,
  Float64,
  Complex64,
  Complex128,
  Array,
  Chan,
  Func,
  Interface,
  Map,
  Ptr,
  Slice,
  String,
  Struct,
  UnsafePointer,
  // Set: the C++ sets (std::set, std::unordered_set and their multi
  // forms), elements without mapped values; after the kinds above, whose
  // numbering it keeps.
  Set,
};

// KindName is the name messages print for k ("int", "unsafe.Pointer", ...).
std::string_view KindName(Kind k);

constexpr bool IsSignedInt(Kind k) { return k >= Kind::Int && k <= Kind::Int64; }
constexpr bool IsUnsignedInt(Kind k) { return k >= Kind::Uint && k <= Kind::Uintptr; }
constexpr bool IsFloat(Kind k) { return k == Kind::Float32 || k == Kind::Float64; }
constexpr bool IsComplex(Kind k) { return k == Kind::Complex64 || k == Kind::Complex128; }
// IsBoolOrNumber: bool and every integer, float and complex kind.
constexpr bool IsBoolOrNumber(Kind k) { return k >= Kind::Bool && k <= Kind::Complex128; }

}  // namespace velk::reflect

#endif  // VELK_REFLECT_KIND_H_
