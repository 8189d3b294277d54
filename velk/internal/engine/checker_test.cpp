// The determinism checks of user functions: where their other call is
// made, and what reaches the caller when it throws.
#include "velk/internal/engine/checker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/internal/variation/variation.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

int drift(const int& v) {
  static int n = 0;
  return v + ++n;
}

bool firstBeatsSecond(const int& a, const int& b) { return a < b; }

// Refused is the user's own exception.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The thread that compares: the functions below throw on any other.
thread_local bool comparing = false;
void refuseElsewhere() {
  if (!comparing) throw Refused("called on another thread");
}

struct Picky {
  int A = 0;
  bool Equal(const Picky& o) const {
    refuseElsewhere();
    return A == o.A;
  }
};
BOOST_DESCRIBE_STRUCT(Picky, (), (A))

// Nest holds nests: a comparer of nests compares their parts with itself.
struct Nest {
  int V = 0;
  std::vector<Nest> Inner;
};
BOOST_DESCRIBE_STRUCT(Nest, (), (V, Inner))

Nest nested(int depth) {
  Nest n{depth, {}};
  if (depth > 1) n.Inner.push_back(nested(depth - 1));
  return n;
}

// Predicates of every option that takes one, answering at random (or, for
// the exporter, whose "no" would be a fault of its own, yes and no in turn).
std::mt19937 rng(21);
bool randomPath(const velk::Path&) { return rng() % 2 == 0; }
bool randomElement(const int&) { return rng() % 2 == 0; }
bool randomEntry(const std::string&, const int&) { return rng() % 2 == 0; }
bool randomPair(const int&, const int&) { return rng() % 2 == 0; }
bool flippingExporter(const velk::reflect::Type*) {
  static bool yes = false;
  return yes = !yes;
}

// The calls of user functions, in order, with whether each was one of the
// two calls of a check (made with the checks of comparisons inside it off).
std::vector<bool> inCheck;
void logCall() { inCheck.push_back(!velk::internal::variation::Checks()); }

class Vault {
 public:
  explicit Vault(long secret = 0) : secret_(secret) {}

 private:
  long secret_;
  BOOST_DESCRIBE_CLASS(Vault, (), (), (), (secret_))
};

std::atomic<long> nestCalls{0};
velk::Option nestComparer;
bool sameNest(const Nest& a, const Nest& b) {
  ++nestCalls;
  return a.V == b.V && velk::Equal(a.Inner, b.Inner, nestComparer);
}

}  // namespace demo

namespace velk::internal::engine {
namespace {

using fixtures::FailureOf;
using ::testing::Each;

// onFreshThread runs f on a thread that has made no check yet.
template <class F>
void onFreshThread(F f) {
  std::thread(f).join();
}

// Where no thread can start, the checks make their other call on the
// calling thread: they still tell a function that answers otherwise the
// second time, or with its arguments swapped, and nothing escapes but
// their verdicts.
TEST(Thread, ChecksWhereNoThreadCanStart) {
  onFreshThread([] {
    checker::ScopedNoThreadStarts none;
    const std::thread::id self = std::this_thread::get_id();
    std::vector<bool> onThisThread;
    const Option eq = Comparer([&](const int& a, const int& b) {
      onThisThread.push_back(std::this_thread::get_id() == self);
      return a == b;
    });
    EXPECT_TRUE(Equal(std::vector<int>(40, 1), std::vector<int>(40, 1), eq));
    EXPECT_GT(onThisThread.size(), 40u);  // 40 calls and the checks' second ones
    EXPECT_THAT(onThisThread, Each(true));
    EXPECT_EQ(FailureOf([] { Equal(1, 1, Transformer("Drift", &demo::drift)); }),
              "non-deterministic function detected: demo.drift");
    EXPECT_EQ(FailureOf([] { Equal(1, 2, Comparer(&demo::firstBeatsSecond)); }),
              "non-deterministic or non-symmetric function detected: demo.firstBeatsSecond");
  });
}

// A user function that throws only in the check's call on the other thread
// throws to the caller, as it would if it threw every time: no verdict on
// the function hides the user's exception.
TEST(Thread, AnExceptionOfTheOtherCallReachesTheCaller) {
  const Option comparer = Comparer([](const int& a, const int& b) {
    demo::refuseElsewhere();
    return a == b;
  });
  const Option transformer = Transformer("Refusing", [](const int& v) {
    demo::refuseElsewhere();
    return v;
  });
  const std::vector<std::function<void()>> calls = {
      [&] { Equal(1, 1, comparer); },
      [&] { Equal(1, 1, transformer); },
      [&] { Diff(std::string("a"), std::string("b"), Transformer("Refusing", [](const std::string& s) {
                   demo::refuseElsewhere();
                   return s.size();
                 })); },
      [] { Equal(demo::Picky{1}, demo::Picky{1}); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    demo::comparing = true;
    try {
      calls[i]();
      ADD_FAILURE() << "nothing was thrown";
    } catch (const demo::Refused& e) {
      EXPECT_STREQ(e.what(), "called on another thread");
    } catch (const std::exception& e) {
      ADD_FAILURE() << "another exception: " << e.what();
    }
    demo::comparing = false;
  }
}

// threadsOfProcess counts the process's threads.
std::size_t threadsOfProcess() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

// A comparer that compares the parts of its values with velk::Equal and
// itself is checked where it is called first, and the comparisons made
// inside the two calls of that check check nothing: its calls grow with
// the depth of the values, linearly, and no level starts a thread.
TEST(Thread, ARecursiveComparerCostsCallsLinearInItsDepth) {
  demo::nestComparer = Comparer(&demo::sameNest);
  onFreshThread([] {
    std::vector<long> calls;
    const std::size_t threads = threadsOfProcess();
    for (int depth = 1; depth <= 20; ++depth) {
      demo::nestCalls = 0;
      EXPECT_TRUE(Equal(demo::nested(depth), demo::nested(depth), demo::nestComparer));
      calls.push_back(demo::nestCalls);
    }
    EXPECT_LE(threadsOfProcess(), threads + 1);  // this thread's checker
    EXPECT_EQ(calls[0], 2);  // the first call is checked: two calls
    for (std::size_t d = 1; d < calls.size(); ++d) EXPECT_EQ(calls[d] - calls[d - 1], calls[1] - calls[0]) << d;
    // The checked calls still tell a difference deep down.
    demo::Nest other = demo::nested(20);
    other.Inner[0].Inner[0].Inner[0].V = -1;
    EXPECT_FALSE(Equal(demo::nested(20), other, demo::nestComparer));
  });
  demo::nestComparer = Option();
}

// Every user function an option calls takes part in one schedule of
// checks: the 1st, 2nd, 4th, 7th... call of a comparison is made twice.
TEST(Thread, EveryUserFunctionIsCheckedOnOneSchedule) {
  const std::vector<int> xs(60, 1);
  std::map<std::string, int> m;
  for (int i = 0; i < 60; ++i) m[std::to_string(i)] = i;
  const std::vector<demo::Vault> vaults(60);
  // Each predicate logs its call and chooses nothing (the exporter allows).
  auto path = [](const Path&) { return demo::logCall(), false; };
  auto pair = [](const int&, const int&) { return demo::logCall(), false; };
  auto element = [](const int&) { return demo::logCall(), false; };
  auto entry = [](const std::string&, const int&) { return demo::logCall(), false; };
  auto allow = [](const reflect::Type*) { return demo::logCall(), true; };
  const std::vector<std::pair<const char*, std::function<void()>>> cases = {
      {"FilterPath", [&] { Equal(xs, xs, FilterPath(path, Ignore())); }},
      {"FilterValues", [&] { Equal(xs, xs, FilterValues(pair, Ignore())); }},
      {"IgnoreSliceElements", [&] { Equal(xs, xs, velk::opts::IgnoreSliceElements(element)); }},
      {"IgnoreMapEntries", [&] { Equal(m, m, velk::opts::IgnoreMapEntries(entry)); }},
      {"Exporter", [&] { Equal(vaults, vaults, Exporter(allow)); }},
  };
  for (const auto& [name, compare] : cases) {
    SCOPED_TRACE(name);
    demo::inCheck.clear();
    compare();
    // The two calls of a check come one after the other and take one place
    // in the schedule.
    std::vector<int> checked;
    int call = 0;
    for (std::size_t i = 0; i < demo::inCheck.size(); i += demo::inCheck[i] ? 2 : 1) {
      ++call;
      if (demo::inCheck[i]) checked.push_back(call);
    }
    ASSERT_GE(call, 56);
    std::vector<int> want;
    for (int k = 1, n = 1; n <= call; n += k++) want.push_back(n);
    EXPECT_EQ(checked, want);
  }
}

// A predicate that answers at random is told by its check, with the
// message of its kind: of one value, a path, a type or an entry, a
// function that answered otherwise the second time; of two values, one
// that may also not be symmetric.
TEST(Thread, ARandomPredicateOfAnyOptionIsTold) {
  const std::vector<int> xs(200, 1);
  std::map<std::string, int> m;
  for (int i = 0; i < 200; ++i) m[std::to_string(i)] = i;
  const std::vector<demo::Vault> vaults(200);
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { Equal(xs, xs, FilterPath(&demo::randomPath, Ignore())); },
       "non-deterministic function detected: demo.randomPath"},
      {[&] { Equal(xs, xs, velk::opts::IgnoreSliceElements(&demo::randomElement)); },
       "non-deterministic function detected: demo.randomElement"},
      {[&] { Equal(m, m, velk::opts::IgnoreMapEntries(&demo::randomEntry)); },
       "non-deterministic function detected: demo.randomEntry"},
      {[&] { Equal(vaults, vaults, Exporter(&demo::flippingExporter)); },
       "non-deterministic function detected: demo.flippingExporter"},
      {[&] { Equal(xs, xs, FilterValues(&demo::randomPair, Ignore())); },
       "non-deterministic or non-symmetric function detected: demo.randomPair"},
  };
  for (const auto& [compare, want] : cases) EXPECT_EQ(FailureOf(compare), want);
}

}  // namespace
}  // namespace velk::internal::engine
