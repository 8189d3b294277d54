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
  placeFilter(std::unique_ptr<const placeTest> test, optionPtr opt)
      : option(opt->record().restricted(test->reach(), test->readsPath())),
        test_(std::move(test)),
        opt_(std::move(opt)) {}
  const option* filter(engine::state& s, const reflect::Type* t, const reflect::Value& vx,
                       const reflect::Value& vy) const override {
    // The test may call code of the user's: asked only where the option
    // may choose (mayChooseAtNode).
    if (t == nullptr || !mayChooseAtNode(s, t) || !test_->accepts(place{s.curPath, s.transforms, t, vx, vy, s.dyn})) {
      return nullptr;
    }
    return opt_->filter(s, t, vx, vy);
  }
  std::string String() const override { return opt_->String(); }

 private:
  std::unique_ptr<const placeTest> test_;
  optionPtr opt_;
};

// decided is equateAlways's option: a comparer whose answer is always yes.
class decided final : public option {
 public:
  explicit decided(std::string name) : option(recordOf(this)), name_(std::move(name)) {}
  const option* filter(engine::state&, const reflect::Type*, const reflect::Value&,
                       const reflect::Value&) const override {
    return this;
  }
  void apply(engine::state& s, const reflect::Value&, const reflect::Value&) const override {
    s.report(true, ReportByFunc);
  }
  std::string String() const override { return name_; }

 private:
  static engine::optionRecord recordOf(const option* self) {
    engine::optionRecord r = engine::optionRecord::decider(engine::optionKind::comparer, self, {});
    r.unfiltered = true;
    return r;
  }
  std::string name_;
};

// outsideOwnResults accepts the places where no step of the path is one of
// the transformer's own.
class outsideOwnResults final : public placeTest {
 public:
  explicit outsideOwnResults(const vocabulary::transformInfo* self) : placeTest({engine::scope{}}, true), self_(self) {}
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
