// Standard library types with a mapping of their own: pairs and tuples as
// records, the text types as one, durations and time points as counts with
// their unit, paths as texts; and enums described with Boost.Describe, and
// the addresses functions print.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bitset>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"

namespace demo {

// The values are 0, 1 and 2, so 7 can serve as a value without a name. The cast to it is well
// defined because a scoped enum has int as its fixed underlying type.
enum class Color { Red, Green, Blue };
BOOST_DESCRIBE_ENUM(Color, Red, Green, Blue)

enum Level : unsigned char { Low = 1, High = 9 };
BOOST_DESCRIBE_ENUM(Level, Low, High)

enum class Bare { A, B };

// Puts a described enum beside an undescribed one, so a single report shows how both are named.
struct Paint {
  Color C = Color::Red;
  Bare B = Bare::A;
};
BOOST_DESCRIBE_STRUCT(Paint, (), (C, B))

struct Flags {
  std::bitset<8> Mask;
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Flags, (), (Mask, N))

struct Job {
  // Timeout counts whole milliseconds and Spent holds fractional seconds, so one record covers
  // integer and floating counts with different units.
  std::chrono::milliseconds Timeout{0};
  std::chrono::duration<double> Spent{0};
  std::filesystem::path Dir;
  // Refers to text it does not own. The tests fill it from string literals, which live as long as
  // the program.
  std::string_view Name;
};
BOOST_DESCRIBE_STRUCT(Job, (), (Timeout, Spent, Dir, Name))

int twice(int v) { return 2 * v; }

}  // namespace demo

namespace velk {
namespace {

using ::testing::HasSubstr;
using internal::fixtures::ExpectInBothDirections;
using internal::fixtures::ReportOf;

TEST(StdTypes, Names) {
  struct Case {
    const reflect::Type* t;
    reflect::Kind kind;
    const char* name;
  } cases[] = {
      {reflect::TypeOf<std::pair<int, std::string>>(), reflect::Kind::Struct, "std.pair[int,string]"},
      {reflect::TypeOf<std::tuple<int, std::vector<double>, bool>>(), reflect::Kind::Struct,
       "std.tuple[int,[]float64,bool]"},
      {reflect::TypeOf<std::tuple<>>(), reflect::Kind::Struct, "std.tuple[]"},
      {reflect::TypeOf<std::chrono::milliseconds>(), reflect::Kind::Int64, "chrono.milliseconds"},
      {reflect::TypeOf<std::chrono::hours>(), reflect::Kind::Int64, "chrono.hours"},
      {reflect::TypeOf<std::chrono::duration<double>>(), reflect::Kind::Float64, "chrono.duration[float64,s]"},
      {reflect::TypeOf<std::chrono::duration<int, std::milli>>(), reflect::Kind::Int, "chrono.duration[int,ms]"},
      {reflect::TypeOf<std::chrono::duration<long, std::ratio<1, 3>>>(), reflect::Kind::Int64,
       "chrono.duration[int64,[1/3]s]"},
      {reflect::TypeOf<std::chrono::sys_seconds>(), reflect::Kind::Int64, "chrono.time_point[system_clock,seconds]"},
      {reflect::TypeOf<std::filesystem::path>(), reflect::Kind::String, "filesystem.path"},
      {reflect::TypeOf<demo::Color>(), reflect::Kind::Int, "demo.Color"},
  };
  // The expected names follow the exact type. A duration of int milliseconds is not
  // std::chrono::milliseconds, whose count is wider, so it is spelled out as its count type and
  // unit. A period of 1/3 second has no unit name and appears as a ratio before the s. The kind is
  // that of the count: Int64, Int or Float64.
  for (const Case& c : cases) {
    EXPECT_EQ(c.t->Kind(), c.kind) << c.name;
    EXPECT_EQ(c.t->String(), c.name);
  }
  const reflect::Type* pair = reflect::TypeOf<std::pair<int, std::string>>();
  EXPECT_EQ(pair->PkgPath(), "std");
  EXPECT_EQ(pair->Field(0).Name, "first");
  EXPECT_EQ(pair->Field(1).Name, "second");
  const reflect::Type* tuple = reflect::TypeOf<std::tuple<int, std::vector<double>, bool>>();
  // Stops the test if the count is wrong, since the field at index 2 is read right after.
  ASSERT_EQ(tuple->NumField(), 3);
  // Tuple elements have no names of their own, so the index after an underscore serves as one.
  EXPECT_EQ(tuple->Field(2).Name, "_2");
  // In Go a name that starts with an underscore is unexported, so it takes this check to show that
  // tuple fields are treated as open to comparison.
  EXPECT_TRUE(tuple->Field(2).IsExported());
  // The package path is the full namespace, while the printed name of the type carries only its
  // last part.
  EXPECT_EQ(reflect::TypeOf<std::filesystem::path>()->PkgPath(), "std::filesystem");
}

TEST(StdTypes, PairsAndTuplesAreRecords) {
  // The equal first field stays in the report as context, and the names are padded so that the
  // values line up.
  ExpectInBothDirections(std::pair<int, std::string>{1, "a"}, std::pair<int, std::string>{1, "b"},
                         "  std.pair[int,string]{\n"
                         "  \tfirst:  1,\n"
                         "- \tsecond: \"a\",\n"
                         "+ \tsecond: \"b\",\n"
                         "  }\n");
  ExpectInBothDirections(std::tuple<int, std::string, double>{1, "a", 2.5},
                         std::tuple<int, std::string, double>{2, "a", 2.5},
                         "  std.tuple[int,string,float64]{\n"
                         "- \t_0: 1,\n"
                         "+ \t_0: 2,\n"
                         "  \t_1: \"a\",\n"
                         "  \t_2: 2.5,\n"
                         "  }\n");
  // As map keys, ordered field by field, as std::pair orders them.
  std::map<std::pair<int, int>, int> mx = {{{1, 2}, 3}}, my = {{{1, 2}, 4}, {{0, 5}, 1}};
  // The key {0, 5} sorts before {1, 2} because 0 is less than 1. Its first field is zero and is
  // left out of the printed key, which is why it reads {second: 5}. The value under the shared key
  // appears as a removed and an added line.
  ExpectInBothDirections(mx, my,
                         "  map[std.pair[int,int]]int{\n"
                         "+ \t{second: 5}:           1,\n"
                         "- \t{first: 1, second: 2}: 3,\n"
                         "+ \t{first: 1, second: 2}: 4,\n"
                         "  }\n");
  // Parts held by reference are the objects referred to.
  int a = 1, b = 1;
  // a and b are different objects that both hold 1, so this would fail if the references were
  // compared as addresses.
  EXPECT_TRUE(Equal(std::tuple<int&>(a), std::tuple<int&>(b)));
  // With no fields there is nothing that could differ.
  EXPECT_TRUE(Equal(std::tuple<>(), std::tuple<>()));
}

TEST(StdTypes, TextTypesCompareAsOne) {
  // The two sides have different C++ types, yet the report has one heading, string, and no change
  // of type.
  ExpectInBothDirections(std::string_view("abc"), std::string("abd"),
                         "  string(\n"
                         "- \t\"abc\",\n"
                         "+ \t\"abd\",\n"
                         "  )\n");
  EXPECT_TRUE(Equal(std::string_view("abc"), std::string("abc")));
  // A literal is a char array with a terminating zero; it has to compare as the text abc without
  // that zero.
  EXPECT_TRUE(Equal(std::string("abc"), "abc"));
  EXPECT_TRUE(Equal(std::string_view("abc"), "abc"));
  // Held by interfaces: the held texts compare, whatever their types.
  std::variant<std::string, std::string_view> v1 = std::string("x"), v2 = std::string_view("x");
  // std::variant's own == would say false here, because the two hold different alternatives. The
  // comparison looks through to the held texts instead.
  EXPECT_TRUE(Equal(v1, v2));
  v2 = std::string_view("y");
  // Neither the variant nor the held types show up in the report, only the texts under string.
  EXPECT_EQ(ReportOf(v1, v2, true), "  string(\n- \t\"x\",\n+ \t\"y\",\n  )\n");
  std::string s = "x";
  std::string_view sv = "x";
  // The same rule through reflect::Any, with an owning string on one side and a view on the other.
  EXPECT_TRUE(Equal(reflect::Any(reflect::ValueOf(s)), reflect::Any(reflect::ValueOf(sv))));
  // A path is a text of a type of its own.
  EXPECT_FALSE(Equal(std::filesystem::path("a"), std::string("a")));
}

TEST(StdTypes, DescribedEnumsShowTheirNames) {
  ExpectInBothDirections(demo::Color::Red, demo::Color::Blue,
                         "  demo.Color(\n"
                         "- \ts\"Red\",\n"
                         "+ \ts\"Blue\",\n"
                         "  )\n");
  // A value without a name is its number; undescribed enums are named
  // alike, from the values the compiler names.
  ExpectInBothDirections(demo::Paint{demo::Color::Green, demo::Bare::A},
                         demo::Paint{static_cast<demo::Color>(7), demo::Bare::B},
                         "  demo.Paint{\n"
                         "- \tC: s\"Green\",\n"
                         "+ \tC: 7,\n"
                         "- \tB: s\"A\",\n"
                         "+ \tB: s\"B\",\n"
                         "  }\n");
  // The underlying type is unsigned char, but the names are printed and not a character or a byte.
  ExpectInBothDirections(demo::Low, demo::High, "  demo.Level(\n- \ts\"Low\",\n+ \ts\"High\",\n  )\n");
  // Sequences of them show the names too, not rows of numbers.
  std::vector<demo::Color> x(70, demo::Color::Red), y(70, demo::Color::Blue);
  // The 70 elements make the sequence long enough to matter for the choice between one element per
  // line and several numbers in a row.
  const std::string d = ReportOf(x, y, true);
  EXPECT_THAT(d, HasSubstr("- \ts\"Red\",\n"));
  EXPECT_THAT(d, HasSubstr("+ \ts\"Blue\",\n"));
  // The same for an enum without a description. Here the removed and the added line must also
  // stand next to each other.
  EXPECT_THAT(ReportOf(std::vector<demo::Bare>(70, demo::Bare::A), std::vector<demo::Bare>(70, demo::Bare::B), true),
              HasSubstr("- \ts\"A\",\n+ \ts\"B\",\n"));
}

TEST(StdTypes, DurationsShowTheirUnit) {
  using namespace std::chrono_literals;
  // The count is printed as it is held: 1500ms is not turned into 1.5s, nor 2000ms into 2s.
  ExpectInBothDirections(1500ms, 2000ms, "  chrono.milliseconds(\n- \t1500ms,\n+ \t2000ms,\n  )\n");
  // The 2s given for Timeout converts to the field's own type without loss and so prints as
  // 2000ms. Spent counts in double and keeps its fraction.
  ExpectInBothDirections(demo::Job{1500ms, std::chrono::duration<double>(1.5), "/tmp/a", "n"},
                         demo::Job{2s, std::chrono::duration<double>(2.25), "/tmp/b", "n"},
                         "  demo.Job{\n"
                         "- \tTimeout: 1500ms,\n"
                         "+ \tTimeout: 2000ms,\n"
                         "- \tSpent:   1.5s,\n"
                         "+ \tSpent:   2.25s,\n"
                         "- \tDir:     \"/tmp/a\",\n"
                         "+ \tDir:     \"/tmp/b\",\n"
                         "  \tName:    \"n\",\n"
                         "  }\n");
  // Durations of different units are different types, whatever they count.
  EXPECT_FALSE(Equal(std::chrono::minutes(2), std::chrono::seconds(120)));
  // The counterpart to the line above: with the same unit, equal counts are equal.
  EXPECT_TRUE(Equal(std::chrono::seconds(120), std::chrono::seconds(120)));
  // A time point shows the time since its clock's epoch as a count with a unit, not as a calendar
  // date.
  ExpectInBothDirections(std::chrono::sys_seconds(10s), std::chrono::sys_seconds(11s),
                         "  chrono.time_point[system_clock,seconds](\n- \t10s,\n+ \t11s,\n  )\n");
  // The micro sign is written as an escape, so the expected bytes do not depend on how an editor
  // saves the file. The count is int, so this is not std::chrono::microseconds and its name is
  // spelled out.
  ExpectInBothDirections(std::chrono::duration<int, std::micro>(3), std::chrono::duration<int, std::micro>(4),
                         "  chrono.duration[int,\u00b5s](\n- \t3\u00b5s,\n+ \t4\u00b5s,\n  )\n");
  std::vector<std::chrono::seconds> rx(80, 1s), ry(80, 2s);
  // Long sequences of durations are packed several to a line, unlike those of enums, and each
  // value keeps its unit there.
  EXPECT_THAT(ReportOf(rx, ry, true), HasSubstr("1s, 1s, 1s"));
}

TEST(StdTypes, BitsetsAreBits) {
  // The leftmost character is the highest bit, in the constructor's text as in the report. The two
  // values differ only in bit 0.
  ExpectInBothDirections(std::bitset<8>("00101100"), std::bitset<8>("00101101"),
                         "  std.bitset[8](\n- \t0b00101100,\n+ \t0b00101101,\n  )\n");
  // 3 and 2 are 11 and 10 in binary, padded with zeros to the full width of eight bits.
  ExpectInBothDirections(demo::Flags{std::bitset<8>(3), 1}, demo::Flags{std::bitset<8>(2), 1},
                         "  demo.Flags{\n- \tMask: 0b00000011,\n+ \tMask: 0b00000010,\n  \tN:    1,\n  }\n");
  // One leaf, however many bits, and never in the rows of a sequence.
  std::bitset<100> a, b;
  a.set(70);
  // The highest bit is printed first: 29 zeros for bits 99 down to 71, then the 1 of bit 70, then
  // 70 zeros for bits 69 down to 0, which makes 100 digits.
  EXPECT_EQ(ReportOf(a, b, true), "  std.bitset[100](\n- \t0b" + std::string(29, '0') + "1" + std::string(70, '0') +
                                      ",\n+ \t0b" + std::string(100, '0') + ",\n  )\n");
  EXPECT_TRUE(Equal(a, a));
  const reflect::Type* t = reflect::TypeOf<std::bitset<8>>();
  EXPECT_EQ(t->String(), "std.bitset[8]");
  // Reflection still sees an array of eight elements, although a report prints the value as one
  // leaf.
  EXPECT_EQ(t->Kind(), reflect::Kind::Array);
  EXPECT_EQ(t->Len(), 8);
  std::bitset<8> three(3);
  // Index counts from the lowest bit, opposite to the printed order. 3 sets bits 0 and 1, so index
  // 1 is true and index 2 is false.
  EXPECT_TRUE(reflect::ValueOf(three).Index(1).Bool());
  EXPECT_FALSE(reflect::ValueOf(three).Index(2).Bool());
}

TEST(StdTypes, FunctionsPrintTheirCodeAddress) {
  // One function held in two variables prints one address: its code's.
  int (*f)(int) = &demo::twice;
  int (*g)(int) = &demo::twice;
  // The address changes from build to build and %p is formatted by the C library, so the expected
  // text is made at run time in the same form. snprintf cuts off at the buffer's size and does not
  // write past it.
  const std::string code = "\u27EA" + [] {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", reinterpret_cast<void*>(&demo::twice));
    return std::string(buf);
  }() + "\u27EB";
  const std::string d = ReportOf(f, g, true);
  // f and g point to the same function and still appear as a removed and an added line: non-null
  // functions are not taken as equal, even with the same address. If the variables' own addresses
  // were printed, the two lines would differ.
  EXPECT_EQ(d, "  (func(int) int)(\n- \t" + code + ",\n+ \t" + code + ",\n  )\n");
  // A std::function that holds a plain function prints that function's.
  std::function<int(int)> h = &demo::twice;
  // The other side is an empty std::function, so h is reported as removed and its address can be
  // looked for on that line.
  EXPECT_THAT(ReportOf(h, std::function<int(int)>(), true), HasSubstr("- \t" + code + ",\n"));
}

}  // namespace
}  // namespace velk
