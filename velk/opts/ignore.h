// velk/opts/ignore.h: options that leave parts of the values out.
// include velk/opts.h
//
// What they ignore counts as equal and is left out of the report, where the
// folds count it ("... // 2 ignored fields"):
//
//   velk::Diff(want, got, velk::opts::IgnoreFields<demo::Order>("Id", "Meta.CreatedAt"));
//   velk::Diff(want, got, velk::opts::IgnoreSliceElements([](const int& v) { return v < 0; }));
#ifndef VELK_OPTS_IGNORE_H_
#define VELK_OPTS_IGNORE_H_

#include <string_view>
#include <type_traits>

#include "velk/internal/options/hooks.h"
#include "velk/options.h"
#include "velk/reflect/type_of.h"

namespace velk::opts {

// IgnoreFields ignores the named fields of the struct type T wherever a
// value of T is compared. A dotted name reaches into nested struct fields
// (through pointers to structs too): "Meta.CreatedAt" is the field
// CreatedAt of the field Meta of T; a base class is the field named after
// it. Private and protected members can be named. A name T does not have
// aborts, naming the type and its fields:
// "velkopts.IgnoreFields(demo.Order): "Meta.Creatd": demo.Meta has no field
// "Creatd"; its fields: CreatedAt, Author".
template <class T, class... Names>
velk::Option IgnoreFields(const Names&... names) {
  static_assert(sizeof...(Names) > 0, "velk::opts::IgnoreFields needs at least one field name: IgnoreFields<T>(\"Id\")");
  constexpr bool texts = (std::is_convertible_v<const Names&, std::string_view> && ...);
  if constexpr (!texts) {
    static_assert(texts,
                  "velk::opts::IgnoreFields takes the field names as texts: IgnoreFields<T>(\"Id\", \"Meta.CreatedAt\")");
    return velk::Option();
  } else {
    return velk::internal::options::ignoreFields(velk::reflect::TypeOf<T>(), {std::string_view(names)...});
  }
}

// IgnoreTypes ignores every value of the types Ts.
template <class... Ts>
velk::Option IgnoreTypes() {
  static_assert(sizeof...(Ts) > 0, "velk::opts::IgnoreTypes needs at least one type: IgnoreTypes<demo::Cache>()");
  return velk::internal::options::ignoreTypes({velk::reflect::TypeOf<Ts>()...});
}

// IgnoreUnexported ignores the non-public members (protected and private)
// of the struct types Ts, which are otherwise refused without an exporter.
template <class... Ts>
velk::Option IgnoreUnexported() {
  static_assert(sizeof...(Ts) > 0, "velk::opts::IgnoreUnexported needs at least one type: IgnoreUnexported<demo::Vault>()");
  return velk::internal::options::ignoreUnexported({velk::reflect::TypeOf<Ts>()...});
}

// IgnoreSliceElements ignores the elements of sequences (vectors, arrays,
// lists, ...) of E for which pred, a function `bool(const E&)`, holds on
// either side. The ignored elements take no part in aligning the rest.
template <class F>
velk::Option IgnoreSliceElements(F pred) {
  using sig = velk::internal::callableArgOf<F>;
  if constexpr (!sig::fixed) {
    static_assert(sig::fixed,
                  "velk::opts::IgnoreSliceElements needs a function of one element of a fixed type, such as "
                  "[](const int& v) { return v < 0; }");
    return velk::Option();
  } else {
    using E = std::remove_cvref_t<typename sig::arg>;
    static_assert(std::is_convertible_v<typename sig::result, bool>,
                  "velk::opts::IgnoreSliceElements needs a function that returns bool");
    return velk::internal::options::ignoreSliceElements(
        velk::reflect::TypeOf<E>(), new velk::internal::options::typedElementTest<E, std::decay_t<F>>(std::move(pred)));
  }
}

// IgnoreMapEntries ignores the entries of maps of K to V for which pred, a
// function `bool(const K&, const V&)`, holds on either side.
template <class F>
velk::Option IgnoreMapEntries(F pred) {
  using sig = velk::internal::callablePairOf<F>;
  if constexpr (!sig::fixed) {
    static_assert(sig::fixed,
                  "velk::opts::IgnoreMapEntries needs a function of a key and a mapped value of fixed types, such "
                  "as [](const std::string& k, const int& v) { return k.starts_with(\"tmp\"); }");
    return velk::Option();
  } else {
    using K = typename sig::first;
    using V = typename sig::second;
    static_assert(std::is_convertible_v<typename sig::result, bool>,
                  "velk::opts::IgnoreMapEntries needs a function that returns bool");
    return velk::internal::options::ignoreMapEntries(
        velk::reflect::TypeOf<K>(), velk::reflect::TypeOf<V>(),
        new velk::internal::options::typedEntryTest<K, V, std::decay_t<F>>(std::move(pred)));
  }
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_IGNORE_H_
