// velk/format.h
//
// Format renders one value as velk's reports show a value whole: numbers in
// decimal, texts quoted, composites as their entries between braces behind
// their type name, pointers behind "&", absent values as nil. It is one
// line, and long values are cut with "..." at the same limits as a report
// of a difference, so that a printed value stays readable in a log.
//
//   velk::Format(demo::Address{"1 Main St", "Springfield", 12345});
//   // demo.Address{Street: "1 Main St", City: "Springfield", Zip: 12345}
//   velk::Format(std::vector<int>{1, 2});  // []int{1, 2}
//   velk::Format(5);                       // 5
#ifndef VELK_FORMAT_H_
#define VELK_FORMAT_H_

#include <string>

#include "velk/reflect/value.h"
#include "velk/velk.h"

namespace velk {

namespace internal {
std::string formatOne(const reflect::Value& v);
// formatOneAs is formatOne in the notation `options` choose (CppNotation).
std::string formatOneAs(const reflect::Value& v, const Option& options);
// choosesCppNotation: the options spell reports in C++.
bool choosesCppNotation(const Option& options);
}  // namespace internal

// Format returns x in the report notation, on one line. Pass nullptr for an
// absent value; a C string is formatted as the text it holds.
template <class T>
std::string Format(const T& x) {
  std::string text;
  return internal::formatOne(internal::operand(x, text));
}

}  // namespace velk

#endif  // VELK_FORMAT_H_
