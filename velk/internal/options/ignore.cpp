// The ignoring options of velk/opts/ignore.h: each an Ignore restricted
// to the places it names.
#include <algorithm>
#include <memory>

#include "velk/internal/core/failure.h"
#include "velk/internal/engine/checker.h"
#include "velk/internal/options/hooks.h"

namespace velk::internal::options {

namespace {

using reflect::Kind;

bool anyAssignable(const reflect::Type* t, const std::vector<const reflect::Type*>& types) {
  return std::any_of(types.begin(), types.end(), [t](const reflect::Type* u) { return t->AssignableTo(u); });
}

class typesTest final : public placeTest {
 public:
  explicit typesTest(std::vector<const reflect::Type*> types) : types_(std::move(types)) {}
  bool mayReach(const reflect::Type* t) const override { return anyAssignable(t, types_); }
  bool accepts(const place& p) const override { return anyAssignable(p.type, types_); }
  bool byPath() const override { return false; }

 private:
  std::vector<const reflect::Type*> types_;
};

class unexportedTest final : public placeTest {
 public:
  explicit unexportedTest(std::vector<const reflect::Type*> owners) : owners_(std::move(owners)) {
    for (const reflect::Type* o : owners_) {
      for (int i = 0; i < o->NumField(); ++i) {
        if (!o->Field(i).IsExported()) fieldTypes_.push_back(o->Field(i).Type);
      }
    }
  }
  bool mayReach(const reflect::Type* t) const override {
    return std::find(fieldTypes_.begin(), fieldTypes_.end(), t) != fieldTypes_.end();
  }
  bool mayReachField(const reflect::Type* owner, int field) const override {
    return std::find(owners_.begin(), owners_.end(), owner) != owners_.end() && !owner->Field(field).IsExported();
  }
  bool accepts(const place& p) const override {
    const PathStep last = p.path.Last();
    if (!last.Is<StructField>()) return false;
    const reflect::Type* owner = p.path.Index(-2).Type();
    if (std::find(owners_.begin(), owners_.end(), owner) == owners_.end()) return false;
    return !owner->Field(static_cast<int>(last.As<StructField>().Index())).IsExported();
  }

 private:
  std::vector<const reflect::Type*> owners_;
  std::vector<const reflect::Type*> fieldTypes_;
};

// holdsOnEitherSide: pred holds for a value of one side that is there and
// may be read.
template <class F>
bool holdsOnEitherSide(const place& p, F pred) {
  return (p.vx.IsValid() && p.vx.CanInterface() && pred(p.vx)) ||
         (p.vy.IsValid() && p.vy.CanInterface() && pred(p.vy));
}

class elementsTest final : public placeTest {
 public:
  elementsTest(const reflect::Type* elem, std::unique_ptr<const elementTest> pred)
      : elem_(elem), pred_(std::move(pred)) {}
  bool mayReach(const reflect::Type* t) const override { return t->AssignableTo(elem_); }
  bool accepts(const place& p) const override {
    if (!p.path.Last().Is<SliceIndex>() || !p.type->AssignableTo(elem_)) return false;
    return holdsOnEitherSide(p, [&](const reflect::Value& v) {
      return engine::checker::callChecked(p.checks, [&] { return pred_->call(v); }, [&] { return pred_->symbol(); });
    });
  }

 private:
  const reflect::Type* elem_;
  std::unique_ptr<const elementTest> pred_;
};

class entriesTest final : public placeTest {
 public:
  entriesTest(const reflect::Type* key, const reflect::Type* value, std::unique_ptr<const entryTest> pred)
      : key_(key), value_(value), pred_(std::move(pred)) {}
  bool mayReach(const reflect::Type* t) const override { return t->AssignableTo(value_); }
  bool accepts(const place& p) const override {
    const PathStep last = p.path.Last();
    if (!last.Is<MapIndex>() || !p.type->AssignableTo(value_)) return false;
    const reflect::Type* m = p.path.Index(-2).Type();
    if (m == nullptr || m->Kind() != Kind::Map || !m->Key()->AssignableTo(key_)) return false;
    const reflect::Value k = last.As<MapIndex>().Key();
    if (!k.IsValid() || !k.CanInterface()) return false;
    return holdsOnEitherSide(p, [&](const reflect::Value& v) {
      return engine::checker::callChecked(p.checks, [&] { return pred_->call(k, v); }, [&] { return pred_->symbol(); });
    });
  }

 private:
  const reflect::Type* key_;
  const reflect::Type* value_;
  std::unique_ptr<const entryTest> pred_;
};

}  // namespace

Option ignoreFields(const reflect::Type* t, const std::vector<std::string_view>& names) {
  return filterFields("velkopts.IgnoreFields", t, names, newIgnore());
}

Option ignoreTypes(std::vector<const reflect::Type*> types) {
  return restrictTo(new typesTest(std::move(types)), newIgnore());
}

Option ignoreUnexported(std::vector<const reflect::Type*> types) {
  return restrictTo(new unexportedTest(std::move(types)), newIgnore());
}

Option ignoreSliceElements(const reflect::Type* elem, const elementTest* pred) {
  std::unique_ptr<const elementTest> owned(pred);
  return restrictTo(new elementsTest(elem, std::move(owned)), newIgnore());
}

Option ignoreMapEntries(const reflect::Type* key, const reflect::Type* value, const entryTest* pred) {
  std::unique_ptr<const entryTest> owned(pred);
  return restrictTo(new entriesTest(key, value, std::move(owned)), newIgnore());
}

}  // namespace velk::internal::options
