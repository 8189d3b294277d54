// The ignoring options of velk/opts.h, through the public API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "velk/internal/options/options.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

// Exercises the ignoring options on small structs with nested, pointed-to and private members.
// Most tests make two values that differ in known places, then check with Equal or the exact Diff
// text that the named places drop out and the others still count. Wrong field names are checked by
// the message they abort with. The last test compares nothing: it asks each option's record which
// types and fields it may apply to, since that decides where the engine can keep its fast paths.
struct Meta {
  std::string Author;
  long CreatedAt = 0;
};
// The last test refers to these fields by position, Author as 0 and CreatedAt as 1, so their order
// matters.
BOOST_DESCRIBE_STRUCT(Meta, (), (Author, CreatedAt))

struct Order {
  int Id = 0;
  Meta Info;
  std::shared_ptr<Meta> Audit;
  std::vector<int> Items;
};
BOOST_DESCRIBE_STRUCT(Order, (), (Id, Info, Audit, Items))

// Archive holds an Order whose fields share names with its own.
struct Archive {
  int Id = 0;
  Order Latest;
};
BOOST_DESCRIBE_STRUCT(Archive, (), (Id, Latest))

class Vault {
 public:
  // Vault has no default constructor, so every Service has to be given its Keys.
  Vault(std::string name, long secret, Meta meta) : Name(std::move(name)), secret_(secret), meta_(std::move(meta)) {}
  std::string Name;

 private:
  // The first private member, and so the one that the abort messages below name.
  long secret_;
  Meta meta_;
  BOOST_DESCRIBE_CLASS(Vault, (), (Name), (), (secret_, meta_))
};

struct Cache {
  std::vector<int> Hits;
};
BOOST_DESCRIBE_STRUCT(Cache, (), (Hits))

struct Service {
  std::string Name;
  Cache Warm;
  Vault Keys;
};
BOOST_DESCRIBE_STRUCT(Service, (), (Name, Warm, Keys))

}  // namespace demo

namespace {

using velk::internal::fixtures::ExpectInBothFlavours;
using velk::internal::fixtures::FailureOf;

// Each call makes its own Audit object, so orders from two calls hold different pointers and are
// told apart by the Meta behind them.
demo::Order order(int id, std::string author, long created) {
  return demo::Order{id, {author, created}, std::make_shared<demo::Meta>(demo::Meta{author, created}), {1, 2}};
}

TEST(IgnoreFields, LeavesTheNamedFieldsOut) {
  // The two orders differ in every field except Items.
  const demo::Order x = order(1, "ann", 5), y = order(2, "bob", 6);
  // Info and Audit both lead to a Meta, but a different field is named in each, which shows that
  // whole routes are matched and not just the last field. "Audit.Author" also passes through a
  // pointer, which the dotted name does not mention.
  const auto opt = velk::opts::IgnoreFields<demo::Order>("Id", "Info.CreatedAt", "Audit.Author");
  // Each level hides one field: Id at the top, CreatedAt under Info and Author under Audit. The
  // other field of each Meta still shows its difference.
  ExpectInBothFlavours([&] { return velk::Diff(x, y, opt); },
                       "  demo.Order{\n"
                       "  \t... // 1 ignored field\n"
                       "  \tInfo: demo.Meta{\n"
                       "- \t\tAuthor: \"ann\",\n"
                       "+ \t\tAuthor: \"bob\",\n"
                       "  \t\t... // 1 ignored field\n"
                       "  \t},\n"
                       "  \tAudit: &demo.Meta{\n"
                       "  \t\t... // 1 ignored field\n"
                       "- \t\tCreatedAt: 5,\n"
                       "+ \t\tCreatedAt: 6,\n"
                       "  \t},\n"
                       "  \tItems: {1, 2},\n"
                       "  }\n");
  // Only Id differs here, 1 against 2, and it is ignored.
  EXPECT_TRUE(velk::Equal(x, order(2, "ann", 5), opt));

  // Only the fields of the type named: an Id of another struct stays, and
  // the Order's inside it goes.
  const demo::Archive ax{1, x}, ay{2, order(2, "ann", 5)};
  // Id is field 0 in both structs, so only the check of the owner's type in routeEnds separates
  // them. The inner orders differ in nothing but Id, so Latest shows no change.
  ExpectInBothFlavours([&] { return velk::Diff(ax, ay, velk::opts::IgnoreFields<demo::Order>("Id")); },
                       "  demo.Archive{\n"
                       "- \tId:     1,\n"
                       "+ \tId:     2,\n"
                       "  \tLatest: {Info: {...}, Audit: &{...}, Items: {...}, ...},\n"
                       "  }\n");
  // Private members can be named.
  const demo::Vault vx("v", 1, {"a", 1}), vy("v", 2, {"a", 1});
  // Both private members have to be named: one left over would be compared, and a comparison that
  // meets a private member aborts.
  EXPECT_TRUE(velk::Equal(vx, vy, velk::opts::IgnoreFields<demo::Vault>("secret_", "meta_")));
}

TEST(IgnoreFields, UnknownNamesAbort) {
  // The rows cover a wrong name at the top and one level down, a step into an int, a trailing dot
  // and a type that is no struct. For "Info." the dot is at 4, so the next part starts at 5, the
  // end of the name, and is empty; the message then quotes "". An int or a vector has no fields,
  // which the message gives as "none".
  struct {
    int line;
    // Kept as a function so that the abort happens inside FailureOf and not while the table is
    // built.
    std::function<void()> make;
    std::string message;
  } cases[] = {
      {__LINE__, [] { velk::opts::IgnoreFields<demo::Order>("Id", "Idd"); },
       "velkopts.IgnoreFields(demo.Order): \"Idd\": demo.Order has no field \"Idd\"; its fields: Id, Info, Audit, "
       "Items"},
      {__LINE__, [] { velk::opts::IgnoreFields<demo::Order>("Info.Creatd"); },
       "velkopts.IgnoreFields(demo.Order): \"Info.Creatd\": demo.Meta has no field \"Creatd\"; its fields: Author, "
       "CreatedAt"},
      {__LINE__, [] { velk::opts::IgnoreFields<demo::Order>("Id.Value"); },
       "velkopts.IgnoreFields(demo.Order): \"Id.Value\": int has no field \"Value\"; its fields: none"},
      {__LINE__, [] { velk::opts::IgnoreFields<demo::Order>("Info."); },
       "velkopts.IgnoreFields(demo.Order): \"Info.\": demo.Meta has no field \"\"; its fields: Author, CreatedAt"},
      {__LINE__, [] { velk::opts::IgnoreFields<std::vector<int>>("size"); },
       "velkopts.IgnoreFields([]int): \"size\": []int has no field \"size\"; its fields: none"},
  };
  // The stored line makes a failed row easy to find, as every row fails at this same statement.
  for (const auto& c : cases) EXPECT_EQ(FailureOf(c.make), c.message) << "line " << c.line;
}

TEST(IgnoreTypes, LeavesEveryValueOfTheTypesOut) {
  const demo::Service x{"api", {{1, 2}}, {"k", 1, {}}}, y{"web", {{3}}, {"k", 2, {}}};
  // Keys is dropped as a whole, so the walk does not go into it and its private members cause no
  // abort. Warm and Keys are the two ignored fields, and only Name remains to differ.
  ExpectInBothFlavours([&] { return velk::Diff(x, y, velk::opts::IgnoreTypes<demo::Cache, demo::Vault>()); },
                       "  demo.Service{\n"
                       "- \tName: \"api\",\n"
                       "+ \tName: \"web\",\n"
                       "  \t... // 2 ignored fields\n"
                       "  }\n");
  // Exactly the types: ints inside a sequence go, longs leave ints alone.
  EXPECT_TRUE(velk::Equal(demo::Cache{{1}}, demo::Cache{{2}}, velk::opts::IgnoreTypes<int>()));
  EXPECT_FALSE(velk::Equal(demo::Cache{{1}}, demo::Cache{{2}}, velk::opts::IgnoreTypes<long>()));
}

TEST(IgnoreUnexported, LeavesThePrivateMembersOfTheTypesOut) {
  // The vaults have the same public Name and differ in both private members.
  const demo::Service x{"api", {}, {"k", 1, {"a", 1}}}, y{"api", {}, {"k", 2, {"b", 2}}};
  // The starting point: without an option, the comparison aborts at the first private member it
  // meets.
  EXPECT_THAT(FailureOf([&] { velk::Equal(x, y); }),
              ::testing::StartsWith("cannot handle unexported field at {demo.Service}.Keys.secret_:"));
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::IgnoreUnexported<demo::Vault>()));
  demo::Service z = y;
  // The public member must still count, so it is changed on one side.
  z.Keys.Name = "j";
  // The two ignored fields are secret_ and meta_. Name is reported although it belongs to the same
  // type.
  ExpectInBothFlavours([&] { return velk::Diff(x, z, velk::opts::IgnoreUnexported<demo::Vault>()); },
                       "  demo.Service{\n"
                       "  \tName: \"api\",\n"
                       "  \tWarm: {Hits: {}},\n"
                       "  \tKeys: demo.Vault{\n"
                       "- \t\tName: \"k\",\n"
                       "+ \t\tName: \"j\",\n"
                       "  \t\t... // 2 ignored fields\n"
                       "  \t},\n"
                       "  }\n");
  // The members of other types are not opened.
  EXPECT_THAT(FailureOf([&] { velk::Equal(x, y, velk::opts::IgnoreUnexported<demo::Service>()); }),
              ::testing::StartsWith("cannot handle unexported field at {demo.Service}.Keys.secret_:"));
}

TEST(IgnoreSliceElements, LeavesTheMatchingElementsOut) {
  const auto negatives = velk::opts::IgnoreSliceElements([](const int& v) { return v < 0; });
  // Without the negatives, x is 1, 3, 5 and y is 1, 3, 5, 6.
  const std::vector<int> x{1, -2, 3, -4, 5}, y{-7, 1, 3, 5, 6};
  // The three ignored elements are -2 and -4 from x and -7 from y. The identical 1 and 3 are
  // folded into the same line, 5 is printed as context, and 6 is the one real difference.
  ExpectInBothFlavours([&] { return velk::Diff(x, y, negatives); },
                       "  []int{\n"
                       "  \t... // 3 ignored and 2 identical elements\n"
                       "  \t5,\n"
                       "+ \t6,\n"
                       "  }\n");
  // The lengths differ, 5 against 4, but both sides come down to 1, 3, 5.
  EXPECT_TRUE(velk::Equal(x, std::vector<int>{1, 3, 5, -9}, negatives));
  // Only elements of sequences: a lone int is not one.
  EXPECT_FALSE(velk::Equal(-1, -2, negatives));
  // A predicate that throws: the exception reaches the caller as it is.
  const auto throwing = velk::opts::IgnoreSliceElements([](const int& v) -> bool {
    // Both vectors hold a 3, so the walk is sure to meet the throwing case.
    if (v == 3) throw std::out_of_range("three");
    return false;
  });
  EXPECT_THROW(velk::Diff(x, y, throwing), std::out_of_range);
}

TEST(IgnoreMapEntries, LeavesTheMatchingEntriesOut) {
  const auto temporary =
      velk::opts::IgnoreMapEntries([](const std::string& k, const int&) { return k.starts_with("tmp"); });
  // tmp1 is only in x and tmp2 only in y, so each has one side missing and the predicate is asked
  // about the side that is there.
  const std::map<std::string, int> x{{"a", 1}, {"b", 3}, {"tmp1", 2}}, y{{"a", 1}, {"b", 4}, {"tmp2", 5}};
  // The two temporary entries are counted together, while "b" is in both maps with different
  // values and is still reported.
  ExpectInBothFlavours([&] { return velk::Diff(x, y, temporary); },
                       "  map[string]int{\n"
                       "  \t\"a\": 1,\n"
                       "- \t\"b\": 3,\n"
                       "+ \t\"b\": 4,\n"
                       "  \t... // 2 ignored entries\n"
                       "  }\n");
  // By the mapped value of either side.
  const auto big = velk::opts::IgnoreMapEntries([](const std::string&, const int& v) { return v > 100; });
  // 101 is over the limit, so the entry that only x has is ignored.
  EXPECT_TRUE(velk::Equal(std::map<std::string, int>{{"a", 1}, {"b", 101}}, std::map<std::string, int>{{"a", 1}}, big));
  // 100 > 100 is false, so here the same entry counts as a difference.
  EXPECT_FALSE(velk::Equal(std::map<std::string, int>{{"a", 1}, {"b", 100}}, std::map<std::string, int>{{"a", 1}}, big));
  // Maps of other key types are left alone.
  EXPECT_FALSE(velk::Equal(std::map<int, int>{{1, 1}}, std::map<int, int>{{2, 1}}, temporary));
}

TEST(Ignore, ReachOnlyTheirTypes) {
  using velk::reflect::TypeOf;
  const auto negatives = velk::opts::IgnoreSliceElements([](const int& v) { return v < 0; });
  // The answer of the predicate plays no part here, because the reach is set from its parameter
  // types when the option is made.
  const auto temporary = velk::opts::IgnoreMapEntries([](const std::string&, const int&) { return true; });
  struct {
    int line;
    velk::Option opt;
    // A field option reaches the type of the last field named, so "Info.CreatedAt" reaches long
    // and not the Meta around it. A map entry option reaches the mapped type, int, and not the
    // key's.
    const velk::reflect::Type* type;
    bool reaches;
  } cases[] = {
      {__LINE__, velk::opts::IgnoreFields<demo::Order>("Info.CreatedAt"), TypeOf<long>(), true},
      {__LINE__, velk::opts::IgnoreFields<demo::Order>("Info.CreatedAt"), TypeOf<std::string>(), false},
      {__LINE__, velk::opts::IgnoreFields<demo::Order>("Info.CreatedAt"), TypeOf<demo::Meta>(), false},
      {__LINE__, velk::opts::IgnoreTypes<demo::Cache>(), TypeOf<demo::Cache>(), true},
      {__LINE__, velk::opts::IgnoreTypes<demo::Cache>(), TypeOf<std::vector<int>>(), false},
      {__LINE__, velk::opts::IgnoreUnexported<demo::Vault>(), TypeOf<long>(), true},
      {__LINE__, velk::opts::IgnoreUnexported<demo::Vault>(), TypeOf<std::string>(), false},
      {__LINE__, negatives, TypeOf<int>(), true},
      {__LINE__, negatives, TypeOf<std::vector<int>>(), false},
      {__LINE__, temporary, TypeOf<int>(), true},
      {__LINE__, temporary, TypeOf<std::string>(), false},
  };
  for (const auto& c : cases) {
    // This reads the record directly, since an option with too wide a reach could still give the
    // right comparison results.
    EXPECT_EQ(velk::internal::engine::optionOf(c.opt)->record().mayApplyTo(c.type), c.reaches) << "line " << c.line;
  }
  // A named field is reached only as that field: Meta's other long, and
  // fields of its type elsewhere, keep the fast paths.
  const auto created = velk::internal::engine::optionOf(velk::opts::IgnoreFields<demo::Order>("Info.CreatedAt"));
  // Field 1 of Meta is CreatedAt, the end of the route.
  EXPECT_TRUE(created->record().mayApplyToField(TypeOf<demo::Meta>(), 1));
  EXPECT_FALSE(created->record().mayApplyToField(TypeOf<demo::Meta>(), 0));
  // Order is where the route starts, but its field 0 is Id, which the name does not pass through.
  EXPECT_FALSE(created->record().mayApplyToField(TypeOf<demo::Order>(), 0));
}

}  // namespace
