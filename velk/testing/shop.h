// velk/testing/shop.h: the described types the framework tests compare.
// internal; for velk's own tests
#ifndef VELK_TESTING_SHOP_H_
#define VELK_TESTING_SHOP_H_

#include <boost/describe.hpp>

#include <string>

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

}  // namespace shop

#endif  // VELK_TESTING_SHOP_H_
