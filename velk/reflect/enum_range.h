// velk/reflect/enum_range.h
//
// velk names the values of an enum that is not described by reading, at
// compile time, the enumerators of the values from EnumRange<E>::min to
// EnumRange<E>::max (within what E's underlying type holds): -128 to 255
// unless said otherwise. Values outside it, and values with no enumerator,
// print as numbers. To widen the range for one enum, specialise it:
//
//   template <>
//   struct velk::EnumRange<demo::HttpStatus> {
//     static constexpr long long min = 100, max = 599;
//   };
//
// An enum described with BOOST_DESCRIBE_ENUM is named from its description
// whatever the range.
#ifndef VELK_REFLECT_ENUM_RANGE_H_
#define VELK_REFLECT_ENUM_RANGE_H_

namespace velk {

template <class E>
struct EnumRange {
  static constexpr long long min = -128;
  static constexpr long long max = 255;
};

}  // namespace velk

#endif  // VELK_REFLECT_ENUM_RANGE_H_
