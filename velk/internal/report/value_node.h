// velk/internal/report/value_node.h: the report tree, one node per step of the walk.
// internal; include velk/velk.h
//
// While the engine walks two values, the built-in reporter mirrors the walk
// as a tree of valueNodes: a node per step entered, the outcome of each leaf,
// and counts summed up the tree as steps are left. The tree is then formatted
// into text (formatNode, in format_diff.h).
//
//   auto root = valueNode::pushRootStep(rootStep);   // the walk's first step
//   valueNode* f = root->PushStep(fieldStep);       // a struct field below it
//   f->Report(Result{ReportUnequal});
//   f->PopStep();                                    // root->NumDiff is now 1
#ifndef VELK_INTERNAL_REPORT_VALUE_NODE_H_
#define VELK_INTERNAL_REPORT_VALUE_NODE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "velk/internal/vocabulary/path.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/diff/known_runs.h"
#include "velk/internal/report/slot_pool.h"
#include "velk/internal/report/text.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::report {

struct valueNode;
struct nodePool;

// nodeDeleter drops a node: into the pool it was taken from, if any, else
// onto the heap.
struct nodeDeleter {
  void operator()(valueNode* n) const noexcept;
};
// nodePtr owns a node and, through it, its subtree.
using nodePtr = std::unique_ptr<valueNode, nodeDeleter>;

// takeRecords and giveRecords keep the records of a node of a pool's tree:
// a list of one or two records takes a slot of that size from the pool,
// one that fits in the slot of a node (a struct of a few fields) a node's,
// any other the heap. A struct's records then cost no call of the heap
// either. The slots are the pool's own: std::pmr's pool resource, tried,
// costs as much per list as the heap does.
void* takeRecords(nodePool* pool, std::size_t bytes);
void giveRecords(nodePool* pool, void* p, std::size_t bytes) noexcept;

// recordAllocator keeps the records of a node where takeRecords says.
template <class T>
struct recordAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;

  recordAllocator() = default;
  explicit recordAllocator(nodePool* p) : pool(p) {}
  template <class U>
  recordAllocator(const recordAllocator<U>& other) : pool(other.pool) {}  // NOLINT: an allocator rebinds implicitly

  T* allocate(std::size_t n) { return static_cast<T*>(takeRecords(pool, n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { giveRecords(pool, p, n * sizeof(T)); }
  friend bool operator==(const recordAllocator& a, const recordAllocator& b) { return a.pool == b.pool; }

  nodePool* pool = nullptr;  // none: the heap
};

// recordOutcome is how a record reads in the difference of its list:
// ignored or identical (equal-like), or removed, inserted or modified.
enum class recordOutcome : std::uint8_t { ignored, identical, removed, inserted, modified };

// recordOutcomeOf classes the finished node of a record.
recordOutcome recordOutcomeOf(const valueNode& n);

// recordCounts stand for a run of records that no rendering of the list
// reaches: of those records only their number by outcome is kept.
struct recordCounts {
  std::int64_t ignored = 0, identical = 0, removed = 0, inserted = 0, modified = 0;

  void add(recordOutcome o, std::int64_t n = 1);
  void add(const recordCounts& c);
  std::int64_t equalLike() const { return ignored + identical; }
  std::int64_t changes() const { return removed + inserted + modified; }
  std::int64_t size() const { return equalLike() + changes(); }
};

// reportRecord is one child of a composite node. Key is the field's name (a
// text value), the map key, or the invalid value for a sequence element.
// A record without a node is a run of records kept only as counts (a
// sequence or map the built-in reporter trimmed while it was walked).
struct reportRecord {
  reflect::Value Key;
  nodePtr Value;
  std::unique_ptr<recordCounts> Counted;  // the run, for a record without a node
};

// recordList is the records of a node, kept where its tree's nodes are.
using recordList = std::vector<reportRecord, recordAllocator<reportRecord>>;

// valueNode is the node of one step. A node has either Records (fields,
// elements, entries) or a single Value child (dereference, type assertion,
// transform), never both. Counts cover the node's whole subtree, the node
// included, and are final once the node is popped.
struct valueNode {
  valueNode* parent = nullptr;  // none for the root
  const reflect::Type* Type = nullptr;
  reflect::Value ValueX, ValueY;  // either may be invalid (missing on that side)

  std::int64_t NumSame = 0;         // leaves reported equal
  std::int64_t NumDiff = 0;         // leaves reported unequal
  std::int64_t NumIgnored = 0;      // leaves reported ignored
  std::int64_t NumCompared = 0;     // leaves decided by an Equal method or a user function
  std::int64_t NumTransformed = 0;  // transform steps (counted on the node above each)
  std::int64_t NumChildren = 0;     // descendants at all levels
  std::int64_t MaxDepth = 0;        // height: 0 for a leaf
  // DiffLists counts the lists (struct, sequence and map records) on the
  // deepest path of differences from this node down, the node's own list
  // included: how many nested lists a rendering of its difference opens.
  std::int64_t DiffLists = 0;

  recordList Records;
  nodePtr Value;
  std::string TransformerName;  // set when Value was reached through a transform
  // KnownRuns: of a sequence reported from its values, the long runs of
  // equal elements the walk found, which its sequence form takes as known.
  std::unique_ptr<const diff::KnownEqualRuns> KnownRuns;

  valueNode() = default;
  // A node of pool's tree, its records kept there too.
  explicit valueNode(nodePool* pool) : Records(recordAllocator<reportRecord>(pool)), pool_(pool) {}
  valueNode(const valueNode&) = delete;
  valueNode& operator=(const valueNode&) = delete;
  // The destructor unlinks the subtree level by level, so a chain of any
  // depth is dropped without deep recursion.
  ~valueNode();

  // pushRootStep makes the node of the walk's root step (one with no
  // parent). With a pool, the tree's nodes are taken from it, which must
  // then outlive the tree; without, from the heap.
  static nodePtr pushRootStep(PathStep ps, nodePool* pool = nullptr);
  // PushStep makes the node of step ps below this one, from this one's
  // pool, links it by the step's kind and returns it.
  valueNode* PushStep(PathStep ps);
  // Report records the outcome of this leaf.
  void Report(Result rs);
  // PopStep adds this node's counts into its parent and returns the parent,
  // or none for the root.
  valueNode* PopStep();
  // releaseChildren drops the subtree below a finished node, keeping the
  // node's own counts and values (for a node no rendering will descend).
  void releaseChildren();

 private:
  friend struct nodeDeleter;
  // newNode makes the node of step ps below parent, from pool, or from the
  // heap without one.
  static nodePtr newNode(nodePool* pool, valueNode* parent, const PathStep& ps);

  // ownFieldName owns the text a struct field's record key points at when
  // the step's name is not its field's own (which lives with its type, for
  // the life of the process, and is pointed at where it is).
  std::unique_ptr<std::string> ownFieldName;
  nodePool* pool_ = nullptr;  // the tree's, if it has one
};

// recordPairSlot is the storage of a list of one or two records.
struct recordPairSlot {
  alignas(reportRecord) unsigned char bytes[2 * sizeof(reportRecord)];
};

// nodePool keeps the nodes of a tree and the records of those with few:
// the tree must go before it.
struct nodePool {
  slotPool<valueNode> nodes;
  slotPool<recordPairSlot> recordPairs;
};

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_VALUE_NODE_H_
