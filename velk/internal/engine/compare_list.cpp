// Linked lists: a struct whose one walked field points to the next struct
// of its type, its other fields leaves. Where no option can apply, the walk
// through such a list, node after node, depends on nothing but the leaves,
// the pointer pairs on the path and the length of the path (for the
// recursion scan). walkList takes those levels in a loop that keeps none of
// them: it counts the leaves as compareStruct would, asks the recursion
// scan at each length the path would have, and decides the end of the list
// as enterReference would, the pairs above the list looked up in the
// pointer path, those of the list itself found by a search of its cycles
// made before the loop. Where the built-in reporter listens,
// walkListReported also tells it of every node, in the order of the
// recursion. The stack stays as deep at the last node as at the first, and
// a list of any length is walked on the caller's thread.
#include <cstddef>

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
    return f.leaf == nullptr && reflect::detail::opsOf(u).equal == nullptr &&
           reflect::detail::opsOf(u).leafEqual == nullptr;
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

// listWalk is what both loops know of a pair of lists: the node type, its
// facts and link, how to follow the links, and where the lists' own pairs
// first meet the path.
struct state::listWalk {
  listWalk(state& s, const reflect::Type* t, const Value& vx, const Value& vy)
      : node(t->Elem()),
        facts(s.directFields(node)),
        link(facts.link),
        linkField(node->Field(link)),
        identity(linkField.Type->PointerIdentity()),
        nx(vx.Elem().UnsafeAddr()),
        ny(vy.Elem().UnsafeAddr()),
        nodes{linkOffset(linkField, nx), reflect::detail::opsOf(linkField.Type).target},
        end(findListEnd(nodes, nx, ny)),
        length(s.curPath.Len()) {}

  static std::ptrdiff_t linkOffset(const reflect::Field& f, const void* sample) {
    char* base = static_cast<char*>(const_cast<void*>(sample));
    return static_cast<char*>(f.Addr(base)) - base;
  }

  // The values of a node of the list, as a dereference gives them: the
  // caller's are readable, and so stay a pointer's target and its public
  // fields, so the validator never takes a node of the list.
  Value valueOf(const void* n) const { return Value(node, n, Value::FlagAddressable); }

  // The decision of the link's node of the level at nodes (x, y): false
  // where the list goes on (to tx, ty), true where enterReference decides
  // it, which it has reported: a nil side, a pair on the path above the
  // lists, or one of their own.
  bool ends(state& s, std::size_t level, const void*& tx, const void*& ty) const {
    tx = nodes.next(nx);
    ty = nodes.next(ny);
    if (tx == nullptr || ty == nullptr) {
      s.report(tx == nullptr && ty == nullptr, 0);
      return true;
    }
    const pointerPath::pushResult above = s.curPtrs.Find({tx, identity}, {ty, identity});
    if (above.visited) {
      s.report(above.equal, ReportByCycle);
      return true;
    }
    if (level + 1 == end.at) {
      s.report(end.equal, ReportByCycle);
      return true;
    }
    return false;
  }

  // The path the recursion would have at level k: the node's step at
  // length + 1 + 2k, its fields' at length + 2 + 2k.
  std::size_t nodeLength(std::size_t k) const { return length + 1 + 2 * k; }

  const reflect::Type* node;
  const typeFacts& facts;
  const int link;
  const reflect::Field& linkField;
  const reflect::Type* identity;
  const void* nx;  // the nodes of the level being walked
  const void* ny;
  const listNodes nodes;
  const listEnd end;
  const std::size_t length;
};

void state::walkList(const reflect::Type* t, const Value& vx, const Value& vy) {
  listWalk w(*this, t, vx, vy);
  for (std::size_t k = 0;; ++k) {
    recursion.CheckAt(w.nodeLength(k), curPath);
    void* ax = const_cast<void*>(w.nx);
    void* ay = const_cast<void*>(w.ny);
    for (const directLeaf& l : w.facts.leaves) {
      ++(l.equal(l.type, l.addr(ax), l.addr(ay)) ? result.NumSame : result.NumDiff);
    }
    recursion.CheckAt(w.nodeLength(k) + 1, curPath);
    const void *tx, *ty;
    if (w.ends(*this, k, tx, ty)) return;
    w.nx = tx;
    w.ny = ty;
  }
}

void state::walkListReported(const reflect::Type* t, const Value& vx, const Value& vy) {
  // Where the built-in reporter listens, it is told of every node as the
  // recursion tells it: each node pushed, its leaves pushed, reported and
  // popped, in field order, those after the link once the levels below are
  // done. The reporter copies what it keeps of a step, so one record of
  // each kind serves every node; the nodes of each level are kept for the
  // fields after the link. However the walk ends, the nodes still pushed
  // are popped, the innermost first, as the frames of the recursion would
  // pop them: while an exception goes by, what a pop throws is dropped.
  listWalk w(*this, t, vx, vy);
  vocabulary::builtInReporter& r = *builtIn;
  const std::size_t levelsBase = listLevels_.size();
  std::size_t pushed = 0;
  onExit leave([&, unwinding = std::uncaught_exceptions()] {
    listLevels_.resize(levelsBase);
    if (std::uncaught_exceptions() == unwinding) return;
    while (pushed > 0) {
      --pushed;
      try {
        r.PopStep();
      } catch (...) {
      }
    }
  });
  indirect target;
  target.typ = w.node;
  structField field;
  // walkField is compareStruct's walk of field i of the node at (nx, ny),
  // with the record it would give the field.
  auto fill = [&](int i, const Value& x, const Value& y) {
    const reflect::Field& f = w.node->Field(i);
    field.typ = f.Type;
    field.vx = x.Field(i);
    field.vy = y.Field(i);
    field.name = f.Name;
    field.idx = i;
    field.unexported = false;
    field.mayForce = false;
    field.field = &f;
  };
  auto leaves = [&](int from, int to, const void* nx, const void* ny, std::size_t k) {
    const Value x = w.valueOf(nx), y = w.valueOf(ny);
    for (int i = from; i < to; ++i) {
      if (w.node->Field(i).Name == "_") continue;  // a blank field is never compared
      fill(i, x, y);
      r.PushStep(vocabulary::stepOf(&field));
      ++pushed;
      recursion.CheckAt(w.nodeLength(k) + 1, curPath);
      report(value_rules::LeafRuleOf(field.typ)(field.typ, field.vx.UnsafeAddr(), field.vy.UnsafeAddr()), 0);
      --pushed;
      r.PopStep();
    }
  };
  const int fields = w.node->NumField();
  for (std::size_t k = 0;; ++k) {
    listLevels_.emplace_back(w.nx, w.ny);
    target.vx = w.valueOf(w.nx);
    target.vy = w.valueOf(w.ny);
    r.PushStep(vocabulary::stepOf(&target));
    ++pushed;
    recursion.CheckAt(w.nodeLength(k), curPath);
    leaves(0, w.link, w.nx, w.ny, k);
    fill(w.link, target.vx, target.vy);
    r.PushStep(vocabulary::stepOf(&field));
    ++pushed;
    recursion.CheckAt(w.nodeLength(k) + 1, curPath);
    const void *tx, *ty;
    if (w.ends(*this, k, tx, ty)) break;
    w.nx = tx;
    w.ny = ty;
  }
  for (std::size_t k = listLevels_.size() - levelsBase; k-- > 0;) {
    const auto [nx, ny] = listLevels_[levelsBase + k];
    --pushed;
    r.PopStep();  // the link's node
    leaves(w.link + 1, fields, nx, ny, k);
    --pushed;
    r.PopStep();  // the node
  }
}

}  // namespace velk::internal::engine
