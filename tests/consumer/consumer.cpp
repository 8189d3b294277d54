// Compares two values of a described struct and checks the whole report.
#include <boost/describe.hpp>
#include <iostream>
#include <string>

#include "velk/velk.h"

namespace shop {
struct Item {
  std::string Name;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Count))
}  // namespace shop

int main() {
  std::string report = velk::Diff(shop::Item{"pen", 1}, shop::Item{"pen", 2});
  // The marker column is padded with ordinary or with no-break spaces.
  for (std::size_t at; (at = report.find("\u00a0")) != std::string::npos;) report.replace(at, 2, " ");
  const std::string want =
      "  shop.Item{\n"
      "  \tName:  \"pen\",\n"
      "- \tCount: 1,\n"
      "+ \tCount: 2,\n"
      "  }\n";
  if (report != want) {
    std::cerr << "consumer: unexpected report:\n" << report << "want:\n" << want;
    return 1;
  }
  return 0;
}
