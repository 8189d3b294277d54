// The options users make: comparers, filters, ignores and exporters of a
// list of types, through the public API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"

namespace demo {

struct Reading {
  std::string Sensor;
  double Value = 0;
  int Id = 0;
};
BOOST_DESCRIBE_STRUCT(Reading, (), (Sensor, Value, Id))

class Vault {
 public:
  Vault(std::string name, long secret) : Name(std::move(name)), secret_(secret) {}
  std::string Name;

 private:
  long secret_;
  BOOST_DESCRIBE_CLASS(Vault, (), (Name), (), (secret_))
};

// Loop holds itself: the types a walk of it meets lead back to it.
struct Loop {
  std::vector<double> Reals;
  Loop* Next = nullptr;
};
BOOST_DESCRIBE_STRUCT(Loop, (), (Reals, Next))

inline bool sameSensor(const Reading& a, const Reading& b) { return a.Sensor == b.Sensor; }
inline bool firstBeatsSecond(const int& a, const int& b) { return a > b; }
inline bool nearlyEqual(const double& a, const double& b) { return std::abs(a - b) < 1e-6; }
inline bool sameInt(const int& a, const int& b) { return a == b; }

}  // namespace demo

namespace {

using ::testing::HasSubstr;
using velk::internal::fixtures::FailureOf;

bool isField(const velk::Path& p, const char* name) {
  return p.Last().Is<velk::StructField>() && p.Last().As<velk::StructField>().Name() == name;
}

// flagsOf records the result flags a reporter sees, in order.
class flagsOf final : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep) override {}
  void PopStep() override {}
  void Report(velk::Result r) override { seen.push_back(r); }
  std::vector<velk::Result> seen;
};

TEST(Comparer, DecidesEveryPairOfItsType) {
  const auto near = velk::Comparer(&demo::nearlyEqual);
  EXPECT_TRUE(velk::Equal(1.0, 1.0000001, near));
  EXPECT_FALSE(velk::Equal(1.0, 1.1, near));
  std::vector<demo::Reading> x = {{"a", 1.0, 1}, {"b", 2.0, 2}}, y = {{"a", 1.0000001, 1}, {"b", 2.0, 2}};
  EXPECT_FALSE(velk::Equal(x, y));
  EXPECT_TRUE(velk::Equal(x, y, near));
  EXPECT_TRUE(velk::Diff(x, y, near).empty());

  // Its verdicts are reported as a user function's, and leave the other
  // fields to their own rules.
  flagsOf r;
  velk::Equal(demo::Reading{"a", 1.0, 1}, demo::Reading{"a", 2.0, 1}, near, velk::Reporter(r));
  ASSERT_EQ(r.seen.size(), 3u);
  EXPECT_FALSE(r.seen[0].ByFunc());
  EXPECT_TRUE(r.seen[1].ByFunc());
  EXPECT_FALSE(r.seen[1].Equal());

  // A comparer of a whole struct, by a plain function.
  EXPECT_TRUE(velk::Equal(demo::Reading{"a", 1, 1}, demo::Reading{"a", 9, 9}, velk::Comparer(&demo::sameSensor)));
  // A comparer of a type that never occurs never applies.
  EXPECT_FALSE(velk::Equal(x[0], y[1], velk::Comparer([](const float&, const float&) { return true; })));
}

// A transformer's step names it, and its Option() is the transformer
// itself: a handle that keeps it alive and compares as the original does.
TEST(Transformer, ItsStepHandsBackTheTransformer) {
  class transformSteps final : public velk::ReporterInterface {
   public:
    void PushStep(velk::PathStep s) override {
      if (!s.Is<velk::Transform>()) return;
      name = s.As<velk::Transform>().Name();
      found = s.As<velk::Transform>().Option();
    }
    void PopStep() override {}
    void Report(velk::Result) override {}
    std::string name;
    velk::Option found;
  } r;
  const std::vector<std::string> x = {"ab", "c"}, y = {"xy", "cd"};
  std::string withOriginal;
  {
    const auto lengths = velk::Transformer("Len", [](const std::string& s) { return s.size(); });
    withOriginal = velk::Diff(x, y, lengths, velk::Reporter(r));
  }
  EXPECT_EQ(r.name, "Len");
  ASSERT_FALSE(withOriginal.empty());
  EXPECT_EQ(velk::Diff(x, y, r.found), withOriginal);
  EXPECT_TRUE(velk::Equal(std::string("ab"), std::string("xy"), r.found));
}

TEST(Comparer, AmbiguityAndMisuse) {
  // Checked now and then with the values swapped.
  EXPECT_EQ(FailureOf([] { velk::Diff(1, 2, velk::Comparer(&demo::firstBeatsSecond)); }),
            "non-deterministic or non-symmetric function detected: demo.firstBeatsSecond");
  // Two that apply at one place, each named; one of another type is not.
  EXPECT_EQ(FailureOf([] {
              velk::Diff(1, 2, velk::Comparer(&demo::sameSensor), velk::Comparer(&demo::sameInt),
                         velk::Comparer(&demo::sameInt));
            }),
            "ambiguous set of applicable options at {int}:\n\tComparer(demo.sameInt)\n\tComparer(demo.sameInt)\n"
            "consider using filters to ensure at most one Comparer or Transformer may apply");
  const std::string both = FailureOf([] {
    velk::Diff(1.0, 2.0, velk::Comparer(&demo::nearlyEqual),
               velk::Transformer("Round", [](const double& d) { return std::round(d); }));
  });
  EXPECT_THAT(both, HasSubstr("ambiguous set of applicable options at {float64}:\n\tComparer(demo.nearlyEqual)\n\t"
                              "Transformer(Round, "));
  // A comparer that throws: the exception reaches the caller as it is.
  auto throwing = velk::Comparer([](const int&, const int&) -> bool { throw std::out_of_range("cmp"); });
  EXPECT_THROW(velk::Equal(std::vector<int>{1, 2}, std::vector<int>{1, 3}, throwing), std::out_of_range);
}

TEST(Filters, IgnoreWhereAPathPredicateHolds) {
  const auto skipIds = velk::FilterPath([](const velk::Path& p) { return isField(p, "Id"); }, velk::Ignore());
  demo::Reading x{"a", 1, 1}, y{"a", 1, 2};
  EXPECT_TRUE(velk::Equal(x, y, skipIds));
  EXPECT_EQ(velk::Diff(x, y, skipIds), "");
  y.Value = 2;
  // The ignored field is left out of the report.
  const std::string report = velk::Diff(x, y, skipIds);
  EXPECT_THAT(report, HasSubstr("... // 1 ignored field\n"));
  EXPECT_THAT(report, ::testing::Not(HasSubstr("Id")));

  // Ignore needs a filter; an unfiltered one is refused however it is given.
  EXPECT_EQ(FailureOf([] { velk::Diff(1, 2, velk::Ignore()); }), "cannot use an unfiltered option: Ignore()");
  EXPECT_EQ(FailureOf([] { velk::Diff(1, 2, velk::Options{velk::Ignore()}); }),
            "cannot use an unfiltered option: Ignore()");
  // A filter of a list restricts each of its options.
  EXPECT_TRUE(velk::Equal(x, y, velk::FilterPath([](const velk::Path& p) { return p.Len() > 1; },
                                                 velk::Options{velk::Ignore()})));
}

TEST(Filters, ValuesFilterRestrictsAnOption) {
  // NaN equal to NaN, and nothing else changed.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto nans = velk::FilterValues([](const double& a, const double& b) { return std::isnan(a) && std::isnan(b); },
                                       velk::Comparer([](const double&, const double&) { return true; }));
  EXPECT_TRUE(velk::Equal(std::vector<double>{1, nan}, std::vector<double>{1, nan}, nans));
  EXPECT_FALSE(velk::Equal(std::vector<double>{1, nan}, std::vector<double>{2, nan}, nans));
  EXPECT_FALSE(velk::Equal(nan, 1.0, nans));

  // Two filtered comparers that never apply at one place are not ambiguous.
  const auto big = velk::FilterValues([](const int& a, const int& b) { return a > 100 && b > 100; },
                                      velk::Comparer([](const int&, const int&) { return true; }));
  EXPECT_TRUE(velk::Equal(std::vector<int>{101, 5}, std::vector<int>{999, 5}, big, nans));

  // The predicate is checked as comparers are.
  int calls = 0;
  const auto drifting = velk::FilterValues([&calls](const int&, const int&) { return ++calls % 2 == 0; }, velk::Ignore());
  EXPECT_EQ(FailureOf([&] { velk::Equal(1, 2, drifting); }).rfind("non-deterministic or non-symmetric function detected: ", 0),
            0u);
}

TEST(Filters, OnlyOptionsThatDecidePairsCanBeFiltered) {
  flagsOf r;
  EXPECT_EQ(FailureOf([&] { velk::FilterPath([](const velk::Path&) { return true; }, velk::Reporter(r)); }),
            "invalid option type: engine.reporter");
}

TEST(AllowUnexported, OpensExactlyTheListedTypes) {
  demo::Vault x("v", 1), y("v", 2);
  EXPECT_FALSE(velk::Equal(x, y, velk::AllowUnexported<demo::Vault>()));
  EXPECT_TRUE(velk::Equal(x, demo::Vault("v", 1), velk::AllowUnexported<demo::Reading, demo::Vault>()));
  EXPECT_THAT(FailureOf([&] { velk::Equal(x, y, velk::AllowUnexported<demo::Reading>()); }),
              HasSubstr("cannot handle unexported field at {demo.Vault}.secret_:"));
  // Or the private member is ignored.
  const auto skipSecret =
      velk::FilterPath([](const velk::Path& p) { return isField(p, "secret_"); }, velk::Ignore());
  EXPECT_TRUE(velk::Equal(x, y, skipSecret));
}

TEST(Options, ReachTypesThatHoldThemselves) {
  // Whichever of the types of a cycle the walk meets first, an option on a
  // part of one applies everywhere.
  const auto rounded = velk::Transformer("Round", [](const double& d) { return std::round(d); });
  demo::Loop x{{1.2}}, y{{1.4}};
  EXPECT_TRUE(velk::Equal(&x, &y, rounded));
  EXPECT_TRUE(velk::Equal(x, y, rounded));
  demo::Loop nx{{2.2}, &x}, ny{{1.9}, &y};
  EXPECT_TRUE(velk::Equal(&nx, &ny, rounded));
  EXPECT_TRUE(velk::Equal(nx, ny, rounded));
  EXPECT_TRUE(velk::Equal(std::vector<demo::Loop*>{&nx}, std::vector<demo::Loop*>{&ny}, rounded));
}

// An option that cannot apply to a subtree leaves its nodes to the paths
// taken without options: the same reports, counts and events.
TEST(Options, SubtreesNoOptionReachesAreComparedAsWithout) {
  std::vector<demo::Reading> x, y;
  for (int i = 0; i < 40; ++i) {
    x.push_back({"s" + std::to_string(i % 7), i * 0.5, i});
    y.push_back({"s" + std::to_string(i % 5), i * 0.5, i % 3 == 0 ? i : -i});
  }
  y.erase(y.begin() + 3);
  const std::map<std::string, std::vector<demo::Reading>> mx{{"a", x}, {"b", y}}, my{{"a", y}, {"c", x}};
  const auto unrelated = velk::Comparer([](const float& a, const float& b) { return a == b; });
  const auto onIds = velk::FilterPath([](const velk::Path& p) { return isField(p, "Id"); },
                                      velk::Comparer([](const int& a, const int& b) { return a == b; }));
  for (const velk::Option& opt : {unrelated, onIds}) {
    EXPECT_EQ(velk::Diff(x, y, opt), velk::Diff(x, y));
    EXPECT_EQ(velk::Diff(mx, my, opt), velk::Diff(mx, my));
    EXPECT_EQ(velk::Equal(x, y, opt), velk::Equal(x, y));
    flagsOf with, without;
    velk::Equal(mx, my, opt, velk::Reporter(with));
    velk::Equal(mx, my, velk::Reporter(without));
    ASSERT_EQ(with.seen.size(), without.seen.size());
    velk::internal::fixtures::ExpectSameWithoutShortcuts(mx, my, opt);
  }
}

}  // namespace

namespace demo {

struct Link {
  int V = 0;
  std::unique_ptr<Link> Next;
};
BOOST_DESCRIBE_STRUCT(Link, (), (V, Next))

}  // namespace demo

namespace {

// An option for a type that holds itself reaches the nodes of that type
// below the first: where it applies there, it decides them.
TEST(Options, ReachTypesThatHoldThemselvesBelowTheFirstNode) {
  auto chain = [](int last) {
    demo::Link head;
    head.Next = std::make_unique<demo::Link>();
    head.Next->V = 1;
    head.Next->Next = std::make_unique<demo::Link>();
    head.Next->Next->V = last;
    return head;
  };
  const demo::Link x = chain(2), y = chain(3);
  const auto belowTheHead = velk::FilterValues([](const demo::Link& a, const demo::Link& b) { return a.V > 0 && b.V > 0; },
                                               velk::Comparer([](const demo::Link&, const demo::Link&) { return true; }));
  EXPECT_FALSE(velk::Equal(x, y));
  EXPECT_TRUE(velk::Equal(x, y, belowTheHead));
  const auto onNext = velk::FilterPath([](const velk::Path& p) { return isField(p, "Next") && p.Len() > 3; },
                                       velk::Ignore());
  EXPECT_TRUE(velk::Equal(x, y, onNext));
  for (const velk::Option& opt : {belowTheHead, onNext}) velk::internal::fixtures::ExpectSameWithoutShortcuts(x, y, opt);
}

}  // namespace
