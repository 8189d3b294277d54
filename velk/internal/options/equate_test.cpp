// The equating options of velk/opts.h, through the public API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <type_traits>
#include <variant>
#include <vector>

#include "velk/internal/options/options.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"
#include "velk/opts.h"
#include "velk/opts/chrono.h"

namespace demo {

// Holds a double and a float, so that one EquateApprox option has to serve both widths within a
// single struct.
struct Sample {
  std::string Name;
  double Value = 0;
  float Gain = 0;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (Name, Value, Gain))

// ParseError is an error value: its text is what it means, and its members
// are its own.
class ParseError {
 public:
  // The line number tells apart two errors with the same text, which lets the tests show that it
  // does not count under EquateErrors.
  ParseError(int line, std::string what) : line_(line), what_(std::move(what)) {}
  std::string Error() const { return what_; }

 private:
  int line_;
  std::string what_;
  BOOST_DESCRIBE_CLASS(ParseError, (), (), (), (line_, what_))
};

struct Job {
  std::string Name;
  ParseError Err;
};
BOOST_DESCRIBE_STRUCT(Job, (), (Name, Err))

class Flaky {
 public:
  // Throws instead of giving a text, to show what happens when an option calls a user's function
  // that fails.
  std::string Error() const { throw std::runtime_error("no text"); }
  int Code = 0;
  BOOST_DESCRIBE_CLASS(Flaky, (), (Code), (), ())
};

// Ticket is equal by its number alone, as its operator== says.
class Ticket {
 public:
  Ticket(int number, std::string cache) : number_(number), cache_(std::move(cache)) {}
  // Leaves out cache_, so two tickets can be equal here and still differ member by member.
  bool operator==(const Ticket& o) const { return number_ == o.number_; }

 private:
  int number_;
  std::string cache_;
  BOOST_DESCRIBE_CLASS(Ticket, (), (), (), (number_, cache_))
};

// Collects four ways to hold nothing: an empty optional, a null unique_ptr, an optional of an
// optional, and a variant that starts at monostate.
struct Profile {
  std::optional<std::string> Nick;
  std::unique_ptr<std::vector<int>> Scores;
  // Has three states short of a real text: no outer value, an outer value that holds no inner one,
  // and an inner string that is empty.
  std::optional<std::optional<std::string>> Motto;
  std::variant<std::monostate, std::string> Note;
};
BOOST_DESCRIBE_STRUCT(Profile, (), (Nick, Scores, Motto, Note))

inline bool exactly(const double& a, const double& b) { return a == b; }

}  // namespace demo

namespace {

using velk::internal::fixtures::ExpectInBothFlavours;
using velk::internal::fixtures::FailureOf;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(EquateApprox, WithinAFractionOrAMargin) {
  struct {
    int line;
    double x, y, fraction, margin;
    bool equal;
  } cases[] = {
      {__LINE__, 1, 1, 0, 0, true},
      {__LINE__, 100, 101, 0.01, 0, true},      // 1 <= 0.01 * 100
      {__LINE__, 100, 101.5, 0.01, 0, false},
      {__LINE__, -100, -101, 0.01, 0, true},
      {__LINE__, 0, 1e-9, 0.5, 0, false},       // the fraction of zero is zero
      {__LINE__, 0, 1e-9, 0.5, 1e-8, true},     // the margin covers it
      {__LINE__, 0, 1e-9, inf, 0, false},       // an infinite fraction of zero is no margin
      {__LINE__, 0, 1e-9, inf, 1e-8, true},
      {__LINE__, 1, 1e300, inf, 0, true},
      {__LINE__, 1, 1.5, 0, 0.5, true},
      {__LINE__, 1, 1.5000001, 0, 0.5, false},
      {__LINE__, inf, inf, 0.1, 1, true},
      {__LINE__, inf, -inf, 0, inf, false},     // infinities only equal themselves
      {__LINE__, inf, 1e308, 1, inf, false},
      {__LINE__, nan, nan, 1, inf, false},      // NaN needs EquateNaNs
      {__LINE__, nan, 1, 1, inf, false},
  };
  // Each row runs in both argument orders, since the answer must not depend on which side is x.
  // For 100 and 101 with fraction 0.01 the limit is taken from the smaller magnitude: 0.01 * 100 =
  // 1, which the difference of 1 just meets, while 101.5 is 1.5 away and fails.
  for (const auto& c : cases) {
    EXPECT_EQ(velk::Equal(c.x, c.y, velk::opts::EquateApprox(c.fraction, c.margin)), c.equal) << "line " << c.line;
    EXPECT_EQ(velk::Equal(c.y, c.x, velk::opts::EquateApprox(c.fraction, c.margin)), c.equal) << "line " << c.line;
  }
  // float too, and the values inside structs and sequences.
  EXPECT_TRUE(velk::Equal(1.0f, 1.05f, velk::opts::EquateApprox(0.1, 0)));
  // Value and Gain each differ by about 0.0001, within their limits of 0.001 * 1 and 0.001 * 2.
  // Name has to match exactly, as the option does not concern strings.
  EXPECT_TRUE(velk::Equal(std::vector<demo::Sample>{{"a", 1, 2}}, std::vector<demo::Sample>{{"a", 1.0001, 2.0001f}},
                          velk::opts::EquateApprox(0.001, 0)));
}

TEST(EquateApprox, ReportsTheRealValues) {
  // Value is 0.0001 apart, within 0.001, and prints as an unchanged line with x's number. Gain is
  // 0.5 apart against a limit of 0.002, so both of its values show.
  const demo::Sample x{"a", 1, 2}, y{"a", 1.0001, 2.5f};
  ExpectInBothFlavours([&] { return velk::Diff(x, y, velk::opts::EquateApprox(0.001, 0)); },
                       "  demo.Sample{\n"
                       "  \tName:  \"a\",\n"
                       "  \tValue: 1,\n"
                       "- \tGain:  2,\n"
                       "+ \tGain:  2.5,\n"
                       "  }\n");
}

TEST(EquateApprox, Misuse) {
  // The arguments are checked when the option is built; no comparison is needed to get the
  // failure.
  EXPECT_EQ(FailureOf([] { velk::opts::EquateApprox(-0.1, 0); }),
            "velkopts.EquateApprox: fraction and margin must be non-negative numbers, not -0.1 and 0");
  // NaN is not below zero, so a plain test for negative numbers would let it pass; the message
  // shows that it is refused as well.
  EXPECT_EQ(FailureOf([] { velk::opts::EquateApprox(0, nan); }),
            "velkopts.EquateApprox: fraction and margin must be non-negative numbers, not 0 and NaN");
  // With another comparer of doubles, both are named.
  EXPECT_EQ(FailureOf([] { velk::Diff(1.0, 2.0, velk::opts::EquateApprox(0.1, 0), velk::Comparer(&demo::exactly)); }),
            "ambiguous set of applicable options at {float64}:\n\tComparer(velkopts.internal.approxEqual)\n\t"
            "Comparer(demo.exactly)\nconsider using filters to ensure at most one Comparer or Transformer may apply");
}

TEST(EquateNaNs, NaNEqualsNaNAndNothingElse) {
  // By the rules of floating point NaN is unequal even to itself, so without the option this pair
  // would differ.
  EXPECT_TRUE(velk::Equal(nan, nan, velk::opts::EquateNaNs()));
  EXPECT_TRUE(velk::Equal(std::nanf(""), std::nanf(""), velk::opts::EquateNaNs()));
  EXPECT_FALSE(velk::Equal(nan, 1.0, velk::opts::EquateNaNs()));
  // The option brings no tolerance: a difference of 1e-12 is still a difference.
  EXPECT_FALSE(velk::Equal(1.0, 1.0 + 1e-12, velk::opts::EquateNaNs()));
  // It takes the pairs EquateApprox leaves: together they are not ambiguous.
  const std::vector<double> x{1, nan, 3}, y{1.05, nan, 3};
  // Each option decides its own pairs: 1 and 1.05 are 0.05 apart, within 0.1 * 1, and the NaN pair
  // in the middle falls to EquateNaNs.
  const auto both = velk::Options{velk::opts::EquateNaNs(), velk::opts::EquateApprox(0.1, 0)};
  EXPECT_TRUE(velk::Equal(x, y, both));
  // The outer elements would pass; the NaN pair alone makes the vectors differ.
  EXPECT_FALSE(velk::Equal(x, y, velk::opts::EquateApprox(0.1, 0)));
  // Here 1 and 1.5 are 0.5 apart, over the limit of 0.1, and the NaN option does not help with
  // that.
  EXPECT_FALSE(velk::Equal(x, std::vector<double>{1.5, nan, 3}, both));
}

TEST(EquateEmpty, AbsentEqualsEmpty) {
  // Builds a fresh value at each call, because the unique_ptr member makes Profile movable but not
  // copyable.
  auto profile = [](bool absent) {
    demo::Profile p;
    if (!absent) {
      p.Nick = "";
      p.Scores = std::make_unique<std::vector<int>>();
      p.Motto = std::optional<std::string>("");
      // Moves the variant from monostate to its string alternative, which is then present but
      // empty.
      p.Note = std::string();
    }
    return p;
  };
  const demo::Profile absent = profile(true), empty = profile(false);
  // Shows first that the two profiles do differ by default, so that the equalities after it are
  // the option's doing.
  EXPECT_FALSE(velk::Equal(absent, empty));
  EXPECT_TRUE(velk::Equal(absent, empty, velk::opts::EquateEmpty()));
  EXPECT_TRUE(velk::Equal(empty, absent, velk::opts::EquateEmpty()));

  // One level down: an optional that holds an absent optional.
  demo::Profile inner = profile(true);
  // Fills the outer optional with an inner one that has no value, the state between `absent` and
  // `empty`.
  inner.Motto = std::optional<std::string>();
  EXPECT_TRUE(velk::Equal(inner, empty, velk::opts::EquateEmpty()));

  // Something is not empty: reported as without the option.
  demo::Profile some = profile(false);
  // Just Nick and Scores get contents. Motto and Note still differ as absent against empty, which
  // the option equates, so the report prints them as unchanged "nil" lines.
  some.Nick = "kay";
  some.Scores->push_back(1);
  ExpectInBothFlavours([&] { return velk::Diff(absent, some, velk::opts::EquateEmpty()); },
                       "  demo.Profile{\n"
                       "- \tNick:   nil,\n"
                       "+ \tNick:   &\"kay\",\n"
                       "- \tScores: nil,\n"
                       "+ \tScores: &[]int{1},\n"
                       "  \tMotto:  nil,\n"
                       "  \tNote:   nil,\n"
                       "  }\n");
}

TEST(EquateErrors, ErrorsAreEqualByWhatTheySay) {
  // The texts agree and the line numbers, 3 and 7, do not, so the two are equal just when the text
  // decides.
  const demo::Job x{"load", {3, "bad input"}}, y{"load", {7, "bad input"}};
  // Without it, the members of an error are out of reach, and the message
  // points here.
  EXPECT_EQ(FailureOf([&] { velk::Diff(x, y); }),
            "cannot handle unexported field at {demo.Job}.Err.line_:\n\t\"demo\".ParseError\n"
            "consider using velkopts.EquateErrors to compare error values");
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::EquateErrors()));
  // The reverse case: the line number is 3 as in x, but another text makes the errors differ.
  const demo::Job z{"load", {3, "file not found"}};
  ExpectInBothFlavours([&] { return velk::Diff(x, z, velk::opts::EquateErrors()); },
                       "  demo.Job{\n"
                       "  \tName: \"load\",\n"
                       "- \tErr:  e\"bad input\",\n"
                       "+ \tErr:  e\"file not found\",\n"
                       "  }\n");
  // An Error() that throws: the exception reaches the caller as it is.
  EXPECT_THROW(velk::Equal(demo::Flaky{}, demo::Flaky{}, velk::opts::EquateErrors()), std::runtime_error);
}

TEST(EquateErrors, StandardErrorsByWhatTheyMean) {
  // One condition, two categories: equal only by what they mean.
  const std::error_code generic = std::make_error_code(std::errc::no_such_file_or_directory);
  // ENOENT is the number behind no_such_file_or_directory, so both codes carry one value and
  // differ in their category. std::error_code's own == compares the category too and calls them
  // unequal.
  const std::error_code system(ENOENT, std::system_category());
  EXPECT_FALSE(velk::Equal(generic, system));
  EXPECT_TRUE(velk::Equal(generic, system, velk::opts::EquateErrors()));
  // Within one category, codes for different conditions stay different under the option.
  EXPECT_FALSE(velk::Equal(generic, std::make_error_code(std::errc::permission_denied), velk::opts::EquateErrors()));
  ExpectInBothFlavours([&] { return velk::Diff(generic, std::make_error_code(std::errc::permission_denied)); },
                       "  std.error_code(\n"
                       "- \te\"No such file or directory\",\n"
                       "+ \te\"Permission denied\",\n"
                       "  )\n");
  // Two objects of one exception type with one message.
  auto boom = [] { return std::make_exception_ptr(std::runtime_error("boom")); };
  // Each call of boom() makes a new exception object, and exception_ptr's == asks whether both
  // point to the same object.
  EXPECT_FALSE(velk::Equal(boom(), boom()));
  EXPECT_TRUE(velk::Equal(boom(), boom(), velk::opts::EquateErrors()));
  // The message is the same, but the type of the exception counts as well: a runtime_error is not
  // a logic_error.
  EXPECT_FALSE(velk::Equal(boom(), std::make_exception_ptr(std::logic_error("boom")), velk::opts::EquateErrors()));
  // A null pointer stands for no exception and does not equal one that holds something; two null
  // pointers are equal even without the option.
  EXPECT_FALSE(velk::Equal(boom(), std::exception_ptr(), velk::opts::EquateErrors()));
  EXPECT_TRUE(velk::Equal(std::exception_ptr(), std::exception_ptr()));
  // Exceptions of other types are the same only as one object.
  auto number = [] { return std::make_exception_ptr(7); };
  // An int offers no message to compare, so two separately made exceptions stay unequal although
  // both hold 7.
  EXPECT_FALSE(velk::Equal(number(), number(), velk::opts::EquateErrors()));
  // Where the texts agree, the report shows the values themselves.
  ExpectInBothFlavours([&] { return velk::Diff(boom(), std::make_exception_ptr(std::logic_error("boom"))); },
                       "  std.exception_ptr(\n"
                       "- \tstd.runtime_error(\"boom\"),\n"
                       "+ \tstd.logic_error(\"boom\"),\n"
                       "  )\n");
}

TEST(EquateApproxTime, TimePointsAndDurationsWithinAMargin) {
  using namespace std::chrono;
  // A fixed instant rather than the current time, so that the report's digits can be written out
  // below.
  const system_clock::time_point t0{seconds(1700000000)};
  // The margin is inclusive: a distance of exactly 10 ms passes, in either order, and 11 ms does
  // not.
  EXPECT_TRUE(velk::Equal(t0, t0 + milliseconds(10), velk::opts::EquateApproxTime(milliseconds(10))));
  EXPECT_TRUE(velk::Equal(t0 + milliseconds(10), t0, velk::opts::EquateApproxTime(milliseconds(10))));
  EXPECT_FALSE(velk::Equal(t0, t0 + milliseconds(11), velk::opts::EquateApproxTime(milliseconds(10))));
  // Counts far apart do not overflow.
  EXPECT_FALSE(velk::Equal(system_clock::time_point::min(), system_clock::time_point::max(),
                           velk::opts::EquateApproxTime(hours(1))));
  // Other types only when named.
  const steady_clock::time_point s0{seconds(5)};
  // Without a template argument the option leaves steady_clock alone, so 1 ms counts as a
  // difference in spite of the margin of 1 s.
  EXPECT_FALSE(velk::Equal(s0, s0 + milliseconds(1), velk::opts::EquateApproxTime(seconds(1))));
  EXPECT_TRUE(velk::Equal(s0, s0 + milliseconds(1), velk::opts::EquateApproxTime<steady_clock::time_point>(seconds(1))));
  // The distance of 2 ms equals the margin, which is inclusive for durations too.
  EXPECT_TRUE(velk::Equal(milliseconds(3), milliseconds(5), velk::opts::EquateApproxTime<milliseconds>(milliseconds(2))));
  // Counts in fractions of a second work with a margin in another unit: 1.0 s and 1.4 s are 0.4 s
  // apart, less than 500 ms.
  EXPECT_TRUE(velk::Equal(duration<double>(1.0), duration<double>(1.4), velk::opts::EquateApproxTime<duration<double>>(
                                                                               milliseconds(500))));
  // The report shows both times as they are.
  // The system clock counts in nanoseconds in libstdc++, in microseconds in libc++.
  if constexpr (std::is_same_v<system_clock::duration, nanoseconds>) {
    // The 50 ms are five times the margin, so the times differ. In this unit they are 50000000,
    // which is what the second count adds to the first.
    ExpectInBothFlavours([&] { return velk::Diff(t0, t0 + milliseconds(50), velk::opts::EquateApproxTime(milliseconds(10))); },
                         "  chrono.time_point[system_clock,nanoseconds](\n"
                         "- \t1700000000000000000ns,\n"
                         "+ \t1700000000050000000ns,\n"
                         "  )\n");
  } else {
    // The same times in a coarser unit: 50 ms adds 50000 to the count, and the unit's sign is
    // written as an escape.
    ExpectInBothFlavours([&] { return velk::Diff(t0, t0 + milliseconds(50), velk::opts::EquateApproxTime(milliseconds(10))); },
                         "  chrono.time_point[system_clock,microseconds](\n"
                         "- \t1700000000000000\u00b5s,\n"
                         "+ \t1700000000050000\u00b5s,\n"
                         "  )\n");
  }
  // A negative margin is refused as the option is built, as with EquateApprox.
  EXPECT_EQ(FailureOf([] { velk::opts::EquateApproxTime(seconds(-1)); }),
            "velkopts.EquateApproxTime: the margin must not be negative");
}

TEST(EquateComparable, UsesTheTypesOwnEquality) {
  // The numbers match pairwise and the cached texts do not, so the vectors are equal just by the
  // operator== of Ticket.
  const std::vector<demo::Ticket> x{{1, "a"}, {2, "b"}}, y{{1, "x"}, {2, "y"}};
  // Without the option the engine goes into the members, finds them private and fails instead of
  // giving an answer.
  EXPECT_THAT(FailureOf([&] { velk::Equal(x, y); }), ::testing::HasSubstr("cannot handle unexported field"));
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::EquateComparable<demo::Ticket>()));
  // Now the texts match x and the second number, 3 against 2, does not: the number alone decides.
  EXPECT_FALSE(velk::Equal(x, std::vector<demo::Ticket>{{1, "a"}, {3, "b"}}, velk::opts::EquateComparable<demo::Ticket>()));
}

// Each option reaches exactly the types it can decide, so that elsewhere
// the engine keeps the paths it takes without options.
TEST(Equate, ReachOnlyTheirTypes) {
  using velk::reflect::TypeOf;
  // Reach is judged for a type by itself, not for what it contains: EquateApprox reaches double
  // but not a vector of doubles, whose elements are asked about separately. EquateEmpty reaches an
  // optional string, which can be present and empty, but not an optional int, which cannot.
  struct {
    int line;
    velk::Option opt;
    const velk::reflect::Type* type;
    bool reaches;
  } cases[] = {
      {__LINE__, velk::opts::EquateApprox(0.1, 0), TypeOf<double>(), true},
      {__LINE__, velk::opts::EquateApprox(0.1, 0), TypeOf<float>(), true},
      {__LINE__, velk::opts::EquateApprox(0.1, 0), TypeOf<int>(), false},
      {__LINE__, velk::opts::EquateApprox(0.1, 0), TypeOf<std::vector<double>>(), false},
      {__LINE__, velk::opts::EquateNaNs(), TypeOf<std::string>(), false},
      {__LINE__, velk::opts::EquateEmpty(), TypeOf<std::optional<std::string>>(), true},
      {__LINE__, velk::opts::EquateEmpty(), TypeOf<std::optional<int>>(), false},
      {__LINE__, velk::opts::EquateEmpty(), TypeOf<std::vector<int>>(), false},
      {__LINE__, velk::opts::EquateErrors(), TypeOf<demo::ParseError>(), true},
      {__LINE__, velk::opts::EquateErrors(), TypeOf<demo::Job>(), false},
      {__LINE__, velk::opts::EquateApproxTime(std::chrono::seconds(1)), TypeOf<std::chrono::seconds>(), false},
      {__LINE__, velk::opts::EquateComparable<demo::Ticket>(), TypeOf<demo::Ticket>(), true},
      {__LINE__, velk::opts::EquateComparable<demo::Ticket>(), TypeOf<std::string>(), false},
  };
  for (const auto& c : cases) {
    // Asks the record behind the public option with a type and no values, so the answer holds for
    // every pair of that type.
    EXPECT_EQ(velk::internal::engine::optionOf(c.opt)->record().mayApplyTo(c.type), c.reaches) << "line " << c.line;
  }
}

// Velk's own functions take their places in the schedule of the checks of
// user functions as the user's own would: beside EquateApprox, a user's
// comparer is called (twice at each check) as often as beside the same
// options made of user functions.
TEST(EquateApprox, TakesItsPlacesInTheScheduleOfChecks) {
  std::vector<demo::Sample> x;
  for (int i = 0; i < 40; ++i) x.push_back({"s" + std::to_string(i), i * 0.5, static_cast<float>(i)});
  // An equal copy, so that the comparison runs through all 40 samples and no early difference cuts
  // the count of calls short.
  const std::vector<demo::Sample> y = x;
  // Compares x and y under the given option together with a counting comparer of strings, and
  // returns how often that comparer ran. The counter is new for each run, and the comparer that
  // refers to it is gone before the function returns, so the reference does not outlive it.
  auto userCalls = [&](const velk::Option& approx) {
    int calls = 0;
    const auto names = velk::Comparer([&calls](const std::string& a, const std::string& b) {
      ++calls;
      return a == b;
    });
    EXPECT_TRUE(velk::Equal(x, y, approx, names));
    return calls;
  };
  // The argument is there for its type alone; its value is not used. One lambda thus yields the
  // double and the float version.
  auto asTheUsers = [](auto zero) {
    using T = decltype(zero);
    // Pairs with a NaN are filtered out, as EquateApprox leaves them to other options too.
    return velk::FilterValues([](const T& a, const T& b) { return !std::isnan(a) && !std::isnan(b); },
                              velk::Comparer([](const T& a, const T& b) {
                                // Both widths are measured in double, and the smaller magnitude
                                // sets the limit, so swapping a and b cannot change the result.
                                return std::fabs(double(a) - double(b)) <=
                                       0.1 * std::fmin(std::fabs(double(a)), std::fabs(double(b)));
                              }));
  };
  // One comparer for double and one for float, with the same fraction of 0.1 as the option they
  // are measured against.
  const int want = userCalls(velk::Options{asTheUsers(0.0), asTheUsers(0.0f)});
  // Comparing 40 names once each would give 40 calls. More than that proves that checks did run in
  // this comparison; without them the equality below would say nothing about their schedule.
  EXPECT_GT(want, 40);
  EXPECT_EQ(userCalls(velk::opts::EquateApprox(0.1, 0)), want);
}

}  // namespace

