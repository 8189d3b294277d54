/*
 * Reads data of any type through a descriptor and an address. A reader first checks the kind, then
 * either loads raw bytes from the address or calls the type's entry in the operations table, and a
 * kind it does not serve ends in wrongKind. Navigation yields new handles onto data that already
 * exists, so they must not outlive it. The read-only mark is carried down to whatever is reached,
 * while the addressable mark is worked out again at most steps.
 */
#include "velk/reflect/value.h"

#include <complex>
#include <cstring>
#include <string>

#include "velk/internal/core/failure.h"
#include "velk/reflect/complex.h"

namespace velk::reflect {

namespace {

// Copying the bytes out avoids any demand on the alignment of p or on the type the storage was
// declared with.
template <class T>
T load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

// Declared noreturn, which is why the readers below may end a switch in this call without
// returning a value.
void Value::wrongKind(const char* op) const {
  internal::fail(std::string("call of Value.") + op + " on " + std::string(KindName(Kind())) + " value");
}

bool Value::Bool() const {
  if (Kind() != reflect::Kind::Bool) wrongKind("Bool");
  return load<bool>(ptr_);
}

// The descriptor's size picks the width to load, and the return type sign-extends it: two bytes
// holding 0xFFFE load as int16 -2 and come back as int64 -2.
std::int64_t Value::Int() const {
  if (!IsSignedInt(Kind())) wrongKind("Int");
  switch (type_->Size()) {
    case 1: return load<std::int8_t>(ptr_);
    case 2: return load<std::int16_t>(ptr_);
    case 4: return load<std::int32_t>(ptr_);
    default: return load<std::int64_t>(ptr_);
  }
}

// Widening here fills with zeros, so a single byte 0xFF gives 255, where Int would give -1 for the
// same byte in a signed type.
std::uint64_t Value::Uint() const {
  if (!IsUnsignedInt(Kind())) wrongKind("Uint");
  switch (type_->Size()) {
    case 1: return load<std::uint8_t>(ptr_);
    case 2: return load<std::uint16_t>(ptr_);
    case 4: return load<std::uint32_t>(ptr_);
    default: return load<std::uint64_t>(ptr_);
  }
}

double Value::Float() const {
  switch (Kind()) {
    case reflect::Kind::Float32: return load<float>(ptr_);
    case reflect::Kind::Float64: return load<double>(ptr_);
    default: wrongKind("Float");
  }
}

// Being a free function, it reaches the private wrongKind through detail::valueAccess.
std::complex<double> ComplexOf(const Value& v) {
  switch (v.Kind()) {
    case reflect::Kind::Complex64: {
      auto c = load<std::complex<float>>(v.UnsafeAddr());
      return {c.real(), c.imag()};
    }
    case reflect::Kind::Complex128: return load<std::complex<double>>(v.UnsafeAddr());
    default: detail::valueAccess::wrongKind(v, "Complex");
  }
}

// The view is passed on from the type's str operation without a copy here, so it is good only
// while the characters behind it live.
std::string_view Value::Str() const {
  if (Kind() != reflect::Kind::String) wrongKind("String");
  return detail::opsOf(type_).str(ptr_);
}

bool Value::IsNil() const {
  switch (Kind()) {
    case reflect::Kind::Ptr: return detail::opsOf(type_).target(ptr_) == nullptr;
    case reflect::Kind::Interface: return !detail::opsOf(type_).held(ptr_).IsValid();
    case reflect::Kind::Func: return detail::opsOf(type_).isNil(ptr_);
    case reflect::Kind::UnsafePointer: return load<const void*>(ptr_) == nullptr;
    case reflect::Kind::Map:
    case reflect::Kind::Set:
    case reflect::Kind::Slice: return false;  // C++ containers always exist
    default: wrongKind("IsNil");
  }
}

const void* Value::Pointer() const {
  switch (Kind()) {
    case reflect::Kind::Ptr: return detail::opsOf(type_).target(ptr_);
    case reflect::Kind::Map: return ptr_;
    case reflect::Kind::Slice: {
      // An empty slice has no element 0 to ask for, so it answers null before the index operation
      // runs.
      bool addressable = false;
      return Len() == 0 ? nullptr : detail::opsOf(type_).index(ptr_, 0, &addressable);
    }
    case reflect::Kind::Func: {
      const detail::TypeOps& ops = detail::opsOf(type_);
      // Nil is tested before the code operation is tried. A type without that operation is
      // identified by the address of the function object itself.
      if (ops.isNil(ptr_)) return nullptr;
      return ops.code != nullptr ? ops.code(ptr_) : ptr_;
    }
    case reflect::Kind::UnsafePointer: return load<const void*>(ptr_);
    default: wrongKind("Pointer");
  }
}

std::int64_t Value::Len() const {
  switch (Kind()) {
    case reflect::Kind::Array: return type_->Len();
    // Counts char units, not characters: a two-byte UTF-8 letter adds 2.
    case reflect::Kind::String: return static_cast<std::int64_t>(Str().size());
    case reflect::Kind::Slice:
    case reflect::Kind::Map:
    case reflect::Kind::Set: return detail::opsOf(type_).len(ptr_);
    default: wrongKind("Len");
  }
}

std::int64_t Value::Cap() const {
  switch (Kind()) {
    case reflect::Kind::Array: return type_->Len();
    case reflect::Kind::Slice: return detail::opsOf(type_).cap(ptr_);
    default: wrongKind("Cap");
  }
}

Value Value::Index(std::int64_t i) const {
  if (Kind() != reflect::Kind::Array && Kind() != reflect::Kind::Slice) wrongKind("Index");
  // The bounds check must come first, as the operation below receives i as it stands.
  if (i < 0 || i >= Len()) internal::fail("index out of range");
  bool addressable = false;
  const void* p = detail::opsOf(type_).index(ptr_, i, &addressable);
  // Only the read-only bit is inherited. An array seen through ValueOf has flags 0, so its
  // elements stay unaddressable, while a vector's elements can gain the mark even though the
  // vector's own handle lacks it.
  std::uint8_t f = flags_ & FlagReadOnly;
  // Slice elements live in the slice's own storage; array elements are
  // addressable when the array is.
  if (addressable && (Kind() == reflect::Kind::Slice || CanAddr())) f |= FlagAddressable;
  return Value(type_->Elem(), p, f);
}

// Chooses one of three ways to reach elements: a table of addresses, a base with a stride, or,
// with neither set, a call of the index operation per element.
Elements::Elements(const Value& seq, std::vector<const void*>* table) : seq_(seq) {
  const reflect::Kind k = seq.Kind();
  if (k != reflect::Kind::Array && k != reflect::Kind::Slice && k != reflect::Kind::Set) {
    detail::valueAccess::wrongKind(seq, "Elements");
  }
  const reflect::Type* t = seq.Type();
  const detail::TypeOps& ops = detail::opsOf(t);
  elem_ = t->Elem();
  // Elements of a slice or set live in the container's own storage; those
  // of an array are addressable when the array is.
  flags_ = seq.Flags() & Value::FlagReadOnly;
  if (k != reflect::Kind::Array || seq.CanAddr()) flags_ |= Value::FlagAddressable;
  if (ops.elements != nullptr) {
    // table_ may point at this object's own own_, so a member-wise copy would refer to the
    // source's vector; the class forbids copying.
    table_ = table != nullptr ? table : &own_;
    table_->clear();
    // Where the length itself needs a walk, reserving would cost a second pass, so the table just
    // grows and its final size gives len_.
    if (!ops.lenWalks) table_->reserve(static_cast<std::size_t>(seq.Len()));
    ops.elements(seq.UnsafeAddr(), *table_);
    len_ = static_cast<std::int64_t>(table_->size());
    return;
  }
  len_ = seq.Len();
  // An empty sequence has no first element, so base_ stays null and Contiguous() is false for it.
  // With 4-byte elements, Addr(2) is base_ plus 8 bytes.
  if (ops.contiguous && len_ > 0) {
    bool addressable = false;
    base_ = static_cast<const char*>(ops.index(seq.UnsafeAddr(), 0, &addressable));
    stride_ = elem_->Size();
  }
}

// Does no bounds check; whoever calls Addr must keep i from 0 to Len() - 1.
const void* Elements::indexed(std::int64_t i) const {
  bool addressable = false;
  return detail::opsOf(seq_.Type()).index(seq_.UnsafeAddr(), i, &addressable);
}

Value Elements::atIndexed(std::int64_t i) const {
  if (i < 0 || i >= len_) internal::fail("index out of range");
  if (base_ != nullptr || table_ != nullptr) return Value(elem_, Addr(i), flags_);
  bool addressable = false;
  const void* p = detail::opsOf(seq_.Type()).index(seq_.UnsafeAddr(), i, &addressable);
  // flags_ assumes elements with storage of their own, so the mark is taken off when the operation
  // reports otherwise: flags 3 become 2.
  return Value(elem_, p, addressable ? flags_ : flags_ & ~Value::FlagAddressable);
}

int Value::NumField() const {
  if (Kind() != reflect::Kind::Struct) wrongKind("NumField");
  return type_->NumField();
}

// i is not checked here and must lie below NumField(). Flags are only ever added: a non-public
// field of an addressable struct gets 1 | 2 = 3, and everything read beneath it stays read-only.
Value Value::Field(int i) const {
  if (Kind() != reflect::Kind::Struct) wrongKind("Field");
  const reflect::Field& f = type_->Field(i);
  std::uint8_t flags = flags_;
  if (!f.IsExported()) flags |= FlagReadOnly;
  return Value(f.Type, f.Addr(const_cast<void*>(ptr_)), flags);
}

// Appends to out without clearing it, so a caller reusing the vector must empty it first.
void Value::MapKeys(std::vector<Value>& out) const {
  if (Kind() != reflect::Kind::Map) wrongKind("MapKeys");
  // A vector of its own, not one the thread keeps: the thread's are gone
  // when a thread-local object's destructor compares.
  std::vector<const void*> raw;
  detail::opsOf(type_).keys(ptr_, raw);
  const reflect::Type* kt = type_->Key();
  std::uint8_t f = flags_ & FlagReadOnly;
  for (const void* k : raw) out.emplace_back(kt, k, f);
}

Value Value::MapIndex(const Value& key) const {
  if (Kind() != reflect::Kind::Map) wrongKind("MapIndex");
  // find takes a bare address and cannot tell its type, so the key's descriptor must be the very
  // one the map uses. Another type, or an invalid key, counts as absent.
  if (key.Type() != type_->Key()) return Value();
  const void* p = detail::opsOf(type_).find(ptr_, key.UnsafeAddr());
  // The entry is never marked addressable, and its read-only mark comes from the map, not from the
  // key.
  return p ? Value(type_->Elem(), p, flags_ & FlagReadOnly) : Value();
}

Value Value::Elem() const {
  switch (Kind()) {
    case reflect::Kind::Ptr: {
      const void* p = detail::opsOf(type_).target(ptr_);
      // A pointer's target is addressable, as in any dereference.
      return p ? Value(type_->Elem(), p, (flags_ & FlagReadOnly) | FlagAddressable) : Value();
    }
    case reflect::Kind::Interface: {
      Value v = detail::opsOf(type_).held(ptr_);
      // The flags the held value arrives with are replaced, not merged, so it is read-only exactly
      // when the interface was and never addressable.
      return v.IsValid() ? v.WithFlags(flags_ & FlagReadOnly) : v;
    }
    default: wrongKind("Elem");
  }
}

}  // namespace velk::reflect
