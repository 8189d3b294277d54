// velk/reflect/value.h
//
// Value is a small, trivially copyable handle to a datum of some type: the
// type descriptor, the datum's address and a few flags. It never owns the
// datum: it points into the caller's objects or into storage owned by one
// comparison (Arena). An invalid Value (no type) stands for a missing datum.
//
//   std::vector<int> v = {1, 2, 3};
//   velk::reflect::Value h = velk::reflect::ValueOf(v);
//   h.Len();           // 3
//   h.Index(1).Int();  // 2
//
// Asking a value for an operation its kind does not have aborts the
// comparison (velk::Failure).
#ifndef VELK_REFLECT_VALUE_H_
#define VELK_REFLECT_VALUE_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"

namespace velk::reflect {

namespace detail {
struct valueAccess;
}  // namespace detail

class Value {
 public:
  enum Flag : std::uint8_t {
    FlagAddressable = 1,  // the address is the datum's own storage
    FlagReadOnly = 2,     // reached through a non-public member
    // The spellings of earlier releases, for one more release.
    flagAddressable [[deprecated("use Value::FlagAddressable")]] = FlagAddressable,
    flagReadOnly [[deprecated("use Value::FlagReadOnly")]] = FlagReadOnly,
  };

  // The invalid value.
  constexpr Value() = default;
  Value(const reflect::Type* t, const void* p, std::uint8_t flags = 0) : type_(t), ptr_(p), flags_(flags) {}

  bool IsValid() const { return type_ != nullptr; }
  const reflect::Type* Type() const { return type_; }
  reflect::Kind Kind() const { return type_ ? type_->Kind() : reflect::Kind::Invalid; }

  bool CanAddr() const { return (flags_ & FlagAddressable) != 0; }
  // CanInterface: the datum may be read out as a plain datum (it was not
  // reached through a non-public member).
  bool CanInterface() const { return (flags_ & FlagReadOnly) == 0; }
  bool IsReadOnly() const { return !CanInterface(); }
  std::uint8_t Flags() const { return flags_; }
  // UnsafeAddr is the datum's address, whatever the flags.
  const void* UnsafeAddr() const { return ptr_; }
  // Addressable returns the same handle marked addressable: every datum a
  // Value points at has stable storage for the whole comparison.
  Value Addressable() const { return Value(type_, ptr_, flags_ | FlagAddressable); }
  // Readable returns the same handle without the read-only mark.
  Value Readable() const { return Value(type_, ptr_, static_cast<std::uint8_t>(flags_ & ~FlagReadOnly)); }
  Value WithFlags(std::uint8_t flags) const { return Value(type_, ptr_, flags); }

  // Readers by kind.
  bool Bool() const;
  std::int64_t Int() const;       // any signed integer kind
  std::uint64_t Uint() const;     // any unsigned integer kind
  double Float() const;           // float32 widened, or float64
  // Complex numbers: ComplexOf in velk/reflect/complex.h.
  std::string_view Str() const;   // string kind
  // As reads the datum as T; it must be a datum of exactly that C++ type.
  template <class T>
  const T& As() const { return *static_cast<const T*>(ptr_); }

  // IsNil: for func, interface, map, ptr, slice and unsafe.Pointer.
  bool IsNil() const;
  // Pointer is the reference address: a pointer's target, a slice's first
  // element, a map's table, a function's address, an unsafe pointer's value.
  const void* Pointer() const;

  // Sequences (array, slice, string), maps and sets.
  std::int64_t Len() const;
  std::int64_t Cap() const;
  // Index is element i of an array or slice. A list walks to it from its
  // first element: read many elements through Elements (below).
  Value Index(std::int64_t i) const;

  // Structs.
  int NumField() const;
  Value Field(int i) const;

  // Maps: MapKeys appends the keys in the map's own order; MapIndex gives
  // the entry for `key`, invalid when absent.
  void MapKeys(std::vector<Value>& out) const;
  Value MapIndex(const Value& key) const;

  // Elem: a pointer's target, an interface's held value; invalid when nil.
  Value Elem() const;

 private:
  friend struct detail::valueAccess;
  [[noreturn]] void wrongKind(const char* op) const;

  const reflect::Type* type_ = nullptr;
  const void* ptr_ = nullptr;
  std::uint8_t flags_ = 0;
};

// Any is the layer's own holder of a value of any type: the datum of the
// empty interface type. An invalid Value is the nil interface.
using Any = Value;

// Elements reads the elements of an array or slice value, or of a set in
// the set's own order, each in constant time whatever the container: by
// stride over contiguous storage, through the container's own index where
// it has one (std::deque), and through a table of the elements' addresses,
// made once, for lists and ranges that are walked from their start (where
// Value::Index would walk to each element anew).
//
//   std::list<int> l = {1, 2, 3};
//   velk::reflect::Elements e(velk::reflect::ValueOf(l));
//   e.Len();         // 3
//   e.At(2).Int();   // 3
class Elements {
 public:
  // table, when given, holds the table of addresses, so that storage is
  // reused from one sequence to the next; it must outlive this reader.
  explicit Elements(const Value& seq, std::vector<const void*>* table = nullptr);
  Elements(const Elements&) = delete;
  Elements& operator=(const Elements&) = delete;

  std::int64_t Len() const { return len_; }
  // Contiguous: the elements lie one after the other, Elem()->Size() apart,
  // from Addr(0) on.
  bool Contiguous() const { return base_ != nullptr; }
  // Addr is the address of element i; At the element as Value::Index has
  // it (addressable where the element is the container's own storage).
  const void* Addr(std::int64_t i) const {
    if (base_ != nullptr) return base_ + static_cast<std::size_t>(i) * stride_;
    if (table_ != nullptr) return (*table_)[static_cast<std::size_t>(i)];
    return indexed(i);
  }
  Value At(std::int64_t i) const {
    if (i >= 0 && i < len_ && (base_ != nullptr || table_ != nullptr)) return Value(elem_, Addr(i), flags_);
    return atIndexed(i);
  }

 private:
  const void* indexed(std::int64_t i) const;
  Value atIndexed(std::int64_t i) const;

  Value seq_;
  const reflect::Type* elem_ = nullptr;
  std::int64_t len_ = 0;
  const char* base_ = nullptr;  // contiguous storage
  std::size_t stride_ = 0;
  std::vector<const void*>* table_ = nullptr;  // walked containers and sets
  std::vector<const void*> own_;
  std::uint8_t flags_ = 0;      // of every element reached by base_ or table_
};

}  // namespace velk::reflect

#endif  // VELK_REFLECT_VALUE_H_
