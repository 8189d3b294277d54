// Comparisons made by destructors that run once velk has let a thread's
// storage go: thread-local objects of threads that end and of the main
// thread at exit, and static objects. Each comparison checks user
// functions (a comparer, a transformer), whose checked calls need a call
// made apart from the walk. The program exits with 1 at the first wrong
// answer and names it; a static object made first checks at the very end
// that every comparison ran. With the argument static-only, the static
// object's is the program's only comparison.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "velk/velk.h"

namespace demo {

struct Order {
  std::string Customer;
  std::map<std::string, int> Lines;
  std::set<int> Tags;
};
BOOST_DESCRIBE_STRUCT(Order, (), (Customer, Lines, Tags))

// drift answers otherwise at each call.
int drift(const int& v) {
  static int n = 0;
  return v + ++n;
}

}  // namespace demo

namespace {

int places = 6;  // the comparisons due
int done = 0;
// The threads the comparer of the last comparison was called on; made
// before the objects below, so destroyed after them.
std::mutex mu;
std::set<std::thread::id> threads;

[[noreturn]] void fault(const char* place, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", place, what.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

void compareNow(const char* place) {
  // The comparer records the threads it is called on: a checked call is
  // made apart from the walk's own thread.
  {
    std::lock_guard<std::mutex> lock(mu);
    threads.clear();
  }
  auto eq = velk::Comparer([](const int& a, const int& b) {
    std::lock_guard<std::mutex> lock(mu);
    threads.insert(std::this_thread::get_id());
    return a == b;
  });
  std::vector<int> x(100, 1), y = x;
  y[50] = 2;
  if (!velk::Equal(x, x, eq)) fault(place, "a deterministic comparer found a difference");
  const std::string d = velk::Diff(x, y, eq);
  if (d.find("\t2,\n") == std::string::npos || d.find("... // 47 identical elements") == std::string::npos) {
    fault(place, "the report does not show the difference:\n" + d);
  }
  {
    std::lock_guard<std::mutex> lock(mu);
    if (threads.size() < 2 || threads.count(std::this_thread::get_id()) == 0) {
      fault(place, "the checked calls were not made apart from the walk");
    }
  }
  // A value of many kinds, whose report names its types.
  const demo::Order a{"ann", {{"pen", 2}, {"ink", 1}}, {1, 2}}, b{"ann", {{"pen", 3}, {"ink", 1}}, {1, 2}};
  const std::string r = velk::Diff(a, b);
  if (r.find("demo.Order{") == std::string::npos || r.find("\t\t\"pen\": 3,\n") == std::string::npos) {
    fault(place, "the report of the order is not the one of a comparison in main:\n" + r);
  }
  try {
    velk::Equal(1, 1, velk::Transformer("Drift", &demo::drift));
    fault(place, "a drifting transformer went unnoticed");
  } catch (const velk::Failure& f) {
    if (std::string(f.what()) != "non-deterministic function detected: demo.drift") fault(place, f.what());
  }
  ++done;
}

struct comparesWhenDestroyed {
  const char* place;
  ~comparesWhenDestroyed() { compareNow(place); }
};

// Made first, destroyed last: every place compared.
struct witness {
  ~witness() {
    if (done != places) {
      std::fprintf(stderr, "%d of %d comparisons in destructors ran\n", done, places);
      std::fflush(stderr);
      std::_Exit(1);
    }
    std::printf("%d comparisons in destructors: all right\n", done);
    std::fflush(stdout);
  }
} last;

comparesWhenDestroyed atExit{"static object"};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "static-only") {
    // The program's only comparison is the static object's, at exit.
    places = 1;
    return 0;
  }
  // Made before velk keeps anything on this thread, so destroyed after.
  thread_local comparesWhenDestroyed mainThreads{"thread-local object of the main thread"};
  static_cast<void>(&mainThreads);
  compareNow("main");

  // A thread that compared before its object's destructor runs, and one
  // whose first comparison is made by that destructor.
  std::thread([] {
    thread_local comparesWhenDestroyed probe{"thread-local object of a thread that compared"};
    static_cast<void>(&probe);
    compareNow("thread");
  }).join();
  std::thread([] {
    thread_local comparesWhenDestroyed probe{"thread-local object of a thread that never compared"};
    static_cast<void>(&probe);
  }).join();
  if (done != 4) fault("main", "the threads' objects did not compare");
  return 0;
}
