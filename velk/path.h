// velk/path.h
//
// A Path is the route from the root of the two compared values to the node
// being compared: a list of PathSteps, the root step first. Each step says
// how its node was reached (a struct field, a sequence element, a map entry,
// a dereference, the value inside an interface, a transformer's result) and
// carries the node's static type and the values found on both sides.
//
// Steps are handles to records the engine rewrites for each sibling: a step
// must not be kept and read after the walk has moved on.
//
//   void PushStep(velk::PathStep ps) override {
//     if (ps.Is<velk::StructField>()) seen.push_back(ps.As<velk::StructField>().Name());
//   }
//
// velk/fmt.h lets fmt print them: fmt::format("{}", path) prints String()
// (the field names, "Items.Price"), fmt::format("{:#}", path) GoString()
// (the full route, "{demo.Order}.Items["pen"].Price"), and {} of a step
// its String().
#ifndef VELK_PATH_H_
#define VELK_PATH_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/walk/steps.h"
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
  PathStep() : rec_(&internal::walk::emptyStep) {}
  explicit PathStep(const internal::walk::pathStep* rec) : rec_(rec) {}

  // String is the step's own text: "{demo.Point}", ".Name", "[2->3]", "*".
  std::string String() const;
  const reflect::Type* Type() const { return rec_->typ; }
  // Values are the node's two values; either may be invalid (missing).
  std::pair<reflect::Value, reflect::Value> Values() const {
    if (rec_->kind == internal::walk::stepKind::structField) {
      const auto& sf = *static_cast<const internal::walk::structField*>(rec_);
      if (sf.unexported && sf.mayForce) {
        return {internal::walk::retrieveUnexportedField(sf.pvx, *sf.field, sf.paddr),
                internal::walk::retrieveUnexportedField(sf.pvy, *sf.field, sf.paddr)};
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

  internal::walk::stepKind kind() const { return rec_->kind; }
  const internal::walk::pathStep* record() const { return rec_; }

 protected:
  const internal::walk::pathStep* rec_;
};

class StructField : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::structField;
  using PathStep::PathStep;
  std::string_view Name() const { return rec().name; }
  std::int64_t Index() const { return rec().idx; }

 private:
  const internal::walk::structField& rec() const { return *static_cast<const internal::walk::structField*>(rec_); }
};

class SliceIndex : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::sliceIndex;
  using PathStep::PathStep;
  // Key is the element's index when both sides have it at the same place,
  // else -1.
  std::int64_t Key() const { return rec().xkey == rec().ykey ? rec().xkey : -1; }
  std::pair<std::int64_t, std::int64_t> SplitKeys() const { return {rec().xkey, rec().ykey}; }

 private:
  const internal::walk::sliceIndex& rec() const { return *static_cast<const internal::walk::sliceIndex*>(rec_); }
};

class MapIndex : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::mapIndex;
  using PathStep::PathStep;
  reflect::Value Key() const { return static_cast<const internal::walk::mapIndex*>(rec_)->key; }
};

class Indirect : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::indirect;
  using PathStep::PathStep;
};

class TypeAssertion : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::typeAssertion;
  using PathStep::PathStep;
};

class Transform : public PathStep {
 public:
  static constexpr internal::walk::stepKind stepKindOf = internal::walk::stepKind::transform;
  using PathStep::PathStep;
  // Name is the transformer's name; Func its function; Option the
  // transformer itself.
  const std::string& Name() const { return Option().name(); }
  reflect::Value Func() const { return Option().fnc(); }
  const internal::walk::transformInfo& Option() const { return *static_cast<const internal::walk::transform*>(rec_)->trans; }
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

#endif  // VELK_PATH_H_
