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

class PathStep;
class StructField;
class SliceIndex;
class MapIndex;
class Indirect;
class TypeAssertion;
class Transform;
class Path;

namespace internal::vocabulary {
PathStep stepOf(const pathStep* rec);
const pathStep* recordOf(const PathStep& s);
class walkPath;
}  // namespace internal::vocabulary

// PathStep is a handle to one step record.
class PathStep {
 public:
  // The empty root-step record: no type, both values invalid.
  PathStep() : rec_(&internal::vocabulary::emptyStep) {}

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

  // Is tells whether the step is of the kind S (StructField, SliceIndex,
  // MapIndex, Indirect, TypeAssertion, Transform).
  template <class S>
  bool Is() const {
    return rec_->kind == S::stepKindOf;
  }
  // As views the step as the kind S; the step must be one (see Is).
  template <class S>
  S As() const;

  // The spellings of earlier releases, for one more release: they show the
  // engine's own records, which are no part of the API.
  [[deprecated("use PathStep::Is<S>()")]] internal::vocabulary::stepKind kind() const { return rec_->kind; }
  [[deprecated("read the step through its kind: As<S>()")]] const internal::vocabulary::pathStep* record() const {
    return rec_;
  }

 protected:
  // The engine makes the steps it hands out over its own records (stepOf).
  explicit PathStep(const internal::vocabulary::pathStep* rec) : rec_(rec) {}
  const internal::vocabulary::pathStep* rec_;

 private:
  friend PathStep internal::vocabulary::stepOf(const internal::vocabulary::pathStep* rec);
  friend const internal::vocabulary::pathStep* internal::vocabulary::recordOf(const PathStep& s);
};

class StructField : public PathStep {
 public:
  using PathStep::PathStep;
  std::string_view Name() const { return rec().name; }
  std::int64_t Index() const { return rec().idx; }

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::structField;
  const internal::vocabulary::structField& rec() const { return *static_cast<const internal::vocabulary::structField*>(rec_); }
};

class SliceIndex : public PathStep {
 public:
  using PathStep::PathStep;
  // Key is the element's index when both sides have it at the same place,
  // else -1.
  std::int64_t Key() const { return rec().xkey == rec().ykey ? rec().xkey : -1; }
  std::pair<std::int64_t, std::int64_t> SplitKeys() const { return {rec().xkey, rec().ykey}; }

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::sliceIndex;
  const internal::vocabulary::sliceIndex& rec() const { return *static_cast<const internal::vocabulary::sliceIndex*>(rec_); }
};

class MapIndex : public PathStep {
 public:
  using PathStep::PathStep;
  reflect::Value Key() const { return static_cast<const internal::vocabulary::mapIndex*>(rec_)->key; }

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::mapIndex;
};

class Indirect : public PathStep {
 public:
  using PathStep::PathStep;

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::indirect;
};

class TypeAssertion : public PathStep {
 public:
  using PathStep::PathStep;

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::typeAssertion;
};

class Transform : public PathStep {
 public:
  using PathStep::PathStep;
  // Name is the transformer's name; Func its function; Option the
  // transformer itself, as an option.
  const std::string& Name() const { return info().name(); }
  reflect::Value Func() const { return info().fnc(); }
  velk::Option Option() const { return info().handle(); }

 private:
  friend class PathStep;
  static constexpr internal::vocabulary::stepKind stepKindOf = internal::vocabulary::stepKind::transform;
  const internal::vocabulary::transformInfo& info() const {
    return *static_cast<const internal::vocabulary::transform*>(rec_)->trans;
  }
};

template <class S>
S PathStep::As() const {
  if (!Is<S>()) internal::assertionFailure();
  return S(rec_);
}

// Path is the list of steps from the root to the current node. velk builds
// the paths it hands out; users read them.
class Path {
 public:
  // Len is the number of steps, the root step among them.
  std::size_t Len() const { return steps_.size(); }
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

  // The steps in order, root first, for range-for.
  auto begin() const { return steps_.begin(); }
  auto end() const { return steps_.end(); }

  // The spellings of earlier releases, for one more release.
  [[deprecated("use Path::Len()")]] std::size_t size() const { return Len(); }
  [[deprecated("use Path::Len() == 0")]] bool empty() const { return steps_.empty(); }
  [[deprecated("velk builds the paths it hands out; read them with Last, Index and range-for")]] void push(PathStep s) {
    steps_.push_back(s);
  }
  [[deprecated("velk builds the paths it hands out; read them with Last, Index and range-for")]] void pop() {
    steps_.pop_back();
  }
  [[deprecated("velk builds the paths it hands out; read them with Last, Index and range-for")]] void reserve(
      std::size_t n) {
    steps_.reserve(n);
  }

 private:
  friend class internal::vocabulary::walkPath;
  std::vector<PathStep> steps_;
};

namespace internal::vocabulary {

// stepOf is the step over the record rec; recordOf the record behind a
// step, and kindOf its kind. They are for velk's own code: the engine, the
// options and the built-in reporter.
inline PathStep stepOf(const pathStep* rec) { return PathStep(rec); }
inline const pathStep* recordOf(const PathStep& s) { return s.rec_; }
inline stepKind kindOf(const PathStep& s) { return recordOf(s)->kind; }
// transformerOf is the transformer that made a transform step.
inline const transformInfo& transformerOf(const Transform& t) {
  return *static_cast<const transform*>(recordOf(t))->trans;
}

// walkPath is the path the engine grows and shrinks as it walks; user code
// sees it as the Path it is.
class walkPath : public Path {
 public:
  void push(PathStep s) { steps_.push_back(s); }
  void pop() { steps_.pop_back(); }
  void reserve(std::size_t n) { steps_.reserve(n); }
};

}  // namespace internal::vocabulary
}  // namespace velk

#endif  // VELK_INTERNAL_VOCABULARY_PATH_H_
