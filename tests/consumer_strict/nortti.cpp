// Built without RTTI (-fno-rtti) and with it: velk compares and names the
// types alike, to the byte of each report. With --print, prints the reports
// of every option (strict::compareEverything), which the two programs must
// print alike.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "everything.h"

namespace shop {
struct Item {
  std::string Name;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Count))

enum class Size { Small, Large };
BOOST_DESCRIBE_ENUM(Size, Small, Large)

template <class T>
struct Box {
  T Inside;
  Size Fit = Size::Small;
};
// The description covers the instantiation Box<Item> alone, since the macro is given a type, not
// the template; a Box of another type would need its own line.
BOOST_DESCRIBE_STRUCT(Box<Item>, (), (Inside, Fit))
}  // namespace shop

namespace {

// plain is the report with ordinary spaces in its marker column.
std::string plain(std::string report) {
  // U+00A0 is the two bytes C2 A0 in UTF-8, so replace takes out 2 bytes for one space; the loop
  // ends once find returns npos.
  for (std::size_t at; (at = report.find("\u00a0")) != std::string::npos;) report.replace(at, 2, " ");
  return report;
}

int failures = 0;

// A mismatch is counted, not fatal, so the remaining comparisons still run and main turns the
// count into the exit status.
void expect(const char* what, const std::string& got, const std::string& want) {
  if (got == want) return;
  ++failures;
  std::fprintf(stderr, "consumer_nortti: %s:\n%swant:\n%s", what, got.c_str(), want.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // Printing returns before the checks, so stdout holds the reports alone; plain evens out the
  // marker spaces, which could otherwise differ between the two programs.
  if (argc == 2 && std::string_view(argv[1]) == "--print") {
    std::fputs(plain(strict::compareEverything()).c_str(), stdout);
    return 0;
  }
  using shop::Box;
  using shop::Item;
  expect("struct", plain(velk::Diff(Item{"pen", 1}, Item{"pen", 2})),
         "  shop.Item{\n"
         "  \tName:  \"pen\",\n"
         "- \tCount: 1,\n"
         "+ \tCount: 2,\n"
         "  }\n");
  expect("template and enum",
         plain(velk::Diff(Box<Item>{{"pen", 1}, shop::Size::Small}, Box<Item>{{"pen", 1}, shop::Size::Large})),
         "  shop.Box<shop::Item>{\n"
         "  \tInside: {Name: \"pen\", Count: 1},\n"
         "- \tFit:    s\"Small\",\n"
         "+ \tFit:    s\"Large\",\n"
         "  }\n");
  // Both maps hold one key with first element 1, so only the second element, 2 against 3, may
  // carry markers.
  const std::map<std::string, std::vector<long>> m1{{"a", {1, 2}}}, m2{{"a", {1, 3}}};
  expect("map", plain(velk::Diff(m1, m2)),
         "  map[string][]int64{\n"
         "  \t\"a\": {\n"
         "  \t\t1,\n"
         "- \t\t2,\n"
         "+ \t\t3,\n"
         "  \t},\n"
         "  }\n");
  expect("C++ notation", plain(velk::Diff(m1, m2, velk::opts::CppNotation())),
         "  std::map<std::string, std::vector<std::int64_t>>{\n"
         "  \t{\"a\", {\n"
         "  \t\t1,\n"
         "- \t\t2,\n"
         "+ \t\t3,\n"
         "  \t}},\n"
         "  }\n");
  const std::chrono::steady_clock::time_point t0{};
  // One second is 1000000000 nanoseconds, the unit named in the expected type.
  expect("time point", plain(velk::Diff(t0, t0 + std::chrono::seconds(1))),
         "  chrono.time_point[steady_clock,nanoseconds](\n"
         "- \t0ns,\n"
         "+ \t1000000000ns,\n"
         "  )\n");
  // Only emptiness is tested here; the text itself can be compared through --print.
  expect("every option", strict::compareEverything().empty() ? "empty" : "a report", "a report");
  return failures == 0 ? 0 : 1;
}
