// Types nobody described: plain aggregates compared by their fields, with
// the names the compiler gives them, and classes velk cannot see into
// compared by their own operator==.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/opts.h"
#include "velk/velk.h"

// One shape twice: plain::X is not described, described::X is, field for
// field the same. Their reports must differ only by the package name.
#define VELK_TEST_SHAPES(NS)                                   \
  namespace NS {                                               \
  struct Money {                                               \
    long Cents = 0;                                            \
    std::string Currency;                                      \
  };                                                           \
  struct Line {                                                \
    std::string Item;                                          \
    int Qty = 0;                                               \
    Money Price;                                               \
    int Marks[3] = {};                                         \
  };                                                           \
  struct Order {                                               \
    std::string Id;                                            \
    std::vector<Line> Lines;                                   \
    std::map<std::string, Money> Fees;                         \
    std::optional<Money> Discount;                             \
    std::unique_ptr<Money> Tip;                                \
    const char* note = nullptr;                                \
  };                                                           \
  }
VELK_TEST_SHAPES(plain)
VELK_TEST_SHAPES(described)
#undef VELK_TEST_SHAPES
namespace described {
// The fields must be listed in the order the macro declares them and with nothing left out: the
// reports of both flavours are compared as whole texts, so a field added to the shapes has to be
// added here too.
BOOST_DESCRIBE_STRUCT(Money, (), (Cents, Currency))
BOOST_DESCRIBE_STRUCT(Line, (), (Item, Qty, Price, Marks))
BOOST_DESCRIBE_STRUCT(Order, (), (Id, Lines, Fees, Discount, Tip, note))
}  // namespace described

namespace demo {

// A class with private members and its own equality and text.
class Amount {
 public:
  explicit Amount(long cents) : cents_(cents) {}
  // The private member and the constructor keep Amount from being an aggregate, so there are no
  // fields to read and this operator is what decides equality.
  bool operator==(const Amount&) const = default;
  // The two digits after the point are printed one by one, which keeps a leading zero: 1250 gives
  // 12, 5 and 0, so "12.50 EUR", and 1305 gives "13.05 EUR".
  friend std::ostream& operator<<(std::ostream& os, const Amount& a) { return os << a.cents_ / 100 << '.' << a.cents_ % 100 / 10 << a.cents_ % 10 << " EUR"; }

 private:
  long cents_;
};

// One with an equality and no text.
class Token {
 public:
  explicit Token(int id) : id_(id) {}
  bool operator==(const Token&) const = default;

 private:
  int id_;
};

// An aggregate of them: its members have no default constructor.
struct Payment {
  Amount Sum;
  Token By;
  int Tries = 0;
};

// A described class with private members that has an operator== too.
class Vault {
 public:
  explicit Vault(int s) : secret_(s) {}
  bool operator==(const Vault&) const = default;

 private:
  int secret_;
  // The description stands inside the class because it names a private member. It also makes Vault
  // a struct with an unexported field, so its operator== is not used unless an option asks for it.
  BOOST_DESCRIBE_CLASS(Vault, (), (), (), (secret_))
};

struct Keyed {
  int A = 0;
  int B = 0;
  // Defaulting <=> declares a defaulted == as well. The order, A first and then B, is what lets
  // Keyed be a std::set element and a std::map key.
  auto operator<=>(const Keyed&) const = default;
};

// 64 fields, the most an aggregate may have.
struct Wide {
  int f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15;
  int f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31;
  int f32, f33, f34, f35, f36, f37, f38, f39, f40, f41, f42, f43, f44, f45, f46, f47;
  int f48, f49, f50, f51, f52, f53, f54, f55, f56, f57, f58, f59, f60, f61, f62, f63;
};

struct Empty {};

// A class local to a function is named after the function.
struct Job {
  // Local cannot be named outside this function, so its type descriptor is returned in its place.
  const velk::reflect::Type* run() const {
    struct Local {
      int q;
    };
    return velk::reflect::TypeOf<Local>();
  }
};

// An aggregate described with some of its members: the description wins.
struct Partial {
  int Kept = 0;
  int Left = 0;
};
BOOST_DESCRIBE_STRUCT(Partial, (), (Kept))

}  // namespace demo

namespace {
struct Hidden {
  int shown;
};
}  // namespace

namespace {

using velk::internal::fixtures::ExpectInBothFlavours;
using velk::internal::fixtures::ExpectSameWithoutShortcuts;
using velk::internal::fixtures::FailureOf;

// Builds two orders that differ in each kind of member: Qty 2 to 3, the last mark 3 to 4, the
// second line's currency, the fee 500 to 700, an empty optional and a null pointer against set
// ones, and the note. Id and the item names stay equal.
template <class Order, class Money, class Line>
std::pair<Order, Order> orders() {
  Order x{"A-1", {{"pen", 2, {150, "EUR"}, {1, 2, 3}}, {"ink", 1, {90, "EUR"}, {}}}, {{"ship", {500, "EUR"}}}, {}, {}, "n"};
  Order y{"A-1", {{"pen", 3, {150, "EUR"}, {1, 2, 4}}, {"ink", 1, {90, "USD"}, {}}}, {{"ship", {700, "EUR"}}}, Money{10, "EUR"},
          std::make_unique<Money>(Money{5, "EUR"}), "m"};
  // Tip is a unique_ptr, so an Order cannot be copied and both have to be moved into the pair.
  return {std::move(x), std::move(y)};
}

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again: "a" to "aa" turns "a" into "aa" and stops. The searched text must not
  // be empty, since it would be found at every position.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

TEST(Aggregate, ReportsAsTheSameStructDescribed) {
  auto [px, py] = orders<plain::Order, plain::Money, plain::Line>();
  auto [dx, dy] = orders<described::Order, described::Money, described::Line>();
  const std::string want = ExpectSameWithoutShortcuts(dx, dy).report;
  // Two empty reports would also be equal, so the comparison below proves something only once this
  // one is known to hold text.
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(ExpectSameWithoutShortcuts(px, py).report, replaced(want, "described.", "plain."));
  // Brace elision lets the elements of an array member take initializers of their own; the report
  // has to show Marks as one field of three ints all the same.
  EXPECT_THAT(want, ::testing::HasSubstr("Marks: [3]int{"));
  // In C++ notation too, and with options that name fields.
  EXPECT_EQ(velk::Diff(px, py, velk::opts::CppNotation()),
            replaced(velk::Diff(dx, dy, velk::opts::CppNotation()), "described::", "plain::"));
  // The dotted name reaches the currency only through a Line, so the Money values in Fees,
  // Discount and Tip keep theirs.
  EXPECT_EQ(velk::Diff(px, py, velk::opts::IgnoreFields<plain::Line>("Qty", "Price.Currency")),
            replaced(velk::Diff(dx, dy, velk::opts::IgnoreFields<described::Line>("Qty", "Price.Currency")), "described.",
                     "plain."));
  // What is asserted is that both flavours agree under the filter, not what the tolerance does to
  // Cents, which is an integer.
  EXPECT_EQ(velk::Diff(px, py, velk::opts::FilterField<plain::Money>("Cents", velk::opts::EquateApprox(0, 100))),
            replaced(velk::Diff(dx, dy, velk::opts::FilterField<described::Money>("Cents", velk::opts::EquateApprox(0, 100))),
                     "described.", "plain."));
  EXPECT_TRUE(velk::Equal(px, px));
}

TEST(Aggregate, InEveryContainer) {
  using demo::Keyed;
  // The keys are equal and the mapped values differ in B, so the aggregate is used both for lookup
  // and for comparison.
  ExpectSameWithoutShortcuts(std::map<Keyed, Keyed>{{{1, 2}, {3, 4}}}, std::map<Keyed, Keyed>{{{1, 2}, {3, 5}}});
  ExpectSameWithoutShortcuts(std::set<Keyed>{{1, 2}, {2, 2}}, std::set<Keyed>{{1, 2}, {2, 3}});
  // The middle element is missing on the right, so {3, 3} moves from index 2 to index 1 and the
  // elements have to be aligned.
  ExpectSameWithoutShortcuts(std::vector<Keyed>{{1, 2}, {2, 2}, {3, 3}}, std::vector<Keyed>{{1, 2}, {3, 3}});
  ExpectInBothFlavours([] { return velk::Diff(std::vector<Keyed>{{1, 2}}, std::vector<Keyed>{{1, 3}}); },
            "  []demo.Keyed{\n"
            "  \t{\n"
            "  \t\tA: 1,\n"
            "- \t\tB: 2,\n"
            "+ \t\tB: 3,\n"
            "  \t},\n"
            "  }\n");
}

TEST(Aggregate, NamesItsFieldsWhateverItsNamespace) {
  // A type in an unnamed namespace is reported without a package prefix.
  ExpectInBothFlavours([] { return velk::Diff(Hidden{1}, Hidden{2}); }, "  Hidden{\n- \tshown: 1,\n+ \tshown: 2,\n  }\n");
  struct Local {
    int q;
  };
  EXPECT_EQ(velk::reflect::TypeOf<Local>()->Field(0).Name, "q");
  // String() keeps only the innermost scope, here the function, while PkgPath() spells out the
  // whole route to it.
  EXPECT_EQ(demo::Job().run()->String(), "run.Local");
  EXPECT_EQ(demo::Job().run()->PkgPath(), "demo::Job::run");
  EXPECT_TRUE(velk::Equal(demo::Empty{}, demo::Empty{}));
  EXPECT_EQ(velk::reflect::TypeOf<demo::Empty>()->NumField(), 0);
}

TEST(Aggregate, ADescriptionWins) {
  EXPECT_EQ(velk::reflect::TypeOf<demo::Partial>()->NumField(), 1);
  // Left differs, 2 against 3, but the description lists only Kept, so the values count as equal.
  EXPECT_TRUE(velk::Equal(demo::Partial{1, 2}, demo::Partial{1, 3}));
}

TEST(Aggregate, UpToSixtyFourFields) {
  const velk::reflect::Type* t = velk::reflect::TypeOf<demo::Wide>();
  ASSERT_EQ(t->NumField(), 64);
  EXPECT_EQ(t->Field(0).Name, "f00");
  EXPECT_EQ(t->Field(63).Name, "f63");
  // The braces set all the ints to zero; without them the comparison would read indeterminate
  // values.
  demo::Wide x{}, y{};
  // The last field is the one changed, so a walk that stopped short of 64 fields would find no
  // difference.
  y.f63 = 1;
  EXPECT_THAT(ExpectSameWithoutShortcuts(x, y).report, ::testing::HasSubstr("+ \tf63: 1,"));
  EXPECT_FALSE(velk::Equal(x, y));
}

TEST(Comparable, ComparedByItsOperatorAsOneValue) {
  const demo::Payment x{demo::Amount(1250), demo::Token(1), 1}, y{demo::Amount(1300), demo::Token(2), 1};
  EXPECT_TRUE(velk::Equal(x, x));
  const auto seen = ExpectSameWithoutShortcuts(x, y);
  // Sum prints through its operator<<. Token has none, so its two lines read alike although the
  // ids differ, and the - and + marks alone tell that they are unequal.
  EXPECT_EQ(seen.report,
            "  demo.Payment{\n"
            "- \tSum:   12.50 EUR,\n"
            "+ \tSum:   13.00 EUR,\n"
            "- \tBy:    demo.Token{\u27EAnot shown\u27EB},\n"
            "+ \tBy:    demo.Token{\u27EAnot shown\u27EB},\n"
            "  \tTries: 1,\n"
            "  }\n");
  EXPECT_EQ(velk::Diff(demo::Token(1), demo::Token(1)), "");
}

TEST(Comparable, UnexportedFieldOfAComparableClassNamesTheOption) {
  EXPECT_EQ(FailureOf([] { velk::Equal(demo::Vault(1), demo::Vault(2)); }),
            "cannot handle unexported field at {demo.Vault}.secret_:\n\t\"demo\".Vault\n"
            "consider using velkopts::EquateComparable to compare values of this type by its operator==");
  // With the option the operator decides, and 1 against 2 gives a plain false where the call above
  // fails.
  EXPECT_FALSE(velk::Equal(demo::Vault(1), demo::Vault(2), velk::opts::EquateComparable<demo::Vault>()));
}

}  // namespace

namespace demo {
// Done follows Run and is 6, so 7 is a value without a name.
enum class Phase { Idle, Run = 5, Done };
enum Grade : unsigned char { Low = 1, High = 200 };
// The enumerators are single bits, and the report below expects numbers, 0 and 2, although None
// and Write are names for them.
enum class Perm : unsigned { None = 0, Read = 1, Write = 2, Exec = 4 };
enum class Mode { On = 1 };
// Mode has one enumerator, so this operator is the only sign that its values are combined as
// flags; M is expected as 1 and not as "On".
inline Mode operator|(Mode a, Mode b) { return static_cast<Mode>(static_cast<int>(a) | static_cast<int>(b)); }
enum class Code { Far = 1000 };
// Near repeats Code without widening its range, so the same value 1000 prints as a number here and
// as "Far" there.
enum class Near { Far = 1000 };
struct Settings {
  Phase P = Phase::Idle;
  Grade G = Low;
  Perm Q = Perm::None;
  Mode M = Mode::On;
  Code C = Code::Far;
  Near N = Near::Far;
};
}  // namespace demo

// A specialization has to be declared before the first use that would instantiate the general
// template for Code, so it stands ahead of the test.
template <>
struct velk::EnumRange<demo::Code> {
  // Max is inclusive: Far is 1000 itself and is expected by name.
  static constexpr long long Min = 0, Max = 1000;
};

namespace {

TEST(Enum, NamedFromTheScannedRangeWithoutADescription) {
  // Named values by name, others and flags by number, a value beyond the
  // range by number unless the range is widened for its enum.
  const demo::Settings x{};
  // Phase 7, Mode 3, Code 3 and Near 3 match no enumerator and are expected as numbers; High is
  // 200 and is found by name.
  const demo::Settings y{static_cast<demo::Phase>(7), demo::High, demo::Perm::Write, static_cast<demo::Mode>(3),
                         static_cast<demo::Code>(3), static_cast<demo::Near>(3)};
  EXPECT_EQ(ExpectSameWithoutShortcuts(x, y).report,
            "  demo.Settings{\n"
            "- \tP: s\"Idle\",\n"
            "+ \tP: 7,\n"
            "- \tG: s\"Low\",\n"
            "+ \tG: s\"High\",\n"
            "- \tQ: 0,\n"
            "+ \tQ: 2,\n"
            "- \tM: 1,\n"
            "+ \tM: 3,\n"
            "- \tC: s\"Far\",\n"
            "+ \tC: 3,\n"
            "- \tN: 1000,\n"
            "+ \tN: 3,\n"
            "  }\n");
  EXPECT_EQ(velk::Diff(demo::Phase::Run, demo::Phase::Done, velk::opts::CppNotation()),
            velk::internal::fixtures::WithoutShortcuts(
                [] { return velk::Diff(demo::Phase::Run, demo::Phase::Done, velk::opts::CppNotation()); }));
  // The check above only shows that both ways agree; this one pins the fully qualified name they
  // must print.
  EXPECT_THAT(velk::Diff(demo::Phase::Run, demo::Phase::Done, velk::opts::CppNotation()),
              ::testing::HasSubstr("demo::Phase::Done"));
}

}  // namespace
