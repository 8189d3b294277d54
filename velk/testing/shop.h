// velk/testing/shop.h: the described types the framework tests compare.
// internal; for velk's own tests
#ifndef VELK_TESTING_SHOP_H_
#define VELK_TESTING_SHOP_H_

#include <boost/describe.hpp>

#include <string>
#include <string_view>

namespace shop {

struct Item {
  std::string Name;
  int Price = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Price))

// Till has a private field, which velk reads only with an Exporter: without
// one, comparing two tills aborts.
class Till {
 public:
  explicit Till(long cash) : cash_(cash) {}

 private:
  long cash_;
  BOOST_DESCRIBE_CLASS(Till, (), (), (), (cash_))
};

// pen and dearPen differ in their price; penReport is the report of
// velk::Diff(pen, dearPen) with ordinary spaces.
inline const Item pen{"pen", 2}, dearPen{"pen", 3};
inline constexpr std::string_view penReport =
    "  shop.Item{\n"
    "  \tName:  \"pen\",\n"
    "- \tPrice: 2,\n"
    "+ \tPrice: 3,\n"
    "  }\n";

}  // namespace shop

#endif  // VELK_TESTING_SHOP_H_
