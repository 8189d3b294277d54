/*
 * Checks which function types IsType accepts for each of five signature shapes, without calling
 * those functions. One table pairs type descriptors with the expected answers, and a loop puts
 * every row to IsType. A second test finds a method by name through reflection and hands its
 * function type to the same check.
 */
#include "velk/internal/signature/kinds.h"

#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <functional>
#include <string>

#include "velk/reflect/type_of.h"

namespace demo {

struct Point {
  int X = 0;
  bool Equal(const Point& o) const { return X == o.X; }
};
BOOST_DESCRIBE_STRUCT(Point, (), (X))

}  // namespace demo

namespace velk::internal::signature {
namespace {

using reflect::TypeOf;

TEST(IsType, KindsBySignature) {
  struct Case {
    // Null in the last row, where IsType has to answer false instead of reading through it.
    const reflect::Type* t;
    const char* text;
    bool tb, ttb, trb, tib, tr;
  };
  // A row can match several shapes: bool(int, int) passes ttb, trb and tib. trb also takes two
  // parameters of unlike types, while for tib their order matters: (int, any) passes and (any,
  // int) does not. tr needs one parameter and a result, so void(int) fails, and a variadic tail
  // fails every shape.
  const Case cases[] = {
      {TypeOf<bool (*)(int)>(), "bool(int)", true, false, false, false, true},
      {TypeOf<std::function<bool(const std::string&)>>(), "bool(string)", true, false, false, false, true},
      {TypeOf<bool (*)(const int&, int)>(), "bool(int, int)", false, true, true, true, false},
      {TypeOf<bool (*)(int, std::string)>(), "bool(int, string)", false, false, true, false, false},
      {TypeOf<bool (*)(int, reflect::Any)>(), "bool(int, any)", false, false, true, true, false},
      {TypeOf<bool (*)(reflect::Any, int)>(), "bool(any, int)", false, false, true, false, false},
      {TypeOf<int (*)(int, int)>(), "int(int, int)", false, false, false, false, false},
      {TypeOf<std::function<std::string(int)>>(), "string(int)", false, false, false, false, true},
      {TypeOf<int (*)(bool)>(), "int(bool)", false, false, false, false, true},
      {TypeOf<void (*)(int)>(), "void(int)", false, false, false, false, false},
      {TypeOf<bool (*)()>(), "bool()", false, false, false, false, false},
      {TypeOf<bool (*)(int, int, int)>(), "bool(int, int, int)", false, false, false, false, false},
      {TypeOf<bool (*)(int, ...)>(), "bool(int, ...)", false, false, false, false, false},
      {TypeOf<bool (*)(int, int, ...)>(), "bool(int, int, ...)", false, false, false, false, false},
      {TypeOf<int (*)(...)>(), "int(...)", false, false, false, false, false},
      {TypeOf<bool>(), "bool", false, false, false, false, false},
      {TypeOf<int*>(), "int*", false, false, false, false, false},
      {nullptr, "null", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsType(c.t, funcType::tbFunc), c.tb) << c.text;
    EXPECT_EQ(IsType(c.t, funcType::ttbFunc), c.ttb) << c.text;
    EXPECT_EQ(IsType(c.t, funcType::trbFunc), c.trb) << c.text;
    EXPECT_EQ(IsType(c.t, funcType::tibFunc), c.tib) << c.text;
    EXPECT_EQ(IsType(c.t, funcType::trFunc), c.tr) << c.text;
    // Rows that match a shape above must still answer false for the value 0.
    EXPECT_FALSE(IsType(c.t, static_cast<funcType>(0))) << c.text;
  }
}

TEST(IsType, EqualMethodIsEqualAssignable) {
  // The engine accepts a type's own Equal through its descriptor, receiver first.
  const reflect::Method* m = TypeOf<demo::Point>()->MethodByName("Equal");
  ASSERT_NE(m, nullptr);
  // Counting the receiver, the one declared parameter becomes the second, so Equal is judged as
  // bool(Point, Point).
  EXPECT_TRUE(IsType(m->Func, EqualAssignable));
}

}  // namespace
}  // namespace velk::internal::signature
