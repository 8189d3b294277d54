// The options' records held to what the options do: every kind of option
// over values of many shapes with the record check on, and options whose
// records say less than they do, which the check must catch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "velk/internal/engine/compare.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/variation/variation.h"
#include "velk/opts.h"
#include "velk/opts/chrono.h"
#include "velk/velk.h"

namespace demo {

// An aggregate, so sample can fill Items from brace lists such as {"a-1", 2, 1.5}. The names in
// its describe list are the ones the options below use: "Qty", "Price".
struct Item {
  std::string Sku;
  int Qty = 0;
  double Price = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Sku, Qty, Price))

struct Owner {
  // Boss makes the type refer to itself, so the comparison meets a recursive type. The samples
  // nest two owners and end with a null Boss.
  std::string Name;
  std::shared_ptr<Owner> Boss;
};
BOOST_DESCRIBE_STRUCT(Owner, (), (Name, Boss))

class Ledger {
 public:
  Ledger() = default;
  Ledger(std::string id, long secret) : Id(std::move(id)), secret_(secret) {}
  std::string Id;

 private:
  // Described as private, so a comparison of Order needs an option that allows or ignores it.
  // sample stores the variant here, so two different samples always differ in it.
  long secret_ = 0;
  BOOST_DESCRIBE_CLASS(Ledger, (), (Id), (), (secret_))
};

struct Order {
  int Id = 0;
  std::string Note;
  double Total = 0;
  float Ratio = 0;
  std::vector<Item> Items;
  std::map<std::string, int> Counts;
  std::set<std::string> Tags;
  std::optional<double> Discount;
  std::shared_ptr<Owner> By;
  // Not owned: sample leaves it null or points it at a function static.
  std::vector<std::string>* Extra = nullptr;
  std::error_code Code;
  std::chrono::system_clock::time_point At;
  velk::reflect::Any Meta;
  Ledger Book;
};
// Id must stay first: the idOnly record in the second test names it by index 0.
BOOST_DESCRIBE_STRUCT(Order, (), (Id, Note, Total, Ratio, Items, Counts, Tags, Discount, By, Extra, Code, At, Meta, Book))

}  // namespace demo

namespace velk {
namespace {

using internal::fixtures::FailureOf;
namespace engine = internal::engine;
namespace variation = internal::variation;

// outcome is what a comparison gives: the report and verdict, or the abort.
std::string outcome(const std::function<std::string()>& diff, const std::function<bool()>& equal) {
  // Filled from inside the guarded call, so that FailureOf can return the failure text while the
  // report still gets out.
  std::string out;
  const std::string failed = FailureOf([&] { out = diff(); });
  // An abort is an outcome like any other, and its text must be the same in every run. Equal is
  // not asked after it.
  if (failed != "(no failure)") return "abort: " + failed;
  return (equal() ? "equal\n" : "unequal\n") + out;
}

// expectRecordsHold compares x and y with the record check on, along the
// plain walk and with the shortcuts, and expects what the plain walk gives
// without the check.
template <class T>
void expectRecordsHold(const T& x, const T& y, const Option& o,
                       internal::fixtures::Site where = internal::fixtures::Site()) {
  ::testing::ScopedTrace trace(where.file, where.line, "expectRecordsHold");
  // Reads the shortcut and check settings in force when it is called, so the same lambda serves
  // all three runs.
  auto run = [&] { return outcome([&] { return Diff(x, y, o); }, [&] { return Equal(x, y, o); }); };
  std::string plain;
  {
    // Holds to the end of this block only; the loop below sets its own.
    variation::ScopedShortcuts off(false);
    plain = run();
  }
  // Without this a failure of the record check in the baseline would go unnoticed: the checked
  // runs would give the same abort text and match it.
  EXPECT_THAT(plain, ::testing::Not(::testing::HasSubstr("option record check")));
  for (const bool shortcuts : {false, true}) {
    variation::ScopedShortcuts walk(shortcuts);
    variation::ScopedRecordChecks check(true);
    // A record that does not hold turns the outcome into "abort: option record check: ...", which
    // differs from plain.
    EXPECT_EQ(run(), plain) << (shortcuts ? "with shortcuts" : "plain walk");
  }
}

// Takes 0 to 3, the indexes of numbers below. Each variant changes other fields, so a pair of
// samples mixes equal fields with unequal ones.
demo::Order sample(int variant) {
  demo::Order o;
  o.Id = 7;
  o.Note = variant == 1 ? "rush" : "";
  // Variants 0, 1 and 3 give 10.5, 10.501 and 10.503, which differ as doubles but are equal to
  // near. Variant 2 gives NaN, unequal even to itself unless an option says otherwise.
  o.Total = variant == 2 ? NAN : 10.5 + variant * 0.001;
  o.Ratio = variant == 3 ? 0.25f : 0.5f;
  o.Items = {{"a-1", 2, 1.5}, {"b-2", variant, 3.0}, {"c-3", 1, variant == 2 ? NAN : 0.5}};
  // Leaves b-2 and c-3 against three items elsewhere, so the search must find an element of one
  // side only before it can pair the rest.
  if (variant == 1) o.Items.erase(o.Items.begin());
  o.Counts = {{"x", 1}, {"y", variant}};
  o.Tags = {"red", variant == 3 ? "blue" : "green"};
  if (variant != 1) o.Discount = 0.1;
  // Made anew on each call: no two samples share an owner, so equality has to come from walking
  // the values and not from equal addresses.
  o.By = std::make_shared<demo::Owner>(demo::Owner{"ann", std::make_shared<demo::Owner>(demo::Owner{"bob", nullptr})});
  if (variant == 2) o.By->Boss->Name = "cy";
  // Static because Extra is a bare pointer that must outlive the returned Order. Variant 3 sets a
  // pointer to an empty vector against null.
  static std::vector<std::string> none;
  o.Extra = variant == 3 ? &none : nullptr;
  o.Code = std::error_code(variant == 1 ? 2 : 1, std::generic_category());
  // Samples 0 and 1 are one second apart, the margin given to EquateApproxTime below; 0 and 2 are
  // two apart and stay different.
  o.At = std::chrono::system_clock::time_point(std::chrono::seconds(100 + variant));
  static const std::string two = "two";
  static const int numbers[] = {0, 1, 2, 3};
  // Variant 2 holds a string where the others hold an int, so the two sides can differ in type and
  // not only in value. The sources are static, so they outlive each Order.
  o.Meta = variant == 2 ? reflect::ValueOf(two) : reflect::ValueOf(numbers[variant]);
  o.Book = demo::Ledger("L", variant);
  return o;
}

// False when either side is NaN, since a comparison with NaN is false; two NaN totals are
// therefore unequal under it.
bool near(const double& a, const double& b) { return std::fabs(a - b) < 0.01; }

// listener is a reporter that only listens.
struct listener final : ReporterInterface {
  void PushStep(PathStep) override { ++steps; }
  void Report(Result) override {}
  void PopStep() override {}
  long steps = 0;
};

TEST(OptionRecords, HoldForEveryKindOfOption) {
  // Declared before kinds, so it is destroyed after the options made from it.
  listener heard;
  // Rows that neither allow nor ignore the private member of Ledger may abort on a whole Order.
  // That still tests them, as outcome compares the abort text.
  const std::vector<std::pair<const char*, Option>> kinds = {
      {"Comparer", Comparer(near)},
      {"Transformer", Transformer("Len", [](const std::string& s) { return s.size(); })},
      {"Transformer into references", Transformer("Chars", [](const std::string& s) { return std::vector<char>(s.begin(), s.end()); })},
      {"Exporter", AllowUnexported<demo::Ledger>()},
      {"Reporter", Options{Reporter(heard), Comparer(near), AllowUnexported<demo::Ledger>()}},
      {"FilterPath of Ignore", FilterPath([](const Path& p) { return p.String() == "Items.Qty"; }, Ignore())},
      {"FilterPath of a list", FilterPath([](const Path& p) { return p.Len() > 2; },
                                          Options{Comparer(near), Transformer("Up", [](const int& i) { return i + 1; })})},
      {"FilterValues of Ignore", FilterValues([](const int& a, const int& b) { return a + b > 3; }, Ignore())},
      {"FilterValues of a Comparer", FilterValues([](const double& a, const double& b) { return a > 1 && b > 1; },
                                                  Comparer(near))},
      {"nested filters", FilterPath([](const Path& p) { return p.Len() < 6; },
                                    FilterValues([](const std::string& a, const std::string& b) { return a.size() == b.size(); },
                                                 Ignore()))},
      {"Options", Options{opts::IgnoreUnexported<demo::Ledger>(), Comparer(near), opts::EquateEmpty()}},
      {"EquateApprox", Options{opts::EquateApprox(0.01, 0), opts::IgnoreUnexported<demo::Ledger>()}},
      {"EquateNaNs", Options{opts::EquateNaNs(), AllowUnexported<demo::Ledger>()}},
      {"EquateEmpty", Options{opts::EquateEmpty(), AllowUnexported<demo::Ledger>()}},
      {"EquateErrors", Options{opts::EquateErrors(), AllowUnexported<demo::Ledger>()}},
      {"EquateApproxTime", Options{opts::EquateApproxTime(std::chrono::seconds(1)), AllowUnexported<demo::Ledger>()}},
      {"EquateComparable", Options{opts::EquateComparable<int, std::string>(), AllowUnexported<demo::Ledger>()}},
      {"IgnoreFields", Options{opts::IgnoreFields<demo::Order>("Note", "Items", "By.Boss.Name", "Book"), opts::CppNotation()}},
      {"IgnoreFields inside", Options{opts::IgnoreFields<demo::Item>("Qty"), opts::IgnoreFields<demo::Owner>("Name"),
                                      AllowUnexported<demo::Ledger>()}},
      {"FilterField", Options{opts::FilterField<demo::Item>("Price", Comparer(near)),
                              opts::FilterField<demo::Order>("By.Name", Ignore()), AllowUnexported<demo::Ledger>()}},
      {"IgnoreTypes", Options{opts::IgnoreTypes<int, demo::Ledger, float>()}},
      {"IgnoreUnexported", opts::IgnoreUnexported<demo::Ledger>()},
      {"IgnoreSliceElements", Options{opts::IgnoreSliceElements([](const demo::Item& i) { return i.Qty == 2; }),
                                      AllowUnexported<demo::Ledger>()}},
      {"IgnoreMapEntries", Options{opts::IgnoreMapEntries([](const std::string& k, const int&) { return k == "y"; }),
                                   AllowUnexported<demo::Ledger>()}},
      {"SortSlices", Options{opts::SortSlices([](const demo::Item& a, const demo::Item& b) { return a.Sku < b.Sku; }),
                             AllowUnexported<demo::Ledger>()}},
      {"SortMaps", Options{opts::SortMaps<std::map<std::string, int>>([](const std::string& a, const std::string& b) { return a < b; }),
                           AllowUnexported<demo::Ledger>()}},
      {"AcyclicTransformer", Options{opts::AcyclicTransformer("Words", [](const std::string& s) {
                                       // The result holds strings again, so a plain transformer
                                       // could apply to its own output without end;
                                       // AcyclicTransformer prevents that.
                                       return std::vector<std::string>{s, s};
                                     }),
                                     AllowUnexported<demo::Ledger>()}},
      {"a filter of nothing", Options{FilterPath([](const Path&) { return true; }, Options{}),
                                      AllowUnexported<demo::Ledger>()}},
  };
  for (const auto& [name, opt] : kinds) {
    SCOPED_TRACE(name);
    for (int a = 0; a < 4; ++a) {
      // Starting at a gives ten pairs, four of them a variant against itself. With five shapes
      // each, an option goes through fifty checks.
      for (int b = a; b < 4; ++b) {
        SCOPED_TRACE(::testing::Message() << "samples " << a << " and " << b);
        const demo::Order x = sample(a), y = sample(b);
        expectRecordsHold(x, y, opt);
        // The roots vary so that records are also tested away from a whole Order: here one side
        // has an element more, in the map key 2 is on one side only, and with Items or Meta as the
        // root no field of Order is on the path.
        expectRecordsHold(std::vector<demo::Order>{x, y}, std::vector<demo::Order>{y}, opt);
        expectRecordsHold(std::map<int, demo::Order>{{1, x}}, std::map<int, demo::Order>{{1, y}, {2, x}}, opt);
        expectRecordsHold(x.Items, y.Items, opt);
        expectRecordsHold(x.Meta, y.Meta, opt);
      }
    }
  }
}

// overstating is an option whose record says less than it does: an ignore
// of whatever pred accepts, with the record given.
class overstating final : public engine::option {
 public:
  overstating(engine::optionRecord r, std::function<bool(const engine::state&)> pred)
      : option(std::move(r)), pred_(std::move(pred)) {}
  // Leaves type and values unread and asks pred directly, not through the state, so probeFilter
  // counts no call for it.
  const option* filter(engine::state& s, const reflect::Type*, const reflect::Value&,
                       const reflect::Value&) const override {
    // Hands out the address of a member, so the option must outlive the walk that applies it.
    return pred_(s) ? &ignore_ : nullptr;
  }
  // failRecord puts this text into its message, and the test below matches it.
  std::string String() const override { return "Overstating()"; }

 private:
  std::function<bool(const engine::state&)> pred_;
  engine::ignore ignore_;
};

TEST(OptionRecords, TheCheckCatchesARecordThatSaysLess) {
  using engine::optionKind;
  using engine::optionRecord;
  auto onField = [](const char* name) {
    return [name](const engine::state& s) {
      // As is reached only when the step is a struct field.
      return s.curPath.Last().Is<StructField>() && s.curPath.Last().As<StructField>().Name() == name;
    };
  };
  // Of ints only, but ignores the texts of Note.
  optionRecord ints = optionRecord::anything(optionKind::other, true);
  // Note is a string, so mayChooseAtNode is false there, yet the filter still returns its ignore:
  // the first failure in checkRecords.
  ints.scopes = {engine::scope::ofTypes({engine::typeClause::exactly(reflect::TypeOf<int>())})};
  // Of the Id field alone, but ignores Note.
  optionRecord idOnly = ints;
  // Clears the int clause copied from ints, leaving the field list alone to narrow the scope.
  idOnly.scopes[0].types = {};
  idOnly.scopes[0].someFields = true;
  idOnly.scopes[0].fields = {{reflect::TypeOf<demo::Order>(), 0}};
  // Never ignores.
  optionRecord neverIgnores = optionRecord::anything(optionKind::other, true);
  // The record still admits the node, so the check gets past its first branch and fails on the
  // kind of the chosen option.
  neverIgnores.ignores = false;
  // Reads no path, but ignores one field by its name.
  optionRecord pathBlind = optionRecord::anything(optionKind::other, true);
  // Its predicate in the table looks at the parent step. At Id the path has two steps and it
  // ignores; on the node's step alone the length is 1 and it chooses nothing, so the two choices
  // differ. onField would not show this, as it reads only the last step, which both paths share.
  pathBlind.readsPath = false;
  // Says it ignores every node of Note, but ignores none.
  auto self = std::make_shared<engine::ignore>();
  optionRecord spelled = optionRecord::anything(optionKind::other, true);
  spelled.scopes[0].spelled = true;
  // A bare pointer, kept alive by self. With no guards the chain decides at once: asked is 0 and
  // the expected choice is this ignore, while the filter gives null.
  spelled.scopes[0].chain.decides = self.get();

  const struct {
    int line;
    optionRecord record;
    std::function<bool(const engine::state&)> pred;
    const char* message;
  } cases[] = {
      {__LINE__, ints, onField("Note"), "chose Ignore() where its record rules the node out"},
      {__LINE__, idOnly, onField("Note"), "chose Ignore() where its record rules the node out"},
      {__LINE__, neverIgnores, onField("Note"), "chose an ignore; its record says it never ignores"},
      {__LINE__, pathBlind,
       [](const engine::state& s) { return s.curPath.Len() > 1 && s.curPath.Index(-2).Type() == reflect::TypeOf<demo::Order>(); },
       "does not read the path"},
      {__LINE__, spelled, [](const engine::state&) { return false; }, "its record spells out Ignore() after 0"},
  };
  const demo::Order x = sample(0), y = sample(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "line " << c.line);
    // Allows the private member, so that a failure can only come from the record check.
    const Option o = Options{engine::asOption(std::make_shared<overstating>(c.record, c.pred)),
                             AllowUnexported<demo::Ledger>()};
    // Unchecked, the walk takes the record at its word.
    EXPECT_EQ(FailureOf([&] { Diff(x, y, o); }), "(no failure)");
    variation::ScopedShortcuts off(false);
    // Set after the unchecked run, which it would otherwise make fail. Both settings end with the
    // loop body, so the next case starts unchecked again.
    variation::ScopedRecordChecks check(true);
    const std::string failed = FailureOf([&] { Diff(x, y, o); });
    EXPECT_THAT(failed, ::testing::StartsWith("option record check: Overstating() at "));
    // The prefix is common to all cases; this part shows that the intended rule caught the record
    // and not another one.
    EXPECT_THAT(failed, ::testing::HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace velk
