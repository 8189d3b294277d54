// velk/internal/options/hooks.h: what the ready-made options are built from.
// internal; do not include directly: include velk/opts.h
//
// Each ready-made option is a core option restricted to the places it is
// meant for by a placeTest, which also says from the node's type alone where
// it can never apply (its reach), so that the engine keeps its fast paths
// there:
//
//   Option o = restrictTo(new typesTest({TypeOf<Secret>()}), newIgnore());  // reach: {assignableTo(Secret)}
//
// The templates of velk/opts/*.h turn the user's functions into the
// type-erased predicates below; everything else is compiled once, in
// hooks.cpp and the files beside it.
#ifndef VELK_INTERNAL_OPTIONS_HOOKS_H_
#define VELK_INTERNAL_OPTIONS_HOOKS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/internal/core/option.h"
#include "velk/internal/options/record.h"
#include "velk/internal/options/user_functions.h"
#include "velk/internal/vocabulary/path.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::engine {
struct dynChecker;
}  // namespace velk::internal::engine

namespace velk::internal::options {

// place is where the walk asks an option whether it applies: the path to
// the node (its last step is the node's), the number of transformer steps
// on it, the node's type and its two values (either may be missing), and
// the schedule of the comparison's checks, which a test's calls of the
// user's predicates take part in (engine::checker::callChecked).
struct place {
  const Path& path;
  std::int64_t transforms;
  const reflect::Type* type;
  const reflect::Value& vx;
  const reflect::Value& vy;
  engine::dynChecker& checks;
};

// placeTest restricts an option to some places of the walk. What it says
// of where it can hold, it says once, when it is made: the scopes of its
// reach (a scope spelled where the test holds at every node of the fields
// it admits, whatever the steps above the struct and the values are,
// calling no code of the user's), and whether its answer depends on more
// than the node's type and values (readsPath: on the kind of its step, its
// parent, the steps above).
class placeTest {
 public:
  placeTest(std::vector<engine::scope> reach, bool readsPath) : reach_(std::move(reach)), readsPath_(readsPath) {}
  virtual ~placeTest() = default;
  virtual bool accepts(const place& p) const = 0;
  const std::vector<engine::scope>& reach() const { return reach_; }
  bool readsPath() const { return readsPath_; }

 private:
  std::vector<engine::scope> reach_;
  bool readsPath_;
};

// restrictTo limits opt to the places test accepts; it takes ownership of
// test. Like the core filters it accepts only options that decide pairs.
Option restrictTo(const placeTest* test, Option opt);

// equateAlways decides every pair it applies to equal, reported as decided
// by a user function; name is its text in messages. It must be restricted.
Option equateAlways(std::string name);

// acyclic restricts a transformer (made by velk::Transformer) to the
// places outside its own results: no step of the path is its own.
Option acyclic(Option transformer);

// elementTest is a user's predicate of one value, as the options call it.
class elementTest {
 public:
  virtual ~elementTest() = default;
  virtual bool call(const reflect::Value& v) const = 0;
  virtual std::string symbol() const = 0;  // the function's name, for messages
};

template <class E, class F>
class typedElementTest final : public elementTest {
 public:
  explicit typedElementTest(F f) : f_(std::move(f)) {}
  bool call(const reflect::Value& v) const override { return static_cast<bool>(f_(argumentOf<E>(v))); }
  std::string symbol() const override { return symbolOfCallable(f_); }

 private:
  mutable F f_;
};

// entryTest is a user's predicate of a map entry (its key and one side's
// mapped value).
class entryTest {
 public:
  virtual ~entryTest() = default;
  virtual bool call(const reflect::Value& k, const reflect::Value& v) const = 0;
  virtual std::string symbol() const = 0;  // the function's name, for messages
};

template <class K, class V, class F>
class typedEntryTest final : public entryTest {
 public:
  explicit typedEntryTest(F f) : f_(std::move(f)) {}
  bool call(const reflect::Value& k, const reflect::Value& v) const override {
    return static_cast<bool>(f_(argumentOf<K>(k), argumentOf<V>(v)));
  }
  std::string symbol() const override { return symbolOfCallable(f_); }

 private:
  mutable F f_;
};

// filterFields restricts opt to the nodes of the fields of struct type t
// that the dotted names give; a name t does not have aborts with
// "<option>(<t>): <name>: <struct> has no field <part>; its fields: ...".
Option filterFields(std::string_view option, const reflect::Type* t, const std::vector<std::string_view>& names,
                    Option opt);

// The factories of the ignoring options; they take ownership of the tests.
Option ignoreFields(const reflect::Type* t, const std::vector<std::string_view>& names);
Option ignoreTypes(std::vector<const reflect::Type*> types);
Option ignoreUnexported(std::vector<const reflect::Type*> types);
Option ignoreSliceElements(const reflect::Type* elem, const elementTest* pred);
Option ignoreMapEntries(const reflect::Type* key, const reflect::Type* value, const entryTest* pred);

// lessThan is a user's less-than of two values given by address.
struct lessThan {
  bool (*call)(const void* fn, const void* a, const void* b);
  const void* fn;
  bool operator()(const void* a, const void* b) const { return call(fn, a, b); }
};

// sortChecked orders items (addresses of values) by less, stably, with a
// merge sort that stays within the vector whatever less answers, then
// checks what the order shows of less: irreflexive, and a strict weak
// order on neighbours and runs of equivalent values (a strict total order,
// no two values equivalent, when `total`). Where it is not, it aborts with
// "<option>: the less-than function <lessName> is not a strict weak order
// on the values it sorts" (or "a strict total order on the keys it sorts").
void sortChecked(std::vector<const void*>& items, lessThan less, std::string_view option, const reflect::Value& fnc,
                 bool total);

// sortingTransformer makes the transformer of SortSlices (key null) or
// SortMaps: fn turns a sequence of elem, or a map of key to elem, into the
// sorted vector of type out. It takes ownership of fn.
Option sortingTransformer(std::string name, const reflect::Type* key, const reflect::Type* elem,
                          const reflect::Type* out, const transformFunc* fn);

}  // namespace velk::internal::options

#endif  // VELK_INTERNAL_OPTIONS_HOOKS_H_
