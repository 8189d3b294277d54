// IgnoreFields takes the names of fields as texts.
#include "velk/velk.h"
#include "velk/opts.h"

struct Point {
  int X = 0;
};
BOOST_DESCRIBE_STRUCT(Point, (), (X))

int main() {
  auto opt = velk::opts::IgnoreFields<Point>(1);
  return velk::Equal(Point{}, Point{}, opt) ? 0 : 1;
}
