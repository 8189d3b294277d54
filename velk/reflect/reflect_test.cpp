/*
 * Exercises the runtime type descriptors and the views that read C++ objects through them. The
 * small demo types are described with Boost.Describe so that their bases, fields and methods can
 * be looked up at run time. The tests first check how types are named and told apart, then read
 * live objects through Value and Elements, and last check how Arena lays out and destroys what it
 * makes. Each test builds its own objects; descriptors are compared by address, since one type has
 * one descriptor.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include <complex>
#include <array>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "velk/failure.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/type_of.h"

namespace demo {

struct Point {
  int X = 0;
  int Y = 0;
  bool Equal(const Point& o) const { return X == o.X; }
  std::string String() const { return "pt"; }
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

struct Node {
  // Leads back to its own type twice, through a pointer and through a vector, so its descriptor is
  // needed while it is still being filled.
  int Value = 0;
  Node* Next = nullptr;
  std::vector<Node> Kids;
};
BOOST_DESCRIBE_STRUCT(Node, (), (Value, Next, Kids))

class Account : public Point {
 public:
  std::string Owner;

 private:
  long balance_ = 7;
  // Stands inside the class because a description from outside could not name the private
  // balance_.
  BOOST_DESCRIBE_CLASS(Account, (Point), (Owner), (), (balance_))
};

enum class Color : unsigned char { Red, Green };

// Its Equal returns int instead of bool, so the lookup must not take it for an equality method.
struct WrongEqual {
  int A = 0;
  int Equal(const WrongEqual&) const { return 1; }
};
BOOST_DESCRIBE_STRUCT(WrongEqual, (), (A))

int ParseInt(const std::string& s) { return static_cast<int>(s.size()); }

}  // namespace demo

namespace velk::reflect {
namespace {

TEST(TypeOf, NamesOfTheTypeTable) {
  struct Case {
    const Type* t;
    Kind kind;
    const char* text;
  };
  // Several C++ types share a kind: smart pointers and optionals count as pointers, and an enum
  // has the kind of its underlying type but keeps its own name. Plain char is uint8 whatever its
  // signedness on the platform, while signed char is int8.
  const Case cases[] = {
      {TypeOf<bool>(), Kind::Bool, "bool"},
      {TypeOf<signed char>(), Kind::Int8, "int8"},
      {TypeOf<short>(), Kind::Int16, "int16"},
      {TypeOf<int>(), Kind::Int, "int"},
      {TypeOf<long long>(), Kind::Int64, "int64"},
      {TypeOf<char>(), Kind::Uint8, "uint8"},
      {TypeOf<unsigned>(), Kind::Uint, "uint"},
      {TypeOf<unsigned long long>(), Kind::Uint64, "uint64"},
      {TypeOf<char32_t>(), Kind::Int32, "int32"},
      {TypeOf<char16_t>(), Kind::Uint16, "uint16"},
      {TypeOf<float>(), Kind::Float32, "float32"},
      {TypeOf<std::complex<double>>(), Kind::Complex128, "complex128"},
      {TypeOf<std::string>(), Kind::String, "string"},
      {TypeOf<std::vector<int>>(), Kind::Slice, "[]int"},
      {TypeOf<std::array<int, 3>>(), Kind::Array, "[3]int"},
      {TypeOf<int[4]>(), Kind::Array, "[4]int"},
      {TypeOf<std::map<std::string, int>>(), Kind::Map, "map[string]int"},
      {TypeOf<std::unordered_map<int, bool>>(), Kind::Map, "map[int]bool"},
      {TypeOf<int*>(), Kind::Ptr, "*int"},
      {TypeOf<std::unique_ptr<demo::Point>>(), Kind::Ptr, "*demo.Point"},
      {TypeOf<std::optional<int>>(), Kind::Ptr, "*int"},
      {TypeOf<void*>(), Kind::UnsafePointer, "unsafe.Pointer"},
      {TypeOf<std::function<bool(int, const std::string&)>>(), Kind::Func, "func(int, string) bool"},
      {TypeOf<void (*)()>(), Kind::Func, "func()"},
      {TypeOf<std::variant<int, std::string>>(), Kind::Interface, "interface {}"},
      {TypeOf<Any>(), Kind::Interface, "interface {}"},
      {TypeOf<demo::Color>(), Kind::Uint8, "demo.Color"},
      {TypeOf<demo::Point>(), Kind::Struct, "demo.Point"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t->Kind(), c.kind) << c.text;
    EXPECT_EQ(c.t->String(), c.text);
  }
  // Equal addresses mean one shared descriptor: char and std::byte have the same one, and const
  // and references are dropped before the lookup.
  EXPECT_EQ(TypeOf<char>(), TypeOf<std::byte>());
  EXPECT_EQ(TypeOf<const int&>(), TypeOf<int>());
  // A unique_ptr and a raw pointer both print as "*int" but are read differently, so they keep two
  // descriptors; PointerIdentity leads from the first to the second.
  EXPECT_NE(TypeOf<int*>(), TypeOf<std::unique_ptr<int>>());
  EXPECT_EQ(TypeOf<std::unique_ptr<int>>()->PointerIdentity(), TypeOf<int*>());
}

TEST(TypeOf, DescribedStructsAndClasses) {
  const Type* acc = TypeOf<demo::Account>();
  // Three fields: the base comes first as an embedded field named after its type, then the public
  // member, then the private one.
  ASSERT_EQ(acc->NumField(), 3);
  EXPECT_EQ(acc->Field(0).Name, "Point");
  EXPECT_TRUE(acc->Field(0).Embedded);
  EXPECT_TRUE(acc->Field(0).IsExported());
  EXPECT_EQ(acc->Field(1).Name, "Owner");
  EXPECT_EQ(acc->Field(2).Name, "balance_");
  // Only unexported fields carry a PkgPath, here the namespace of the enclosing class.
  EXPECT_EQ(acc->Field(2).PkgPath, "demo");
  EXPECT_EQ(acc->PkgPath(), "demo");
  EXPECT_EQ(acc->Name(), "Account");

  demo::Account a;
  a.Owner = "ann";
  Value v = ValueOf(a);
  EXPECT_EQ(v.Field(1).Str(), "ann");
  // A private member can still be read, but its Value is marked read-only.
  EXPECT_TRUE(v.Field(2).IsReadOnly());
  EXPECT_EQ(v.Field(2).Int(), 7);
  // The first Field(0) is the Point base, the second is X inside it.
  EXPECT_EQ(v.Field(0).Field(0).Int(), 0);
}

TEST(TypeOf, SelfReferenceAndMethods) {
  const Type* node = TypeOf<demo::Node>();
  // Following Next to its element must give the very same descriptor, which closes the cycle.
  EXPECT_EQ(node->Field(1).Type->Elem(), node);
  EXPECT_EQ(node->Field(2).Type->String(), "[]demo.Node");
  // A struct is leafy only if all its fields are; the pointer and the slice each rule Node out,
  // while Point holds two ints.
  EXPECT_FALSE(node->Leafy());
  EXPECT_TRUE(TypeOf<demo::Point>()->Leafy());

  const Type* pt = TypeOf<demo::Point>();
  ASSERT_NE(pt->MethodByName("Equal"), nullptr);
  // The receiver counts as the first parameter.
  EXPECT_EQ(pt->MethodByName("Equal")->Func->String(), "func(demo.Point, demo.Point) bool");
  EXPECT_NE(detail::opsOf(pt).string, nullptr);
  EXPECT_EQ(TypeOf<demo::WrongEqual>()->MethodByName("Equal"), nullptr);
  EXPECT_EQ(TypeOf<demo::Point*>()->MethodByName("Equal"), nullptr);
}

TEST(Value, ContainersAndReferences) {
  // Packed bits have no bool of their own to point at, so reading them takes a path apart from
  // other vectors.
  std::vector<bool> bits = {true, false};
  EXPECT_TRUE(ValueOf(bits).Index(0).Bool());
  EXPECT_FALSE(ValueOf(bits).Index(1).Bool());

  std::map<std::string, int> m = {{"a", 1}, {"b", 2}};
  std::vector<Value> keys;
  ValueOf(m).MapKeys(keys);
  ASSERT_EQ(keys.size(), 2u);
  // The map is ordered, so keys[1] is "b" and finds 2.
  EXPECT_EQ(ValueOf(m).MapIndex(keys[1]).Int(), 2);
  std::string missing = "z";
  // An absent key gives an invalid Value, not a zero.
  EXPECT_FALSE(ValueOf(m).MapIndex(ValueOf(missing)).IsValid());

  std::optional<int> none;
  std::optional<int> five = 5;
  EXPECT_TRUE(ValueOf(none).IsNil());
  EXPECT_EQ(ValueOf(five).Elem().Int(), 5);
  EXPECT_TRUE(ValueOf(five).Elem().CanAddr());

  // Elem goes straight to the alternative held; a variant holding monostate reads as nil.
  std::variant<std::monostate, int, std::string> var = std::string("x");
  EXPECT_EQ(ValueOf(var).Elem().Str(), "x");
  var = std::monostate{};
  EXPECT_TRUE(ValueOf(var).IsNil());

  std::vector<int> xs = {4, 5};
  EXPECT_TRUE(ValueOf(xs).Index(1).CanAddr());
  EXPECT_EQ(ValueOf(xs).Pointer(), xs.data());
  EXPECT_THROW(ValueOf(xs).Int(), Failure);

  std::function<int(const std::string&)> f = &demo::ParseInt;
  Value fv = ValueOf(f);
  EXPECT_FALSE(fv.IsNil());
  // Compares just the 14 characters of the qualified name, because the spelling of the std::string
  // parameter after it depends on the standard library.
  EXPECT_EQ(detail::opsOf(fv.Type()).symbol(fv.UnsafeAddr()).substr(0, 14), "demo::ParseInt");
}

TEST(TypeOf, Sets) {
  EXPECT_EQ(TypeOf<std::set<int>>()->String(), "set[int]");
  EXPECT_EQ(TypeOf<std::set<int>>()->Kind(), Kind::Set);
  EXPECT_EQ(TypeOf<std::unordered_set<std::string>>()->String(), "set[string]");
  EXPECT_EQ(TypeOf<std::multiset<int>>()->String(), "multiset[int]");
  EXPECT_TRUE(TypeOf<std::unordered_multiset<int>>()->IsMulti());
  EXPECT_FALSE(TypeOf<std::set<int>>()->IsMulti());
  // Both print as "set[int]", so the text alone does not tell the two types apart.
  EXPECT_NE(TypeOf<std::set<int>>(), TypeOf<std::unordered_set<int>>());
  EXPECT_EQ(KindName(Kind::Set), "set");
  std::set<int> s = {3, 1, 2};
  EXPECT_EQ(ValueOf(s).Len(), 3);
  EXPECT_FALSE(ValueOf(s).IsNil());
}

TEST(Elements, EachInConstantTime) {
  // Lists are read through a table of their elements, made once; other
  // sequences in place. Elements are addressable as Index has them.
  std::list<int> l = {1, 2, 3};
  std::deque<int> d = {4, 5};
  std::vector<bool> bits = {true, false};
  std::array<int, 2> a = {6, 7};
  std::set<int> s = {9, 8};
  const Elements el(ValueOf(l)), ed(ValueOf(d)), eb(ValueOf(bits)), ea(ValueOf(a)), es(ValueOf(s));
  EXPECT_EQ(el.Len(), 3);
  EXPECT_EQ(el.At(2).Int(), 3);
  // The table holds the addresses of the list's own nodes, not of copies.
  EXPECT_EQ(el.Addr(0), &l.front());
  EXPECT_TRUE(el.At(0).CanAddr());
  EXPECT_EQ(ed.At(1).Int(), 5);
  EXPECT_EQ(ed.Addr(1), &d[1]);
  EXPECT_FALSE(eb.At(0).CanAddr());
  EXPECT_TRUE(eb.At(0).Bool());
  EXPECT_FALSE(ea.At(0).CanAddr());  // the array was not
  EXPECT_TRUE(Elements(ValueOf(a).Addressable()).At(0).CanAddr());
  EXPECT_EQ(es.At(0).Int(), 8);  // in the set's order
  EXPECT_EQ(ValueOf(l).Index(1).Int(), 2);  // Index walks, but gets there
  // Valid positions are 0 to 2, so the length itself already throws.
  EXPECT_THROW(el.At(3), Failure);
  EXPECT_THROW(Elements(ValueOf(5)), Failure);
  // The caller may supply the table that a list's element addresses go into; three elements give
  // three entries.
  std::vector<const void*> table;
  const Elements reused(ValueOf(l), &table);
  EXPECT_EQ(table.size(), 3u);
}

TEST(Arena, DestroysWhatItMadeNewestFirst) {
  // Declared outside the block, since the destructors write to it while the arena is going away.
  std::vector<int> order;
  struct Noted {
    std::vector<int>* order;
    int id;
    ~Noted() { order->push_back(id); }
  };
  {
    detail::Arena arena;
    EXPECT_EQ(*arena.Make<std::string>("made here"), "made here");
    EXPECT_EQ(arena.Make<Noted>(Noted{&order, 1})->id, 1);
    arena.Make<Noted>(Noted{&order, 2});
    order.clear();  // the temporaries the arguments were
  }
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(Arena, KeepsObjectsOfAnySizeApartAndAligned) {
  // Three bytes of content, but the alignment pads sizeof to 64.
  struct alignas(64) Wide {
    char c[3];
  };
  struct Big {
    char c[40000];
  };
  detail::Arena arena;
  std::vector<std::pair<std::uintptr_t, std::size_t>> spans;
  // Makes 9033 objects: three per round, plus 30 Wide and 3 Big. The single char leaves the next
  // free address odd-sized, so the uint64 after it tests the padding.
  for (int i = 0; i < 3000; ++i) {
    auto note = [&](const void* p, std::size_t size, std::size_t align) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % align, 0u);
      spans.emplace_back(reinterpret_cast<std::uintptr_t>(p), size);
    };
    note(arena.Make<char>(static_cast<char>(i)), 1, 1);
    note(arena.Make<std::uint64_t>(static_cast<std::uint64_t>(i)), 8, alignof(std::uint64_t));
    if (i % 100 == 0) note(arena.Make<Wide>(), sizeof(Wide), 64);
    if (i % 1000 == 0) note(arena.Make<Big>(), sizeof(Big), alignof(Big));
    note(arena.Make<std::string>(std::to_string(i)), sizeof(std::string), alignof(std::string));
  }
  // Once sorted by address, comparing neighbours is enough to rule out every overlap: a char at
  // 100 ends at 101, and a uint64 at 104 may follow. The arena is still alive, so no address has
  // been reused.
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].first + spans[i - 1].second, spans[i].first);
}

}  // namespace
}  // namespace velk::reflect
