// The spellings of an earlier release keep compiling, deprecated, until the
// next one removes them, and do what the new ones do.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "velk/velk.h"
#include "velk/velkopts.h"
#include "velk/velkopts/chrono.h"

namespace demo {

// One text field and one number field let the tests below place a difference in either kind and
// tell the two apart by the name of the step.
struct Account {
  std::string Owner;
  int Balance = 0;
};
BOOST_DESCRIBE_STRUCT(Account, (), (Owner, Balance))

}  // namespace demo

namespace {

TEST(DeprecatedSpellings, FormerOptionHeadersAndNamespace) {
  const std::vector<double> want{1.0, 2.0}, got{1.0, 2.05};
  // The second elements are 0.05 apart, within the 0.1 given, so the lists count as equal.
  EXPECT_TRUE(velk::Equal(want, got, velkopts::EquateApprox(0, 0.1)));
  EXPECT_EQ(velk::Diff(want, got, velkopts::EquateApprox(0, 0.1)),
            velk::Diff(want, got, velk::opts::EquateApprox(0, 0.1)));
  // The values are exactly as far apart as the one second allowed, so the limit itself still
  // counts as equal.
  EXPECT_TRUE(velk::Equal(std::chrono::seconds(1), std::chrono::seconds(2),
                          velkopts::EquateApproxTime<std::chrono::seconds>(std::chrono::seconds(1))));
}

TEST(DeprecatedSpellings, ResultFlags) {
  // The two arrays are paired by position: a flag must have the same index in both, and the loop
  // bound below must match their length.
  const velk::resultFlags old[] = {velk::reportEqual,    velk::reportUnequal, velk::reportByIgnore,
                                   velk::reportByMethod, velk::reportByFunc,  velk::reportByCycle};
  const velk::ResultFlags now[] = {velk::ReportEqual,    velk::ReportUnequal, velk::ReportByIgnore,
                                   velk::ReportByMethod, velk::ReportByFunc,  velk::ReportByCycle};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(old[i], now[i]) << i;
  const velk::Result r{velk::ReportUnequal | velk::ReportByFunc};
  EXPECT_EQ(r.flags, r.Flags());
  EXPECT_TRUE(r.ByFunc());
}

// oldReporter is a reporter as earlier releases wrote one: against
// reporterIface, reading a result's flags and a step's kind and record
// directly, and building a path of its own.
class oldReporter : public velk::reporterIface {
 public:
  void PushStep(velk::PathStep step) override {
    path.push(step);
    // kind() tells the steps of struct fields from the others as Is does.
    if (step.Is<velk::StructField>() && !fieldKind) fieldKind = step.kind();
    // Adds one when both ways of telling a field step agree, whether they say yes or no. Steps
    // before the first field are left out, as there is no kind to compare with yet.
    if (fieldKind) kindsAgree += step.Is<velk::StructField>() == (step.kind() == *fieldKind);
    if (fieldKind) ++stepsAfterAField;
    records += step.record() != nullptr;
    ++steps;
  }
  void Report(velk::Result r) override {
    // The step pushed last is still on the path when its result is reported, so Last() names where
    // the difference is.
    if ((r.flags & velk::reportUnequal) != 0) unequalAt.push_back(path.Last().String());
  }
  void PopStep() override { path.pop(); }

  velk::Path path;
  // Empty until the first struct field step arrives. decltype takes the type from kind() itself,
  // so the test need not name it.
  std::optional<decltype(velk::PathStep().kind())> fieldKind;
  int steps = 0, stepsAfterAField = 0, kindsAgree = 0, records = 0;
  std::vector<std::string> unequalAt;
};

// newReporter is the same reporter in today's spellings.
class newReporter : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep step) override { pathLast.push_back(step.String()); }
  void Report(velk::Result r) override {
    if ((r.Flags() & velk::ReportUnequal) != 0) unequalAt.push_back(pathLast.back());
  }
  void PopStep() override { pathLast.pop_back(); }

  // A stack with the text of each open step: PushStep adds one and PopStep removes it, so back()
  // is the step being reported.
  std::vector<std::string> pathLast;
  std::vector<std::string> unequalAt;
};

TEST(DeprecatedSpellings, ReporterAgainstTheFormerInterface) {
  // The first accounts differ only in Balance (1 and 3), the second only in Owner (bob and rob),
  // which gives the two entries expected below, in that order.
  const std::vector<demo::Account> x = {{"ann", 1}, {"bob", 2}}, y = {{"ann", 3}, {"rob", 2}};
  oldReporter old;
  newReporter now;
  // Attaching a reporter must leave the returned report unchanged.
  EXPECT_EQ(velk::Diff(x, y, velk::Reporter(old)), velk::Diff(x, y));
  velk::Diff(x, y, velk::Reporter(now));
  EXPECT_EQ(old.unequalAt, now.unequalAt);
  EXPECT_EQ(old.unequalAt, (std::vector<std::string>{".Balance", ".Owner"}));
  EXPECT_EQ(old.records, old.steps);
  // Keeps the next check from holding merely because both counters are zero.
  EXPECT_GT(old.stepsAfterAField, 2);
  EXPECT_EQ(old.kindsAgree, old.stepsAfterAField);
  // An empty path at the end shows that each PushStep was matched by a PopStep.
  EXPECT_EQ(old.path.size(), 0u);
  EXPECT_TRUE(old.path.empty());
}

TEST(DeprecatedSpellings, PathAndValueMembers) {
  velk::Path p;
  p.reserve(2);
  p.push(velk::PathStep());
  p.push(velk::PathStep());
  EXPECT_EQ(p.size(), p.Len());
  EXPECT_EQ(p.size(), 2u);
  p.pop();
  EXPECT_FALSE(p.empty());

  EXPECT_EQ(velk::reflect::Value::flagAddressable, velk::reflect::Value::FlagAddressable);
  EXPECT_EQ(velk::reflect::Value::flagReadOnly, velk::reflect::Value::FlagReadOnly);
  const int n = 4;
  const velk::reflect::Type* t = velk::reflect::TypeOf<int>();
  // Comparing addresses asks for the very same object, which an equal copy would not satisfy.
  EXPECT_EQ(&t->Ops(), &velk::reflect::detail::opsOf(t));
  const auto spell = [](const velk::reflect::Type*) { return std::string("int"); };
  EXPECT_EQ(&t->CppName(spell), &velk::reflect::detail::cppNameOf(t, spell));
  EXPECT_TRUE(velk::reflect::ValueOf(n).WithFlags(velk::reflect::Value::flagReadOnly).IsReadOnly());

  const velk::Options list{velk::Ignore(), velk::Ignore()};
  EXPECT_EQ(&list.items(), &list.Items());
  try {
    velk::Diff(1, 2, velk::Ignore());
    // Reached only if Diff returns normally, so a missing exception fails the test instead of
    // passing unnoticed.
    ADD_FAILURE() << "an unfiltered Ignore aborts";
  } catch (const velk::Failure& f) {
    EXPECT_EQ(f.message(), f.Message());
    EXPECT_EQ(f.message(), f.what());
  }
}

}  // namespace
