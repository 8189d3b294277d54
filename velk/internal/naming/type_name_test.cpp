/*
 * Checks the printed names of reflected types against literal strings, in plain and in qualified
 * form, and the upper-case rule for exported names. The two tables go through TypeString; the
 * later tests call appendTypeName directly, for what TypeString does not expose: text already in
 * the buffer and the dropped "func". Each table row records its own source line, so that a failure
 * in the shared loop points at the row that caused it.
 */
#include "velk/internal/naming/type_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "velk/failure.h"
#include "velk/reflect/type_of.h"

namespace outer::geo {

// Its members do not show in the expected names, because a named type prints by name and is not
// spelled out.
struct Point {
  int X = 0;

 private:
  int tag_ = 0;
  BOOST_DESCRIBE_CLASS(Point, (), (X), (), (tag_))
};

enum class Axis { X, Y };

}  // namespace outer::geo

// Declared outside a namespace, so its package path is empty and both forms of its name are the
// same.
struct TopLevel {
  int A = 0;
};
BOOST_DESCRIBE_STRUCT(TopLevel, (), (A))

namespace velk::internal::naming {
namespace {

using reflect::TypeOf;

TEST(TypeString, UnnamedTypesBySpelling) {
  struct Case {
    int line;
    const reflect::Type* t;
    const char* want;
  };
  // Different C++ types may share one spelling: int*, a unique_ptr and an optional all print as a
  // pointer, "*T", and a variant prints as "interface{}" whatever its alternatives are. `const
  // char*` counts as a string, while `void*` is "unsafe.Pointer".
  const Case cases[] = {
      {__LINE__, TypeOf<bool>(), "bool"},
      {__LINE__, TypeOf<int>(), "int"},
      {__LINE__, TypeOf<char>(), "uint8"},
      {__LINE__, TypeOf<double>(), "float64"},
      {__LINE__, TypeOf<std::complex<float>>(), "complex64"},
      {__LINE__, TypeOf<std::string>(), "string"},
      {__LINE__, TypeOf<void*>(), "unsafe.Pointer"},
      {__LINE__, TypeOf<std::vector<int>>(), "[]int"},
      {__LINE__, TypeOf<std::vector<std::vector<char>>>(), "[][]uint8"},
      {__LINE__, TypeOf<std::array<int, 3>>(), "[3]int"},
      {__LINE__, TypeOf<int[4][2]>(), "[4][2]int"},
      {__LINE__, TypeOf<std::map<std::string, int>>(), "map[string]int"},
      {__LINE__, TypeOf<std::map<int, std::vector<int*>>>(), "map[int][]*int"},
      {__LINE__, TypeOf<int*>(), "*int"},
      {__LINE__, TypeOf<std::unique_ptr<std::string>>(), "*string"},
      {__LINE__, TypeOf<std::optional<std::array<bool, 2>>>(), "*[2]bool"},
      {__LINE__, TypeOf<std::function<void()>>(), "func()"},
      {__LINE__, TypeOf<std::function<bool(int, const std::string&)>>(), "func(int, string) bool"},
      {__LINE__, TypeOf<std::function<std::vector<int>(std::function<void(int)>)>>(), "func(func(int)) []int"},
      {__LINE__, TypeOf<int (*)(const char*, ...)>(), "func(string, ...) int"},
      {__LINE__, TypeOf<void (*)(...)>(), "func(...)"},
      {__LINE__, TypeOf<std::variant<int, std::string>>(), "interface{}"},
      {__LINE__, TypeOf<reflect::Any>(), "interface{}"},
      {__LINE__, TypeOf<std::vector<std::variant<std::monostate, int>>>(), "[]interface{}"},
  };
  for (const Case& c : cases) EXPECT_EQ(TypeString(c.t, false), c.want) << "line " << c.line;
}

TEST(TypeString, NamedTypesAndQualification) {
  struct Case {
    int line;
    const reflect::Type* t;
    const char* plain;
    const char* qualified;
  };
  // Qualification reaches named types at any depth and leaves the text around them alone:
  // "[]*geo.Point" differs from its qualified form just in the part after the star.
  const Case cases[] = {
      {__LINE__, TypeOf<outer::geo::Point>(), "geo.Point", R"("outer::geo".Point)"},
      {__LINE__, TypeOf<outer::geo::Axis>(), "geo.Axis", R"("outer::geo".Axis)"},
      {__LINE__, TypeOf<TopLevel>(), "TopLevel", "TopLevel"},  // no package path to quote
      {__LINE__, TypeOf<std::vector<outer::geo::Point*>>(), "[]*geo.Point", R"([]*"outer::geo".Point)"},
      {__LINE__, TypeOf<std::map<outer::geo::Axis, TopLevel>>(), "map[geo.Axis]TopLevel",
       R"(map["outer::geo".Axis]TopLevel)"},
      {__LINE__, TypeOf<std::function<outer::geo::Point(int)>>(), "func(int) geo.Point",
       R"(func(int) "outer::geo".Point)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TypeString(c.t, false), c.plain) << "line " << c.line;
    EXPECT_EQ(TypeString(c.t, true), c.qualified) << "line " << c.line;
  }
}

TEST(AppendTypeName, AppendsAndElidesFunc) {
  // The buffer starts with text, to show that the name is added behind it and replaces nothing.
  std::string b = "x ";
  appendTypeName(b, TypeOf<std::function<bool(int)>>(), false, true);
  EXPECT_EQ(b, "x (int) bool");
  // Only the outermost "func" is dropped.
  b.clear();
  appendTypeName(b, TypeOf<std::function<void(std::function<void()>)>>(), false, true);
  EXPECT_EQ(b, "(func())");
}

TEST(AppendTypeName, NoTypeAborts) {
  std::string b;
  // The abort arrives as a thrown Failure, and StrEq compares the whole message, not a part of it.
  EXPECT_THAT([&] { appendTypeName(b, nullptr, false, false); },
              testing::ThrowsMessage<Failure>(testing::StrEq("invalid kind: invalid")));
}

TEST(IsExported, ByTheFirstCharacter) {
  EXPECT_TRUE(IsExportedName("Name"));
  // One letter in two bytes of UTF-8: the rule looks at the decoded character, not at the first
  // byte.
  EXPECT_TRUE(IsExportedName("\xc3\x84nderung"));  // Ä
  EXPECT_FALSE(IsExportedName("name"));
  EXPECT_FALSE(IsExportedName("_Name"));
  EXPECT_FALSE(IsExportedName(""));
  // The literal is in two pieces because "\xffA" would be read as a single, longer hex escape. The
  // stray byte counts as the first character, so the "A" behind it does not make the name
  // exported.
  EXPECT_FALSE(IsExportedName("\xff" "A"));
}

}  // namespace
}  // namespace velk::internal::naming
