#include "velk/internal/report/elided_levels.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/report/text.h"
#include "velk/velk.h"

namespace demo {

struct Chain {
  int V = 0;
  std::unique_ptr<Chain> Next;
};
BOOST_DESCRIBE_STRUCT(Chain, (), (V, Next))

// A directory leads on through a named entry of Sub, or through the one
// entry of the map that Alt points to.
struct Dir {
  int V = 0;
  std::map<std::string, std::unique_ptr<Dir>> Sub;
  std::unique_ptr<std::map<std::string, Dir>> Alt;
};
BOOST_DESCRIBE_STRUCT(Dir, (), (V, Sub, Alt))

struct Disk {
  std::vector<Dir> Dirs;
};
BOOST_DESCRIBE_STRUCT(Disk, (), (Dirs))

struct Link {
  std::unique_ptr<Link> Next;
};
BOOST_DESCRIBE_STRUCT(Link, (), (Next))

// A Holder reads through its transform as the chain it holds.
struct Shared {
  int V = 0;
  std::shared_ptr<Shared> Next;
};
BOOST_DESCRIBE_STRUCT(Shared, (), (V, Next))
struct Holder {
  std::shared_ptr<Shared> C;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (C))
struct Top {
  Holder H;
};
BOOST_DESCRIBE_STRUCT(Top, (), (H))

}  // namespace demo

namespace velk::internal::report {
namespace {

using testing::HasSubstr;
using testing::Not;

// report is Diff with ordinary spaces, the same with either search first.
template <class T>
std::string report(const T& x, const T& y) {
  return fixtures::SameInBothDirections(x, y);
}

std::int64_t lineCount(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

// chain links n nodes valued v(0), v(1), ...; it is taken apart by a loop.
std::unique_ptr<demo::Chain> chain(int n, const std::function<int(int)>& v) {
  std::unique_ptr<demo::Chain> head;
  for (int i = n - 1; i >= 0; --i) head.reset(new demo::Chain{v(i), std::move(head)});
  return head;
}
struct chainPair {
  std::unique_ptr<demo::Chain> x, y;
  ~chainPair() {
    for (auto* p : {&x, &y}) {
      while (*p) *p = std::move((*p)->Next);
    }
  }
};
// chainsDifferingAtTheEnd are two chains of n nodes whose last values differ.
chainPair chainsDifferingAtTheEnd(int n) {
  return {chain(n, [](int i) { return i; }), chain(n, [n](int i) { return i == n - 1 ? -1 : i; })};
}

// innermostChain writes the innermost levels of a chain whose last value
// differs (`last` against -1), from the record Next whose value is level
// `from`, nested in `indent` tabs.
std::string innermostChain(int from, int last, int indent) {
  std::string out;
  auto tabs = [](int n) { return std::string(static_cast<std::size_t>(n), '\t'); };
  for (int i = from; i <= last; ++i) {
    const int t = indent + (i - from);
    out += fmt::format("  {}Next: &demo.Chain{{\n", tabs(t));
    if (i < last) out += fmt::format("  {}\tV: {},\n", tabs(t), i);
  }
  const int t = indent + (last - from) + 1;
  out += fmt::format("- {}V:    {},\n+ {}V:    -1,\n  {}Next: nil,\n", tabs(t), last, tabs(t), tabs(t));
  for (int i = last; i >= from; --i) out += fmt::format("  {}}},\n", tabs(indent + (i - from)));
  return out;
}

// Up to 64 levels a difference is drawn whole; deeper, one line stands for
// the levels that only lead to it, and its innermost eight levels are drawn.
TEST(ElidedLevels, ChainsDeeperThan64Levels) {
  {
    chainPair c = chainsDifferingAtTheEnd(64);
    const std::string r = report(c.x, c.y);
    EXPECT_THAT(r, Not(HasSubstr("...")));
    EXPECT_EQ(lineCount(r), 3 * 64 + 2);
  }
  {
    chainPair c = chainsDifferingAtTheEnd(65);
    EXPECT_EQ(report(c.x, c.y),
              "  &demo.Chain{\n"
              "  \tV: 0,\n"
              "  \t... // 56 levels: .Next\n" +
                  innermostChain(57, 64, 1) + "  }\n");
  }
  {
    chainPair c = chainsDifferingAtTheEnd(10'000);
    const std::string r = report(c.x, c.y);
    EXPECT_EQ(r,
              "  &demo.Chain{\n"
              "  \tV: 0,\n"
              "  \t... // 9991 levels: .Next\n" +
                  innermostChain(9992, 9999, 1) + "  }\n");
    EXPECT_LE(lineCount(r), 40);
  }
}

// nest nests n directories, the one at level i reached through the entry
// key(i) of Sub or, for an empty key, through Alt; the innermost has the
// value `last`.
demo::Dir nest(int n, const std::function<std::string(int)>& key, int last) {
  demo::Dir d;
  d.V = last;
  for (int i = n - 2; i >= 0; --i) {
    demo::Dir up;
    if (const std::string k = key(i); k.empty()) {
      up.Alt = std::make_unique<std::map<std::string, demo::Dir>>();
      up.Alt->emplace("k", std::move(d));
    } else {
      up.Sub[k] = std::make_unique<demo::Dir>(std::move(d));
    }
    d = std::move(up);
  }
  return d;
}

// Levels with differences of their own are drawn, unless the difference is
// drawn deep already: then the levels left out count their differences.
TEST(ElidedLevels, DifferencesOnTheWayAreCounted) {
  chainPair c{chain(100, [](int i) { return i; }), chain(100, [](int i) { return -i; })};
  const std::string r = report(c.x, c.y);
  EXPECT_THAT(r, HasSubstr("\n+ " + std::string(56, '\t') + "V: -55,\n  " + std::string(56, '\t') +
                           "... // 36 levels: .Next; 36 modified fields\n  " + std::string(56, '\t') +
                           "Next: &demo.Chain{\n- " + std::string(57, '\t') + "V: 92,\n"));
  EXPECT_THAT(r, HasSubstr("- " + std::string(64, '\t') + "V:    99,\n+ " + std::string(64, '\t') + "V:    -99,\n"));
  EXPECT_THAT(r, Not(HasSubstr("V: 56,")));

  // Here the first level below the changed element has a difference of its
  // own, so it is drawn; the levels below it are left out.
  demo::Disk x, y;
  x.Dirs.resize(2);
  y.Dirs.resize(2);
  y.Dirs[1].V = 1;
  for (auto* d : {&x, &y}) {
    d->Dirs[1].Sub["k"] = std::make_unique<demo::Dir>(nest(38, [](int) { return "k"; }, d == &x ? 1 : 2));
  }
  EXPECT_THAT(report(x, y), HasSubstr("- \t\t\tV: 0,\n+ \t\t\tV: 1,\n  \t\t\t... // 68 levels: .Sub[\"k\"], 34 times\n"));
}

// The path steps of the levels left out: written once when each level takes
// the same, as a pattern and its count when a pattern of levels repeats, in
// full (or by its ends, when long) otherwise.
TEST(ElidedLevels, PathStepsOfTheLevelsLeftOut) {
  struct Case {
    std::string what;
    std::function<std::string(int)> key;
    std::string line;
  };
  const Case cases[] = {
      {"a pattern of two levels", [](int) { return "k"; }, "... // 66 levels: .Sub[\"k\"], 33 times"},
      {"a pattern of four levels, and a part of it", [](int i) { return i % 2 == 0 ? "a" : "b"; },
       "... // 66 levels: .Sub[\"a\"].Sub[\"b\"], 16 times then .Sub[\"a\"]"},
      {"dereferences that no field access follows", [](int i) { return i % 2 == 0 ? "" : "k"; },
       "... // 66 levels: .Alt(*)[\"k\"].Sub[\"k\"], 16 times then .Alt(*)[\"k\"]"},
      {"no pattern", [](int i) { return std::string(1, static_cast<char>('a' + i * i / 7 % 3)); },
       "... // 66 levels: .Sub[\"a\"].Sub[\"a\"].Sub[\"a\"].Sub...[\"a\"].Sub[\"c\"].Sub[\"c\"].Sub[\"c\"]"},
  };
  for (const Case& c : cases) {
    const std::string r = report(nest(38, c.key, 1), nest(38, c.key, 2));
    EXPECT_THAT(r, HasSubstr("\n  \t" + c.line + "\n")) << c.what;
    EXPECT_THAT(r, HasSubstr("V:   1,\n+ ")) << c.what;
    EXPECT_THAT(r, HasSubstr("V:   2,\n")) << c.what;
    EXPECT_LE(lineCount(r), 40) << c.what;
  }

  // An element: the path starts with its position, which differs on the
  // two sides; the record after the line is never an element, whose
  // position would not show.
  demo::Disk x, y;
  x.Dirs.resize(1);
  x.Dirs[0].V = 5;
  x.Dirs.push_back(nest(38, [](int) { return "k"; }, 1));
  y.Dirs.resize(2);
  y.Dirs[0].V = 4;
  y.Dirs[1].V = 5;
  y.Dirs.push_back(nest(38, [](int) { return "k"; }, 2));
  EXPECT_THAT(report(x, y), HasSubstr("  \t\t{V: 5, Sub: {}},\n"
                                      "  \t\t... // 67 levels: [1->2] then .Sub[\"k\"], 33 times\n"
                                      "  \t\tSub: map[string]*demo.Dir{\n"));
}

// A transform on the way is written by its name, with the step into it.
TEST(ElidedLevels, TransformOnTheWay) {
  auto chain = [](int last) {
    std::shared_ptr<demo::Shared> head;
    for (int i = 99; i >= 0; --i) head = std::make_shared<demo::Shared>(demo::Shared{i == 99 ? last : i, head});
    return head;
  };
  const auto unwrap = Transformer("Unwrap", [](const demo::Holder& h) { return *h.C; });
  const demo::Top x{{chain(-1)}}, y{{chain(-2)}};
  variation::ScopedSpacingFlavour ordinary(true);
  EXPECT_THAT(Diff(x, y, unwrap), HasSubstr("\n  \t... // 92 levels: .HUnwrap() then .Next, 91 times\n"));
}

// A chain of single fields, drawn whole on each side where it fits, is cut
// short like any other deep difference.
TEST(ElidedLevels, ChainOfSingleFields) {
  auto links = [](int n) {
    auto head = std::make_unique<demo::Link>();
    demo::Link* l = head.get();
    for (int i = 1; i < n; ++i) l = (l->Next = std::make_unique<demo::Link>()).get();
    return head;
  };
  auto drop = [](std::unique_ptr<demo::Link> l) {
    while (l) l = std::move(l->Next);
  };
  for (int n : {60, 200}) {
    auto x = links(n), y = links(n + 1);
    const std::string r = report(x, y);
    if (n == 60) {
      // Both sides whole, as chains of one field are shown.
      EXPECT_THAT(r, Not(HasSubstr("levels:")));
      EXPECT_THAT(r, testing::StartsWith("  &demo.Link{\n- \tNext: &demo.Link{\n"));
    } else {
      EXPECT_EQ(r,
                "  &demo.Link{\n"
                "  \t... // 191 levels: .Next\n"
                "- \tNext: &demo.Link{\n"
                "- \t\tNext: &demo.Link{\n"
                "- \t\t\tNext: &demo.Link{\n"
                "- \t\t\t\tNext: &demo.Link{Next: &demo.Link{Next: &demo.Link{Next: &demo.Link{Next: &demo.Link{}}}}},\n"
                "- \t\t\t},\n"
                "- \t\t},\n"
                "- \t},\n"
                "+ \tNext: &demo.Link{\n"
                "+ \t\tNext: &demo.Link{\n"
                "+ \t\t\tNext: &demo.Link{\n"
                "+ \t\t\t\tNext: &demo.Link{\n"
                "+ \t\t\t\t\tNext: &demo.Link{Next: &demo.Link{Next: &demo.Link{Next: &demo.Link{Next: &demo.Link{}}}}},\n"
                "+ \t\t\t\t},\n"
                "+ \t\t\t},\n"
                "+ \t\t},\n"
                "+ \t},\n"
                "  }\n");
    }
    drop(std::move(x));
    drop(std::move(y));
  }
}

}  // namespace
}  // namespace velk::internal::report
