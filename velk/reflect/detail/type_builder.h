// velk/reflect/detail/type_builder.h: how each C++ type becomes a descriptor.
// internal; do not include directly: include velk/reflect/type_of.h
//
// TypeBuilder<T> fills the one descriptor of T on first use. The mapping from
// C++ types to kinds is decided here, in one place, in the order of the
// `if constexpr` chain of TypeBuilder::fillKind:
//
//   bool, integers, floats, complex      scalar kinds (char, unsigned char and
//                                        std::byte share one uint8 descriptor)
//   std::string, std::string_view,
//   const char*, std::filesystem::path   string
//   std::chrono durations, time points   the kind of their count
//   void*                                unsafe.Pointer
//   std::vector<T>                       slice      []T
//   std::array<T, N>, T[N]               array      [N]T
//   std::bitset<N>                       array      std.bitset[N], one leaf
//   std::map, std::unordered_map         map        map[K]V
//   std::set, std::unordered_set and
//   their multi forms                    set        set[T], multiset[T]
//   T*, unique_ptr, shared_ptr, optional ptr        *T
//   std::function, function pointers,
//   reflect::Callable                    func       func(A...) R
//   reflect::Any, std::variant           interface
//   std::pair, std::tuple                struct     std.pair[A,B]
//   std::valarray, other ranges (deque,
//   list, span, a user's container)      slice      []T
//   ranges whose elements are of their
//   own type (selfRange)                 refused
//   enums                                named integer kinds (enumerator
//                                        names: detail/enum_names.h)
//   classes described with Boost.Describe  struct   pkg.Name
//   plain aggregates (detail/aggregate.h)  struct   pkg.Name
//   other classes with an operator==     struct, one leaf
//
// The standard library's maps, sets, sequences, smart pointers,
// std::function, std::complex and the other standard types above are
// recognised by the members the standard gives them (standardMap,
// standardSet, elementRange, uniqueOwner, ...), so that this header, which
// every user of velk includes, does not include theirs: a program that uses
// one of them has included its header anyway.
#ifndef VELK_REFLECT_DETAIL_TYPE_BUILDER_H_
#define VELK_REFLECT_DETAIL_TYPE_BUILDER_H_

#include <boost/describe.hpp>
#include <array>
#include <concepts>
#include <cstddef>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "velk/reflect/callable.h"
#include "velk/reflect/detail/aggregate.h"
#include "velk/reflect/detail/enum_names.h"
#include "velk/reflect/detail/cpp_type.h"
#include "velk/internal/naming/demangle.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::reflect {

template <class T>
const Type* TypeOf();

namespace detail {

// fillOnce runs `fill` on a descriptor exactly once, under the layer's lock.
// A recursive request for a descriptor that is being filled (a type that
// refers to itself) returns at once with the partly filled descriptor,
// whose address is all the caller keeps.
void fillOnce(std::atomic<std::int8_t>& state, void (*fill)(Type&), Type& t);
// isFilled: the descriptor whose state this is is ready.
bool isFilled(const std::atomic<std::int8_t>& state);

template <class T, template <class...> class Tmpl>
inline constexpr bool isSpecialization = false;
template <template <class...> class Tmpl, class... A>
inline constexpr bool isSpecialization<Tmpl<A...>, Tmpl> = true;

template <class T>
struct isStdArray : std::false_type {};
template <class E, std::size_t N>
struct isStdArray<std::array<E, N>> : std::true_type {};

template <class T>
concept described = boost::describe::has_describe_members<T>::value && boost::describe::has_describe_bases<T>::value;

// Standard library types known by their members. A described class is
// always a struct, whatever members it has.
template <class T>
concept complexNumber = !described<T> && requires(const T& c) {
  typename T::value_type;
  { c.real() } -> std::same_as<typename T::value_type>;
  { c.imag() } -> std::same_as<typename T::value_type>;
} && (std::is_same_v<typename T::value_type, float> || std::is_same_v<typename T::value_type, double>) &&
    sizeof(T) == 2 * sizeof(typename T::value_type) &&
    std::is_constructible_v<T, typename T::value_type, typename T::value_type>;

// uniqueOwner: std::unique_ptr (a deleter type and release()).
template <class T>
concept uniqueOwner = !described<T> && requires(T& p, const T& c) {
  typename T::element_type;
  typename T::deleter_type;
  { c.get() } -> std::convertible_to<const void*>;
  p.release();
};

// sharedOwner: std::shared_ptr (a weak type and a use count).
template <class T>
concept sharedOwner = !described<T> && requires(const T& c) {
  typename T::element_type;
  typename T::weak_type;
  { c.get() } -> std::convertible_to<const void*>;
  { c.use_count() } -> std::convertible_to<long>;
};

// typeErasedFunction: std::function (a result type, a target type and one
// call operator; without RTTI, no target type).
template <class T>
concept typeErasedFunction = !described<T> && requires(const T& f) {
  typename T::result_type;
#if VELK_HAS_RTTI
  { f.target_type() } -> std::same_as<const std::type_info&>;
#endif
  static_cast<bool>(f);
  &T::operator();
};

// standardMap: std::map and std::unordered_map, associative containers of
// (key, mapped value) entries with unique keys.
template <class T>
concept standardMap = !described<T> && requires(T& m, const T& c, const typename T::value_type& e) {
  typename T::key_type;
  typename T::mapped_type;
  requires std::is_same_v<typename T::value_type,
                          std::pair<const typename T::key_type, typename T::mapped_type>>;
  { c.find(e.first) } -> std::same_as<typename T::const_iterator>;
  { m.insert(e) } -> std::same_as<std::pair<typename T::iterator, bool>>;
  { c.size() } -> std::convertible_to<std::size_t>;
};

// standardSet: std::set, std::multiset, std::unordered_set and
// std::unordered_multiset, associative containers whose elements are their
// own keys.
template <class T>
concept standardSet = !described<T> && requires(T& m, const T& c, const typename T::value_type& e) {
  typename T::key_type;
  requires std::is_same_v<typename T::key_type, typename T::value_type>;
  { c.find(e) } -> std::same_as<typename T::const_iterator>;
  { c.count(e) } -> std::convertible_to<std::size_t>;
  c.equal_range(e);
  m.insert(e);
  { c.size() } -> std::convertible_to<std::size_t>;
} && !requires { typename T::mapped_type; };

// multiSet: a standardSet that holds equivalent elements more than once;
// its insert always inserts, and says only where.
template <class T>
inline constexpr bool multiSet = !std::is_same_v<decltype(std::declval<T&>().insert(
                                                     std::declval<const typename T::value_type&>())),
                                                 std::pair<typename T::iterator, bool>>;

// valarrayLike: std::valarray (elements by index in one block, shift and
// cshift), which has no begin() of its own.
template <class T>
concept valarrayLike = !described<T> && requires(const T& c) {
  typename T::value_type;
  { c.size() } -> std::convertible_to<std::size_t>;
  { c[std::size_t{0}] } -> std::same_as<const typename T::value_type&>;
  c.shift(0);
  c.cshift(0);
};

// elementRange: any other range whose elements are objects of its
// value_type, that can be walked more than once from a const begin() to
// its end(): std::deque, std::list, std::forward_list, std::span,
// std::initializer_list, a user's container.
template <class T>
concept elementRange = !described<T> && requires { typename T::value_type; } &&
                       std::ranges::forward_range<const T> &&
                       std::is_lvalue_reference_v<std::ranges::range_reference_t<const T>> &&
                       std::is_same_v<std::remove_cvref_t<std::ranges::range_reference_t<const T>>,
                                      std::remove_cv_t<typename T::value_type>>;

// selfRange: a range whose elements are of its own type (a JSON value, a
// tree node that iterates its children, a value that yields itself). Walked
// as a range it shows only more of itself and never a value of its own, so
// every verdict would be a guess, or the walk would not end: it is refused.
template <class T>
concept selfRange = !described<T> && (std::ranges::range<const T> || std::ranges::range<T>) &&
                    (std::is_same_v<std::remove_cvref_t<std::ranges::range_reference_t<const T>>, T> ||
                     std::is_same_v<std::remove_cvref_t<std::ranges::range_reference_t<T>>, T> ||
                     requires { requires std::is_same_v<std::remove_cv_t<typename T::value_type>, T>; });

// chronoDuration: std::chrono::duration (a count of ticks of a period).
// Only durations that count in a number are known (a count of a class
// type has no mapping).
template <class T>
concept chronoDuration = !described<T> && requires(const T& d) {
  typename T::rep;
  typename T::period;
  { d.count() } -> std::same_as<typename T::rep>;
  { T::zero() } -> std::same_as<T>;
  T::period::num;
  T::period::den;
} && std::is_arithmetic_v<typename T::rep>;

// chronoTimePoint: std::chrono::time_point (a duration since a clock's
// epoch).
template <class T>
concept chronoTimePoint = !described<T> && requires(const T& t) {
  typename T::clock;
  typename T::duration;
  { t.time_since_epoch() } -> std::same_as<typename T::duration>;
} && chronoDuration<typename T::duration>;

// filesystemPath: std::filesystem::path (a text in the system's native
// form, of chars on this system).
template <class T>
concept filesystemPath = !described<T> && requires(const T& p) {
  typename T::value_type;
  typename T::string_type;
  { p.native() } -> std::same_as<const typename T::string_type&>;
  { p.c_str() } -> std::same_as<const typename T::value_type*>;
  p.filename();
  p.extension();
  p.root_name();
  p.lexically_normal();
} && std::is_same_v<typename T::value_type, char>;

// bitSet: std::bitset (a fixed number of bits, tested, counted and
// written as a text of 0s and 1s).
template <class T>
concept bitSet = !described<T> && requires(const T& c, T& m) {
  typename T::reference;
  { c.size() } -> std::convertible_to<std::size_t>;
  { c.test(0) } -> std::same_as<bool>;
  { c.count() } -> std::convertible_to<std::size_t>;
  { c.all() } -> std::same_as<bool>;
  { c.none() } -> std::same_as<bool>;
  c.to_string();
  m.flip();
};

// errorCode: std::error_code (a number and the category that gives it a
// meaning and a message).
template <class T>
concept errorCode = !described<T> && requires(const T& e) {
  { e.value() } -> std::same_as<int>;
  { e.category().name() } -> std::convertible_to<const char*>;
  { e.message() } -> std::same_as<std::string>;
  { e.default_error_condition() == e.default_error_condition() } -> std::convertible_to<bool>;
};

template <class... A>
struct typeList {};

template <class F>
struct callOperator;
template <class C, class R, class... A>
struct callOperator<R (C::*)(A...) const> {
  using result = R;
  using pointer = R (*)(A...);
  using args = typeList<A...>;
};

template <class T>
struct functionTraits {
  static constexpr bool value = false;
};
template <class R, class... A>
struct functionTraits<R (*)(A...)> {
  static constexpr bool value = true, variadic = false;
  using result = R;
  using pointer = R (*)(A...);
  using args = typeList<A...>;
};
template <class R, class... A>
struct functionTraits<R (*)(A..., ...)> {
  static constexpr bool value = true, variadic = true;
  using result = R;
  using pointer = R (*)(A..., ...);
  using args = typeList<A...>;
};
template <class R, class A, class C>
struct functionTraits<Callable<R(A), C>> {
  static constexpr bool value = true, variadic = false;
  using result = R;
  using pointer = R (*)(A);
  using args = typeList<A>;
};
template <typeErasedFunction T>
struct functionTraits<T> : callOperator<decltype(&T::operator())> {
  static constexpr bool value = true, variadic = false;
};

// canonical maps C++ types of one representation and one meaning to one type.
template <class T>
struct canonical {
  using type = T;
};
template <class T>
using canonical_t = typename canonical<std::remove_cv_t<T>>::type;
template <>
struct canonical<char> {
  using type = unsigned char;
};
template <>
struct canonical<std::byte> {
  using type = unsigned char;
};
template <>
struct canonical<long long> {
  using type = long;
};
template <>
struct canonical<unsigned long long> {
  using type = unsigned long;
};
template <>
struct canonical<char16_t> {
  using type = unsigned short;
};
template <>
struct canonical<wchar_t> {
  using type = char32_t;
};
template <>
struct canonical<char8_t> {
  using type = unsigned char;
};
template <class E>
struct canonical<const E*> {
  using type = typename canonical<E*>::type;
};
template <>
struct canonical<const char*> {
  using type = const char*;
};
template <>
struct canonical<char*> {
  using type = const char*;
};
template <>
struct canonical<const void*> {
  using type = void*;
};

template <class T>
constexpr Kind scalarKind() {
  if constexpr (std::is_same_v<T, bool>) return Kind::Bool;
  else if constexpr (std::is_same_v<T, signed char>) return Kind::Int8;
  else if constexpr (std::is_same_v<T, short>) return Kind::Int16;
  else if constexpr (std::is_same_v<T, int>) return Kind::Int;
  else if constexpr (std::is_same_v<T, long>) return Kind::Int64;
  else if constexpr (std::is_same_v<T, char32_t>) return Kind::Int32;
  else if constexpr (std::is_same_v<T, unsigned char>) return Kind::Uint8;
  else if constexpr (std::is_same_v<T, unsigned short>) return Kind::Uint16;
  else if constexpr (std::is_same_v<T, unsigned>) return Kind::Uint;
  else if constexpr (std::is_same_v<T, unsigned long>) return Kind::Uint64;
  else if constexpr (std::is_same_v<T, float>) return Kind::Float32;
  else if constexpr (std::is_same_v<T, double>) return Kind::Float64;
  else if constexpr (complexNumber<T>) {
    return std::is_same_v<typename T::value_type, float> ? Kind::Complex64 : Kind::Complex128;
  } else return Kind::Invalid;
}

// hasEqualMethod: T declares `bool Equal(const T&) const` (or takes T by
// value). An Equal inherited from a base takes the base, not T, and is not
// T's equality: it would compare the base's part only.
template <class T>
concept hasEqualMethod = requires { static_cast<bool (T::*)(const T&) const>(&T::Equal); } ||
                         requires { static_cast<bool (T::*)(T) const>(&T::Equal); };
template <class T>
concept hasStringMethod = requires(const T& a) {
  { a.String() } -> std::convertible_to<std::string>;
};
template <class T>
concept hasErrorMethod = requires(const T& a) {
  { a.Error() } -> std::convertible_to<std::string>;
};
// ownText is the text a String or Error method gave; a null C string is
// the empty text.
template <class R>
std::string ownText(R&& text) {
  if constexpr (std::is_convertible_v<R, const char*>) {
    const char* s = text;
    return s != nullptr ? std::string(s) : std::string();
  } else {
    return std::string(std::forward<R>(text));
  }
}

// Every datum the builders address is handled through these casts.
template <class T>
const T& at(const void* p) {
  return *static_cast<const T*>(p);
}

// recordPart is part I of a std::pair or std::tuple, found as the standard
// finds it (std::get, declared by <utility> and <tuple>).
template <std::size_t I, class T>
void* recordPart(void* p) {
  using std::get;
  return const_cast<void*>(static_cast<const void*>(std::addressof(get<I>(*static_cast<T*>(p)))));
}

std::string symbolOfFunction(const void* code);

// symbolOfTarget names the function a std::function holds: the symbol of a
// plain function, else the type of the callable object.
template <class F, class Pointer>
std::string symbolOfTarget(const F& f) {
  if (!f) return "";
#if VELK_HAS_RTTI
  if (auto* fp = f.template target<Pointer>()) return symbolOfFunction(reinterpret_cast<const void*>(*fp));
  return internal::naming::Demangle(f.target_type().name());
#else
  return "";  // what it holds is known from RTTI only
#endif
}

// typeFiller writes the parts of a descriptor. Its functions are compiled
// once, in the library: the builders below only choose what to write and
// make the type-erased operations, so that a program instantiates no string
// or vector code for its descriptors.
struct typeFiller {
  // make gives a new descriptor, never destroyed (a static object's
  // destructor may still compare) and held by the library for good, so
  // that it stays reachable after the module whose static named it is
  // unloaded.
  static Type& make();
  static TypeOps& ops(Type& t);
  static void basics(Type& t, std::size_t size, std::size_t align, bool hasPtrTo, cppType cxx);
  static void scalar(Type& t, Kind k);
  // named sets the kind and the name of an enum or a struct from its C++
  // name; structs are named before their fields, which may refer back.
  static void named(Type& t, Kind k, cppType cxx);
  static void text(Type& t);
  // namedAs sets the kind and the name of a standard type whose C++ name
  // is not the one to show (std::filesystem::path).
  static void namedAs(Type& t, Kind k, const char* pkgPath, const char* name);
  // duration names a std::chrono::duration of `rep` ticks of num/den
  // seconds (milliseconds, ..., or duration[REP,UNIT]) and gives its unit
  // (ms, ...); timePoint names a time_point of `clock` and duration `d`.
  static void duration(Type& t, const Type* rep, std::intmax_t num, std::intmax_t den);
  static void timePoint(Type& t, cppType clock, const Type* d);
  static void unsafePointer(Type& t);
  static void slice(Type& t, const Type* elem);
  static void array(Type& t, const Type* elem, std::int64_t len);
  // bits makes an array of len bools named std.bitset[len].
  static void bits(Type& t, const Type* boolean, std::int64_t len);
  // errorCode names std::error_code; errorCodeLiteral is the text of one
  // (its category and number). exceptionPtr makes std::exception_ptr.
  static void errorCode(Type& t);
  static std::string errorCodeLiteral(const char* category, int value);
  static void exceptionPtr(Type& t);
  static void map(Type& t, const Type* key, const Type* elem);
  static void set(Type& t, const Type* elem, bool multi);
  static void pointer(Type& t, const Type* elem, const Type* identity);
  // func: `in` has nin entries; out is null for a function without result.
  static void func(Type& t, const Type* const* in, std::size_t nin, const Type* out, bool variadic);
  static void interface(Type& t, bool empty);
  static void alternative(Type& t, const Type* held);
  static void field(Type& t, const char* name, const Type* ft, cppType cxx, bool exported, bool embedded,
                    void* (*addr)(void*));
  // record names a std::pair or std::tuple ("pair" or "tuple") after its
  // parts and gives it one public field per part: first and second, or
  // _0, _1, ...
  static void record(Type& t, const char* kind, const Type* const* parts, void* (*const* addrs)(void*), std::size_t n);
  static void method(Type& t, const char* name, const Type* fn);
  // streamed is the text `write` puts on a stream for the value at p (a
  // type's operator<<); notShown the text of a value of t whose inside is
  // not shown.
  static std::string streamed(void (*write)(std::ostream&, const void*), const void* p);
  static std::string notShown(const Type* t);
};

// streamable: T has an operator<< that writes it on a std::ostream.
template <class T>
concept streamable = requires(std::ostream& os, const T& v) { os << v; };

// TypeBuilder<T> makes and fills the one descriptor of the canonical type T.
template <class T>
struct TypeBuilder {
  static const Type* get() {
    static Type& t = typeFiller::make();
    if (!isFilled(t.state_)) fillOnce(t.state_, &fill, t);
    return &t;
  }

  static void fill(Type& t) {
    typeFiller::basics(t, sizeof(T), alignof(T), !std::is_pointer_v<T> && !isPointerLike(), cppTypeOf<T>());
    fillKind(t);
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, Value>) fillMethods(t);
  }

 private:
  static constexpr bool isPointerLike() {
    return uniqueOwner<T> || sharedOwner<T> || isSpecialization<T, std::optional>;
  }

  static void fillMethods(Type& t) {
    TypeOps& ops = typeFiller::ops(t);
    ops.comparable = std::equality_comparable<T>;
    if constexpr (hasEqualMethod<T>) {
      ops.equal = [](const void* a, const void* b) { return at<T>(a).Equal(at<T>(b)); };
      typeFiller::method(t, "Equal", TypeOf<bool (*)(T, T)>());
    }
    if constexpr (hasErrorMethod<T>) {
      ops.error = [](const void* p) { return ownText(at<T>(p).Error()); };
      typeFiller::method(t, "Error", TypeOf<std::string (*)(T)>());
    }
    if constexpr (hasStringMethod<T>) {
      ops.string = [](const void* p) { return ownText(at<T>(p).String()); };
      typeFiller::method(t, "String", TypeOf<std::string (*)(T)>());
    }
  }

  static void fillKind(Type& t) {
    TypeOps& ops = typeFiller::ops(t);
    if constexpr (scalarKind<T>() != Kind::Invalid) {
      typeFiller::scalar(t, scalarKind<T>());
    } else if constexpr (std::is_enum_v<T>) {
      typeFiller::named(t, scalarKind<canonical_t<std::underlying_type_t<T>>>(), cppTypeOf<T>());
      if constexpr (boost::describe::has_describe_enumerators<T>::value) {
        fillEnumerators(ops);
      } else if constexpr (!flagEnum<T>) {
        if constexpr (EnumNames<T>::count > 0) {
          ops.enumerator = [](const void* p) { return EnumNames<T>::Name(static_cast<long long>(at<T>(p))); };
        }
      }
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
      typeFiller::text(t);
      ops.str = [](const void* p) { return std::string_view(at<T>(p)); };
    } else if constexpr (std::is_same_v<T, const char*>) {
      typeFiller::text(t);
      ops.str = [](const void* p) {
        const char* s = at<const char*>(p);
        return s ? std::string_view(s) : std::string_view();
      };
    } else if constexpr (std::is_same_v<T, void*>) {
      typeFiller::unsafePointer(t);
    } else if constexpr (chronoTimePoint<T> || chronoDuration<T>) {
      fillTime(t);
    } else if constexpr (bitSet<T>) {
      fillBits(t, ops);
    } else if constexpr (std::is_same_v<T, std::exception_ptr>) {
      typeFiller::exceptionPtr(t);
    } else if constexpr (errorCode<T>) {
      fillErrorCode(ops);
      typeFiller::errorCode(t);
    } else if constexpr (filesystemPath<T>) {
      typeFiller::namedAs(t, Kind::String, "std::filesystem", "path");
      ops.str = [](const void* p) { return std::string_view(at<T>(p).native()); };
    } else if constexpr (isSpecialization<T, std::vector>) {
      fillSlice(t, ops);
    } else if constexpr (isStdArray<T>::value || std::is_array_v<T>) {
      fillArray(t, ops);
    } else if constexpr (standardMap<T>) {
      fillMap(t, ops);
    } else if constexpr (standardSet<T>) {
      fillSet(t, ops);
    } else if constexpr (uniqueOwner<T> || sharedOwner<T>) {
      using E = typename T::element_type;
      typeFiller::pointer(t, TypeOf<E>(), TypeOf<E*>());
      ops.target = [](const void* p) -> const void* { return at<T>(p).get(); };
    } else if constexpr (isSpecialization<T, std::optional>) {
      using E = typename T::value_type;
      typeFiller::pointer(t, TypeOf<E>(), TypeOf<E*>());
      ops.target = [](const void* p) -> const void* {
        const T& o = at<T>(p);
        return o.has_value() ? &*o : nullptr;
      };
      ops.byValue = true;
    } else if constexpr (functionTraits<T>::value) {
      fillFunc(t, ops);
    } else if constexpr (std::is_same_v<T, Value>) {
      typeFiller::interface(t, true);
      ops.held = [](const void* p) { return at<Value>(p); };
    } else if constexpr (isSpecialization<T, std::variant>) {
      fillVariant(t, ops, static_cast<T*>(nullptr));
    } else if constexpr (isSpecialization<T, std::pair> || isSpecialization<T, std::tuple>) {
      fillRecord(t, std::make_index_sequence<std::tuple_size<T>::value>());
    } else if constexpr (selfRange<T>) {
      static_assert(!selfRange<T>,
                    "velk cannot compare this range: its elements are of its own type, so walking it never reaches "
                    "a value of its own. Describe the type (BOOST_DESCRIBE_STRUCT or BOOST_DESCRIBE_CLASS) to compare "
                    "its members, or compare a value made from it (its text, a standard container); see docs/types.md");
    } else if constexpr (valarrayLike<T>) {
      fillValarray(t, ops);
    } else if constexpr (elementRange<T>) {
      fillRange(t, ops);
    } else if constexpr (std::is_class_v<T>) {
      // Each refusal is the only error: nothing that needs the description
      // is instantiated without one.
      if constexpr (described<T>) {
        fillStruct(t);
      } else if constexpr (internal::naming::InStandardLibrary<T>()) {
        static_assert(described<T>, "velk does not support this standard library type yet; see docs/types.md");
      } else if constexpr (plainAggregate<T>) {
        if constexpr (plainAggregateRefusal<T>() == 0) fillAggregate(t);
      } else if constexpr (std::equality_comparable<T>) {
        fillComparable(t, ops);
      } else {
        static_assert(described<T>,
                      "velk cannot see the members of this class. Describe it: BOOST_DESCRIBE_STRUCT(T, (Bases...), "
                      "(members...)) after a struct with public members, or BOOST_DESCRIBE_CLASS(T, (Bases...), "
                      "(public...), (protected...), (private...)) inside a class; #include <boost/describe.hpp>. "
                      "Or give it an operator==, to compare it as one value");
      }
    } else {
      static_assert(sizeof(T) == 0, "velk has no mapping for this type; see docs/types.md");
    }
  }

  // The fills below are templates, so that only the one of T's own kind is
  // instantiated (the scalar builders are instantiated whole, in the library).
  template <class = void>
  static void fillSlice(Type& t, TypeOps& ops) {
    using E = typename T::value_type;
    typeFiller::slice(t, TypeOf<E>());
    ops.len = [](const void* p) { return static_cast<std::int64_t>(at<T>(p).size()); };
    ops.cap = [](const void* p) { return static_cast<std::int64_t>(at<T>(p).capacity()); };
    if constexpr (std::is_same_v<E, bool>) {
      // Elements of std::vector<bool> are bits, not objects: they are read
      // through two constants and are not addressable.
      ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        static constexpr bool values[2] = {false, true};
        *addressable = false;
        return &values[at<T>(p)[static_cast<std::size_t>(i)] ? 1 : 0];
      };
    } else {
      ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        *addressable = true;
        return at<T>(p).data() + i;
      };
      ops.contiguous = true;
    }
  }

  template <class = void>
  static void fillArray(Type& t, TypeOps& ops) {
    using E = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>()[0])>>;
    typeFiller::array(t, TypeOf<E>(), static_cast<std::int64_t>(sizeof(T) / sizeof(E)));
    ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
      *addressable = true;
      return static_cast<const E*>(static_cast<const void*>(p)) + i;
    };
    ops.contiguous = true;
  }

  template <class = void>
  static void fillMap(Type& t, TypeOps& ops) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    typeFiller::map(t, TypeOf<K>(), TypeOf<V>());
    ops.len = [](const void* p) { return static_cast<std::int64_t>(at<T>(p).size()); };
    ops.keys = [](const void* p, std::vector<const void*>& out) {
      for (const auto& kv : at<T>(p)) out.push_back(&kv.first);
    };
    ops.entries = [](const void* p, std::vector<std::pair<const void*, const void*>>& out) {
      for (const auto& kv : at<T>(p)) out.emplace_back(&kv.first, &kv.second);
    };
    ops.find = [](const void* p, const void* key) -> const void* {
      const T& m = at<T>(p);
      const K& k = at<K>(key);
      auto it = m.find(k);
      if (it == m.end()) return nullptr;
      // An ordered map finds keys that are merely unordered with the one
      // asked for (a NaN); only an equal key is the entry.
      if constexpr (std::equality_comparable<K>) {
        if (!(it->first == k)) return nullptr;
      }
      return &it->second;
    };
    ops.lookup = [](const void* p, const void* key) -> std::pair<const void*, const void*> {
      const T& m = at<T>(p);
      auto it = m.find(at<K>(key));
      if (it == m.end()) return {nullptr, nullptr};
      return {&it->first, &it->second};
    };
    fillKeyOrder<K>(ops);
  }

  // fillBits makes a bitset an array of its bits, compared whole as one
  // leaf and shown as a binary literal (bit 0 last, as to_string has it).
  template <class = void>
  static void fillBits(Type& t, TypeOps& ops) {
    typeFiller::bits(t, TypeOf<bool>(), static_cast<std::int64_t>(T().size()));
    ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
      static constexpr bool values[2] = {false, true};
      *addressable = false;
      return &values[at<T>(p).test(static_cast<std::size_t>(i)) ? 1 : 0];
    };
    ops.leafEqual = [](const void* a, const void* b) { return at<T>(a) == at<T>(b); };
    ops.literal = [](const void* p) { return "0b" + at<T>(p).to_string(); };
  }

  // fillErrorCode makes an error code a leaf, equal by its own operator==
  // (one category, one number), whose error text is its message.
  template <class = void>
  static void fillErrorCode(TypeOps& ops) {
    ops.leafEqual = [](const void* a, const void* b) { return at<T>(a) == at<T>(b); };
    ops.literal = [](const void* p) {
      const T& e = at<T>(p);
      return typeFiller::errorCodeLiteral(e.category().name(), e.value());
    };
    ops.error = [](const void* p) { return at<T>(p).message(); };
    ops.sameError = [](const void* a, const void* b) {
      return at<T>(a).default_error_condition() == at<T>(b).default_error_condition();
    };
  }

  // fillTime makes a duration, or a time point, a value of the kind of its
  // count, which is all it holds, shown with its unit.
  template <class = void>
  static void fillTime(Type& t) {
    using R = canonical_t<typename T::rep>;
    static_assert(scalarKind<R>() != Kind::Invalid, "velk has no mapping for a duration that counts in this type");
    static_assert(sizeof(T) == sizeof(R) && std::is_trivially_copyable_v<T>,
                  "velk reads a std::chrono duration as its count");
    typeFiller::scalar(t, scalarKind<R>());
    if constexpr (chronoTimePoint<T>) {
      typeFiller::timePoint(t, cppTypeOf<typename T::clock>(), TypeOf<typename T::duration>());
    } else {
      typeFiller::duration(t, TypeOf<R>(), T::period::num, T::period::den);
    }
  }

  // fillComparable makes a class velk cannot see into a leaf, equal by its
  // own operator==, shown by its operator<< or, without one, by its name
  // and a mark that its inside is not shown.
  template <class = void>
  static void fillComparable(Type& t, TypeOps& ops) {
    typeFiller::named(t, Kind::Struct, cppTypeOf<T>());
    ops.leafEqual = [](const void* a, const void* b) -> bool { return at<T>(a) == at<T>(b); };
    if constexpr (streamable<T>) {
      ops.literal = [](const void* p) {
        return typeFiller::streamed([](std::ostream& os, const void* q) { os << at<T>(q); }, p);
      };
    } else {
      ops.literal = [](const void*) { return typeFiller::notShown(TypeOf<T>()); };
    }
  }

  // fillAggregate gives a plain aggregate its fields, in order, all public,
  // named as the compiler names them (detail/aggregate.h).
  template <class = void>
  static void fillAggregate(Type& t) {
    typeFiller::named(t, Kind::Struct, cppTypeOf<T>());
    using names = AggregateFieldNames<aggregateSpelled<T>>;
    addAggregateFields(t, aggregateFieldTypes<T>(), names(), std::make_index_sequence<names::count>());
  }
  template <class... M, class Names, std::size_t... I>
  static void addAggregateFields(Type& t, fieldTypes<M...>, Names, std::index_sequence<I...>) {
    (typeFiller::field(t, Names::Name(I), TypeOf<std::remove_cv_t<M>>(), cppTypeOf<std::remove_cv_t<M>>(), true, false,
                       &aggregateField<T, I>),
     ...);
  }

  template <std::size_t... I>
  static void fillRecord(Type& t, std::index_sequence<I...>) {
    const Type* parts[] = {TypeOf<std::remove_cvref_t<std::tuple_element_t<I, T>>>()..., nullptr};
    void* (*const addrs[])(void*) = {&recordPart<I, T>..., nullptr};
    typeFiller::record(t, isSpecialization<T, std::pair> ? "pair" : "tuple", parts, addrs, sizeof...(I));
  }

  // fillEnumerators gives a described enum the name of each value that has
  // one, as the value's own text.
  template <class = void>
  static void fillEnumerators(TypeOps& ops) {
    ops.enumerator = [](const void* p) -> const char* {
      const T v = at<T>(p);
      const char* name = nullptr;
      boost::mp11::mp_for_each<boost::describe::describe_enumerators<T>>([&](auto D) {
        if (name == nullptr && D.value == v) name = D.name;
      });
      return name;
    };
  }

  // fillKeyOrder gives the ops a map's or a set's own comparison of its keys.
  template <class K>
  static void fillKeyOrder(TypeOps& ops) {
    if constexpr (requires { typename T::key_compare; }) {
      ops.keyLess = [](const void* p, const void* a, const void* b) -> bool {
        return at<T>(p).key_comp()(at<K>(a), at<K>(b));
      };
      using C = typename T::key_compare;
      ops.standardKeys = std::is_same_v<C, std::less<K>> || std::is_same_v<C, std::less<>>;
    } else {
      ops.keyEqual = [](const void* p, const void* a, const void* b) -> bool {
        return at<T>(p).key_eq()(at<K>(a), at<K>(b));
      };
      using H = typename T::hasher;
      using E = typename T::key_equal;
      ops.standardKeys = std::is_same_v<H, std::hash<K>> &&
                         (std::is_same_v<E, std::equal_to<K>> || std::is_same_v<E, std::equal_to<>>);
    }
  }

  template <class = void>
  static void fillSet(Type& t, TypeOps& ops) {
    using E = typename T::key_type;
    constexpr bool multi = multiSet<T>;
    typeFiller::set(t, TypeOf<E>(), multi);
    ops.len = [](const void* p) { return static_cast<std::int64_t>(at<T>(p).size()); };
    ops.elements = [](const void* p, std::vector<const void*>& out) {
      for (const E& e : at<T>(p)) out.push_back(std::addressof(e));
    };
    ops.lookup = [](const void* p, const void* key) -> std::pair<const void*, const void*> {
      const T& c = at<T>(p);
      const void* first = nullptr;
      if constexpr (multi) {
        auto range = c.equal_range(at<E>(key));
        if (range.first != range.second) first = std::addressof(*range.first);
      } else {
        auto it = c.find(at<E>(key));
        if (it != c.end()) first = std::addressof(*it);
      }
      return {first, first};
    };
    ops.count = [](const void* p, const void* key) {
      return static_cast<std::int64_t>(at<T>(p).count(at<E>(key)));
    };
    fillKeyOrder<E>(ops);
    if (ops.standardKeys) ops.countPairs = &countSetPairs<>;
  }

  template <class = void>
  static void countSetPairs(const void* px, const void* py, std::int64_t* paired, std::int64_t* unpaired) {
    const T& x = at<T>(px);
    const T& y = at<T>(py);
    std::int64_t same = 0, left = 0;
    if constexpr (std::equality_comparable<typename T::value_type>) {
      // Equal sets, the common case, at the speed of their own ==.
      if (x.size() == y.size() && x == y) {
        *paired = static_cast<std::int64_t>(x.size());
        *unpaired = 0;
        return;
      }
    }
    if constexpr (requires { typename T::key_compare; }) {
      // One merge of the two sorted sets.
      const auto less = x.key_comp();
      auto i = x.begin(), j = y.begin();
      while (i != x.end() && j != y.end()) {
        if (less(*i, *j)) {
          ++i, ++left;
        } else if (less(*j, *i)) {
          ++j, ++left;
        } else {
          ++i, ++j, ++same;
        }
      }
      for (; i != x.end(); ++i) ++left;
      for (; j != y.end(); ++j) ++left;
    } else {
      // x looks up each run of equivalent elements in y; y is walked only
      // where some of its elements are left over.
      std::int64_t extraY = 0;
      if constexpr (!multiSet<T>) {
        for (const auto& e : x) ++(y.find(e) != y.end() ? same : left);
        if (same < static_cast<std::int64_t>(y.size())) {
          for (const auto& e : y) left += x.find(e) == x.end() ? 1 : 0;
        }
        *paired = same;
        *unpaired = left;
        return;
      }
      for (auto i = x.begin(); i != x.end();) {
        auto run = x.equal_range(*i);
        const auto cx = static_cast<std::int64_t>(std::distance(run.first, run.second));
        const auto cy = static_cast<std::int64_t>(y.count(*i));
        same += cx < cy ? cx : cy;
        left += cx < cy ? cy - cx : cx - cy;
        if (cy > cx) extraY += cy - cx;
        i = run.second;
      }
      if (same + extraY < static_cast<std::int64_t>(y.size())) {
        for (auto j = y.begin(); j != y.end();) {
          auto run = y.equal_range(*j);
          if (x.find(*j) == x.end()) left += static_cast<std::int64_t>(std::distance(run.first, run.second));
          j = run.second;
        }
      }
    }
    *paired = same;
    *unpaired = left;
  }

  template <class = void>
  static void fillValarray(Type& t, TypeOps& ops) {
    using E = typename T::value_type;
    typeFiller::slice(t, TypeOf<E>());
    ops.len = [](const void* p) { return static_cast<std::int64_t>(at<T>(p).size()); };
    ops.cap = ops.len;
    // The elements of a valarray are one array; index is asked only for
    // elements that are there.
    ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
      *addressable = true;
      return std::addressof(at<T>(p)[static_cast<std::size_t>(i)]);
    };
    ops.contiguous = true;
  }

  // fillRange makes a slice of a range: contiguous where its iterators are,
  // read through its own index where it has one that takes constant time,
  // and otherwise walked once per sequence (ops.elements), so that no
  // element is reached by walking from the first one again.
  template <class = void>
  static void fillRange(Type& t, TypeOps& ops) {
    using E = std::remove_cv_t<typename T::value_type>;
    using It = std::ranges::iterator_t<const T>;
    typeFiller::slice(t, TypeOf<E>());
    if constexpr (std::ranges::sized_range<const T>) {
      ops.len = [](const void* p) { return static_cast<std::int64_t>(std::ranges::size(at<T>(p))); };
    } else {
      ops.len = [](const void* p) {
        // Counted by hand: not every standard library has std::ranges::distance.
        const T& c = at<T>(p);
        std::int64_t n = 0;
        for (auto it = std::ranges::begin(c), end = std::ranges::end(c); it != end; ++it) ++n;
        return n;
      };
      ops.lenWalks = true;
    }
    ops.cap = ops.len;
    if constexpr (std::contiguous_iterator<It>) {
      ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        *addressable = true;
        return std::to_address(std::ranges::begin(at<T>(p))) + i;
      };
      ops.contiguous = true;
    } else if constexpr (std::random_access_iterator<It> && requires(const T& c, std::size_t i) {
                           { c[i] } -> std::same_as<const E&>;
                         }) {
      ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        *addressable = true;
        return std::addressof(at<T>(p)[static_cast<std::size_t>(i)]);
      };
    } else {
      ops.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        *addressable = true;
        auto it = std::ranges::begin(at<T>(p));
        if constexpr (std::random_access_iterator<It>) {
          it += static_cast<std::iter_difference_t<It>>(i);
        } else {
          for (; i > 0; --i) ++it;
        }
        return std::addressof(*it);
      };
      ops.elements = [](const void* p, std::vector<const void*>& out) {
        const T& c = at<T>(p);
        for (auto it = std::ranges::begin(c), end = std::ranges::end(c); it != end; ++it) {
          out.push_back(std::addressof(*it));
        }
      };
    }
  }

  template <class... A>
  static void fillSignature(Type& t, typeList<A...>) {
    using traits = functionTraits<T>;
    using R = std::remove_cvref_t<typename traits::result>;
    const Type* in[sizeof...(A) + 1] = {TypeOf<std::remove_cvref_t<A>>()..., nullptr};
    const Type* out = nullptr;
    if constexpr (!std::is_void_v<R>) out = TypeOf<R>();
    typeFiller::func(t, in, sizeof...(A), out, traits::variadic);
  }

  template <class = void>
  static void fillFunc(Type& t, TypeOps& ops) {
    using traits = functionTraits<T>;
    fillSignature(t, typename traits::args());
    if constexpr (std::is_pointer_v<T>) {
      ops.isNil = [](const void* p) { return at<T>(p) == nullptr; };
      ops.code = [](const void* p) { return reinterpret_cast<const void*>(at<T>(p)); };
      ops.symbol = [](const void* p) { return symbolOfFunction(reinterpret_cast<const void*>(at<T>(p))); };
    } else if constexpr (isSpecialization<T, Callable>) {
      ops.isNil = [](const void*) { return false; };
      ops.symbol = [](const void* p) -> std::string {
        using C = decltype(at<T>(p).Fn);
        if constexpr (typeErasedFunction<C>) {
          return symbolOfTarget<C, typename traits::pointer>(at<T>(p).Fn);
        } else {
          return DemangledName(cppTypeOf<C>());
        }
      };
    } else {
      ops.isNil = [](const void* p) { return !at<T>(p); };
      ops.code = [](const void* p) -> const void* {
        // A plain function held is known by its code; any other callable
        // (or any at all, without RTTI) by the object that holds it.
#if VELK_HAS_RTTI
        if (auto* fp = at<T>(p).template target<typename traits::pointer>()) return reinterpret_cast<const void*>(*fp);
#endif
        return p;
      };
      ops.symbol = [](const void* p) { return symbolOfTarget<T, typename traits::pointer>(at<T>(p)); };
    }
  }

  template <class... A>
  static void fillVariant(Type& t, TypeOps& ops, std::variant<A...>*) {
    typeFiller::interface(t, false);
    (addAlternative<A>(t), ...);
    ops.held = [](const void* p) -> Value {
      const T& v = at<T>(p);
      if (v.valueless_by_exception()) return Value();
      return std::visit(
          [](const auto& alt) -> Value {
            using Alt = std::remove_cvref_t<decltype(alt)>;
            if constexpr (std::is_same_v<Alt, std::monostate>) return Value();
            else return Value(TypeOf<Alt>(), &alt);
          },
          v);
    };
  }

  template <class A>
  static void addAlternative(Type& t) {
    if constexpr (!std::is_same_v<A, std::monostate>) typeFiller::alternative(t, TypeOf<A>());
  }

  template <class = void>
  static void fillStruct(Type& t) {
    typeFiller::named(t, Kind::Struct, cppTypeOf<T>());
    namespace bd = boost::describe;
    boost::mp11::mp_for_each<bd::describe_bases<T, bd::mod_any_access>>([&](auto D) {
      using B = typename decltype(D)::type;
      typeFiller::field(t, nullptr, TypeOf<B>(), cppTypeOf<B>(), (D.modifiers & bd::mod_public) != 0, true,
                        [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); });
    });
    boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_any_access>>([&](auto D) {
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
      typeFiller::field(t, D.name, TypeOf<M>(), cppTypeOf<M>(), (D.modifiers & bd::mod_public) != 0, false, [](void* p) -> void* {
        return const_cast<M*>(&(static_cast<T*>(p)->*decltype(D)::pointer));
      });
    });
  }
};

// Raw pointers to objects share one set of operations: their descriptors
// are made at run time from the element's (pointerTo), not built per type.
template <class E>
  requires(!std::is_function_v<E> && !std::is_void_v<E> && !std::is_same_v<E, const char>)
struct TypeBuilder<E*> {
  static const Type* get() { return pointerTo(TypeOf<E>()); }
};

// The descriptors of the scalar and text types are built once, in the
// library, not in every program that compares them.
extern template struct TypeBuilder<bool>;
extern template struct TypeBuilder<signed char>;
extern template struct TypeBuilder<short>;
extern template struct TypeBuilder<int>;
extern template struct TypeBuilder<long>;
extern template struct TypeBuilder<unsigned char>;
extern template struct TypeBuilder<unsigned short>;
extern template struct TypeBuilder<unsigned>;
extern template struct TypeBuilder<unsigned long>;
extern template struct TypeBuilder<char32_t>;
extern template struct TypeBuilder<float>;
extern template struct TypeBuilder<double>;
extern template struct TypeBuilder<std::string>;
extern template struct TypeBuilder<std::string_view>;
extern template struct TypeBuilder<const char*>;
extern template struct TypeBuilder<void*>;
extern template struct TypeBuilder<Value>;

}  // namespace detail
}  // namespace velk::reflect

#endif  // VELK_REFLECT_DETAIL_TYPE_BUILDER_H_
