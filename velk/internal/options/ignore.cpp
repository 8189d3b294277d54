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

// Builds the options that leave nodes out of a comparison, each by handing restrictTo a placeTest
// and a plain Ignore. A test does its work in two stages: its constructor gives the base class the
// reach, worked out from types alone, and accepts later decides for each place of the walk. The
// filter asks accepts only where the reach lets the option apply, so a reach must cover every
// place that accepts can say yes to. The tests that hold a user's predicate check step and types
// first, and call it last.
bool anyAssignable(const reflect::Type* t, const std::vector<const reflect::Type*>& types) {
  return std::any_of(types.begin(), types.end(), [t](const reflect::Type* u) { return t->AssignableTo(u); });
}

// One scope for each type, stating the same condition that anyAssignable tests during the walk.
std::vector<engine::scope> assignableTo(const std::vector<const reflect::Type*>& types) {
  std::vector<engine::scope> out;
  for (const reflect::Type* t : types) out.push_back(engine::scope::ofTypes({engine::typeClause::assignableTo(t)}));
  return out;
}

class typesTest final : public placeTest {
 public:
  // The base is initialized before types_, so the reach is computed from types before the move
  // empties it. readsPath is false because accepts looks at the node's type alone.
  explicit typesTest(std::vector<const reflect::Type*> types) : placeTest(assignableTo(types), false), types_(std::move(types)) {}
  bool accepts(const place& p) const override { return anyAssignable(p.type, types_); }

 private:
  std::vector<const reflect::Type*> types_;
};

// unexportedFields: the nodes of the unexported fields of the owners, one
// scope for each type of such a field.
std::vector<engine::scope> unexportedFields(const std::vector<const reflect::Type*>& owners) {
  std::vector<engine::scope> out;
  // NumField is called without a look at the kind, so the owners must be struct types.
  for (const reflect::Type* o : owners) {
    for (int i = 0; i < o->NumField(); ++i) {
      if (o->Field(i).IsExported()) continue;
      const reflect::Type* ft = o->Field(i).Type;
      // Fields of one type share a scope: two private longs give one scope with two fields, a long
      // and a Meta give two. Reading types[0] relies on each scope here being made by ofFields
      // with its type.
      auto same = std::find_if(out.begin(), out.end(), [ft](const engine::scope& s) { return s.types[0].type == ft; });
      // insert returns the place of the new scope, which stays right even if the vector had to
      // grow.
      if (same == out.end()) same = out.insert(out.end(), engine::scope::ofFields(ft, {}));
      same->fields.push_back({o, i});
    }
  }
  return out;
}

class unexportedTest final : public placeTest {
 public:
  // The answer depends on the step and its parent, hence readsPath is true.
  explicit unexportedTest(std::vector<const reflect::Type*> owners)
      : placeTest(unexportedFields(owners), true), owners_(std::move(owners)) {}
  bool accepts(const place& p) const override {
    const PathStep last = p.path.Last();
    if (!last.Is<StructField>()) return false;
    // Index(-2) counts from the end: the step before the field's own is the struct that holds it.
    const reflect::Type* owner = p.path.Index(-2).Type();
    // The owner must be one of the listed types itself; being assignable to one is not enough.
    if (std::find(owners_.begin(), owners_.end(), owner) == owners_.end()) return false;
    return !owner->Field(static_cast<int>(last.As<StructField>().Index())).IsExported();
  }

 private:
  std::vector<const reflect::Type*> owners_;
};

// holdsOnEitherSide: pred holds for a value of one side that is there and
// may be read.
template <class F>
bool holdsOnEitherSide(const place& p, F pred) {
  // The y side is asked only if x gave no yes. With v < 0, the pair 5 and -9 takes two calls and
  // holds, while -2 on the x side settles it in one.
  return (p.vx.IsValid() && p.vx.CanInterface() && pred(p.vx)) ||
         (p.vy.IsValid() && p.vy.CanInterface() && pred(p.vy));
}

class elementsTest final : public placeTest {
 public:
  elementsTest(const reflect::Type* elem, std::unique_ptr<const elementTest> pred)
      : placeTest({engine::scope::ofTypes({engine::typeClause::assignableTo(elem)})}, true), elem_(elem), pred_(std::move(pred)) {}
  bool accepts(const place& p) const override {
    // The reach admits every node of the element type, so this keeps out a lone value or a struct
    // field. The type check also ensures that the predicate gets a value it can take.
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
      : placeTest({engine::scope::ofTypes({engine::typeClause::assignableTo(value)})}, true), key_(key), value_(value), pred_(std::move(pred)) {}
  bool accepts(const place& p) const override {
    const PathStep last = p.path.Last();
    if (!last.Is<MapIndex>() || !p.type->AssignableTo(value_)) return false;
    const reflect::Type* m = p.path.Index(-2).Type();
    // The mapped type alone does not identify the map: a predicate on string keys must not be
    // called with the int keys of another map.
    if (m == nullptr || m->Kind() != Kind::Map || !m->Key()->AssignableTo(key_)) return false;
    const reflect::Value k = last.As<MapIndex>().Key();
    // An entry whose key cannot be read is not ignored and is compared as usual.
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
  // Owning pred before the test is made frees it even if making the test throws.
  std::unique_ptr<const elementTest> owned(pred);
  return restrictTo(new elementsTest(elem, std::move(owned)), newIgnore());
}

Option ignoreMapEntries(const reflect::Type* key, const reflect::Type* value, const entryTest* pred) {
  // Taken over first for the same reason as in ignoreSliceElements.
  std::unique_ptr<const entryTest> owned(pred);
  return restrictTo(new entriesTest(key, value, std::move(owned)), newIgnore());
}

}  // namespace velk::internal::options
