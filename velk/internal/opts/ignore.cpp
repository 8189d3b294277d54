// The ignoring options of velk/velkopts/ignore.h: each an Ignore restricted
// to the places it names.
#include <algorithm>
#include <memory>

#include "velk/failure.h"
#include "velk/internal/format/format.h"
#include "velk/internal/opts/hooks.h"

namespace velk::internal::opts {

namespace {

using format::Sprintf;
using reflect::Kind;

// Builds the ignoring options by pairing a placeTest with Ignore() through restrictTo. Each test
// answers at two levels: mayReach and mayReachField judge from types and field indexes alone,
// while accepts judges one concrete place with its path and values. The coarse answer may be too
// wide but has to admit whatever accepts takes, so the two must be changed together. Field names
// are resolved once, when the option is built, and matching then compares type pointers and
// indexes, not names.
bool anyAssignable(const reflect::Type* t, const std::vector<const reflect::Type*>& types) {
  return std::any_of(types.begin(), types.end(), [t](const reflect::Type* u) { return t->AssignableTo(u); });
}

// fieldRoute is one dotted name of IgnoreFields resolved: the field of each
// name, with the struct that has it, from the outermost.
struct fieldRoute {
  struct link {
    // The struct itself, even where the route came to it through a pointer.
    const reflect::Type* owner;
    int index;
  };
  std::vector<link> links;
  const reflect::Type* leaf;  // the type of the last field
};

// Serves the failure message of resolve; a type that is no struct, or a struct without fields,
// gives "none".
std::string fieldNames(const reflect::Type* t) {
  std::string out;
  if (t->Kind() == Kind::Struct) {
    for (int i = 0; i < t->NumField(); ++i) out += (i ? ", " : "") + t->Field(i).Name;
  }
  return out.empty() ? "none" : out;
}

// For "Inner.Id", with Inner a pointer to a struct, the links are {t, index of Inner} and {the
// pointee, index of Id}, and leaf is the type of Id. At least one link results, which
// mayReachField needs for links.back().
fieldRoute resolve(const reflect::Type* t, std::string_view name) {
  fieldRoute r;
  const reflect::Type* cur = t;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    // In "A.B" the first part is "A" (start 0, dot 1) and the second "B" (start 2, no dot, so the
    // rest). A name ending in a dot leaves an empty last part, which is looked up like the others.
    const std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // A field inside a pointer to a struct is reached through it.
    if (!r.links.empty() && cur->Kind() == Kind::Ptr && cur->Elem()->Kind() == Kind::Struct) cur = cur->Elem();
    int found = -1;
    // Only one pointer level is followed, and none for t itself, so a pointer passed as t finds no
    // field.
    if (cur->Kind() == Kind::Struct) {
      for (int i = 0; i < cur->NumField() && found < 0; ++i) {
        if (cur->Field(i).Name == part) found = i;
      }
    }
    // The link pushed below needs a real index, so the failure has to leave the function here.
    if (found < 0) {
      fail(Sprintf("velkopts.IgnoreFields(%v): %q: %v has no field %q; its fields: %s", t->String(), name,
                   cur->String(), part, fieldNames(cur)));
    }
    r.links.push_back({cur, found});
    cur = cur->Field(found).Type;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  r.leaf = cur;
  return r;
}

// routeEnds: the path ends at the field route r names: each field's step
// below a node of its struct, with dereferences between the fields.
bool routeEnds(const Path& path, const fieldRoute& r) {
  // Signed, as the walk from the last step towards the root may move pos below 1.
  std::int64_t pos = static_cast<std::int64_t>(path.size()) - 1;
  // For "Inner.Id" and the steps root, Inner, dereference, Id: Id matches at 3 with its struct at
  // 2, the dereference is skipped, and Inner matches at 1 with its struct at 0.
  for (std::size_t j = r.links.size(); j-- > 0;) {
    if (pos < 1) return false;
    const PathStep s = path.Index(pos);
    if (!s.Is<StructField>() || s.As<StructField>().Index() != r.links[j].index) return false;
    // An index alone would match the field at that position in any struct.
    if (path.Index(pos - 1).Type() != r.links[j].owner) return false;
    --pos;
    if (j > 0) {
      while (pos > 0 && path.Index(pos).Is<Indirect>()) --pos;
    }
  }
  // Steps above the outermost field are not looked at, so the route also matches where its struct
  // lies deeper in the compared values.
  return true;
}

class fieldsTest final : public placeTest {
 public:
  explicit fieldsTest(std::vector<fieldRoute> routes) : routes_(std::move(routes)) {}
  bool mayReach(const reflect::Type* t) const override {
    return std::any_of(routes_.begin(), routes_.end(), [t](const fieldRoute& r) { return r.leaf == t; });
  }
  // Looks at the last link only: for "Inner.Id" it admits Id in every struct of that type, and
  // accepts then checks the fields above it.
  bool mayReachField(const reflect::Type* owner, int field) const override {
    return std::any_of(routes_.begin(), routes_.end(), [&](const fieldRoute& r) {
      return r.links.back().owner == owner && r.links.back().index == field;
    });
  }
  bool accepts(const place& p) const override {
    return std::any_of(routes_.begin(), routes_.end(),
                       [&](const fieldRoute& r) { return r.leaf == p.type && routeEnds(p.path, r); });
  }
  // A route of one name ends at every node of its field.
  bool acceptsField(const reflect::Type* owner, int field) const override {
    // A longer route depends on the path above the field, which owner and field can't tell.
    return std::any_of(routes_.begin(), routes_.end(), [&](const fieldRoute& r) {
      return r.links.size() == 1 && r.links[0].owner == owner && r.links[0].index == field;
    });
  }
  // No route ends at a field mayReachField rules out, and the routes call
  // nothing.
  bool rejectsField(const reflect::Type* owner, int field) const override { return !mayReachField(owner, field); }

 private:
  std::vector<fieldRoute> routes_;
};

class typesTest final : public placeTest {
 public:
  explicit typesTest(std::vector<const reflect::Type*> types) : types_(std::move(types)) {}
  bool mayReach(const reflect::Type* t) const override { return anyAssignable(t, types_); }
  bool accepts(const place& p) const override { return anyAssignable(p.type, types_); }
  // accepts reads nothing but the type of the place.
  bool byPath() const override { return false; }

 private:
  std::vector<const reflect::Type*> types_;
};

class unexportedTest final : public placeTest {
 public:
  explicit unexportedTest(std::vector<const reflect::Type*> owners) : owners_(std::move(owners)) {
    // Collected once so that mayReach needs no walk over the owners; a type listed twice does no
    // harm to the search.
    for (const reflect::Type* o : owners_) {
      for (int i = 0; i < o->NumField(); ++i) {
        if (!o->Field(i).IsExported()) fieldTypes_.push_back(o->Field(i).Type);
      }
    }
  }
  // Exported fields of the same type pass here too; mayReachField and accepts sort them out.
  bool mayReach(const reflect::Type* t) const override {
    return std::find(fieldTypes_.begin(), fieldTypes_.end(), t) != fieldTypes_.end();
  }
  bool mayReachField(const reflect::Type* owner, int field) const override {
    return std::find(owners_.begin(), owners_.end(), owner) != owners_.end() && !owner->Field(field).IsExported();
  }
  bool accepts(const place& p) const override {
    const PathStep last = p.path.Last();
    if (!last.Is<StructField>()) return false;
    // Index(-2) is the step before the last, the struct holding the field. It must be a listed
    // type itself: a struct nested in a listed one does not count.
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
  // One side is enough: an element present only in x is judged by x alone, and pred is not called
  // for y once it holds for x.
  return (p.vx.IsValid() && p.vx.CanInterface() && pred(p.vx)) ||
         (p.vy.IsValid() && p.vy.CanInterface() && pred(p.vy));
}

class elementsTest final : public placeTest {
 public:
  elementsTest(const reflect::Type* elem, std::unique_ptr<const elementTest> pred)
      : elem_(elem), pred_(std::move(pred)) {}
  bool mayReach(const reflect::Type* t) const override { return t->AssignableTo(elem_); }
  bool accepts(const place& p) const override {
    // The type is checked before pred_ sees a value, and a field or map entry of the same type is
    // not taken.
    if (!p.path.Last().Is<SliceIndex>() || !p.type->AssignableTo(elem_)) return false;
    return holdsOnEitherSide(p, [&](const reflect::Value& v) { return pred_->call(v); });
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
    // A key that may not be read is never handed to the predicate; its entry is not ignored.
    if (!k.IsValid() || !k.CanInterface()) return false;
    return holdsOnEitherSide(p, [&](const reflect::Value& v) { return pred_->call(k, v); });
  }

 private:
  const reflect::Type* key_;
  const reflect::Type* value_;
  std::unique_ptr<const entryTest> pred_;
};

}  // namespace

// An unknown name fails here, before any comparison runs. With no names there are no routes, and
// nothing is ignored.
Option ignoreFields(const reflect::Type* t, const std::vector<std::string_view>& names) {
  std::vector<fieldRoute> routes;
  for (std::string_view n : names) routes.push_back(resolve(t, n));
  return restrictTo(new fieldsTest(std::move(routes)), Ignore());
}

Option ignoreTypes(std::vector<const reflect::Type*> types) {
  return restrictTo(new typesTest(std::move(types)), Ignore());
}

Option ignoreUnexported(std::vector<const reflect::Type*> types) {
  return restrictTo(new unexportedTest(std::move(types)), Ignore());
}

// Takes ownership of pred, which must come from new; the caller must not delete it.
Option ignoreSliceElements(const reflect::Type* elem, const elementTest* pred) {
  std::unique_ptr<const elementTest> owned(pred);
  return restrictTo(new elementsTest(elem, std::move(owned)), Ignore());
}

// Owns pred from the first line on, as ignoreSliceElements does.
Option ignoreMapEntries(const reflect::Type* key, const reflect::Type* value, const entryTest* pred) {
  std::unique_ptr<const entryTest> owned(pred);
  return restrictTo(new entriesTest(key, value, std::move(owned)), Ignore());
}

}  // namespace velk::internal::opts
