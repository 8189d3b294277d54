// velk/reflect/type_of.h
//
// TypeOf<T>() gives the descriptor of a C++ type; ValueOf(x) a handle to x.
// The mapping from C++ types to kinds is decided here, in one place, in the
// order of the `if constexpr` chain of TypeBuilder::fill:
//
//   bool, integers, floats, complex      scalar kinds (char, unsigned char and
//                                        std::byte share one uint8 descriptor)
//   std::string, std::string_view,
//   const char*                          string
//   std::vector<T>                       slice      []T
//   std::array<T, N>, T[N]               array      [N]T
//   std::map, std::unordered_map         map        map[K]V
//   T*, unique_ptr, shared_ptr, optional ptr        *T
//   void*                                unsafe.Pointer
//   std::function, function pointers     func       func(A...) R
//   std::variant, reflect::Any           interface
//   enums                                named integer kinds
//   classes described with Boost.Describe  struct   pkg.Name
//
//   auto* t = velk::reflect::TypeOf<std::map<std::string, int>>();
//   t->String();  // "map[string]int"
#ifndef VELK_REFLECT_TYPE_OF_H_
#define VELK_REFLECT_TYPE_OF_H_

#include <boost/describe.hpp>
#include <complex>
#include <concepts>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "velk/reflect/names.h"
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

template <class T, template <class...> class Tmpl>
inline constexpr bool isSpecialization = false;
template <template <class...> class Tmpl, class... A>
inline constexpr bool isSpecialization<Tmpl<A...>, Tmpl> = true;

template <class T>
struct isStdArray : std::false_type {};
template <class E, std::size_t N>
struct isStdArray<std::array<E, N>> : std::true_type {};

template <class T>
struct functionTraits {
  static constexpr bool value = false;
};
template <class R, class... A>
struct functionTraits<R (*)(A...)> {
  static constexpr bool value = true, variadic = false;
  using result = R;
  using pointer = R (*)(A...);
  using args = std::tuple<A...>;
};
template <class R, class... A>
struct functionTraits<R (*)(A..., ...)> {
  static constexpr bool value = true, variadic = true;
  using result = R;
  using pointer = R (*)(A..., ...);
  using args = std::tuple<A...>;
};
template <class R, class... A>
struct functionTraits<std::function<R(A...)>> {
  static constexpr bool value = true, variadic = false;
  using result = R;
  using pointer = R (*)(A...);
  using args = std::tuple<A...>;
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
  else if constexpr (std::is_same_v<T, std::complex<float>>) return Kind::Complex64;
  else if constexpr (std::is_same_v<T, std::complex<double>>) return Kind::Complex128;
  else return Kind::Invalid;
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
template <class T>
concept described = boost::describe::has_describe_members<T>::value && boost::describe::has_describe_bases<T>::value;

// Every datum the builders address is handled through these casts.
template <class T>
const T& at(const void* p) {
  return *static_cast<const T*>(p);
}

std::string symbolOfFunction(const void* code);

}  // namespace detail

// TypeBuilder<T> makes and fills the one descriptor of the canonical type T.
template <class T>
struct TypeBuilder {
  static const Type* get() {
    static Type t;
    if (t.state_.load(std::memory_order_acquire) != 2) detail::fillOnce(t.state_, &fill, t);
    return &t;
  }

  static void fill(Type& t) {
    t.size_ = sizeof(T);
    t.align_ = alignof(T);
    fillLifetime(t);
    fillKind(t);
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, Value>) fillMethods(t);
    if constexpr (!std::is_pointer_v<T> && !isPointerLike()) t.ptrTo_ = &TypeOf<T*>;
  }

 private:
  static constexpr bool isPointerLike() {
    return detail::isSpecialization<T, std::unique_ptr> || detail::isSpecialization<T, std::shared_ptr> ||
           detail::isSpecialization<T, std::optional>;
  }

  static void fillLifetime(Type& t) {
    if constexpr (std::is_array_v<T>) return;  // built-in arrays are handled as parts of their holders
    else {
    if constexpr (std::is_copy_constructible_v<T>)
      t.ops_.copyConstruct = [](void* dst, const void* src) { new (dst) T(detail::at<T>(src)); };
    if constexpr (std::is_move_constructible_v<T>)
      t.ops_.moveConstruct = [](void* dst, void* src) { new (dst) T(std::move(*static_cast<T*>(src))); };
    if constexpr (std::is_destructible_v<T>) t.ops_.destroy = [](void* p) { std::destroy_at(static_cast<T*>(p)); };
    }
  }

  static void fillMethods(Type& t) {
    if constexpr (detail::hasEqualMethod<T>) {
      t.ops_.equal = [](const void* a, const void* b) { return detail::at<T>(a).Equal(detail::at<T>(b)); };
      t.methods_.push_back({"Equal", TypeOf<bool (*)(T, T)>()});
    }
    if constexpr (detail::hasErrorMethod<T>) {
      t.ops_.error = [](const void* p) { return std::string(detail::at<T>(p).Error()); };
      t.methods_.push_back({"Error", TypeOf<std::string (*)(T)>()});
    }
    if constexpr (detail::hasStringMethod<T>) {
      t.ops_.string = [](const void* p) { return std::string(detail::at<T>(p).String()); };
      t.methods_.push_back({"String", TypeOf<std::string (*)(T)>()});
    }
  }

  static void setNamed(Type& t) {
    SplitQualifiedName(Demangle(typeid(T).name()), t.pkgPath_, t.name_);
    std::string_view pkg = PackageName(t.pkgPath_);
    t.string_ = pkg.empty() ? t.name_ : std::string(pkg) + "." + t.name_;
  }

  static void fillKind(Type& t) {
    if constexpr (detail::scalarKind<T>() != Kind::Invalid) {
      t.kind_ = detail::scalarKind<T>();
      t.string_ = std::string(KindName(t.kind_));
    } else if constexpr (std::is_enum_v<T>) {
      t.kind_ = detail::scalarKind<detail::canonical_t<std::underlying_type_t<T>>>();
      setNamed(t);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
      t.kind_ = Kind::String;
      t.string_ = "string";
      t.ops_.str = [](const void* p) { return std::string_view(detail::at<T>(p)); };
    } else if constexpr (std::is_same_v<T, const char*>) {
      t.kind_ = Kind::String;
      t.string_ = "string";
      t.ops_.str = [](const void* p) {
        const char* s = detail::at<const char*>(p);
        return s ? std::string_view(s) : std::string_view();
      };
    } else if constexpr (std::is_same_v<T, void*>) {
      t.kind_ = Kind::UnsafePointer;
      t.string_ = "unsafe.Pointer";
    } else if constexpr (detail::isSpecialization<T, std::vector>) {
      fillSlice(t);
    } else if constexpr (detail::isStdArray<T>::value || std::is_array_v<T>) {
      fillArray(t);
    } else if constexpr (detail::isSpecialization<T, std::map> || detail::isSpecialization<T, std::unordered_map>) {
      fillMap(t);
    } else if constexpr (std::is_pointer_v<T> && !std::is_function_v<std::remove_pointer_t<T>>) {
      fillPointer<std::remove_pointer_t<T>>(t, [](const void* p) -> const void* { return detail::at<T>(p); });
    } else if constexpr (detail::isSpecialization<T, std::unique_ptr> || detail::isSpecialization<T, std::shared_ptr>) {
      fillPointer<typename T::element_type>(t, [](const void* p) -> const void* { return detail::at<T>(p).get(); });
    } else if constexpr (detail::isSpecialization<T, std::optional>) {
      fillPointer<typename T::value_type>(t, [](const void* p) -> const void* {
        const T& o = detail::at<T>(p);
        return o.has_value() ? &*o : nullptr;
      });
      t.ops_.byValue = true;
    } else if constexpr (detail::functionTraits<T>::value) {
      fillFunc(t);
    } else if constexpr (std::is_same_v<T, Value>) {
      t.kind_ = Kind::Interface;
      t.emptyInterface_ = true;
      t.string_ = "interface {}";
      t.ops_.held = [](const void* p) { return detail::at<Value>(p); };
    } else if constexpr (detail::isSpecialization<T, std::variant>) {
      fillVariant(t, static_cast<T*>(nullptr));
    } else if constexpr (std::is_class_v<T>) {
      static_assert(detail::described<T>,
                    "velk cannot see the members of this class. Describe it: BOOST_DESCRIBE_STRUCT(T, (Bases...), "
                    "(members...)) after a struct with public members, or BOOST_DESCRIBE_CLASS(T, (Bases...), "
                    "(public...), (protected...), (private...)) inside a class; #include <boost/describe.hpp>");
      fillStruct(t);
    } else {
      static_assert(sizeof(T) == 0, "velk has no mapping for this type; see docs/types.md");
    }
  }

  static void fillSlice(Type& t) {
    using E = typename T::value_type;
    t.kind_ = Kind::Slice;
    t.elem_ = TypeOf<E>();
    t.string_ = "[]" + t.elem_->String();
    t.ops_.len = [](const void* p) { return static_cast<std::int64_t>(detail::at<T>(p).size()); };
    t.ops_.cap = [](const void* p) { return static_cast<std::int64_t>(detail::at<T>(p).capacity()); };
    if constexpr (std::is_same_v<E, bool>) {
      // Elements of std::vector<bool> are bits, not objects: they are read
      // through two constants and are not addressable.
      t.ops_.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        static constexpr bool values[2] = {false, true};
        *addressable = false;
        return &values[detail::at<T>(p)[static_cast<std::size_t>(i)] ? 1 : 0];
      };
    } else {
      t.ops_.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
        *addressable = true;
        return detail::at<T>(p).data() + i;
      };
      t.ops_.contiguous = true;
    }
  }

  static void fillArray(Type& t) {
    using E = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>()[0])>>;
    t.kind_ = Kind::Array;
    t.elem_ = TypeOf<E>();
    t.len_ = static_cast<std::int64_t>(sizeof(T) / sizeof(E));
    t.string_ = "[" + std::to_string(t.len_) + "]" + t.elem_->String();
    t.ops_.index = [](const void* p, std::int64_t i, bool* addressable) -> const void* {
      *addressable = true;
      return static_cast<const E*>(static_cast<const void*>(p)) + i;
    };
    t.ops_.contiguous = true;
  }

  static void fillMap(Type& t) {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    t.kind_ = Kind::Map;
    t.key_ = TypeOf<K>();
    t.elem_ = TypeOf<V>();
    t.string_ = "map[" + t.key_->String() + "]" + t.elem_->String();
    t.ops_.len = [](const void* p) { return static_cast<std::int64_t>(detail::at<T>(p).size()); };
    t.ops_.keys = [](const void* p, std::vector<const void*>& out) {
      for (const auto& kv : detail::at<T>(p)) out.push_back(&kv.first);
    };
    t.ops_.entries = [](const void* p, std::vector<std::pair<const void*, const void*>>& out) {
      for (const auto& kv : detail::at<T>(p)) out.emplace_back(&kv.first, &kv.second);
    };
    t.ops_.find = [](const void* p, const void* key) -> const void* {
      const T& m = detail::at<T>(p);
      const K& k = detail::at<K>(key);
      auto it = m.find(k);
      if (it == m.end()) return nullptr;
      // An ordered map finds keys that are merely unordered with the one
      // asked for (a NaN); only an equal key is the entry.
      if constexpr (std::equality_comparable<K>) {
        if (!(it->first == k)) return nullptr;
      }
      return &it->second;
    };
  }

  template <class E>
  static void fillPointer(Type& t, const void* (*target)(const void*)) {
    t.kind_ = Kind::Ptr;
    t.elem_ = TypeOf<E>();
    t.string_ = "*" + t.elem_->String();
    t.ops_.target = target;
    t.ptrIdentity_ = TypeOf<E*>();
  }

  template <class Tuple, std::size_t... I>
  static void fillIn(Type& t, std::index_sequence<I...>) {
    (t.in_.push_back(TypeOf<std::remove_cvref_t<std::tuple_element_t<I, Tuple>>>()), ...);
  }

  static void fillFunc(Type& t) {
    using traits = detail::functionTraits<T>;
    using Args = typename traits::args;
    t.kind_ = Kind::Func;
    t.variadic_ = traits::variadic;
    fillIn<Args>(t, std::make_index_sequence<std::tuple_size_v<Args>>());
    using R = std::remove_cvref_t<typename traits::result>;
    if constexpr (!std::is_void_v<R>) t.out_.push_back(TypeOf<R>());
    t.string_ = "func(";
    for (std::size_t i = 0; i < t.in_.size(); ++i) t.string_ += (i ? ", " : "") + t.in_[i]->String();
    if (t.variadic_) t.string_ += t.in_.empty() ? "..." : ", ...";
    t.string_ += ")";
    if (!t.out_.empty()) t.string_ += " " + t.out_[0]->String();
    if constexpr (std::is_pointer_v<T>) {
      t.ops_.isNil = [](const void* p) { return detail::at<T>(p) == nullptr; };
      t.ops_.symbol = [](const void* p) { return detail::symbolOfFunction(reinterpret_cast<const void*>(detail::at<T>(p))); };
    } else {
      t.ops_.isNil = [](const void* p) { return !detail::at<T>(p); };
      t.ops_.symbol = [](const void* p) -> std::string {
        const T& f = detail::at<T>(p);
        if (!f) return "";
        if (auto* fp = f.template target<typename traits::pointer>()) {
          return detail::symbolOfFunction(reinterpret_cast<const void*>(*fp));
        }
        return Demangle(f.target_type().name());
      };
    }
  }

  template <class A>
  static void addAlternative(Type& t) {
    if constexpr (!std::is_same_v<A, std::monostate>) t.alternatives_.push_back(TypeOf<A>());
  }

  template <class... A>
  static void fillVariant(Type& t, std::variant<A...>*) {
    t.kind_ = Kind::Interface;
    t.string_ = "interface {}";
    (addAlternative<A>(t), ...);
    t.ops_.held = [](const void* p) -> Value {
      const T& v = detail::at<T>(p);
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

  static void fillStruct(Type& t) {
    t.kind_ = Kind::Struct;
    setNamed(t);  // before the fields: a field may refer back to this type
    namespace bd = boost::describe;
    int index = 0;
    boost::mp11::mp_for_each<bd::describe_bases<T, bd::mod_any_access>>([&](auto D) {
      using B = typename decltype(D)::type;
      Field f;
      f.Type = TypeOf<B>();
      f.Name = f.Type->Name();
      f.Embedded = true;
      if ((D.modifiers & bd::mod_public) == 0) f.PkgPath = t.pkgPath_.empty() ? t.name_ : t.pkgPath_;
      f.Index = index++;
      f.Addr = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
      t.fields_.push_back(std::move(f));
    });
    boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_any_access>>([&](auto D) {
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*D.pointer)>;
      Field f;
      f.Name = D.name;
      f.Type = TypeOf<M>();
      if ((D.modifiers & bd::mod_public) == 0) f.PkgPath = t.pkgPath_.empty() ? t.name_ : t.pkgPath_;
      f.Index = index++;
      f.Addr = [](void* p) -> void* { return const_cast<M*>(&(static_cast<T*>(p)->*decltype(D)::pointer)); };
      t.fields_.push_back(std::move(f));
    });
  }
};

template <class T>
const Type* TypeOf() {
  return TypeBuilder<detail::canonical_t<std::remove_reference_t<T>>>::get();
}

// ValueOf is a handle to x (not addressable: the caller's object is seen,
// as compared values are, from outside).
template <class T>
Value ValueOf(const T& x) {
  return Value(TypeOf<T>(), &x);
}

}  // namespace velk::reflect

#endif  // VELK_REFLECT_TYPE_OF_H_
