// velk/velkopts/ignore.h: options that leave parts of the values out.
// include velk/velkopts.h
//
// What they ignore counts as equal and is left out of the report, where the
// folds count it ("... // 2 ignored fields"):
//
//   velk::Diff(want, got, velkopts::IgnoreFields<demo::Order>("Id", "Meta.CreatedAt"));
//   velk::Diff(want, got, velkopts::IgnoreSliceElements([](const int& v) { return v < 0; }));
#ifndef VELK_VELKOPTS_IGNORE_H_
#define VELK_VELKOPTS_IGNORE_H_

#include <string_view>
#include <type_traits>

#include "velk/internal/opts/hooks.h"
#include "velk/options.h"
#include "velk/reflect/type_of.h"

namespace velkopts {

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
  static_assert(sizeof...(Names) > 0, "velkopts::IgnoreFields needs at least one field name: IgnoreFields<T>(\"Id\")");
  constexpr bool texts = (std::is_convertible_v<const Names&, std::string_view> && ...);
  if constexpr (!texts) {
    static_assert(texts,
                  "velkopts::IgnoreFields takes the field names as texts: IgnoreFields<T>(\"Id\", \"Meta.CreatedAt\")");
    return velk::Option();
  } else {
    return velk::internal::opts::ignoreFields(velk::reflect::TypeOf<T>(), {std::string_view(names)...});
  }
}

// IgnoreTypes ignores every value of the types Ts.
template <class... Ts>
velk::Option IgnoreTypes() {
  static_assert(sizeof...(Ts) > 0, "velkopts::IgnoreTypes needs at least one type: IgnoreTypes<demo::Cache>()");
  return velk::internal::opts::ignoreTypes({velk::reflect::TypeOf<Ts>()...});
}

// IgnoreUnexported ignores the non-public members (protected and private)
// of the struct types Ts, which are otherwise refused without an exporter.
template <class... Ts>
velk::Option IgnoreUnexported() {
  static_assert(sizeof...(Ts) > 0, "velkopts::IgnoreUnexported needs at least one type: IgnoreUnexported<demo::Vault>()");
  return velk::internal::opts::ignoreUnexported({velk::reflect::TypeOf<Ts>()...});
}

// IgnoreSliceElements ignores the elements of sequences (vectors, arrays,
// lists, ...) of E for which pred, a function `bool(const E&)`, holds on
// either side. The ignored elements take no part in aligning the rest.
template <class F>
velk::Option IgnoreSliceElements(F pred) {
  using sig = velk::internal::callableArgOf<F>;
  if constexpr (!sig::fixed) {
    static_assert(sig::fixed,
                  "velkopts::IgnoreSliceElements needs a function of one element of a fixed type, such as "
                  "[](const int& v) { return v < 0; }");
    return velk::Option();
  } else {
    using E = std::remove_cvref_t<typename sig::arg>;
    static_assert(std::is_convertible_v<typename sig::result, bool>,
                  "velkopts::IgnoreSliceElements needs a function that returns bool");
    return velk::internal::opts::ignoreSliceElements(
        velk::reflect::TypeOf<E>(), new velk::internal::opts::typedElementTest<E, std::decay_t<F>>(std::move(pred)));
  }
}

// IgnoreMapEntries ignores the entries of maps of K to V for which pred, a
// function `bool(const K&, const V&)`, holds on either side.
template <class F>
velk::Option IgnoreMapEntries(F pred) {
  using sig = velk::internal::callablePairOf<F>;
  if constexpr (!sig::fixed) {
    static_assert(sig::fixed,
                  "velkopts::IgnoreMapEntries needs a function of a key and a mapped value of fixed types, such "
                  "as [](const std::string& k, const int& v) { return k.starts_with(\"tmp\"); }");
    return velk::Option();
  } else {
    using K = typename sig::first;
    using V = typename sig::second;
    static_assert(std::is_convertible_v<typename sig::result, bool>,
                  "velkopts::IgnoreMapEntries needs a function that returns bool");
    return velk::internal::opts::ignoreMapEntries(
        velk::reflect::TypeOf<K>(), velk::reflect::TypeOf<V>(),
        new velk::internal::opts::typedEntryTest<K, V, std::decay_t<F>>(std::move(pred)));
  }
}

}  // namespace velkopts

#endif  // VELK_VELKOPTS_IGNORE_H_
