/*
 * Grows a tree by push, report and pop: PushStep hangs a child under the current node, Report
 * gives a leaf its one outcome, and PopStep adds the finished counts into the parent. A node's
 * totals are therefore complete only once its children have been popped. Misuse that a check can
 * see ends in assertionFailure. Nodes and their record lists come from a nodePool or the heap and
 * go back to the same place, and subtrees are dropped through a worklist instead of nested
 * destructors.
 */
#include "velk/internal/report/value_node.h"

#include <algorithm>
#include <new>
#include <string_view>
#include <utility>

#include "velk/internal/core/failure.h"
#include "velk/reflect/type_of.h"

namespace velk::internal::report {
namespace {

using vocabulary::stepKind;

void check(bool ok) {
  if (!ok) internal::assertionFailure();
}

bool hasChildren(const valueNode& n) { return !n.Records.empty() || n.Value; }

// takeChildren moves those of n's children that have children of their own
// to out, drops the others (leaves go without recursion) and leaves n
// without any.
void takeChildren(valueNode& n, std::vector<nodePtr>& out) {
  // A child left in place here has no children, so its destructor returns at once. A record that
  // holds only counts has no node to move.
  for (reportRecord& r : n.Records) {
    if (r.Value && hasChildren(*r.Value)) out.push_back(std::move(r.Value));
  }
  n.Records.clear();
  if (n.Value && hasChildren(*n.Value)) out.push_back(std::move(n.Value));
  n.Value.reset();
}

// opensList: a node whose difference is rendered as a list of its records.
bool opensList(const valueNode& n) {
  if (n.MaxDepth == 0 || n.Type == nullptr || !n.TransformerName.empty()) return false;
  switch (n.Type->Kind()) {
    case reflect::Kind::Struct:
    case reflect::Kind::Slice:
    case reflect::Kind::Array:
    case reflect::Kind::Map: return true;
    default: return false;
  }
}

}  // namespace

recordOutcome recordOutcomeOf(const valueNode& n) {
  // Mixed leaves do not read as ignored: 2 ignored and 1 same give identical, and so does a node
  // with no leaves counted.
  if (n.NumIgnored > 0 && n.NumSame + n.NumDiff == 0) return recordOutcome::ignored;
  if (n.NumDiff == 0) return recordOutcome::identical;
  if (!n.ValueY.IsValid()) return recordOutcome::removed;
  if (!n.ValueX.IsValid()) return recordOutcome::inserted;
  return recordOutcome::modified;
}

void recordCounts::add(recordOutcome o, std::int64_t n) {
  switch (o) {
    case recordOutcome::ignored: ignored += n; break;
    case recordOutcome::identical: identical += n; break;
    case recordOutcome::removed: removed += n; break;
    case recordOutcome::inserted: inserted += n; break;
    case recordOutcome::modified: modified += n; break;
  }
}

void recordCounts::add(const recordCounts& c) {
  ignored += c.ignored;
  identical += c.identical;
  removed += c.removed;
  inserted += c.inserted;
  modified += c.modified;
}

nodePtr valueNode::newNode(nodePool* pool, valueNode* parent, const PathStep& ps) {
  nodePtr child(pool != nullptr ? new (pool->nodes.take()) valueNode(pool) : new valueNode);
  child->parent = parent;
  child->Type = ps.Type();
  std::tie(child->ValueX, child->ValueY) = ps.Values();
  return child;
}

void* takeRecords(nodePool* pool, std::size_t bytes) {
  static_assert(alignof(reportRecord) <= alignof(valueNode));
  // Size alone picks the source, so giveRecords must test the same limits in the same order, or a
  // slot would go back to the wrong place.
  if (pool != nullptr && bytes <= sizeof(recordPairSlot)) return pool->recordPairs.take();
  if (pool != nullptr && bytes <= sizeof(valueNode)) return pool->nodes.take();
  return ::operator new(bytes);
}

void giveRecords(nodePool* pool, void* p, std::size_t bytes) noexcept {
  if (pool != nullptr && bytes <= sizeof(recordPairSlot)) {
    pool->recordPairs.give(p);
  } else if (pool != nullptr && bytes <= sizeof(valueNode)) {
    pool->nodes.give(p);
  } else {
    ::operator delete(p);
  }
}

void nodeDeleter::operator()(valueNode* n) const noexcept {
  // Read first, because pool_ is gone once the destructor has run.
  nodePool* pool = n->pool_;
  if (pool == nullptr) {
    delete n;
    return;
  }
  n->~valueNode();
  pool->nodes.give(n);
}

valueNode::~valueNode() { releaseChildren(); }

void valueNode::releaseChildren() {
  if (!hasChildren(*this)) return;
  std::vector<nodePtr> pending;
  takeChildren(*this, pending);
  while (!pending.empty()) {
    // The node leaves the worklist before its children join it, since push_back may move the
    // vector's elements.
    nodePtr n = std::move(pending.back());
    pending.pop_back();
    takeChildren(*n, pending);
  }  // n is released here with no children left
  Records.shrink_to_fit();
}

nodePtr valueNode::pushRootStep(PathStep ps, nodePool* pool) {
  check(vocabulary::kindOf(ps) == stepKind::root);
  return newNode(pool, nullptr, ps);
}

valueNode* valueNode::PushStep(PathStep ps) {
  nodePtr child = newNode(pool_, this, ps);
  // Taken before the move below empties child. If a check fails first, child still owns the new
  // node and frees it.
  valueNode* out = child.get();
  switch (vocabulary::kindOf(ps)) {
    case stepKind::structField: {
      check(!Value);
      // A struct's fields come one after another: one allocation for all.
      if (Records.capacity() == 0 && Type != nullptr && Type->Kind() == reflect::Kind::Struct) {
        Records.reserve(static_cast<std::size_t>(Type->NumField()));
      }
      const std::string_view name = ps.As<StructField>().Name();
      const reflect::Field* f = static_cast<const vocabulary::structField*>(vocabulary::recordOf(ps))->field;
      // The key only points at its text, and the engine may overwrite the step's name later. So
      // the key uses the field's own string when the text matches, else a copy owned by the child.
      const std::string* text = f != nullptr && std::string_view(f->Name) == name ? &f->Name : nullptr;
      if (text == nullptr) {
        child->ownFieldName = std::make_unique<std::string>(name);
        text = child->ownFieldName.get();
      }
      reflect::Value key(reflect::TypeOf<std::string>(), text);
      Records.push_back({key, std::move(child), nullptr});
      break;
    }
    case stepKind::sliceIndex:
      check(!Value);
      Records.push_back({reflect::Value(), std::move(child), nullptr});
      break;
    case stepKind::mapIndex:
      check(!Value);
      Records.push_back({ps.As<MapIndex>().Key(), std::move(child), nullptr});
      break;
    case stepKind::indirect:
    case stepKind::typeAssertion:
      check(!Value && Records.empty());
      Value = std::move(child);
      break;
    case stepKind::transform:
      check(!Value && Records.empty());
      Value = std::move(child);
      TransformerName = ps.As<Transform>().Name();
      ++NumTransformed;
      break;
    default:
      // Only the root step comes without a parent.
      internal::assertionFailure();
  }
  return out;
}

void valueNode::Report(Result rs) {
  // A popped child has raised MaxDepth to at least 1.
  check(MaxDepth == 0);  // only leaves are reported
  // An ignored result also answers Equal, so it is tested first.
  if (rs.ByIgnore()) {
    ++NumIgnored;
  } else if (rs.Equal()) {
    ++NumSame;
  } else {
    ++NumDiff;
  }
  check(NumSame + NumDiff + NumIgnored == 1);  // one result per node
  if (rs.ByMethod()) ++NumCompared;
  if (rs.ByFunc()) ++NumCompared;
  // A result flagged both by method and by function would make this 2.
  check(NumCompared <= 1);
}

// To be called once per node, after its children: a second call would add the same counts to the
// parent again. For a vector of structs with one differing field, DiffLists is 0 at the leaf, 1 at
// the struct and 2 at the vector.
valueNode* valueNode::PopStep() {
  // Until now DiffLists held the deepest of the children that differ.
  if (NumDiff > 0 && opensList(*this)) ++DiffLists;
  if (parent == nullptr) return nullptr;
  parent->NumSame += NumSame;
  parent->NumDiff += NumDiff;
  parent->NumIgnored += NumIgnored;
  parent->NumCompared += NumCompared;
  parent->NumTransformed += NumTransformed;
  parent->NumChildren += NumChildren + 1;
  parent->MaxDepth = std::max(parent->MaxDepth, MaxDepth + 1);
  // Lists of siblings are not nested in each other, so the maximum is kept, not the sum: children
  // with 1 and 3 give 3, to which the parent's own pop may add one.
  if (NumDiff > 0) parent->DiffLists = std::max(parent->DiffLists, DiffLists);
  return parent;
}

}  // namespace velk::internal::report
