/*
 * Checks velk's matcher inside doctest assertions: the truth of a comparison, the text printed for
 * a match, a mismatch and an abort, and how plain values are shown. Most cases run in process, but
 * the last one starts this same program as a child, runs a case that fails on purpose and searches
 * its output. The define brings in doctest's implementation without a main and must come before
 * the first include that reaches doctest. The main below stores the program's path in self before
 * running the cases, because the child run needs it.
 */
#define DOCTEST_CONFIG_IMPLEMENT
#include "velk/doctest.h"

#include <doctest/doctest.h>

#include <sstream>
#include <string>
#include <vector>

#include "velk/internal/variation/variation.h"
#include "velk/internal/fixtures/child.h"
#include "velk/internal/fixtures/shop.h"

// As a user's file may: velk's names beside doctest's change neither.
using namespace velk;
using namespace doctest;

namespace {

using match::Equals;
using match::That;
using velk::internal::variation::ScopedSpacingFlavour;
using velk::testing_child::plainMarkers;
using velk::testing_child::runChild;

std::string self;  // the path of this program

using shop::dearPen;
using shop::pen;
const std::string penReport(shop::penReport);

// Goes through the stream operator of Comparison, so the tests see the description and, after a
// mismatch, the explanation joined to it by ", but ".
std::string printed(const match::Comparison& c) {
  std::ostringstream os;
  os << c;
  return os.str();
}

TEST_CASE("Equals explains a mismatch by the report") {
  ScopedSpacingFlavour flavour(true);
  CHECK(That(pen, Equals(pen)));
  CHECK(printed(That(pen, Equals(pen))) == "equals shop.Item{Name: \"pen\", Price: 2}");
  const auto mismatch = That(dearPen, Equals(pen));
  CHECK_FALSE(mismatch);
  CHECK(printed(mismatch) == "equals shop.Item{Name: \"pen\", Price: 2}, but differs (-want +got):\n" + penReport);
}

TEST_CASE("Values velk can print show with nothing written") {
  const demo_plain::Crate c{"box", {1, 2}};
  CHECK(std::string(doctest::toString(c).c_str()) == "demo_plain.Crate{Label: \"box\", Sizes: []int{1, 2}}");
  CHECK(std::string(doctest::toString(demo_plain::Serial(3)).c_str()) == "demo_plain.Serial{\u27EAnot shown\u27EB}");
}

TEST_CASE("Equals converts want and passes its options") {
  const std::vector<int> v{1, 2, 3};
  CHECK(That(v.size(), Equals(3)));
  CHECK(That(v, Equals(std::vector<int>{1, 2, 3})));
  // The transformer reduces both items to their Name, so the differing prices do not count and the
  // match holds.
  auto byName = velk::Transformer("Name", [](const shop::Item& i) { return i.Name; });
  CHECK(That(dearPen, Equals(pen, byName)));
}

TEST_CASE("Equals reports an abort as the mismatch") {
  const auto c = That(shop::Till(1), Equals(shop::Till(2)));
  CHECK_FALSE(c);
  // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
  // rest of the message open.
  CHECK(c.Explanation().rfind("velk aborted the comparison: cannot handle unexported field", 0) == 0);
}

TEST_CASE("The old spelling still compares, got first") {
  ScopedSpacingFlavour flavour(true);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  CHECK(velk::check::Equals(pen, pen));
  const velk::check::Comparison mismatch = velk::check::Equals(dearPen, pen);
  CHECK(&mismatch.explanation() == &mismatch.Explanation());
#pragma GCC diagnostic pop
  CHECK(printed(mismatch) == "equals shop.Item{Name: \"pen\", Price: 2}, but differs (-want +got):\n" + penReport);
}

// The case the test below runs in a child process, and expects to fail.
TEST_CASE("failing comparison" * doctest::skip()) {
  // CHECK goes on after a failure where REQUIRE would stop, so the child prints both the mismatch
  // and the abort.
  CHECK(That(dearPen, Equals(pen)));
  CHECK(That(shop::Till(1), Equals(shop::Till(2))));
}

TEST_CASE("A failing CHECK prints the report") {
  // The child needs --no-skip because the case is marked as skipped. The filter limits it to that
  // one case; without it the child would run this test too and start children of its own.
  const auto run = runChild("'" + self + "' --no-skip '--test-case=failing comparison'");
  INFO(run.output);
  CHECK(run.status != 0);
  const std::string out = plainMarkers(run.output);
  CHECK(out.find("equals shop.Item{Name: \"pen\", Price: 2}, but differs (-want +got):\n" + penReport) !=
        std::string::npos);
  CHECK(out.find("but velk aborted the comparison: cannot handle unexported field") != std::string::npos);
}

}  // namespace

int main(int argc, char* argv[]) {
  self = argv[0];
  doctest::Context context(argc, argv);
  return context.run();
}
