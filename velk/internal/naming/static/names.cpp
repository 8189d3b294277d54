// A program that makes velk name its own functions, built as a fully static
// executable, where no shared library can be loaded. With libdw linked in
// and the symbol table kept (`static_names named`) the functions are named
// from it; stripped, or without libdw (`static_names unknown`), nothing
// names them. Naming never crashes the program.
#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#include "velk/velk.h"

namespace demo {

// Another answer at each call: the check of the first call fails, and its
// message names the function.
bool Flaky(const int& a, const int& b) {
  static std::atomic<int> calls{0};
  return (a == b) == (calls.fetch_add(1) % 2 == 0);
}

namespace {

// A lambda with internal linkage, which only the full symbol table names.
bool (*flakyLambda())(const int&, const int&) {
  return +[](const int& a, const int& b) {
    static std::atomic<int> calls{0};
    return (a == b) == (calls.fetch_add(1) % 2 == 0);
  };
}

}  // namespace
}  // namespace demo

int main(int argc, char** argv) {
  const bool named = argc == 2 && std::string_view(argv[1]) == "named";
  struct Case {
    bool (*fn)(const int&, const int&);
    const char* name;
  };
  const Case cases[] = {{&demo::Flaky, "demo.Flaky"}, {demo::flakyLambda(), "demo.flakyLambda.func1"}};
  int failed = 0;
  for (const Case& c : cases) {
    const std::string want =
        std::string("non-deterministic or non-symmetric function detected: ") + (named ? c.name : "<unknown>");
    std::string got = "no failure";
    try {
      velk::Equal(1, 1, velk::Comparer(c.fn));
    } catch (const velk::Failure& f) {
      got = f.Message();
    }
    if (got != want) {
      std::fprintf(stderr, "static_names: got \"%s\",\n              want \"%s\"\n", got.c_str(), want.c_str());
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
