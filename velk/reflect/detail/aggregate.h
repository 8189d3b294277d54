// velk/reflect/detail/aggregate.h: the fields of a plain aggregate, found
// without a description.
// internal; do not include directly: include velk/reflect/type_of.h
//
// A struct with public members only, no constructors of its own, no virtual
// functions and no base class is compared by its fields as if it were
// described, with the names the compiler gives them (detail/field_names.h):
//
//   namespace demo { struct Money { long Cents; std::string Currency; }; }
//   velk::Diff(demo::Money{100, "EUR"}, demo::Money{150, "EUR"});  // demo.Money{Cents: ..., Currency: "EUR"}
//
// Its fields are counted by aggregate initialisation, each initialised from
// {} (so that a C array member takes one initialiser, not one per element),
// and reached through structured bindings of that many names. What cannot
// be read this way is refused at compile time by one static_assert, which
// says what to do (plainAggregateRefusal).
#ifndef VELK_REFLECT_DETAIL_AGGREGATE_H_
#define VELK_REFLECT_DETAIL_AGGREGATE_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "velk/reflect/detail/field_binders.h"
#include "velk/reflect/detail/field_names.h"

namespace velk::reflect::detail {

// baseOfOnly<T> converts only to T's proper base classes: aggregate
// initialisation of T takes one as its first initialiser exactly when T has
// a base (bases come before members).
template <class T>
struct baseOfOnly {
  template <class U>
    requires(std::is_base_of_v<U, T> && !std::is_same_v<U, T>)
  operator U&() const noexcept;
};

template <class T>
concept hasAggregateBase = requires { T{baseOfOnly<T>{}}; };

// takesAny<T, N>: T{anyField, ... N times} is valid.
template <class T, std::size_t... I>
consteval bool takesAnyFields(std::index_sequence<I...>) {
  return requires { T{((void)I, anyField{})...}; };
}
template <class T, std::size_t N>
inline constexpr bool takesAny = takesAnyFields<T>(std::make_index_sequence<N>());

// bracedCount is the largest N <= Hi for which T takes N {}s, found by
// bisection: a T whose members all take {} (T{} is valid) takes N {}s for
// every N up to its number of fields, and no more.
template <class T, std::size_t Lo, std::size_t Hi>
consteval std::size_t bracedCount() {
  if constexpr (Lo == Hi) {
    return Lo;
  } else {
    constexpr std::size_t mid = (Lo + Hi + 1) / 2;
    if constexpr (takesBraces<T, mid>) return bracedCount<T, mid, Hi>();
    else return bracedCount<T, Lo, mid - 1>();
  }
}

// anyCount is the largest N <= Hi for which T takes N anyFields. Fewer
// initialisers than fields leave the rest to be initialised from {}, which
// fails for the member that does not take {}, so the counts below are no
// guide: they are tried from the top, from at most one field per byte.
template <class T, std::size_t Hi>
consteval std::size_t anyCount() {
  if constexpr (Hi == 0 || takesAny<T, Hi>) return Hi;
  else return anyCount<T, Hi - 1>();
}

// aggregateFieldCount is T's number of fields, up to one more than the
// most a type may have. Where every member takes {}, the fields are
// counted by {}s, one per member, C arrays included. Where one does not
// (a reference, a class without a default constructor), they are counted
// by anyFields, which count a C array member once per element (brace
// elision): the structured binding of that many names then fails to
// compile, as it does for any count that is not the number of members.
template <class T>
consteval std::size_t aggregateFieldCount() {
  if constexpr (requires { T{}; }) {
    return bracedCount<T, 0, maxAggregateFields + 1>();
  } else {
    return anyCount<T, (sizeof(T) < maxAggregateFields + 1 ? sizeof(T) : maxAggregateFields + 1)>();
  }
}

template <class... M>
struct fieldTypes {};

// aggregateFieldsOf is the binder of T's fields.
template <class T>
using aggregateFieldsOf = fieldsOf<aggregateFieldCount<T>()>;

// aggregateFieldTypes is the fieldTypes of the types of T's members (the
// referred types of references), cv-qualified as declared.
template <class T>
using aggregateFieldTypes = decltype(aggregateFieldsOf<T>::apply(
    standInFor<T>.object, [](const auto&... m) { return fieldTypes<std::remove_reference_t<decltype(m)>...>(); }));

// fieldPointers holds one pointer per field, each of its own type.
template <std::size_t I, class P>
struct fieldPointer {
  P p;
};
template <class Seq, class... P>
struct fieldPointers;
template <std::size_t... I, class... P>
struct fieldPointers<std::index_sequence<I...>, P...> : fieldPointer<I, P>... {};
template <std::size_t I, class P>
constexpr P pointerAt(const fieldPointer<I, P>& f) {
  return f.p;
}
template <std::size_t... I, class... P>
constexpr auto makeFieldPointers(std::index_sequence<I...>, P... p) {
  return fieldPointers<std::index_sequence<I...>, P...>{{p}...};
}

// aggregateSpelled reads the names of T's fields from pointers to the
// members of its stand-in object (detail/field_names.h).
template <class T>
struct aggregateSpelled {
  static constexpr auto pointers =
      aggregateFieldsOf<T>::apply(standInFor<T>.object, [](const auto&... m) {
        return makeFieldPointers(std::make_index_sequence<sizeof...(m)>(), &m...);
      });
  static constexpr std::size_t count = aggregateFieldCount<T>();
  template <std::size_t... I>
  static consteval auto names(std::index_sequence<I...>) {
    return std::array<std::string_view, sizeof...(I)>{VELK_SPELLED_FIELD_AT(pointerAt<I>(pointers))...};
  }
  static consteval auto get() { return names(std::make_index_sequence<count>()); }
};

// fieldsHaveAddresses is a constant expression only where every field of T
// has an address in T: a reference member has none of its own (its
// referent is not in the stand-in object), nor has a bit-field.
template <class T>
constexpr bool fieldsHaveAddresses() {
  auto pointers = aggregateFieldsOf<T>::apply(standInFor<T>.object, [](const auto&... m) {
    return makeFieldPointers(std::make_index_sequence<sizeof...(m)>(), &m...);
  });
  (void)pointers;
  return true;
}
template <class T>
concept addressableFields = requires { typename std::bool_constant<fieldsHaveAddresses<T>()>; };

// plainAggregate: a class that is an aggregate (public members only, no
// constructors of its own, no virtual functions), not a union.
template <class T>
concept plainAggregate = std::is_class_v<T> && std::is_aggregate_v<T>;

// readableAggregate: a plain aggregate whose fields velk reads by itself
// (plainAggregateRefusal refuses the others), asked without refusing.
template <class T>
concept readableAggregate = plainAggregate<T> && !unnamedType<T>() && !hasAggregateBase<T> &&
                            (aggregateFieldCount<T>() != 0 || std::is_empty_v<T>) &&
                            aggregateFieldCount<T>() <= maxAggregateFields && addressableFields<T>;

// The refusals, each the only error of its case: nothing that needs the
// fields is instantiated after one.
#define VELK_DESCRIBE_HINT                                                                                   \
  " Describe it: BOOST_DESCRIBE_STRUCT(T, (Bases...), (members...)) after the struct; #include "         \
  "<boost/describe.hpp>"

template <class T>
consteval int plainAggregateRefusal() {
  if constexpr (unnamedType<T>()) {
    static_assert(!unnamedType<T>(), "velk cannot name a struct that has no name: give it one (struct Name { ... })");
    return 1;
  } else if constexpr (hasAggregateBase<T>) {
    static_assert(!hasAggregateBase<T>,
                  "velk cannot read the fields of this aggregate by itself: it has a base class." VELK_DESCRIBE_HINT);
    return 1;
  } else if constexpr (aggregateFieldCount<T>() == 0 && !std::is_empty_v<T>) {
    static_assert(std::is_empty_v<T>,
                  "velk cannot count the fields of this aggregate: no member can be initialised alone." VELK_DESCRIBE_HINT);
    return 1;
  } else if constexpr (aggregateFieldCount<T>() > maxAggregateFields) {
    static_assert(aggregateFieldCount<T>() <= maxAggregateFields,
                  "velk cannot read the fields of this aggregate by itself: it has more than 64 fields." VELK_DESCRIBE_HINT);
    return 1;
  } else if constexpr (!addressableFields<T>) {
    static_assert(addressableFields<T>,
                  "velk cannot read the fields of this aggregate by itself: it has a reference or a bit-field member. "
                  "Describe the members to compare: BOOST_DESCRIBE_STRUCT(T, (), (members...)) after the struct, "
                  "without those; #include <boost/describe.hpp>");
    return 1;
  } else {
    return 0;
  }
}
#undef VELK_DESCRIBE_HINT

// aggregateField<T, I> is the address of field I of the T at p.
template <class T, std::size_t I>
void* aggregateField(void* p) {
  return aggregateFieldsOf<T>::apply(*static_cast<T*>(p), [](auto&... m) -> void* {
    void* at[] = {const_cast<void*>(static_cast<const void*>(__builtin_addressof(m)))...};
    return at[I];
  });
}

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_AGGREGATE_H_
