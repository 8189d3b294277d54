// velk/internal/report/cpp_notation_cases.h: the values the tests of the C++
// notation compare; internal, for velk's own tests.
//
// Each case is a pair of values; cpp_notation_pasted.h holds the "+" side of
// each case's report as C++, which cpp_notation_paste_test compiles and
// compares with the case's second value.
#ifndef VELK_INTERNAL_REPORT_CPP_NOTATION_CASES_H_
#define VELK_INTERNAL_REPORT_CPP_NOTATION_CASES_H_

#include <boost/describe.hpp>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cfg {
enum class Level { Debug, Info, Warn };
BOOST_DESCRIBE_ENUM(Level, Debug, Info, Warn)
enum class Mode { A = 1, B = 2 };
struct Endpoint {
  std::string Host;
  int Port = 0;
  Level Log = Level::Debug;
};
BOOST_DESCRIBE_STRUCT(Endpoint, (), (Host, Port, Log))
}  // namespace cfg

namespace demo {
struct Person {
  std::string Name;
  int Age = 0;
  char Grade = 'A';
  float Ratio = 0;
  std::optional<int> Badge;
};
BOOST_DESCRIBE_STRUCT(Person, (), (Name, Age, Grade, Ratio, Badge))
struct Node {
  int V = 0;
  Node* Next = nullptr;
};
BOOST_DESCRIBE_STRUCT(Node, (), (V, Next))
struct Team {
  std::string Name;
  std::vector<std::vector<cfg::Endpoint>> Shards;
};
BOOST_DESCRIBE_STRUCT(Team, (), (Name, Shards))
struct Entry {
  std::string Key;
  std::string_view View;
  std::map<std::string, int> Counts;
};
BOOST_DESCRIBE_STRUCT(Entry, (), (Key, View, Counts))
}  // namespace demo

namespace cases {

inline std::pair<demo::Person, demo::Person> person() {
  return {{"Ann", 30, 'A', 0.1f, {}}, {"Ann", 31, '\'', 0.25f, 7}};
}
inline std::pair<demo::Team, demo::Team> team() {
  return {{"core", {{{"a", 1}, {"b", 2, cfg::Level::Warn}}}}, {"core", {{{"a", 1}, {"c", 3, cfg::Level::Info}}}}};
}
inline std::pair<std::map<std::string, int>, std::map<std::string, int>> counts() {
  return {{{"a", 1}, {"b", 2}, {"c", 3}}, {{"b", 2}, {"c", 4}, {"d", 5}}};
}
inline std::pair<std::optional<int>, std::optional<int>> badge() { return {std::nullopt, 42}; }
inline std::pair<cfg::Level, cfg::Level> level() { return {cfg::Level::Debug, cfg::Level::Warn}; }
inline std::pair<std::string, std::string> text() { return {"a\"b\tc", "tab\there \"q\" back\\slash\n\x01"}; }
// Texts that hold a NUL, which would end a plain literal read as a C string:
// in fields, a map key, and a chunk of a long text.
inline std::pair<demo::Entry, demo::Entry> nulFields() {
  return {{"a", "v", {{"k", 1}}},
          {std::string("a\0b", 3), std::string_view("v\0", 2), {{std::string("k\0", 2), 1}, {"k", 2}}}};
}
inline std::pair<std::string, std::string> nulChunks() {
  return {std::string(100, 'x') + std::string(60, 'y'),
          std::string(100, 'x') + std::string(1, '\0') + std::string(60, 'y')};
}

}  // namespace cases

#endif  // VELK_INTERNAL_REPORT_CPP_NOTATION_CASES_H_
