// Values nested deep in sequences: a chain with one child per level, a full
// binary tree, and a DAG whose two children at each level are one shared
// node. Time must grow linearly with the number of nodes walked, so each
// benchmark runs at a size and at twice that size (or one level deeper for
// the trees, which doubles their nodes).

#include <benchmark/benchmark.h>

#include <boost/describe.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/measure.h"
#include "velk/velk.h"

namespace benchdata {

// Nest holds its children by value.
struct Nest {
  int V = 0;
  std::vector<Nest> Kids;
};
BOOST_DESCRIBE_STRUCT(Nest, (), (V, Kids))

// Dag holds shared children: both children of a level are one node.
struct Dag {
  int V = 0;
  std::vector<std::shared_ptr<Dag>> Kids;
};
BOOST_DESCRIBE_STRUCT(Dag, (), (V, Kids))

}  // namespace benchdata

namespace {

using benchdata::Dag;
using benchdata::Nest;

// chain builds depth levels, one child each; the deepest value is `leaf`.
// The chain is built from the bottom up and torn down the same way (a deep
// value's own destructor would recurse once per level).
struct Chain {
  Nest root;
  explicit Chain(std::int64_t depth, int leaf) {
    root.V = leaf;
    for (std::int64_t d = 1; d < depth; ++d) {
      Nest up;
      up.V = static_cast<int>(d);
      up.Kids.push_back(std::move(root));
      root = std::move(up);
    }
  }
  ~Chain() {
    std::vector<Nest> kids = std::move(root.Kids);
    while (!kids.empty()) {
      std::vector<Nest> next = std::move(kids.front().Kids);
      kids = std::move(next);
    }
  }
};

Nest tree(int depth, int leaf) {
  Nest n;
  n.V = depth == 1 ? leaf : depth;
  if (depth > 1) {
    n.Kids.push_back(tree(depth - 1, depth));  // left subtrees never change
    n.Kids.push_back(tree(depth - 1, leaf));
  }
  return n;
}

std::shared_ptr<Dag> dag(int depth, int leaf) {
  auto n = std::make_shared<Dag>();
  n->V = depth == 1 ? leaf : depth;
  if (depth > 1) {
    auto kid = dag(depth - 1, leaf);
    n->Kids = {kid, kid};
  }
  return n;
}

void BM_NestChain_Equal(benchmark::State& state) {
  const Chain x(state.range(0), 0), y(state.range(0), 0);
  bench::Measure(state, static_cast<std::size_t>(state.range(0)), [&] { return velk::Equal(x.root, y.root); });
}

void BM_NestChain_DeepestChanged_Diff(benchmark::State& state) {
  const Chain x(state.range(0), 0), y(state.range(0), 1);
  bench::MeasureDiff(state, static_cast<std::size_t>(state.range(0)), x.root, y.root);
}

void BM_BinaryTree_Equal(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const Nest x = tree(depth, 0), y = tree(depth, 0);
  bench::Measure(state, (std::size_t{1} << depth) - 1, [&] { return velk::Equal(x, y); });
}

void BM_BinaryTree_OneLeafChanged_Diff(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const Nest x = tree(depth, 0), y = tree(depth, 1);
  bench::MeasureDiff(state, (std::size_t{1} << depth) - 1, x, y);
}

// A DAG of depth d is walked as the tree of its 2^d - 1 paths.
void BM_Dag_OneLeafChanged_Diff(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const auto x = dag(depth, 0), y = dag(depth, 1);
  bench::MeasureDiff(state, (std::size_t{1} << depth) - 1, x, y);
}

}  // namespace

BENCHMARK(BM_NestChain_Equal)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestChain_DeepestChanged_Diff)->Arg(50'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTree_Equal)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTree_OneLeafChanged_Diff)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dag_OneLeafChanged_Diff)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
