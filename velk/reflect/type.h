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
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "velk/reflect/detail/cpp_type.h"
#include "velk/reflect/detail/type_ops.h"
#include "velk/reflect/kind.h"

namespace velk::reflect {

class Type;
class Value;

namespace detail {
template <class T>
struct TypeBuilder;
struct typeFiller;
// pointerTo is the descriptor of the raw pointer type to elem, made once.
const Type* pointerTo(const Type* elem);
const TypeOps& opsOf(const Type* t);
const std::string& cppNameOf(const Type* t, std::string (*spell)(const Type*));
}  // namespace detail

// Field describes one field of a struct: a data member, or a base class
// embedded under the base's name.
struct Field {
  std::string Name;
  std::string PkgPath;  // empty for an exported (public) field
  const reflect::Type* Type = nullptr;
  // CppType is the member's declared C++ type, which Type may share with
  // others of one representation (char, unsigned char and std::byte); null
  // where the struct was described without RTTI. CppIdentity stands for it
  // in either case.
  const std::type_info* CppType = nullptr;
  detail::cppType CppIdentity;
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

enum class ChanDir : std::uint8_t { None = 0, Recv = 1, Send = 2, Both = 3 };

// DescriptorTypeName is the name of the descriptors' own type, which
// messages print where they name the type of a descriptor itself.
inline constexpr std::string_view DescriptorTypeName = "*reflect.Type";

// Type is a type descriptor. Obtain one with TypeOf<T>().
class Type {
 public:
  Type(const Type&) = delete;
  ~Type();
  Type& operator=(const Type&) = delete;

  reflect::Kind Kind() const { return kind_; }
  // Name is the type's own name ("Point"), empty for unnamed types.
  const std::string& Name() const { return name_; }
  // PkgPath is the enclosing namespace ("demo", "a::b"), empty when unnamed.
  const std::string& PkgPath() const { return pkgPath_; }
  // String is the text form: "demo.Point", "[]int", "map[string]int".
  const std::string& String() const { return string_; }
  // CppType is the C++ type the descriptor was built from, null for the
  // raw pointers, whose descriptors are made at run time from the element's,
  // and for types described without RTTI. CppIdentity stands for it in
  // either case (empty for the raw pointers).
  const std::type_info* CppType() const { return cxx_.info; }
  const detail::cppType& CppIdentity() const { return cxx_; }

  const Type* Elem() const { return elem_; }
  const Type* Key() const { return key_; }
  std::int64_t Len() const { return len_; }  // arrays
  // IsMulti: a set that may hold equivalent elements more than once
  // (std::multiset, std::unordered_multiset).
  bool IsMulti() const { return multi_; }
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
  bool AssignableTo(const Type* u) const { return u != nullptr && (u == this || u->IsEmptyInterface()); }
  // IsEmptyInterface: the interface type that holds a value of any type.
  bool IsEmptyInterface() const { return kind_ == Kind::Interface && emptyInterface_; }
  // PtrTo is the raw pointer type to this type; null for pointer types.
  const Type* PtrTo() const;
  // PointerIdentity is the type used for the identity of references: for a
  // pointer kind, the raw pointer to its element (so T*, unique_ptr<T>,
  // shared_ptr<T> and optional<T> designate their targets alike).
  const Type* PointerIdentity() const { return kind_ == Kind::Ptr ? ptrIdentity_ : this; }
  // Leafy: walking a value of this type never meets a reference (pointer,
  // slice, map, interface), so nothing below it can close a cycle.
  bool Leafy() const;

  // The type-erased operations on instances are for velk's own code
  // (detail::opsOf); users read values through Value.
  [[deprecated("read values through velk::reflect::Value")]] const detail::TypeOps& Ops() const { return ops_; }

  // The C++ name of the report's C++ notation is velk's own
  // (detail::cppNameOf).
  [[deprecated("velk keeps a type's C++ name for its own report")]] const std::string& CppName(
      std::string (*spell)(const Type*)) const {
    return detail::cppNameOf(this, spell);
  }

 private:
  template <class T>
  friend struct detail::TypeBuilder;
  friend struct detail::typeFiller;
  friend const Type* detail::pointerTo(const Type* elem);
  friend const detail::TypeOps& detail::opsOf(const Type* t);
  friend const std::string& detail::cppNameOf(const Type* t, std::string (*spell)(const Type*));
  Type();

  reflect::Kind kind_ = Kind::Invalid;
  reflect::ChanDir chanDir_ = ChanDir::None;
  bool variadic_ = false;
  bool emptyInterface_ = false;
  bool multi_ = false;
  std::size_t size_ = 0;
  std::size_t align_ = 0;
  std::int64_t len_ = 0;
  std::string name_, pkgPath_, string_;
  const Type* elem_ = nullptr;
  const Type* key_ = nullptr;
  const Type* ptrIdentity_ = nullptr;
  detail::cppType cxx_;
  bool hasPtrTo_ = false;
  mutable std::atomic<const Type*> ptrTo_{nullptr};  // made on first use (detail::pointerTo)
  mutable std::atomic<const std::string*> cppName_{nullptr};  // made on first use (detail::cppNameOf)
  const Type* madeBefore_ = nullptr;  // the library's list of every descriptor made (typeFiller::make)
  std::vector<reflect::Field> fields_;
  std::vector<const Type*> in_, out_;
  std::vector<reflect::Method> methods_;
  std::vector<const Type*> alternatives_;  // variants: the types they hold
  detail::TypeOps ops_;
  mutable std::atomic<std::int8_t> leafy_{-1};  // -1: not yet known
  std::atomic<std::int8_t> state_{0};           // 0 new, 1 being filled, 2 ready
};

namespace detail {

// opsOf is the table of type-erased operations on instances of t, for
// velk's own code (the engine, the report and the options).
inline const TypeOps& opsOf(const Type* t) { return t->ops_; }

// cppNameOf is the C++ name `spell` makes of t, made on first use and kept
// with the descriptor, for the report's C++ notation. It goes with the
// descriptor (the module that holds it unloaded), so that no other type at
// the same address is ever given it.
const std::string& cppNameOf(const Type* t, std::string (*spell)(const Type*));

}  // namespace detail
}  // namespace velk::reflect

#endif  // VELK_REFLECT_TYPE_H_
