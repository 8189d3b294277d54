/*
 * Checks the Catch2 matcher and the printing of values in two ways: by calling match, toString and
 * stringify directly, and by running this same executable again as a child whose comparisons fail
 * on purpose. main stores the program's path in self before the session starts, because the last
 * test builds the child's command from it. The macro has Catch2 compile its runner here but leave
 * main to this file, so it must precede the first include of catch.hpp, which velk/catch2.h brings
 * in.
 */
#define CATCH_CONFIG_RUNNER
#include "velk/catch2.h"

#include <catch2/catch.hpp>

#include <cstddef>
#include <string>
#include <vector>

#include "velk/internal/variation/variation.h"
#include "velk/opts.h"
#include "velk/internal/fixtures/child.h"
#include "velk/internal/fixtures/shop.h"

// As a user's file may: velk's names beside Catch's change neither.
using namespace velk;
using namespace Catch;

namespace {

using match::Equals;
using velk::internal::variation::ScopedSpacingFlavour;
using velk::testing_child::plainMarkers;
using velk::testing_child::runChild;

std::string self;  // the path of this program

using shop::dearPen;
using shop::pen;
const std::string penReport(shop::penReport);

TEST_CASE("Equals explains a mismatch by the report") {
  ScopedSpacingFlavour flavour(true);
  auto m = Equals(pen);
  CHECK(m.match(pen));
  CHECK(m.toString() == "equals shop.Item{Name: \"pen\", Price: 2}");
  // The text of toString depends on the match before it: after a failed one it gains the report,
  // so match has to be called first.
  auto mismatch = Equals(pen);
  CHECK_FALSE(mismatch.match(dearPen));
  CHECK(mismatch.toString() == "equals shop.Item{Name: \"pen\", Price: 2}, but differs (-want +got):\n" + penReport);
}

TEST_CASE("Values velk can print show with nothing written") {
  const demo_plain::Crate c{"box", {1, 2}};
  CHECK(std::string(Catch::Detail::stringify(c)) == "demo_plain.Crate{Label: \"box\", Sizes: []int{1, 2}}");
  CHECK(std::string(Catch::Detail::stringify(demo_plain::Serial(3))) == "demo_plain.Serial{\u27EAnot shown\u27EB}");
  // The value a matcher with CppNotation matched, in C++.
  const demo_plain::Crate d{"box", {1, 3}};
  auto m = Equals(c, velk::opts::CppNotation());
  CHECK_FALSE(m.match(d));
  // The C++ notation lasts for one print after the match: the same call on the next line is back
  // to the default, so these two checks cannot be swapped.
  CHECK(Catch::Detail::stringify(d) == "demo_plain::Crate{.Label = \"box\", .Sizes = std::vector<int>{1, 3}}");
  CHECK(Catch::Detail::stringify(d) == "demo_plain.Crate{Label: \"box\", Sizes: []int{1, 3}}");
}

TEST_CASE("Equals converts want and passes its options") {
  const std::vector<int> v{1, 2, 3};
  CHECK_THAT(v.size(), Equals(3));
  CHECK_THAT(v, Equals(std::vector<int>{1, 2, 3}));
  // Reduces each item to its name, so prices 3 and 2 are never compared and the two pens match.
  auto ignorePrice = velk::Transformer("Name", [](const shop::Item& i) { return i.Name; });
  CHECK_THAT(dearPen, Equals(pen, ignorePrice));
}

TEST_CASE("Equals reports an abort as the mismatch") {
  auto m = Equals(shop::Till(1));
  // The abort surfaces as a plain false from match, and its reason is kept for toString.
  CHECK_FALSE(m.match(shop::Till(2)));
  CHECK_THAT(m.toString(), Catch::Matchers::Contains("but velk aborted the comparison: cannot handle unexported field"));
}

TEST_CASE("The old spelling still matches") {
  ScopedSpacingFlavour flavour(true);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  CHECK_THAT(pen, velk::catch2::Equals(pen));
  // Spelling out the type checks that the old alias still names what the old Equals returns.
  velk::catch2::EqualsMatcher<shop::Item> m = velk::catch2::Equals(pen);
#pragma GCC diagnostic pop
  CHECK_FALSE(m.match(dearPen));
  CHECK(m.toString() == "equals shop.Item{Name: \"pen\", Price: 2}, but differs (-want +got):\n" + penReport);
}

// The cases the test below runs in a child process, and expects to fail.
TEST_CASE("failing comparison", "[.failing]") {
  // The dot in the tag hides this case from a default run; the child selects it by name. CHECK
  // lets the second comparison run after the first fails.
  CHECK_THAT(dearPen, Equals(pen));
  CHECK_THAT(shop::Till(1), Equals(shop::Till(2)));
}

TEST_CASE("A failing CHECK_THAT prints the report") {
  const auto run = runChild("'" + self + "' 'failing comparison'");
  CHECK(run.status != 0);
  const std::string out = plainMarkers(run.output);
  // Attaches the raw output, before plainMarkers, to a failure of the checks below.
  INFO(run.output);
  // Catch2 indents the expansion by two spaces, and shows the value as
  // velk does, where it has no printer of its own.
  CHECK_THAT(out, Catch::Matchers::Contains("  shop.Item{Name: \"pen\", Price: 3} equals shop.Item{Name: \"pen\", Price: 2}, but\n"
                                            "  differs (-want +got):\n"
                                            "    shop.Item{\n"
                                            "    \tName:  \"pen\",\n"
                                            "  - \tPrice: 2,\n"
                                            "  + \tPrice: 3,\n"
                                            "    }\n"));
  // It wraps lines at its console width too.
  CHECK_THAT(out, Catch::Matchers::Contains("but velk aborted the\n  comparison: cannot handle unexported field"));
}

}  // namespace

int main(int argc, char* argv[]) {
  self = argv[0];
  return Catch::Session().run(argc, argv);
}
