// Values nested deep: a chain with one child per level in a sequence, a
// linked list of unique_ptr links, a full binary tree, and a DAG whose two
// children at each level are one shared node. Time must grow linearly with the number of nodes walked, so each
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

// Link is a node of a linked list held by unique_ptr, the link first.
struct Link {
  std::unique_ptr<Link> next;
  std::int64_t value = 0;
};
BOOST_DESCRIBE_STRUCT(Link, (), (next, value))

}  // namespace benchdata

namespace {

using benchdata::Dag;
using benchdata::Link;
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

// List is a linked list of depth links whose deepest value is `leaf`, the
// others 0, built and torn down from the bottom up like Chain.
struct List {
  std::unique_ptr<Link> head;
  explicit List(std::int64_t depth, std::int64_t leaf) {
    for (std::int64_t d = 0; d < depth; ++d) {
      auto up = std::make_unique<Link>();
      up->value = d == 0 ? leaf : 0;
      up->next = std::move(head);
      head = std::move(up);
    }
  }
  ~List() {
    while (head) head = std::move(head->next);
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

void BM_LinkedList_Equal(benchmark::State& state) {
  const List x(state.range(0), 0), y(state.range(0), 0);
  bench::Measure(state, static_cast<std::size_t>(state.range(0)), [&] { return velk::Equal(x.head, y.head); });
}

void BM_LinkedList_Diff(benchmark::State& state) {
  const List x(state.range(0), 0), y(state.range(0), 0);
  bench::Measure(state, static_cast<std::size_t>(state.range(0)), [&] { return velk::Diff(x.head, y.head); });
}

void BM_LinkedList_DeepestChanged_Equal(benchmark::State& state) {
  const List x(state.range(0), 0), y(state.range(0), 1);
  bench::Measure(state, static_cast<std::size_t>(state.range(0)), [&] { return velk::Equal(x.head, y.head); });
}

void BM_LinkedList_DeepestChanged_Diff(benchmark::State& state) {
  const List x(state.range(0), 0), y(state.range(0), 1);
  bench::MeasureDiff(state, static_cast<std::size_t>(state.range(0)), x.head, y.head);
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
BENCHMARK(BM_LinkedList_Equal)->Arg(1'000)->Arg(4'000)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedList_Diff)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedList_DeepestChanged_Equal)->Arg(10'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkedList_DeepestChanged_Diff)->Arg(10'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTree_Equal)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BinaryTree_OneLeafChanged_Diff)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dag_OneLeafChanged_Diff)->Arg(15)->Arg(16)->Unit(benchmark::kMillisecond);
