#include "velk/internal/engine/pointer_path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "velk/reflect/type_of.h"

namespace velk::internal::engine {
namespace {

using value_rules::Pointer;

// Identities of n nodes of one array: neighbours, whose addresses differ
// in their low bits only.
std::vector<Pointer> nodes(const std::vector<std::int64_t>& storage) {
  std::vector<Pointer> out;
  for (const std::int64_t& v : storage) out.push_back({&v, reflect::TypeOf<std::int64_t*>()});
  return out;
}

TEST(PointerPath, VerdictsOfPairsOnThePath) {
  std::vector<std::int64_t> xs(3), ys(3);
  auto x = nodes(xs), y = nodes(ys);
  pointerPath path;
  ASSERT_FALSE(path.Push(x[0], y[0], 5).visited);
  ASSERT_FALSE(path.Push(x[1], y[1], 7).visited);
  struct {
    Pointer px, py;
    bool visited, equal;
    std::int64_t mark;
  } cases[] = {
      {x[0], y[0], true, true, 5},    // back to the pair entered together
      {x[1], y[1], true, true, 7},
      {x[0], y[1], true, false, 7},   // both sides on the path, in other pairs
      {x[0], y[2], true, false, 5},   // one side only
      {x[2], y[1], true, false, 7},
      {y[0], x[0], false, false, 0},  // each side has a table of its own
  };
  for (const auto& c : cases) {
    // Find answers as Push would, and enters nothing.
    pointerPath::pushResult f = path.Find(c.px, c.py);
    EXPECT_EQ(f.visited, c.visited);
    EXPECT_EQ(f.equal, c.equal);
    EXPECT_EQ(path.size(), 2u);
    std::int64_t mark = 0;
    pointerPath::pushResult r = path.Push(c.px, c.py, 0, &mark);
    EXPECT_EQ(r.visited, c.visited);
    EXPECT_EQ(r.equal, c.equal);
    EXPECT_EQ(mark, c.mark);
    if (!r.visited) path.Pop();
  }
  // The same address as another type is another identity.
  EXPECT_FALSE(path.Push({x[0].p, reflect::TypeOf<int*>()}, {y[0].p, reflect::TypeOf<int*>()}).visited);
  path.Pop();
  EXPECT_EQ(path.size(), 2u);
}

TEST(PointerPath, DeepPathsGrowAndShrinkAtOneEnd) {
  // Pairs enter and leave in stack order while the tables grow several
  // times; a side is found while it is on the path and not after.
  constexpr int n = 5000;
  std::vector<std::int64_t> xs(n), ys(n), zs(n);
  auto x = nodes(xs), y = nodes(ys), z = nodes(zs);
  pointerPath path;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < n; ++i) ASSERT_FALSE(path.Push(x[i], y[i]).visited) << i;
    for (int i = n - 1; i > 0; --i) {
      for (int j : {0, i / 2, i}) {
        pointerPath::pushResult r = path.Push(x[j], y[j]);
        ASSERT_TRUE(r.visited && r.equal) << i << " " << j;
        ASSERT_TRUE(path.Find(x[j], y[j]).equal) << i << " " << j;
        ASSERT_FALSE(path.Find(x[j], z[j]).equal) << i << " " << j;
      }
      path.Pop();
      for (auto [px, py] : {std::pair{x[i], z[i]}, std::pair{z[i], y[i]}}) {
        ASSERT_FALSE(path.Find(px, py).visited) << i;
        ASSERT_FALSE(path.Push(px, py).visited) << i;
        path.Pop();
      }
      pointerPath::pushResult r = path.Push(z[i], y[i - 1]);
      ASSERT_TRUE(r.visited && !r.equal) << i;
    }
    path.Pop();
    ASSERT_TRUE(path.empty());
  }
}

}  // namespace
}  // namespace velk::internal::engine
