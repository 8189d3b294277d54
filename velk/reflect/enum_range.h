// velk/reflect/enum_range.h
//
// velk names the values of an enum that is not described by reading, at
// compile time, the enumerators of the values from its Min to its Max
// (within what E's underlying type holds): -128 to 255
// unless said otherwise. Values outside it, and values with no enumerator,
// print as numbers. To widen the range for one enum, specialise it:
//
//   template <>
//   struct velk::EnumRange<demo::HttpStatus> {
//     static constexpr long long Min = 100, Max = 599;
//   };
//
// An enum described with BOOST_DESCRIBE_ENUM is named from its description
// whatever the range.
#ifndef VELK_REFLECT_ENUM_RANGE_H_
#define VELK_REFLECT_ENUM_RANGE_H_

namespace velk {

template <class E>
struct EnumRange {
  static constexpr long long Min = -128;
  static constexpr long long Max = 255;
};

}  // namespace velk

#endif  // VELK_REFLECT_ENUM_RANGE_H_
