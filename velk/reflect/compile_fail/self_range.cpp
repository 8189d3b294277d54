// Must not compile: a node whose elements are nodes (its children), whose
// own value a walk of its elements never reaches.
#include <vector>

#include "velk/velk.h"

namespace demo {
struct Node {
  using value_type = Node;
  int Value = 0;
  std::vector<Node> Kids;
  auto begin() const { return Kids.begin(); }
  auto end() const { return Kids.end(); }
};
}  // namespace demo

int main() { return velk::Equal(demo::Node{1, {}}, demo::Node{2, {}}); }
