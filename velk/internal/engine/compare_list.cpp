// Linked lists: a struct whose one walked field points to the next struct
// of its type, its other fields leaves. Where nobody listens and no option
// can apply, the walk through such a list, node after node, depends on
// nothing but the counts of the leaves, the pointer pairs on the path and
// the length of the path (for the recursion scan). walkList takes those
// levels in a loop that keeps none of them: it counts the leaves as
// compareStruct would, asks the recursion scan at each length the path
// would have, and decides the end of the list as enterReference would, the
// pairs above the list looked up in the pointer path, those of the list
// itself found by a search of its cycles before the loop. The stack stays
// as deep at the last node as at the first, and the walk allocates nothing.
#include <cstddef>
#include <cstring>

#include "velk/internal/engine/compare.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

int state::listLink(const reflect::Type* t) {
  typeFacts& facts = factsOf(t);
  if (facts.linkKnown) return facts.link;
  facts.linkKnown = true;
  // A node of t (and of its link) decided by the rule of its kind and
  // nothing else: neither a leaf, nor a type with an Equal method or an
  // operator== of its own.
  auto plain = [&](const reflect::Type* u) {
    typeFacts& f = factsOf(u);
    if (!f.leafKnown) learnLeaf(u, f);
    return f.leaf == nullptr && u->Ops().equal == nullptr && u->Ops().leafEqual == nullptr;
  };
  if (t->Kind() != Kind::Struct || !plain(t)) return -1;
  // Every other field is a leaf compareStruct counts directly or a blank
  // one; the link is public.
  const typeFacts& fields = directFields(t);
  int link = -1;
  for (int i = 0; i < t->NumField(); ++i) {
    const reflect::Field& f = t->Field(i);
    const typeFacts::fieldWay way = fields.fields[static_cast<std::size_t>(i)].way;
    if (way == typeFacts::direct || (way == typeFacts::walked && f.Name == "_")) continue;
    if (way != typeFacts::walked || link >= 0 || !f.IsExported()) return -1;
    link = i;
  }
  if (link < 0) return -1;
  const reflect::Type* p = t->Field(link).Type;
  if (p->Kind() != Kind::Ptr || p->Elem() != t || !plain(p)) return -1;
  // factsOf(t) again: the map may have grown, but its entries stay.
  return factsOf(t).link = link;
}

namespace {

constexpr std::size_t none = ~std::size_t(0);

// listNodes follows the links of the nodes of one side: node 0 is the
// target of the pointer comparePtr entered, node i + 1 the target of the
// link of node i.
struct listNodes {
  std::ptrdiff_t linkOffset;
  const void* (*target)(const void*);
  const void* next(const void* node) const { return target(static_cast<const char*>(node) + linkOffset); }
};

// firstRepeat is the first node of one side, from node 1 on, that is a node
// before it: the pair the walk enters at that node has that side on the
// path already. Node `at` is node `first`.
struct firstRepeat {
  std::size_t at = none, first = none;
};

// sideSearch is Brent's search for the cycle of one side, one node at a
// time: each node is set against the last checkpoint, taken at nodes 1, 2,
// 4, 8, ... The first node that meets its checkpoint is fewer than three
// times as far as the first repeat; its distance to the checkpoint is the
// length of the cycle, which places the first repeat (found).
class sideSearch {
 public:
  sideSearch(const listNodes& nodes, const void* node0) : nodes_(nodes), node0_(node0), node_(node0) {}
  bool done() const { return done_; }
  const firstRepeat& found() const { return found_; }
  // step goes to the next node, i; done when it is nil (this side has no
  // repeat) or meets its checkpoint. The end of the walk is then at most
  // the node it returns (none while not done).
  std::size_t step(std::size_t i) {
    node_ = nodes_.next(node_);
    if (node_ == nullptr) {
      done_ = true;
      return i;
    }
    if (i > 1 && node_ == checkpoint_) {
      done_ = true;
      place(i - checkAt_);
      return found_.at;
    }
    if (i == 1 || i - checkAt_ == power_) {
      if (i != 1) power_ *= 2;
      checkpoint_ = node_;
      checkAt_ = i;
    }
    return none;
  }

 private:
  // place finds the first node j from 1 on that is the node `cycle` links
  // further: the first repeat is node j + cycle.
  void place(std::size_t cycle) {
    const void* a = nodes_.next(node0_);
    const void* b = a;
    for (std::size_t n = 0; n < cycle; ++n) b = nodes_.next(b);
    std::size_t j = 1;
    for (; a != b; ++j) {
      a = nodes_.next(a);
      b = nodes_.next(b);
    }
    found_ = {j + cycle, j};
  }

  const listNodes& nodes_;
  const void* node0_;
  const void* node_;
  const void* checkpoint_ = nullptr;
  std::size_t checkAt_ = 0, power_ = 1;
  bool done_ = false;
  firstRepeat found_;
};

// listEnd is where the pairs of the two lists themselves first meet the
// path: at node `at` (none if not before the walk ends), with the verdict
// of the pair there.
struct listEnd {
  std::size_t at = none;
  bool equal = false;
};

// findListEnd searches both sides in step until each has ended or met its
// cycle, or has gone three times as far as the nearest end found, beyond
// which the first repeat of a side that goes on does not come before it.
listEnd findListEnd(const listNodes& nodes, const void* x0, const void* y0) {
  sideSearch sx(nodes, x0), sy(nodes, y0);
  std::size_t nearest = none;
  for (std::size_t i = 1; !(sx.done() && sy.done()) && (nearest == none || i <= 3 * nearest); ++i) {
    for (sideSearch* s : {&sx, &sy}) {
      if (s->done()) continue;
      const std::size_t end = s->step(i);
      if (end < nearest) nearest = end;
    }
  }
  const firstRepeat& rx = sx.found();
  const firstRepeat& ry = sy.found();
  // Both sides return at one node to one earlier pair: the pair entered
  // together there.
  return {rx.at < ry.at ? rx.at : ry.at, rx.at == ry.at && rx.first == ry.first && rx.at != none};
}

}  // namespace

void state::walkList(const reflect::Type* t, const Value& vx, const Value& vy) {
  // Node k of each side is the target of the pointer entered at level k.
  // Its values are valid and readable (the caller's are readable, a
  // pointer's target keeps that, and so does a public field), so the
  // validator never takes a node of the list.
  const reflect::Type* node = t->Elem();
  const typeFacts& facts = directFields(node);
  const int link = facts.link;
  const reflect::Field& linkField = node->Field(link);
  const reflect::Type* linkType = linkField.Type;
  const reflect::Type* identity = linkType->PointerIdentity();
  const void* nx = vx.Elem().UnsafeAddr();
  const void* ny = vy.Elem().UnsafeAddr();
  char* base = static_cast<char*>(const_cast<void*>(nx));
  const listNodes nodes{static_cast<char*>(linkField.Addr(base)) - base, linkType->Ops().target};
  const listEnd end = findListEnd(nodes, nx, ny);

  // The path the recursion would have: at level k, the node's step at
  // length + 1 + 2k, its fields' at length + 2 + 2k.
  const std::size_t length = curPath.size();
  for (std::size_t k = 0;; ++k) {
    recursion.CheckAt(length + 1 + 2 * k, curPath);
    void* ax = const_cast<void*>(nx);
    void* ay = const_cast<void*>(ny);
    for (const directLeaf& l : facts.leaves) {
      ++(l.equal(l.type, l.addr(ax), l.addr(ay)) ? result.NumSame : result.NumDiff);
    }
    recursion.CheckAt(length + 2 + 2 * k, curPath);
    // The link's node, as enterReference decides it: a nil side, a pair
    // already on the path above the list, or one of the list's own.
    const void* tx = nodes.next(nx);
    const void* ty = nodes.next(ny);
    if (tx == nullptr || ty == nullptr) {
      report(tx == nullptr && ty == nullptr, 0);
      return;
    }
    const pointerPath::pushResult above = curPtrs.Find({tx, identity}, {ty, identity});
    if (above.visited) {
      report(above.equal, reportByCycle);
      return;
    }
    if (k + 1 == end.at) {
      report(end.equal, reportByCycle);
      return;
    }
    nx = tx;
    ny = ty;
  }
}

}  // namespace velk::internal::engine
