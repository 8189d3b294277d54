// velk/reflect/detail/type_ops.h: the type-erased operations on instances.
// internal; do not include directly: include velk/reflect/type.h
//
// Every descriptor carries a table of plain function pointers that operate
// on an instance of its type given by address; the builders fill them once
// (detail/type_builder.h) and the engine and the report call them on the
// hot path without a virtual call:
//
//   const detail::TypeOps& ops = detail::opsOf(t);
//   std::int64_t n = ops.len(vec);
//   bool own = false;
//   const void* first = ops.index(vec, 0, &own);
#ifndef VELK_REFLECT_DETAIL_TYPE_OPS_H_
#define VELK_REFLECT_DETAIL_TYPE_OPS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velk::reflect {

class Value;

namespace detail {

// TypeOps are the type-erased operations on instances. Entries that do not
// apply to a type's kind are null.
struct TypeOps {
  // Scalars.
  std::string_view (*str)(const void*) = nullptr;  // string kind
  // Sequences (slice, array) and maps.
  std::int64_t (*len)(const void*) = nullptr;
  std::int64_t (*cap)(const void*) = nullptr;
  // index gives the address of element i; *addressable tells whether that
  // address is the element's own storage.
  const void* (*index)(const void*, std::int64_t i, bool* addressable) = nullptr;
  // contiguous: element i is at index(0) + i * Elem()->Size().
  bool contiguous = false;
  // elements appends the address of every element, in order: set for the
  // sequences whose index walks from the first element (lists, and ranges
  // without an index of their own), which are read through it instead
  // (reflect::Elements), and for sets. lenWalks: len counts the elements
  // one by one (a std::forward_list has no size).
  void (*elements)(const void*, std::vector<const void*>& out) = nullptr;
  bool lenWalks = false;
  // Maps: keys appends one pointer per key (to the key stored in the map);
  // find gives the mapped value's address or null.
  void (*keys)(const void*, std::vector<const void*>& out) = nullptr;
  const void* (*find)(const void*, const void* key) = nullptr;
  // entries appends one (key, mapped value) pair of addresses per entry.
  void (*entries)(const void*, std::vector<std::pair<const void*, const void*>>& out) = nullptr;
  // lookup is the map's own find: the entry whose key the map holds
  // equivalent to `key` (by its ordering, or its hash and equality), as the
  // addresses of that key and its mapped value, or two nulls.
  std::pair<const void*, const void*> (*lookup)(const void*, const void* key) = nullptr;
  // keyLess (ordered maps) and keyEqual (hashed maps) are the map's own key
  // comparison; standardKeys: the map compares keys with std::less,
  // std::hash and std::equal_to, so equivalent keys are equal keys.
  bool (*keyLess)(const void*, const void* a, const void* b) = nullptr;
  bool (*keyEqual)(const void*, const void* a, const void* b) = nullptr;
  bool standardKeys = false;
  // Sets: lookup gives, twice, the address of the first element the set
  // holds equivalent to `key` (or two nulls); count is how many it holds.
  // keyLess, keyEqual and standardKeys are the set's as for maps.
  std::int64_t (*count)(const void*, const void* key) = nullptr;
  // countPairs (sets with the standard comparison): how many elements of
  // two sets pair with an equivalent element of the other, one to one, and
  // how many are left over on either side.
  void (*countPairs)(const void* x, const void* y, std::int64_t* paired, std::int64_t* unpaired) = nullptr;
  // Pointers: the target's address, null when nil. byValue: the pointer
  // kind is a value holder (an optional), equal and ordered by what it holds.
  const void* (*target)(const void*) = nullptr;
  bool byValue = false;
  // Interfaces: the held value, invalid when nil.
  Value (*held)(const void*) = nullptr;
  // Functions: nil test, the demangled symbol name ("" when unknown), and
  // the address that stands for the function (a plain function's code; by
  // default the object that holds it).
  bool (*isNil)(const void*) = nullptr;
  std::string (*symbol)(const void*) = nullptr;
  const void* (*code)(const void*) = nullptr;
  // Enums described with Boost.Describe: the name of the value's
  // enumerator, null for a value without one.
  const char* (*enumerator)(const void*) = nullptr;
  // leafEqual: values of this type are leaves, equal by the type's own
  // operator== (std::bitset, an array of bits); literal is the text such a
  // value prints as (0b0101).
  bool (*leafEqual)(const void*, const void*) = nullptr;
  std::string (*literal)(const void*) = nullptr;
  // comparable: the type has an operator== of its own, by which
  // EquateComparable can compare it as one value.
  bool comparable = false;
  // unit: what a number of this type counts (std::chrono durations and time
  // points: "ms", ...), shown after it; null for plain numbers.
  const char* unit = nullptr;
  // Methods of the type's own: bool Equal(const T&) const,
  // std::string String() const, std::string Error() const.
  bool (*equal)(const void*, const void*) = nullptr;
  std::string (*string)(const void*) = nullptr;
  std::string (*error)(const void*) = nullptr;
  // sameError: two errors mean the same, where that is more than the same
  // text (std::error_code: one error condition; std::exception_ptr: one
  // type of exception with one message).
  bool (*sameError)(const void*, const void*) = nullptr;
};

}  // namespace detail
}  // namespace velk::reflect

#endif  // VELK_REFLECT_DETAIL_TYPE_OPS_H_
