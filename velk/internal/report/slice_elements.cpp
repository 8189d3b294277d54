/*
 * Reads, compares and prints single elements of a sequence of booleans or numbers. The constructor
 * settles once how elements are reached: by base pointer and stride when they are contiguous,
 * otherwise through a shared reflect::Elements. Value comparison and printing both go through
 * at(), so its bounds check covers them too.
 */
#include "velk/internal/report/slice_elements.h"

#include <fmt/format.h>

#include "velk/internal/core/failure.h"
#include "velk/internal/literals/float.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/report/format_value.h"
#include "velk/reflect/complex.h"

namespace velk::internal::report {

using reflect::Kind;

bool isSimpleElementKind(Kind k) { return reflect::IsBoolOrNumber(k); }

std::int64_t elementChunkSize(const reflect::Type* elem) {
  if (elem->Kind() == Kind::Bool) return 16;
  switch (elem->Bits()) {
    case 8: return 16;
    case 16: return 12;
    default: return 8;
  }
}

sliceElements::sliceElements(const reflect::Value& v)
    : seq_(v), elem_(v.Type()->Elem()), kind_(elem_->Kind()), size_(v.Len()) {
  if (!isSimpleElementKind(kind_)) internal::assertionFailure();
  const reflect::detail::TypeOps& ops = reflect::detail::opsOf(v.Type());
  // An empty sequence has no element 0 to point at, so it takes the other branch and base_ stays
  // null.
  if (ops.contiguous && size_ > 0) {
    bool addressable = false;
    base_ = static_cast<const unsigned char*>(ops.index(v.UnsafeAddr(), 0, &addressable));
    stride_ = elem_->Size();
    const bool word = stride_ == 1 || stride_ == 2 || stride_ == 4 || stride_ == 8;
    // Size alone is not enough: a complex64 also fills 8 bytes. Floats and complex numbers keep
    // wordSize_ at 0 because -0 and +0 are equal with different bytes, and a NaN is unequal to its
    // own bytes.
    if (word && !reflect::IsFloat(kind_) && kind_ != Kind::Complex64 && kind_ != Kind::Complex128) wordSize_ = stride_;
  } else {
    elems_ = std::make_shared<const reflect::Elements>(v);
  }
}

reflect::Value sliceElements::at(std::int64_t i) const {
  // Must precede the cast below, which would turn a negative index into a huge offset.
  if (i < 0 || i >= size_) internal::assertionFailure();
  if (base_ != nullptr) return reflect::Value(elem_, base_ + static_cast<std::size_t>(i) * stride_);
  return elems_->At(i);
}

bool sliceElements::equalValues(std::int64_t i, const sliceElements& other, std::int64_t j) const {
  const reflect::Value a = at(i), b = other.at(j);
  // This side's kind picks the accessor for both values, so other must hold the same kind.
  switch (kind_) {
    case Kind::Bool: return a.Bool() == b.Bool();
    case Kind::Float32:
    case Kind::Float64: return a.Float() == b.Float();
    case Kind::Complex64:
    case Kind::Complex128: return reflect::ComplexOf(a) == reflect::ComplexOf(b);
    default: return reflect::IsSignedInt(kind_) ? a.Int() == b.Int() : a.Uint() == b.Uint();
  }
}

void sliceElements::append(std::string& out, std::int64_t i) const {
  appendNumber(out, i);
  if (const char* unit = reflect::detail::opsOf(elem_).unit) out += unit;
}

void sliceElements::appendNumber(std::string& out, std::int64_t i) const {
  namespace literals = internal::literals;
  const reflect::Value e = at(i);
  switch (kind_) {
    case Kind::Bool: out += e.Bool() ? "true" : "false"; return;
    case Kind::Uint8:
    case Kind::Uintptr: out += literals::FormatHex(e.Uint()); return;
    // Narrowed first so that the digits suit a float32: 0.1f printed as a double would read
    // 0.10000000149011612.
    case Kind::Float32: literals::AppendFloat32(out, static_cast<float>(e.Float())); return;
    case Kind::Float64: literals::AppendFloat64(out, e.Float()); return;
    case Kind::Complex64: {
      const std::complex<double> c = reflect::ComplexOf(e);
      literals::AppendComplex64(out, {static_cast<float>(c.real()), static_cast<float>(c.imag())});
      return;
    }
    case Kind::Complex128: literals::AppendComplex128(out, reflect::ComplexOf(e)); return;
    default:
      if (reflect::IsSignedInt(kind_)) {
        fmt::format_to(std::back_inserter(out), "{}", e.Int());
      } else {
        fmt::format_to(std::back_inserter(out), "{}", e.Uint());
      }
  }
}

}  // namespace velk::internal::report
