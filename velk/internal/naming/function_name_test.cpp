#include "velk/internal/naming/function_name.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "velk/reflect/type_of.h"

namespace demo {

int ParseInt(const std::string& s) { return static_cast<int>(s.size()); }

// Internal linkage: only the executable's full symbol table names it.
static int counted(int x) { return x + 2; }

int (*LambdaPointer())(int) {
  return +[](int x) { return x * 3; };
}

std::function<int(int)> MakeAdder(int n) {
  return [n](int x) { return x + n; };
}

struct Point {
  int X = 0;
  bool Equal(const Point& o) const { return X == o.X; }
};
BOOST_DESCRIBE_STRUCT(Point, (), (X))

struct Doubler {
  int operator()(int x) const { return 2 * x; }
};

}  // namespace demo

namespace {
int hidden(int x) { return x + 1; }
}  // namespace

namespace velk::internal::naming {
namespace {

using reflect::TypeOf;

TEST(LastIdent, FindsTheTrailingIdentifier) {
  constexpr std::size_t none = std::string_view::npos;
  struct Case {
    std::string_view s;
    std::size_t want;
  };
  const Case cases[] = {
      {"", none},
      {"abc", 0},
      {"pkg.Name", 4},
      {"a.b_1", 2},
      {"_", 0},
      {"x.__9", 2},
      {"x.9abc", 3},      // an identifier cannot start with a digit
      {"x.123", none},
      {"f()", none},
      {"T.", none},
      {"(*T", 2},
      {"p.\xC3\xA9t\xC3\xA9", 2},  // "été": letters beyond ASCII
      {"p.x\xD9\xA3", 2},          // ARABIC-INDIC DIGIT THREE continues one
      {"p.\xD9\xA3y", 4},          // but does not start one
      {"p.\xE2\x86\x92", none},    // an arrow is no letter
      {"a\xFF" "b", 2},            // a byte that does not decode ends the run
      {"\xC3", none},
  };
  for (const Case& c : cases) EXPECT_EQ(lastIdent(c.s), c.want) << c.s;
}

TEST(DottedName, KeepsTheIdentifiersAtTheEnd) {
  struct Case {
    std::string_view full, want;
  };
  const Case cases[] = {
      {"example.com/pkg/path.(*T).Method-fm", "path.T.Method"},
      {"pkg/path.T.Method", "path.T.Method"},
      {"example.com/pkg.Outer.func1", "pkg.Outer.func1"},
      {"main.main", "main.main"},
      {"Name", "Name"},
      {"pkg.(*T)", "pkg.T"},
      {"", ""},
      {"--", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(dottedName(c.full), c.want) << c.full;
}

// Demangled symbols as GCC and Clang spell them, and what is read from them.
struct SymbolCase {
  std::string_view symbol, want;
};
const SymbolCase symbolCases[] = {
    {"demo::ParseInt(std::string const&)", "demo.ParseInt"},
    {"demo::Point::Equal(demo::Point const&) const", "demo.Point.Equal"},
    {"demo::main()::{lambda(int)#1}", "demo.main.func1"},
    {"demo::main()::$_0", "demo.main.func1"},
    {"int demo::Twice<int>(int)", "demo.Twice"},
    {"demo::Doubler", "demo.Doubler"},
    {"(anonymous namespace)::helper(int)", "helper"},
    {"", "<unknown>"},
    // Lambdas: numbering, nesting, call operators and static invokers.
    {"demo::main()::{lambda(int, int)#12}", "demo.main.func12"},
    {"a::b::F(int)::$_9", "a.b.F.func10"},
    {"demo::main()::{lambda()#1}::operator()() const::{lambda(int)#2}", "demo.main.func1.func2"},
    {"demo::main()::{lambda(int)#1}::_FUN(int)", "demo.main.func1"},
    {"demo::main()::$_3::__invoke(int)", "demo.main.func4"},
    {"demo::main()::$_3::operator()(int) const", "demo.main.func4"},
    {"demo::{lambda(auto:1)#3}", "demo.func3"},
    {"demo::_FUN(int)", "demo._FUN"},
    // Callables and templates.
    {"demo::Doubler::operator()(int) const &&", "demo.Doubler"},
    {"std::equal_to<int>", "std.equal_to"},
    {"demo::Box<std::map<int, int, std::less<int> > >::Get() const volatile &", "demo.Box.Get"},
    {"std::vector<int, std::allocator<int> > demo::Make<int>(unsigned long)", "demo.Make"},
    {"int const* demo::First<int>(int const*)", "demo.First"},
    {"decltype ({parm#1}+{parm#2}) demo::Add<int, int>(int, int)", "demo.Add"},
    {"demo::Name[abi:cxx11](int)", "demo.Name"},
    {"demo::Parse(char const*) [clone .constprop.0]", "demo.Parse"},
    {"demo::a::(anonymous namespace)::b::F()", "demo.a.b.F"},
    {"(anonymous namespace)::Doubler", "Doubler"},
    {"demo::F()::{unnamed type#1}::G()", "demo.F.G"},
    // Operators other than a call keep their token.
    {"demo::operator==(demo::A const&, demo::A const&)", "demo.operator=="},
    {"velk::opts::internal::approxEqual(double, double)", "velkopts.internal.approxEqual"},
    {"velk::optsx::f()", "velk.optsx.f"},
    {"bool demo::operator< <int>(demo::B<int> const&, demo::B<int> const&)", "demo.operator<"},
    {"demo::A::operator->() const", "demo.A.operator->"},
    {"demo::A::operator std::vector<int, std::allocator<int> >() const", "demo.A.operator std::vector<int, std::allocator<int> >"},
    {"operator new[](unsigned long)", "operator new[]"},
    // Plain and unreadable names.
    {"helper", "helper"},
    {"_ZN4demo3fooEv", "_ZN4demo3fooEv"},
    {"void (*demo::Pick<int>(int))(int)", "void (*demo::Pick<int>(int))(int)"},
    {"(((", "((("},
    {"$_", "_"},
};

TEST(NameOfSymbol, ReadableNames) {
  for (const SymbolCase& c : symbolCases) EXPECT_EQ(NameOfSymbol(c.symbol), c.want) << c.symbol;
}

TEST(NameOfSymbol, EveryPrefixGivesAName) {
  // Cut symbols are malformed on purpose: each still gives a non-empty name.
  for (const SymbolCase& c : symbolCases) {
    for (std::size_t n = 1; n < c.symbol.size(); ++n) {
      EXPECT_FALSE(NameOfSymbol(c.symbol.substr(0, n)).empty()) << c.symbol.substr(0, n);
    }
  }
}

TEST(NameOf, FunctionValues) {
  // The executable exports nothing: every name below comes from its full
  // symbol table, internal linkage or not.
  int (*parse)(const std::string&) = &demo::ParseInt;
  int (*counted)(int) = &demo::counted;
  int (*helper)(int) = &hidden;
  EXPECT_EQ(NameOf(reflect::ValueOf(parse)), "demo.ParseInt");
  EXPECT_EQ(NameOf(reflect::ValueOf(counted)), "demo.counted");
  EXPECT_EQ(NameOf(reflect::ValueOf(helper)), "hidden");
  // Clang numbers the lambdas of a file together, GCC those of each scope.
  EXPECT_THAT(NameOf(reflect::ValueOf(demo::LambdaPointer())),
              testing::MatchesRegex("demo\\.LambdaPointer\\.func[0-9]+"));

  std::function<int(const std::string&)> wrapped = &demo::ParseInt;
  EXPECT_EQ(NameOf(reflect::ValueOf(wrapped)), "demo.ParseInt");

  std::function<int(int)> adder = demo::MakeAdder(1);
  EXPECT_THAT(NameOf(reflect::ValueOf(adder)), testing::MatchesRegex("demo\\.MakeAdder\\.func[0-9]+"));

  std::function<int(int)> functor = demo::Doubler{};
  EXPECT_EQ(NameOf(reflect::ValueOf(functor)), "demo.Doubler");

  // A function of a system library, whose file keeps its exported symbols
  // only (and that no sanitizer replaces).
  void (*terminate)() = &std::terminate;
  EXPECT_EQ(NameOf(reflect::ValueOf(terminate)), "std.terminate");
}

TEST(NameOf, LibraryLoadedAfterTheFirstName) {
  int (*parse)(const std::string&) = &demo::ParseInt;
  ASSERT_EQ(NameOf(reflect::ValueOf(parse)), "demo.ParseInt");

  // Not closed: its code stays where its names were read.
  void* lib = dlopen(VELK_FUNCTION_TESTLIB, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  using Getter = int (*(*)())(int);
  struct Case {
    const char* getter;
    std::string_view want;
  };
  const Case cases[] = {
      {"velk_testlib_exported", "testlib.Exported"},
      {"velk_testlib_local", "testlib.local"},
      {"velk_testlib_lambda", "testlib.Lambda.func1"},
  };
  for (const Case& c : cases) {
    auto get = reinterpret_cast<Getter>(dlsym(lib, c.getter));
    ASSERT_NE(get, nullptr) << c.getter;
    EXPECT_EQ(NameOf(reflect::ValueOf(get())), c.want) << c.getter;
    EXPECT_EQ(NameOf(reflect::ValueOf(get())), c.want) << c.getter << ", read again";
  }
}

TEST(NameOf, ManyThreadsAtOnce) {
  // The first names are read by all the threads together.
  std::vector<std::thread> threads;
  std::vector<std::string> names(8);
  for (std::size_t i = 0; i < names.size(); ++i) {
    threads.emplace_back([&names, i] {
      int (*counted)(int) = &demo::counted;
      int (*lambda)(int) = demo::LambdaPointer();
      names[i] = NameOf(reflect::ValueOf(counted)) + " " + NameOf(reflect::ValueOf(lambda));
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& n : names) EXPECT_EQ(n, names[0]);
  EXPECT_THAT(names[0], testing::MatchesRegex("demo\\.counted demo\\.LambdaPointer\\.func[0-9]+"));
}

TEST(NameOf, ModuleFilesAreNotInherited) {
  // The executable's file stays open once its names were read, but closes
  // in the programs this one starts.
  int (*counted)(int) = &demo::counted;
  ASSERT_EQ(NameOf(reflect::ValueOf(counted)), "demo.counted");
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  int open = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec) != self) continue;
    ++open;
    const int fd = std::stoi(entry.path().filename().string());
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << "fd " << fd;
  }
  EXPECT_GT(open, 0);
}

TEST(NameOf, UnknownFunctions) {
  std::function<int(int)> empty;
  int (*null)(int) = nullptr;
  // An address in no module's code: the heap.
  auto heap = std::make_unique<char[]>(64);
  auto* nowhere = reinterpret_cast<int (*)(int)>(heap.get() + 8);
  int notAFunction = 0;
  EXPECT_EQ(NameOf(reflect::ValueOf(empty)), "<unknown>");
  EXPECT_EQ(NameOf(reflect::ValueOf(null)), "<unknown>");
  EXPECT_EQ(NameOf(reflect::ValueOf(nowhere)), "<unknown>");
  EXPECT_EQ(NameOf(reflect::ValueOf(notAFunction)), "<unknown>");
  EXPECT_EQ(NameOf(reflect::Value()), "<unknown>");
}

}  // namespace
}  // namespace velk::internal::naming
