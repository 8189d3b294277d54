// The readable name of a plain function (NameOf), as messages and option
// texts read it: the first name of the process, which opens the session
// with the module list and loads the executable's symbol table, a name read
// before, and the first name of each further function.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "velk/internal/naming/function_name.h"
#include "velk/reflect/type_of.h"

namespace {

using velk::internal::naming::NameOf;
using velk::reflect::ValueOf;

constexpr std::size_t kFunctions = 2000;

// kFunctions distinct functions, each with its own address and symbol.
template <std::size_t N>
int offset(int x) {
  return x + static_cast<int>(N);
}

template <std::size_t... N>
constexpr std::array<int (*)(int), sizeof...(N)> functionsOf(std::index_sequence<N...>) {
  return {&offset<N>...};
}

constexpr auto kOffsets = functionsOf(std::make_index_sequence<kFunctions>());

int twice(int x) { return 2 * x; }

// Registered first of these, and no other benchmark names a function: its
// one iteration is the first name read in the process.
void BM_NameOf_FirstCall(benchmark::State& state) {
  for (auto _ : state) {
    std::string name = NameOf(ValueOf(&twice));
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_NameOf_FirstCall)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_NameOf_SameFunction(benchmark::State& state) {
  for (auto _ : state) {
    std::string name = NameOf(ValueOf(&twice));
    benchmark::DoNotOptimize(name);
  }
}
BENCHMARK(BM_NameOf_SameFunction);

// Each iteration names a function not named before; their module's symbol
// table is loaded already.
void BM_NameOf_NewFunction(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    std::string name = NameOf(ValueOf(kOffsets[i++]));
    benchmark::DoNotOptimize(name);
  }
  if (NameOf(ValueOf(kOffsets[0])) != "offset") state.SkipWithError("the functions have no readable name");
}
BENCHMARK(BM_NameOf_NewFunction)->Iterations(kFunctions)->Unit(benchmark::kMicrosecond);

}  // namespace
