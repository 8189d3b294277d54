// velk/reflect/type.h
//
// Type is the immutable descriptor of one C++ type as the engine sees it: its
// kind, its name and package, its parts (element, key, fields, function
// signature) and a table of type-erased operations on its instances. There is
// one descriptor per type, made on first use and never freed; identity is the
// descriptor's address.
//
//   const velk::reflect::Type* t = velk::reflect::TypeOf<std::vector<int>>();
//   t->String();          // "[]int"
//   t->Elem()->Kind();    // Kind::Int
#ifndef VELK_REFLECT_TYPE_H_
#define VELK_REFLECT_TYPE_H_

#include <atomic>
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/reflect/kind.h"

namespace velk::reflect {

class Type;
class Value;

// Field describes one field of a struct: a data member, or a base class
// embedded under the base's name.
struct Field {
  std::string Name;
  std::string PkgPath;  // empty for an exported (public) field
  const reflect::Type* Type = nullptr;
  std::string Tag;
  int Index = 0;
  bool Embedded = false;
  // Addr gives the field's address inside the struct at `parent`.
  void* (*Addr)(void* parent) = nullptr;

  bool IsExported() const { return PkgPath.empty(); }
};

// Method describes a method the engine looks for by name.
struct Method {
  std::string Name;
  const reflect::Type* Func = nullptr;  // function type, receiver first
};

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
  // Maps: keys appends one pointer per key (to the key stored in the map);
  // find gives the mapped value's address or null.
  void (*keys)(const void*, std::vector<const void*>& out) = nullptr;
  const void* (*find)(const void*, const void* key) = nullptr;
  // entries appends one (key, mapped value) pair of addresses per entry.
  void (*entries)(const void*, std::vector<std::pair<const void*, const void*>>& out) = nullptr;
  // Pointers: the target's address, null when nil. byValue: the pointer
  // kind is a value holder (an optional), equal and ordered by what it holds.
  const void* (*target)(const void*) = nullptr;
  bool byValue = false;
  // Interfaces: the held value, invalid when nil.
  Value (*held)(const void*) = nullptr;
  // Functions: nil test and the demangled symbol name ("" when unknown).
  bool (*isNil)(const void*) = nullptr;
  std::string (*symbol)(const void*) = nullptr;
  // Lifetime, for storage owned by a comparison.
  void (*copyConstruct)(void* dst, const void* src) = nullptr;
  void (*moveConstruct)(void* dst, void* src) = nullptr;
  void (*destroy)(void*) = nullptr;
  // Methods of the type's own: bool Equal(const T&) const,
  // std::string String() const, std::string Error() const.
  bool (*equal)(const void*, const void*) = nullptr;
  std::string (*string)(const void*) = nullptr;
  std::string (*error)(const void*) = nullptr;
};

enum class ChanDir : std::uint8_t { None = 0, Recv = 1, Send = 2, Both = 3 };

// DescriptorTypeName is the name of the descriptors' own type, which the
// format verb %T prints for a descriptor.
inline constexpr std::string_view DescriptorTypeName = "*reflect.Type";

// Type is a type descriptor. Obtain one with TypeOf<T>().
class Type {
 public:
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  reflect::Kind Kind() const { return kind_; }
  // Name is the type's own name ("Point"), empty for unnamed types.
  const std::string& Name() const { return name_; }
  // PkgPath is the enclosing namespace ("demo", "a::b"), empty when unnamed.
  const std::string& PkgPath() const { return pkgPath_; }
  // String is the text form: "demo.Point", "[]int", "map[string]int".
  const std::string& String() const { return string_; }

  const Type* Elem() const { return elem_; }
  const Type* Key() const { return key_; }
  std::int64_t Len() const { return len_; }  // arrays
  int Bits() const { return static_cast<int>(size_ * 8); }
  std::size_t Size() const { return size_; }
  std::size_t Align() const { return align_; }
  reflect::ChanDir ChanDir() const { return chanDir_; }

  int NumField() const { return static_cast<int>(fields_.size()); }
  const reflect::Field& Field(int i) const { return fields_[static_cast<std::size_t>(i)]; }

  int NumIn() const { return static_cast<int>(in_.size()); }
  const Type* In(int i) const { return in_[static_cast<std::size_t>(i)]; }
  int NumOut() const { return static_cast<int>(out_.size()); }
  const Type* Out(int i) const { return out_[static_cast<std::size_t>(i)]; }
  bool IsVariadic() const { return variadic_; }

  int NumMethod() const { return static_cast<int>(methods_.size()); }
  const reflect::Method& Method(int i) const { return methods_[static_cast<std::size_t>(i)]; }
  const reflect::Method* MethodByName(std::string_view name) const;

  // AssignableTo: a value of this type may be used where `u` is expected
  // (the same type, or the empty interface, which holds anything).
  bool AssignableTo(const Type* u) const;
  // IsEmptyInterface: the interface type that holds a value of any type.
  bool IsEmptyInterface() const { return kind_ == Kind::Interface && emptyInterface_; }
  // PtrTo is the raw pointer type to this type; null for pointer types.
  const Type* PtrTo() const { return ptrTo_ ? ptrTo_() : nullptr; }
  // PointerIdentity is the type used for the identity of references: for a
  // pointer kind, the raw pointer to its element (so T*, unique_ptr<T>,
  // shared_ptr<T> and optional<T> designate their targets alike).
  const Type* PointerIdentity() const { return kind_ == Kind::Ptr ? ptrIdentity_ : this; }
  // Leafy: walking a value of this type never meets a reference (pointer,
  // slice, map, interface), so nothing below it can close a cycle.
  bool Leafy() const;

  const TypeOps& Ops() const { return ops_; }

 private:
  template <class T>
  friend struct TypeBuilder;
  Type() = default;

  reflect::Kind kind_ = Kind::Invalid;
  reflect::ChanDir chanDir_ = ChanDir::None;
  bool variadic_ = false;
  bool emptyInterface_ = false;
  std::size_t size_ = 0;
  std::size_t align_ = 0;
  std::int64_t len_ = 0;
  std::string name_, pkgPath_, string_;
  const Type* elem_ = nullptr;
  const Type* key_ = nullptr;
  const Type* ptrIdentity_ = nullptr;
  const Type* (*ptrTo_)() = nullptr;
  std::vector<reflect::Field> fields_;
  std::vector<const Type*> in_, out_;
  std::vector<reflect::Method> methods_;
  std::vector<const Type*> alternatives_;  // variants: the types they hold
  TypeOps ops_;
  mutable std::atomic<std::int8_t> leafy_{-1};  // -1: not yet known
  std::atomic<std::int8_t> state_{0};           // 0 new, 1 being filled, 2 ready
};

}  // namespace velk::reflect

#endif  // VELK_REFLECT_TYPE_H_
