// velk/internal/vocabulary/path.h: the public views of the step records.
// internal; do not include directly: include velk/path.h
//
// The engine hands every reporter, velk's own among them, PathSteps over the
// records of steps.h, so the views live beside the records, below the
// engine and the reporters.
#ifndef VELK_INTERNAL_VOCABULARY_PATH_H_
#define VELK_INTERNAL_VOCABULARY_PATH_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/vocabulary/steps.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk {

class StructField;
class SliceIndex;
class MapIndex;
class Indirect;
class TypeAssertion;
class Transform;

// PathStep is a handle to one step record.
class PathStep {
 public:
  // The empty root-step record: no type, both values invalid.
  PathStep() : rec_(&internal::vocabulary::emptyStep) {}
  explicit PathStep(const internal::vocabulary::pathStep* rec) : rec_(rec) {}

  // String is the step's own text: "{demo.Point}", ".Name", "[2->3]", "*".
  std::string String() const;
  const reflect::Type* Type() const { return rec_->typ; }
  // Values are the node's two values; either may be invalid (missing).
  std::pair<reflect::Value, reflect::Value> Values() const {
    if (rec_->kind == internal::vocabulary::stepKind::structField) {
      const auto& sf = *static_cast<const internal::vocabulary::structField*>(rec_);
      if (sf.unexported && sf.mayForce) {
        return {internal::vocabulary::retrieveUnexportedField(sf.pvx, *sf.field, sf.paddr),
                internal::vocabulary::retrieveUnexportedField(sf.pvy, *sf.field, sf.paddr)};
      }
    }
    return {rec_->vx, rec_->vy};
  }

  template <class S>
  bool Is() const {
    return rec_->kind == S::stepKindOf;
  }
  // As views the step as the kind S; the step must be one (see Is).
  template <class S>
  S As() const;

  internal::vocabulary::stepKind kind() const { return rec_->kind; }
  const internal::vocabulary::pathStep* record() const { return rec_; }

 protected:
  const internal::vocabulary::pathStep* rec_;
};

class StructField : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::structField;
  using PathStep::PathStep;
  std::string_view Name() const { return rec().name; }
  std::int64_t Index() const { return rec().idx; }

 private:
  const internal::vocabulary::structField& rec() const { return *static_cast<const internal::vocabulary::structField*>(rec_); }
};

class SliceIndex : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::sliceIndex;
  using PathStep::PathStep;
  // Key is the element's index when both sides have it at the same place,
  // else -1.
  std::int64_t Key() const { return rec().xkey == rec().ykey ? rec().xkey : -1; }
  std::pair<std::int64_t, std::int64_t> SplitKeys() const { return {rec().xkey, rec().ykey}; }

 private:
  const internal::vocabulary::sliceIndex& rec() const { return *static_cast<const internal::vocabulary::sliceIndex*>(rec_); }
};

class MapIndex : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::mapIndex;
  using PathStep::PathStep;
  reflect::Value Key() const { return static_cast<const internal::vocabulary::mapIndex*>(rec_)->key; }
};

class Indirect : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::indirect;
  using PathStep::PathStep;
};

class TypeAssertion : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::typeAssertion;
  using PathStep::PathStep;
};

class Transform : public PathStep {
 public:
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::transform;
  using PathStep::PathStep;
  // Name is the transformer's name; Func its function; Option the
  // transformer itself.
  const std::string& Name() const { return Option().name(); }
  reflect::Value Func() const { return Option().fnc(); }
  const internal::vocabulary::transformInfo& Option() const { return *static_cast<const internal::vocabulary::transform*>(rec_)->trans; }
};

template <class S>
S PathStep::As() const {
  if (!Is<S>()) internal::assertionFailure();
  return S(rec_);
}

// Path is the list of steps from the root to the current node.
class Path {
 public:
  void push(PathStep s) { steps_.push_back(s); }
  void pop() { steps_.pop_back(); }
  std::size_t size() const { return steps_.size(); }
  bool empty() const { return steps_.empty(); }
  void reserve(std::size_t n) { steps_.reserve(n); }

  PathStep Last() const { return steps_.empty() ? PathStep() : steps_.back(); }
  // Index counts from the end for negative i (-1 is the last step); outside
  // the path it gives the empty root-step record.
  PathStep Index(std::int64_t i) const {
    auto n = static_cast<std::int64_t>(steps_.size());
    if (i < 0) i += n;
    if (i < 0 || i >= n) return PathStep();
    return steps_[static_cast<std::size_t>(i)];
  }

  // String is the short form: the struct field names joined by dots.
  std::string String() const;
  // GoString is the full form of the route.
  std::string GoString() const;

  auto begin() const { return steps_.begin(); }
  auto end() const { return steps_.end(); }

 private:
  std::vector<PathStep> steps_;
};

}  // namespace velk

#endif  // VELK_INTERNAL_VOCABULARY_PATH_H_
