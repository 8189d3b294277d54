// Reads the symbols of its own functions and checks them: built as a fully
// static executable and without libdw on its link line (`symbols_probe
// named`), and stripped (`symbols_probe stripped`), where no symbol is left
// to find and every lookup gives "".
#include <cstdio>
#include <string>
#include <string_view>

#include "velk/reflect/detail/symbols.h"

namespace probe {

int Exported(int x) { return x + 1; }
static int local(int x) { return x + 2; }
namespace {
int hidden(int x) { return x + 3; }
}  // namespace
int (*Lambda())(int) {
  return +[](int x) { return x + 4; };
}

}  // namespace probe

int main(int argc, char** argv) {
  const bool stripped = argc == 2 && std::string_view(argv[1]) == "stripped";
  struct Case {
    int (*fn)(int);
    const char* want;
  };
  const Case cases[] = {
      {&probe::Exported, "probe::Exported(int)"},
      {&probe::local, "probe::local(int)"},
      {&probe::hidden, "probe::(anonymous namespace)::hidden(int)"},
      // GCC and Clang spell a lambda's static invoker differently.
      {probe::Lambda(), nullptr},
  };
  int failed = 0;
  for (const Case& c : cases) {
    const std::string got = velk::reflect::detail::SymbolAt(reinterpret_cast<const void*>(c.fn));
    const bool ok = stripped ? got.empty()
                    : c.want != nullptr ? got == c.want
                                        : got.starts_with("probe::Lambda()::");
    if (!ok) {
      std::fprintf(stderr, "symbols_probe: got \"%s\", want \"%s\"\n", got.c_str(),
                   stripped ? "" : c.want != nullptr ? c.want : "probe::Lambda()::...");
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
