/*
 * Checks the exact one-line text Format gives for scalars, texts, containers, absent values and a
 * pointer cycle, then that the spacing flavour doesn't alter it.
 */
#include "velk/format.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/internal/fixtures/types.h"
#include "velk/internal/variation/variation.h"

namespace velk {
namespace {

TEST(Format, OneValueInTheReportNotation) {
  // The node points to itself, so formatting must end with a back reference instead of recursing
  // forever.
  demo::Node cycle{1, nullptr};
  cycle.Next = &cycle;
  // Forty zeros exceed the length limit: the expected text shows sixteen, then "...".
  std::vector<int> many(40);
  const char* absent = nullptr;
  struct Case {
    // Holds the row's own source line, so a failure in the shared loop names its case.
    int line;
    std::string got, want;
  };
  const Case cases[] = {
      {__LINE__, Format(5), "5"},
      {__LINE__, Format(2.5), "2.5"},
      {__LINE__, Format("a\"b"), "`a\"b`"},
      {__LINE__, Format(std::string("pen")), "\"pen\""},
      {__LINE__, Format(absent), "nil"},
      {__LINE__, Format(nullptr), "nil"},
      {__LINE__, Format(std::vector<int>{1, 2}), "[]int{1, 2}"},
      {__LINE__, Format(std::map<std::string, int>{{"b", 2}, {"a", 1}}), "map[string]int{\"a\": 1, \"b\": 2}"},
      {__LINE__, Format(std::optional<int>()), "nil"},
      {__LINE__, Format(demo::Token{7}), "s\"tok\""},
      {__LINE__, Format(&cycle), "&⟪ref#0⟫demo.Node{V: 1, Next: &⟪ref#0⟫(...)}"},
      // Long values are cut as a report cuts them.
      {__LINE__, Format(many), "[]int{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ...}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << "line " << c.line;
}

TEST(Format, TheSameInBothSpacingFlavours) {
  const std::vector<std::string> lines = {"a", "b"};
  std::string ordinary, noBreak;
  {
    // The flavour is scoped, so Format must run inside the block.
    internal::variation::ScopedSpacingFlavour flavour(true);
    ordinary = Format(lines);
  }
  {
    internal::variation::ScopedSpacingFlavour flavour(false);
    noBreak = Format(lines);
  }
  EXPECT_EQ(ordinary, noBreak);
  // Agreement alone would also hold if both flavours gave the same wrong text, so the exact text
  // is checked too.
  EXPECT_EQ(ordinary, "[]string{\"a\", \"b\"}");
}

}  // namespace
}  // namespace velk
