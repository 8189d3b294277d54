/*
 * Checks the Equals matcher and velk's printing of values through the text that gtest ends up
 * showing. The helper explain turns one match into a string, so the tests of conversions, options
 * and aborts mostly compare its result, while the lines gtest composes itself are caught with
 * EXPECT_NONFATAL_FAILURE. The spacing of a report varies, so a test that compares report text
 * with a fixture fixes the flavour first. The closing namespace repeats the matching under several
 * using directives, where name lookup is what is tested.
 */
#include "velk/gtest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/opts.h"
#include "velk/internal/fixtures/shop.h"

namespace shop {
VELK_GTEST_PRINTER(Item)
}  // namespace shop

namespace velk {
namespace {

using internal::fixtures::FailureOf;
using internal::fixtures::NoBreak;
using internal::variation::ScopedSpacingFlavour;
using match::Equals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// explain is what Equals says when it matches got against want.
template <class T, class W, class... O>
std::string explain(const T& got, const W& want, const O&... opts) {
  ::testing::Matcher<const T&> m = Equals(want, opts...);
  ::testing::StringMatchResultListener listener;
  // Matching is a statement of its own because it fills the listener: within one + expression,
  // listener.str() could be evaluated first and come out empty.
  const bool matched = m.MatchAndExplain(got, &listener);
  return (matched ? "match: " : "mismatch: ") + listener.str();
}

using shop::dearPen;
using shop::pen;
using shop::penReport;

TEST(Equals, ExplainsAMismatchByTheReport) {
  // A match must leave the listener empty, so nothing may follow the prefix.
  EXPECT_EQ(explain(pen, pen), "match: ");
  // The header is the same in both spacing flavours; the report is as velk
  // draws it, no-break spaces and all.
  for (bool ordinary : {true, false}) {
    ScopedSpacingFlavour flavour(ordinary);
    const std::string report = ordinary ? std::string(penReport) : NoBreak(std::string(penReport));
    // explain takes got first, but the report puts want on the minus side: pen's price 2 is the
    // removed line and dearPen's 3 the added one.
    EXPECT_EQ(explain(dearPen, pen), "mismatch: differs (-want +got):\n" + report);
  }
}

TEST(Equals, FailureMessageOfExpectThat) {
  ScopedSpacingFlavour flavour(true);
  // The values print in velk's notation (VELK_GTEST_PRINTER), the report
  // verbatim: neither byte dumps nor escapes.
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(dearPen, Equals(pen)),
                          "Expected: equals shop.Item{Name: \"pen\", Price: 2}\n"
                          "  Actual: shop.Item{Name: \"pen\", Price: 3} (of type shop::Item), differs (-want +got):\n" +
                              std::string(penReport));
  // Not asks the matcher for its negated description, a separate wording that needs a check of its
  // own.
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(pen, Not(Equals(pen))), "Expected: differs from shop.Item{Name: \"pen\", Price: 2}");
}

TEST(Equals, PrintsDescribedTypesInVelkNotation) {
  EXPECT_EQ(::testing::PrintToString(pen), "shop.Item{Name: \"pen\", Price: 2}");
  // The outer braces and their inner spaces are gtest's container format; only the element is in
  // velk's notation.
  EXPECT_EQ(::testing::PrintToString(std::vector<shop::Item>{pen}), "{ shop.Item{Name: \"pen\", Price: 2} }");
}

struct Shelf {
  shop::Item item;
  std::optional<long> count;
};

}  // namespace
}  // namespace velk

// Types nothing was written for: gtest's lines show them as velk does.
namespace plain {
struct Crate {
  std::string Label;
  std::vector<int> Sizes;
};
enum class Size { Small, Large };
// The private field and the constructor keep Serial from being an aggregate, so its value cannot
// be listed like Crate's fields; the printer has to say so instead.
class Serial {
 public:
  explicit Serial(int n) : n_(n) {}
  bool operator==(const Serial&) const = default;

 private:
  int n_;
};
struct Own {
  int A = 0;
};
// Stands in Own's namespace so that argument-dependent lookup finds it from inside gtest.
inline std::ostream& operator<<(std::ostream& os, const Own&) { return os << "own"; }
}  // namespace plain

namespace velk {
namespace {

TEST(Printer, ValuesVelkCanPrintWithNothingWritten) {
  const plain::Crate c{"box", {1, 2}};
  EXPECT_EQ(::testing::PrintToString(c), "plain.Crate{Label: \"box\", Sizes: []int{1, 2}}");
  EXPECT_EQ(::testing::PrintToString(plain::Size::Large), "s\"Large\"");
  // The 3 must not appear: the brackets mark a value that the printer could not read.
  EXPECT_EQ(::testing::PrintToString(plain::Serial(3)), "plain.Serial{\u27EAnot shown\u27EB}");
  // Inside gtest's own containers, element by element; and a type that
  // prints itself keeps its printing.
  EXPECT_EQ(::testing::PrintToString(std::vector<plain::Crate>{c}), "{ plain.Crate{Label: \"box\", Sizes: []int{1, 2}} }");
  EXPECT_EQ(::testing::PrintToString(std::optional<plain::Size>(plain::Size::Small)), "(s\"Small\")");
  EXPECT_EQ(::testing::PrintToString(plain::Own{}), "own");
  // EXPECT_THAT's lines and EXPECT_EQ's.
  const plain::Crate d{"box", {1, 3}};
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(d, Equals(c)), "  Actual: plain.Crate{Label: \"box\", Sizes: []int{1, 3}} (of type plain::Crate)");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(plain::Size::Small, plain::Size::Large), "Which is: s\"Small\"");
  // Both lines in C++ where the matcher spells its report so.
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(d, Equals(c, velk::opts::CppNotation())),
                          "Expected: equals plain::Crate{.Label = \"box\", .Sizes = std::vector<int>{1, 2}}\n"
                          "  Actual: plain::Crate{.Label = \"box\", .Sizes = std::vector<int>{1, 3}} (of type plain::Crate)");
  // The same value is back in velk's notation, so the matcher's choice of C++ must not outlast the
  // failure it was made for.
  EXPECT_EQ(::testing::PrintToString(d), "plain.Crate{Label: \"box\", Sizes: []int{1, 3}}");
}

TEST(Equals, InsideOtherMatchers) {
  const std::vector<shop::Item> items = {pen, dearPen};
  EXPECT_THAT(items, ElementsAre(Equals(pen), Equals(dearPen)));
  EXPECT_THAT(items, Not(ElementsAre(Equals(pen), Equals(pen))));
  const Shelf shelf{pen, 4};
  EXPECT_THAT(shelf, ::testing::Field(&Shelf::item, Equals(pen)));
  // The int 4 is compared with the long inside the optional, so the conversion of want must work
  // behind another matcher too.
  EXPECT_THAT(shelf, ::testing::Field(&Shelf::count, ::testing::Optional(Equals(4))));

  ScopedSpacingFlavour flavour(true);
  ::testing::Matcher<const std::vector<shop::Item>&> both = ElementsAre(Equals(pen), Equals(pen));
  ::testing::StringMatchResultListener listener;
  // Called directly to read the explanation; gtest counts elements from 0, so element #1 is
  // dearPen, the second item.
  EXPECT_FALSE(both.MatchAndExplain(items, &listener));
  EXPECT_THAT(listener.str(), HasSubstr("whose element #1 doesn't match, differs (-want +got):\n" + std::string(penReport)));
}

TEST(Equals, ConvertsWantToTheTypeOfGotWhereNothingIsLost) {
  // most is what -1 wraps to as a size_t, so a plain cast of want would make the two falsely
  // equal.
  const std::size_t three = 3, most = std::numeric_limits<std::size_t>::max();
  // 44 is 300 modulo 256: narrowing 300 to unsigned char would give exactly this value.
  const unsigned char small = 44;
  const std::string abc = "abc";
  const std::unique_ptr<int> none;
  EXPECT_EQ(explain(three, 3), "match: ");
  EXPECT_EQ(explain(small, 44), "match: ");
  EXPECT_EQ(explain(1.0, 1), "match: ");
  EXPECT_EQ(explain(2, 2.0), "match: ");
  // 0.5 is exact in both float and double, unlike 0.1 below, whose float and double values differ.
  EXPECT_EQ(explain(0.5f, 0.5), "match: ");
  // Both are 2^53, which a double holds exactly.
  EXPECT_EQ(explain(9007199254740992.0, 1LL << 53), "match: ");
  EXPECT_EQ(explain(abc, "abc"), "match: ");
  // The two pointers differ, since the string owns its own storage, so this match has to come from
  // the text.
  EXPECT_EQ(explain(abc.c_str(), "abc"), "match: ");
  EXPECT_EQ(explain(std::string_view(abc), abc), "match: ");
  EXPECT_EQ(explain(std::optional<int>(3), 3), "match: ");
  EXPECT_EQ(explain(none, nullptr), "match: ");
  // A conversion that would change the value leaves it as it is: the values
  // then differ in type or in value.
  EXPECT_THAT(explain(most, -1), HasSubstr("mismatch: "));
  EXPECT_THAT(explain(small, 300), HasSubstr("mismatch: "));
  // Truncation would turn 2.5 into 2 and hide the difference.
  EXPECT_THAT(explain(2, 2.5), HasSubstr("mismatch: "));
  EXPECT_THAT(explain(0.1f, 0.1), HasSubstr("mismatch: "));
  // 1e300 is far outside int, where the cast itself is undefined, so the range has to be checked
  // before converting.
  EXPECT_THAT(explain(1, 1e300), HasSubstr("mismatch: "));
  // The largest long long, 2^63 - 1, has no exact double; it rounds to 2^63, which no longer fits
  // a long long on the way back.
  EXPECT_THAT(explain(1.0, std::numeric_limits<long long>::max()), HasSubstr("mismatch: "));
  EXPECT_THAT(explain(1.0f, 1e300), HasSubstr("mismatch: "));
  ScopedSpacingFlavour flavour(true);
  // Both numbers stand under one uint64, which shows that the int 4 took the type of got before
  // the diff.
  EXPECT_THAT(explain(three, 4), HasSubstr("  uint64(\n- \t4,\n+ \t3,"));
}

TEST(Equals, PassesItsOptionsToDiff) {
  // The cast to unsigned char matters: std::tolower is undefined for a negative char other than
  // EOF.
  auto lower = Transformer("Lower", [](const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  });
  EXPECT_EQ(explain(std::string("ABC"), "abc", lower), "match: ");
  EXPECT_EQ(explain(std::string("ABC"), "abc", Options{lower}), "match: ");
  EXPECT_THAT(explain(std::string("ABC"), "abc"), HasSubstr("mismatch: differs (-want +got):\n"));
  // Lowered, the texts are "abd" and "abc", still unequal, and the report must name the
  // transformer that was applied.
  EXPECT_THAT(explain(std::string("ABD"), "abc", lower), HasSubstr("Lower"));
}

TEST(Equals, ReportsInTheNotationItsOptionsChoose) {
  ScopedSpacingFlavour flavour(true);
  EXPECT_EQ(explain(dearPen, pen, velk::opts::CppNotation()),
            "mismatch: differs (-want +got):\n" + Diff(pen, dearPen, velk::opts::CppNotation()));
  // The check above takes its expected text from the same option and would pass even if that had
  // no effect; this one pins the C++ spelling.
  EXPECT_THAT(explain(dearPen, pen, velk::opts::CppNotation()), HasSubstr("shop::Item{"));
  // The wanted value in the Expected: line too.
  ::testing::Matcher<const shop::Item&> m = Equals(pen, velk::opts::CppNotation());
  EXPECT_EQ(::testing::DescribeMatcher<const shop::Item&>(m), "equals shop::Item{.Name = \"pen\", .Price = 2}");
  // The notation must also be found when it is nested in an Options list.
  EXPECT_EQ(::testing::DescribeMatcher<const shop::Item&>(Equals(pen, velk::Options{velk::opts::CppNotation()})),
            "equals shop::Item{.Name = \"pen\", .Price = 2}");
}

TEST(Equals, ReportsAnAbortAsTheMismatch) {
  const shop::Till a(1), b(2);
  const std::string message = FailureOf([&] { Diff(a, b); });
  // The checks below build on this message, so the test ends here if Diff failed in some other
  // way.
  ASSERT_THAT(message, HasSubstr("cannot handle unexported field"));
  // That a string comes back at all shows that the matcher turns the exception into a mismatch
  // instead of letting it escape.
  EXPECT_EQ(explain(a, b), "mismatch: velk aborted the comparison: " + message);
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(a, Equals(b)), "velk aborted the comparison: " + message);
}

TEST(Equals, OldSpellingStillMatches) {
  ScopedSpacingFlavour flavour(true);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  EXPECT_THAT(pen, velk::testing::Equals(pen));
  // The old spelling must convert want as well: an int 2 against a size_t.
  EXPECT_THAT(std::size_t{2}, velk::testing::Equals(2));
  EXPECT_NONFATAL_FAILURE(EXPECT_THAT(dearPen, velk::testing::Equals(pen)),
                          "differs (-want +got):\n" + std::string(penReport));
#pragma GCC diagnostic pop
}

}  // namespace
}  // namespace velk

// A user's file that says `using namespace velk;` beside gtest's own
// directive: testing:: still names gtest alone, and an unqualified Equals
// is velk::match::Equals, not the deprecated testing::Equals (which would
// warn, and warnings are errors here).
namespace users {
using namespace velk;
using namespace velk::match;
using namespace testing;

TEST(Equals, BesideUsingNamespaceTesting) {
  const std::vector<shop::Item> items = {shop::pen, shop::dearPen};
  EXPECT_THAT(items, testing::ElementsAre(match::Equals(shop::pen), testing::_));
  EXPECT_THAT(items, ElementsAre(Equals(shop::pen), Not(Equals(shop::pen))));
  ::testing::Matcher<const shop::Item&> m = Equals(shop::pen);
  EXPECT_TRUE(m.Matches(shop::pen));
}

}  // namespace users
