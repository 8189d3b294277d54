// velk/internal/report/slice_elements.h: the elements of sequences of simple kinds.
// internal; include velk/velk.h
//
// The element-list form of a sequence difference compares and prints the
// elements of an array or slice of booleans or numbers one by one. A
// sliceElements reads them in place, by the element kind: straight from
// memory when the elements lie side by side, through the value layer
// otherwise (std::vector<bool>, std::deque, lists).
//
//   std::vector<float> v = {0.1f, 2.5f};
//   sliceElements e(reflect::ValueOf(v));
//   std::string s;
//   e.append(s, 0);      // "0.1": a float32 at its own width
//   e.equal(1, e, 1);    // true
#ifndef VELK_INTERNAL_REPORT_SLICE_ELEMENTS_H_
#define VELK_INTERNAL_REPORT_SLICE_ELEMENTS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "velk/internal/diff/runs.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::report {

// isSimpleElementKind: booleans and numbers, the element kinds the
// element-list form handles.
bool isSimpleElementKind(reflect::Kind k);

// elementChunkSize is the number of elements per record of an element list:
// 16 for booleans and 8-bit numbers, 12 for 16-bit ones, 8 for the others.
std::int64_t elementChunkSize(const reflect::Type* elem);

class sliceElements {
 public:
  // v is an array or slice whose elements are of a simple kind.
  explicit sliceElements(const reflect::Value& v);

  std::int64_t size() const { return size_; }
  // equal compares element i with element j of other (of the same type) as
  // values: NaN is unequal to itself, -0 equals +0.
  bool equal(std::int64_t i, const sliceElements& other, std::int64_t j) const {
    // Integers and booleans side by side are equal exactly when their
    // bytes are: read in place.
    if (wordSize_ != 0 && other.wordSize_ == wordSize_ && i >= 0 && i < size_ && j >= 0 && j < other.size_) {
      const unsigned char* a = base_ + static_cast<std::size_t>(i) * stride_;
      const unsigned char* b = other.base_ + static_cast<std::size_t>(j) * stride_;
      switch (wordSize_) {
        case 1: return *a == *b;
        case 2: return load<std::uint16_t>(a) == load<std::uint16_t>(b);
        case 4: return load<std::uint32_t>(a) == load<std::uint32_t>(b);
        default: return load<std::uint64_t>(a) == load<std::uint64_t>(b);
      }
    }
    return equalValues(i, other, j);
  }
  // runForward is the number of equal elements (i + k of this, j + k of
  // other), k < n, before the first unequal pair; runBackward the same for
  // (i - 1 - k, j - 1 - k). Integers and booleans side by side are compared
  // a block at a time.
  std::int64_t runForward(std::int64_t i, const sliceElements& other, std::int64_t j, std::int64_t n) const {
    if (n <= 0) return 0;
    if (sideBySide(other)) {
      return diff::EqualBytesForward(reinterpret_cast<const char*>(base_) + static_cast<std::size_t>(i) * stride_,
                                     reinterpret_cast<const char*>(other.base_) + static_cast<std::size_t>(j) * stride_,
                                     stride_, n);
    }
    return diff::EqualRunForward([&](std::int64_t a, std::int64_t b) { return equal(a, other, b); }, i, j, n);
  }
  std::int64_t runBackward(std::int64_t i, const sliceElements& other, std::int64_t j, std::int64_t n) const {
    if (n <= 0) return 0;
    if (sideBySide(other)) {
      return diff::EqualBytesBackward(reinterpret_cast<const char*>(base_) + static_cast<std::size_t>(i) * stride_,
                                      reinterpret_cast<const char*>(other.base_) + static_cast<std::size_t>(j) * stride_,
                                      stride_, n);
    }
    return diff::EqualRunBackward([&](std::int64_t a, std::int64_t b) { return equal(a, other, b); }, i, j, n);
  }
  // append writes element i: integers in decimal, 8-bit unsigned ones in
  // 0x hex, booleans, floats and complex numbers in the default notation at
  // their own width, and the unit of a number that has one (1500ms).
  void append(std::string& out, std::int64_t i) const;
  // at is element i.
  reflect::Value at(std::int64_t i) const;

 private:
  void appendNumber(std::string& out, std::int64_t i) const;
  bool equalValues(std::int64_t i, const sliceElements& other, std::int64_t j) const;
  // sideBySide: both are integers or booleans of one size with nothing
  // between them, equal exactly when their bytes are.
  bool sideBySide(const sliceElements& other) const {
    return wordSize_ != 0 && other.wordSize_ == wordSize_ && stride_ == wordSize_ && other.stride_ == wordSize_;
  }
  template <class T>
  static T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  reflect::Value seq_;
  const reflect::Type* elem_ = nullptr;
  reflect::Kind kind_ = reflect::Kind::Invalid;
  std::int64_t size_ = 0;
  const unsigned char* base_ = nullptr;  // the first element, when contiguous
  std::size_t stride_ = 0;
  std::size_t wordSize_ = 0;  // with base_: the size of integer and boolean elements read in place
  std::shared_ptr<const reflect::Elements> elems_;  // otherwise (lists: walked once)
};

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_SLICE_ELEMENTS_H_
