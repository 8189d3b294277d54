#include "velk/internal/options/hooks.h"

#include <memory>

#include "velk/internal/core/failure.h"
#include "velk/internal/engine/compare.h"
#include "velk/internal/options/options.h"

namespace velk::internal::options {

namespace {

using engine::option;
using engine::optionPtr;

// placeFilter is restrictTo's option: a filter, as the core filters are,
// whose test sees the whole place.
class placeFilter final : public option {
 public:
  placeFilter(std::unique_ptr<const placeTest> test, optionPtr opt) : test_(std::move(test)), opt_(std::move(opt)) {}
  engine::optionKind kind() const override { return engine::optionKind::other; }
  const option* filter(engine::state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override {
    // The test may call code of the user's: asked only where the option
    // may choose (mayChooseAtNode).
    if (t == nullptr || !mayChooseAtNode(s, t) || !test_->accepts(place{s.curPath, s.transforms, t, vx, vy, s.dyn})) {
      return nullptr;
    }
    return opt_->filter(s, t, vx, vy);
  }
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool mayApplyTo(const reflect::Type* t) const override { return test_->mayReach(t) && opt_->mayApplyTo(t); }
  bool mayApplyToField(const reflect::Type* owner, int field) const override {
    return test_->mayReachField(owner, field) && opt_->mayApplyToField(owner, field);
  }
  const option* fieldChoice(const reflect::Type* owner, int field) const override {
    return test_->acceptsField(owner, field) ? opt_->fieldChoice(owner, field) : nullptr;
  }
  bool choosesNothingAtField(const reflect::Type* owner, int field) const override {
    return test_->rejectsField(owner, field);
  }
  // Where the test holds at every node of the field, calling nothing, the
  // option is what this one is there.
  const option* atField(engine::state& s, const reflect::Type* owner, int field) const override {
    return test_->acceptsField(owner, field) ? opt_->atField(s, owner, field) : this;
  }
  bool chainAtField(const reflect::Type* owner, int field, engine::leafChain& out) const override {
    return test_->acceptsField(owner, field) && opt_->chainAtField(owner, field, out);
  }
  bool dependsOnPath() const override { return test_->byPath() || opt_->dependsOnPath(); }
  bool mayTransform() const override { return opt_->mayTransform(); }
  bool mayTransformIntoReferences() const override { return opt_->mayTransformIntoReferences(); }
  bool mayIgnore() const override { return opt_->mayIgnore(); }
  std::string String() const override { return opt_->String(); }

 private:
  std::unique_ptr<const placeTest> test_;
  optionPtr opt_;
};

// decided is equateAlways's option: a comparer whose answer is always yes.
class decided final : public option {
 public:
  explicit decided(std::string name) : name_(std::move(name)) {}
  engine::optionKind kind() const override { return engine::optionKind::comparer; }
  const option* filter(engine::state&, const reflect::Type*, const reflect::Value&,
                       const reflect::Value&) const override {
    return this;
  }
  void apply(engine::state& s, const reflect::Value&, const reflect::Value&) const override {
    s.report(true, ReportByFunc);
  }
  bool chainAtField(const reflect::Type* owner, int field, engine::leafChain& out) const override {
    return decidesAtField(owner, field, out);
  }
  bool isCore() const override { return true; }
  bool canSayFiltered() const override { return true; }
  bool isFiltered() const override { return false; }
  bool dependsOnPath() const override { return false; }
  bool mayTransform() const override { return false; }
  bool mayIgnore() const override { return false; }
  std::string String() const override { return name_; }

 private:
  std::string name_;
};

// outsideOwnResults accepts the places where no step of the path is one of
// the transformer's own.
class outsideOwnResults final : public placeTest {
 public:
  explicit outsideOwnResults(const vocabulary::transformInfo* self) : self_(self) {}
  bool mayReach(const reflect::Type*) const override { return true; }
  bool accepts(const place& p) const override {
    if (p.transforms == 0) return true;
    for (const PathStep& s : p.path) {
      if (s.Is<Transform>() && &vocabulary::transformerOf(s.As<Transform>()) == self_) return false;
    }
    return true;
  }

 private:
  const vocabulary::transformInfo* self_;
};

}  // namespace

Option restrictTo(const placeTest* test, Option opt) {
  std::unique_ptr<const placeTest> owned(test);
  optionPtr inner = engine::optionOf(opt);
  if (inner == nullptr) inner = std::make_shared<engine::optionList>(std::vector<optionPtr>{});
  // Only options that decide pairs can be restricted.
  std::vector<const option*> flat;
  engine::flattenOptions(flat, inner.get());
  return engine::asOption(std::make_shared<placeFilter>(std::move(owned), std::move(inner)));
}

Option equateAlways(std::string name) { return engine::asOption(std::make_shared<decided>(std::move(name))); }

Option acyclic(Option transformer) {
  const optionPtr& t = engine::optionOf(transformer);
  if (t == nullptr || t->kind() != engine::optionKind::transformer) assertionFailure();
  const auto* self = static_cast<const engine::transformer*>(t.get());
  return restrictTo(new outsideOwnResults(self), std::move(transformer));
}

}  // namespace velk::internal::options
