// velk/opts/sort.h: options for values whose order does not matter.
// include velk/opts.h
//
// Both are transformers: they compare sorted copies, and the report shows
// the sorted order inside a wrapper that names the option:
//
//   auto byName = [](const demo::User& a, const demo::User& b) { return a.Name < b.Name; };
//   velk::Diff(want, got, velk::opts::SortSlices(byName));
//   // []demo.User(Inverse(velkopts.SortSlices, []demo.User{...}))
#ifndef VELK_OPTS_SORT_H_
#define VELK_OPTS_SORT_H_

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "velk/internal/options/hooks.h"
#include "velk/options.h"
#include "velk/reflect/callable.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"

namespace velk::opts {

namespace internal {

// lessHolder keeps a user's less-than of two T as a function value named
// after it: a plain function by its address, any other callable by its
// class (a reflect::Callable, whose signature here only names the values).
template <class T, class Less>
class lessHolder {
 public:
  explicit lessHolder(Less less) : held_{std::move(less)} {}
  bool operator()(const void* a, const void* b) const {
    return static_cast<bool>(fn()(*static_cast<const T*>(a), *static_cast<const T*>(b)));
  }
  velk::reflect::Value value() const { return velk::reflect::Value(velk::reflect::TypeOf<held>(), &held_); }
  velk::internal::options::lessThan less() const {
    return {[](const void* self, const void* a, const void* b) { return (*static_cast<const lessHolder*>(self))(a, b); },
            this};
  }

 private:
  static constexpr bool plain = std::is_pointer_v<Less>;
  using held = std::conditional_t<plain, Less, velk::reflect::Callable<bool(const T&), Less>>;
  auto& fn() const {
    if constexpr (plain) return held_;
    else return held_.Fn;
  }
  held held_;
};

// sliceSorter is SortSlices's function: the elements of a sequence of E,
// copied in the order of the user's less-than.
template <class E, class Less>
class sliceSorter final : public velk::internal::transformFunc {
 public:
  explicit sliceSorter(Less less) : less_(std::move(less)) {}
  velk::reflect::Value fnc() const override { return less_.value(); }
  velk::reflect::Value call(const velk::reflect::Value& v, velk::reflect::detail::Arena& arena) const override {
    velk::reflect::Elements elems(v);
    std::vector<const void*> items;
    items.reserve(static_cast<std::size_t>(elems.Len()));
    for (std::int64_t i = 0; i < elems.Len(); ++i) items.push_back(elems.At(i).UnsafeAddr());
    velk::internal::options::sortChecked(items, less_.less(), "velkopts.SortSlices", less_.value(), false);
    auto* out = arena.Make<std::vector<E>>();
    out->reserve(items.size());
    for (const void* p : items) out->push_back(*static_cast<const E*>(p));
    return velk::reflect::Value(velk::reflect::TypeOf<std::vector<E>>(), out);
  }

 private:
  lessHolder<E, Less> less_;
};

// mapSorter is SortMaps's function: the entries of a map of K to V, as
// pairs, copied in the order of the user's less-than of the keys.
template <class K, class V, class Less>
class mapSorter final : public velk::internal::transformFunc {
 public:
  explicit mapSorter(Less less) : less_(std::move(less)) {}
  velk::reflect::Value fnc() const override { return less_.value(); }
  velk::reflect::Value call(const velk::reflect::Value& v, velk::reflect::detail::Arena& arena) const override {
    std::vector<std::pair<const void*, const void*>> entries;
    velk::reflect::detail::opsOf(v.Type()).entries(v.UnsafeAddr(), entries);
    std::vector<const void*> keys;
    keys.reserve(entries.size());
    for (const auto& e : entries) keys.push_back(e.first);
    velk::internal::options::sortChecked(keys, less_.less(), "velkopts.SortMaps", less_.value(), true);
    auto* out = arena.Make<std::vector<std::pair<K, V>>>();
    out->reserve(keys.size());
    for (const void* k : keys) {
      const void* value = velk::reflect::detail::opsOf(v.Type()).find(v.UnsafeAddr(), k);
      out->emplace_back(*static_cast<const K*>(k), *static_cast<const V*>(value));
    }
    return velk::reflect::Value(velk::reflect::TypeOf<std::vector<std::pair<K, V>>>(), out);
  }

 private:
  lessHolder<K, Less> less_;
};

}  // namespace internal

// SortSlices compares the sequences (vectors, lists, deques, spans ...) of
// E as sorted copies, ordered by less, a function `bool(const E&, const E&)`
// that is a strict weak order; equivalent elements keep their order. The
// report shows both sorted, inside "Inverse(velkopts.SortSlices, ...)". A
// less-than the sorted values show is no strict weak order (a value less
// than itself, two values less than each other ...) aborts with
// "velkopts.SortSlices: the less-than function <name> is not a strict weak
// order on the values it sorts".
template <class F>
velk::Option SortSlices(F less) {
  using sig = velk::internal::callablePairOf<F>;
  if constexpr (!velk::internal::isPairPredicate<F>()) {
    static_assert(velk::internal::isPairPredicate<F>(),
                  "velk::opts::SortSlices needs a less-than of two elements of one fixed type that returns bool, such "
                  "as [](const int& a, const int& b) { return a < b; }");
    return velk::Option();
  } else {
    using E = typename sig::arg;
    static_assert(std::copy_constructible<E>, "velk::opts::SortSlices sorts copies: the elements must be copyable");
    return velk::internal::options::sortingTransformer(
        "velkopts.SortSlices", nullptr, velk::reflect::TypeOf<E>(), velk::reflect::TypeOf<std::vector<E>>(),
        new internal::sliceSorter<E, std::decay_t<F>>(std::move(less)));
  }
}

// SortMaps compares the maps of the key and mapped types of the map type M
// (std::map, std::unordered_map ... of the same K and V alike) as vectors
// of their entries (std::pair<K, V>) in the order of less, a function
// `bool(const K&, const K&)` that is a strict total order on the keys: the
// report lists them in that order, inside "Inverse(velkopts.SortMaps, ...)".
// Two keys that less holds equivalent, or a less-than that is no strict
// order, abort with "velkopts.SortMaps: the less-than function <name> is not
// a strict total order on the keys it sorts".
//
//   velk::opts::SortMaps<std::unordered_map<std::string, int>>(std::less<std::string>());
template <class M, class F>
velk::Option SortMaps(F less) {
  using K = std::remove_cvref_t<typename M::key_type>;
  using V = std::remove_cvref_t<typename M::mapped_type>;
  static_assert(std::is_invocable_r_v<bool, F&, const K&, const K&>,
                "velk::opts::SortMaps needs a less-than of two keys of the map type, bool(const K&, const K&)");
  static_assert(std::copy_constructible<K> && std::copy_constructible<V>,
                "velk::opts::SortMaps sorts copies of the entries: keys and mapped values must be copyable");
  return velk::internal::options::sortingTransformer(
      "velkopts.SortMaps", velk::reflect::TypeOf<K>(), velk::reflect::TypeOf<V>(),
      velk::reflect::TypeOf<std::vector<std::pair<K, V>>>(),
      new internal::mapSorter<K, V, std::decay_t<F>>(std::move(less)));
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_SORT_H_
