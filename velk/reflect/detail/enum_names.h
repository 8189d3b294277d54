// velk/reflect/detail/enum_names.h: the enumerator names of an enum that is
// not described, read from the compiler at compile time.
// internal; do not include directly: include velk/reflect/type_of.h
//
// GCC and Clang spell an enum template argument as its enumerator where
// the value has one (demo::Color::Red) and as a cast where it has none
// ((demo::Color)5). One function instantiated on every value of a range
// spells them all in its signature; the names are kept, the signature is
// read in constant evaluation only. Values outside the range, and values
// without a name, print as numbers. Flag enums (whose named values are
// single bits, or that have an operator| of their own) print as numbers
// throughout, since their values are mostly combinations.
#ifndef VELK_REFLECT_DETAIL_ENUM_NAMES_H_
#define VELK_REFLECT_DETAIL_ENUM_NAMES_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "velk/reflect/enum_range.h"

namespace velk::reflect::detail {

template <auto... V>
consteval const char* spelledValues() {
  return __PRETTY_FUNCTION__;
}

// enumScan is the range of values of E that are read: EnumRange<E>, within
// what its underlying type holds.
// underlyingMin and underlyingMax are the least and the greatest value of
// E's underlying type, as long long (the greatest of a 64-bit unsigned type
// is more: it is cut to the greatest long long, which no range reaches).
template <class E>
consteval long long underlyingMin() {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_unsigned_v<U>) return 0;
  else return -static_cast<long long>(static_cast<unsigned long long>(1) << (sizeof(U) * 8 - 1) >> 1) * 2;
}
template <class E>
consteval long long underlyingMax() {
  using U = std::underlying_type_t<E>;
  if constexpr (std::is_same_v<U, bool>) return 1;
  else if constexpr (sizeof(U) == sizeof(long long)) return static_cast<long long>(~0ull >> 1);
  else if constexpr (std::is_unsigned_v<U>) return static_cast<long long>((1ull << (sizeof(U) * 8)) - 1);
  else return static_cast<long long>((1ull << (sizeof(U) * 8 - 1)) - 1);
}
template <class E>
consteval long long scanLo() {
  return EnumRange<E>::Min < underlyingMin<E>() ? underlyingMin<E>() : EnumRange<E>::Min;
}
template <class E>
consteval long long scanHi() {
  return EnumRange<E>::Max > underlyingMax<E>() ? underlyingMax<E>() : EnumRange<E>::Max;
}
template <class E>
struct enumScan {
  static constexpr long long lo = scanLo<E>();
  static constexpr long long hi = scanHi<E>();
  static_assert(lo <= hi, "velk::EnumRange: Min must not be more than Max");
  static_assert(hi - lo < 4096, "velk::EnumRange: a range of more than 4096 values costs too much to compile");
};

template <class E, long long... I>
consteval std::string_view spelledRange(std::integer_sequence<long long, I...>) {
  return spelledValues<static_cast<E>(enumScan<E>::lo + I)...>();
}

// enumeratorNames: the spelled range's items, each an enumerator's name or
// empty for a value without one, in the order of the values.
struct enumItem {
  long long value = 0;
  std::size_t at = 0, size = 0;
};

template <class E>
struct enumSpelling {
  static constexpr std::string_view text =
      spelledRange<E>(std::make_integer_sequence<long long, enumScan<E>::hi - enumScan<E>::lo + 1>());

  // forEach calls f(value, name) for each value of the range that has a
  // name. The list starts after "V = " with '{' (GCC) or '<' (Clang); its
  // items are separated by ", " outside of brackets (names of templates
  // hold commas).
  template <class F>
  static constexpr void forEach(F f) {
    std::size_t i = text.find("V = ") + 5;
    long long value = enumScan<E>::lo;
    while (i < text.size()) {
      const std::size_t start = i;
      int depth = 0;
      for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' || c == '<' || c == '{' || c == '[') {
          ++depth;
        } else if (c == ')' || c == '>' || c == '}' || c == ']') {
          if (depth == 0) break;
          --depth;
        } else if (c == ',' && depth == 0) {
          break;
        }
      }
      const std::string_view item = text.substr(start, i - start);
      if (!item.empty() && item[0] != '(' && item[0] != '-' && !(item[0] >= '0' && item[0] <= '9')) {
        std::size_t begin = item.size();
        while (begin > 0 && identifierOf(item[begin - 1])) --begin;
        f(value, start + begin, item.size() - begin);
      }
      ++value;
      if (i >= text.size() || text[i] != ',') break;
      i += 2;
    }
  }
  static constexpr bool identifierOf(char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }
  static constexpr std::size_t count = [] {
    std::size_t n = 0;
    forEach([&](long long, std::size_t, std::size_t) { ++n; });
    return n;
  }();
  static constexpr std::size_t textSize = [] {
    std::size_t n = 0;
    forEach([&](long long, std::size_t, std::size_t size) { n += size + 1; });
    return n;
  }();
};

// EnumNames<E>: the names of E's values in the scanned range, with their
// values, kept as one text.
template <class E>
struct EnumNames {
  using spelling = enumSpelling<E>;
  static constexpr std::size_t count = spelling::count;
  struct table {
    std::array<long long, count> values{};
    std::array<std::size_t, count> starts{};
    std::array<char, spelling::textSize + 1> text{};
  };
  static constexpr table names = [] {
    table t;
    std::size_t k = 0, out = 0;
    spelling::forEach([&](long long value, std::size_t at, std::size_t size) {
      t.values[k] = value;
      t.starts[k] = out;
      for (std::size_t j = 0; j < size; ++j) t.text[out++] = spelling::text[at + j];
      t.text[out++] = '\0';
      ++k;
    });
    return t;
  }();
  // flags: the named values are all single bits, at least three of them
  // (a zero may name no flag).
  static constexpr bool singleBits = [] {
    std::size_t bits = 0;
    for (long long v : names.values) {
      if (v == 0) continue;
      if (v < 0 || (v & (v - 1)) != 0) return false;
      ++bits;
    }
    return bits >= 3;
  }();

  // Name is the enumerator of value v, null where it has none.
  static const char* Name(long long v) {
    for (std::size_t i = 0; i < count; ++i) {
      if (names.values[i] == v) return names.text.data() + names.starts[i];
    }
    return nullptr;
  }
};

// flagEnum: an enum of flags, whose values are mostly combinations.
template <class E>
concept flagEnum = (!std::is_convertible_v<E, std::underlying_type_t<E>> && requires(E a, E b) {
  { a | b } -> std::same_as<E>;
}) || EnumNames<E>::singleBits;

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_ENUM_NAMES_H_
