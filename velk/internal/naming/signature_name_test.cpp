// The names of types as a program built without RTTI gives them (the
// symbol of a function instantiated for the type, else its signature),
// against the names of the same types' type_info.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "velk/internal/naming/cpp_name.h"
#include "velk/internal/naming/demangle.h"
#include "velk/reflect/detail/cpp_type.h"
#include "velk/reflect/type.h"

namespace demo {
struct Plain {};
struct Outer {
  struct Inner {};
};
enum class Color { Red };
enum Flat { FlatA };
template <class T>
struct Box {};
namespace deep::er {
struct Leaf {};
}  // namespace deep::er
}  // namespace demo

namespace {
struct Hidden {};
}  // namespace

namespace velk::internal::naming {
namespace {

struct names {
  std::string fromSignature, fromTypeInfo;
};

template <class T>
names namesOf() {
  return {DemangledFromSignature(reflect::detail::typeProbe<T>()), Demangle(typeid(T).name())};
}

template <class T>
names symbolNamesOf() {
  return {reflect::detail::DemangledName({nullptr, &reflect::detail::typeProbe<T>}), Demangle(typeid(T).name())};
}

// Where the program's symbols can be read, every type is named as its
// type_info names it: default arguments, lambdas and local classes too.
TEST(NameWithoutTypeInfo, FromTheSymbolOfAFunctionForTheType) {
  auto lambda = [](int) { return 1; };
  struct local {};
  const names cases[] = {
      symbolNamesOf<int>(),
      symbolNamesOf<std::string>(),
      symbolNamesOf<std::map<std::string, std::vector<long>>>(),
      symbolNamesOf<demo::Box<std::vector<int>>>(),
      symbolNamesOf<Hidden>(),
      symbolNamesOf<decltype(lambda)>(),
      symbolNamesOf<local>(),
      symbolNamesOf<std::chrono::system_clock>(),
  };
  for (const names& n : cases) EXPECT_EQ(n.fromSignature, n.fromTypeInfo);
}

// Types that are not specializations of a template with default
// arguments: the demangler's spelling, to the byte.
TEST(NameFromSignature, SpellsTheDemangledName) {
  const names cases[] = {
      namesOf<bool>(), namesOf<char>(), namesOf<signed char>(), namesOf<unsigned char>(), namesOf<wchar_t>(),
      namesOf<char8_t>(), namesOf<char16_t>(), namesOf<char32_t>(), namesOf<short>(), namesOf<unsigned short>(),
      namesOf<int>(), namesOf<unsigned>(), namesOf<long>(), namesOf<unsigned long>(), namesOf<long long>(),
      namesOf<unsigned long long>(), namesOf<float>(), namesOf<double>(), namesOf<long double>(),
      namesOf<std::int64_t>(), namesOf<std::uint8_t>(), namesOf<std::size_t>(),
      namesOf<demo::Plain>(), namesOf<demo::Outer::Inner>(), namesOf<demo::Color>(), namesOf<demo::Flat>(),
      namesOf<demo::deep::er::Leaf>(), namesOf<Hidden>(), namesOf<demo::Box<int>>(), namesOf<demo::Box<Hidden>>(),
      namesOf<demo::Box<demo::Box<long>>>(), namesOf<demo::Box<const char*>>(), namesOf<demo::Box<int[3]>>(),
      namesOf<const char*>(), namesOf<const demo::Plain*>(), namesOf<demo::Plain* const*>(), namesOf<int (*)(int, const char*)>(),
      namesOf<void (*)()>(), namesOf<int demo::Outer::*>(), namesOf<void (demo::Outer::*)() const>(),
      namesOf<int[3]>(),
  };
  for (const names& n : cases) EXPECT_EQ(n.fromSignature, n.fromTypeInfo);
}

// The standard library's types, whose default arguments and inline
// namespaces (libc++'s std::__1) the signature may leave out: the same C++
// spelling, and the same name of the clocks that time points show.
TEST(NameFromSignature, SpellsTheSameCppName) {
  const names cases[] = {
      namesOf<std::pair<int, long>>(), namesOf<std::tuple<int, demo::Plain, unsigned short>>(),
      namesOf<std::optional<long>>(), namesOf<std::variant<int, demo::Plain>>(), namesOf<std::function<int(long)>>(),
      namesOf<std::string>(), namesOf<std::string_view>(), namesOf<std::wstring>(), namesOf<std::u8string>(),
      namesOf<std::vector<int>>(), namesOf<std::vector<std::string>>(), namesOf<std::map<std::string, std::vector<long>>>(),
      namesOf<std::set<demo::Color>>(), namesOf<std::unordered_map<int, std::string>>(), namesOf<std::unique_ptr<demo::Plain>>(),
      namesOf<std::shared_ptr<const demo::Plain>>(), namesOf<std::array<int, 3>>(), namesOf<std::chrono::nanoseconds>(),
      namesOf<std::chrono::seconds>(), namesOf<std::chrono::duration<double>>(), namesOf<std::vector<std::vector<char>>>(),
  };
  for (const names& n : cases) EXPECT_EQ(CppSpelling(n.fromSignature), CppSpelling(n.fromTypeInfo)) << n.fromTypeInfo;
  for (const names& n : {namesOf<std::chrono::system_clock>(), namesOf<std::chrono::steady_clock>()}) {
    std::string pkgA, nameA, pkgB, nameB;
    SplitQualifiedName(n.fromSignature, pkgA, nameA);
    SplitQualifiedName(n.fromTypeInfo, pkgB, nameB);
    EXPECT_EQ(nameA, nameB);
  }
}

TEST(NameFromSignature, OtherTextsAsTheyAre) {
  EXPECT_EQ(DemangledFromSignature("not a signature"), "not a signature");
  EXPECT_EQ(DemangledFromSignature(""), "");
}

}  // namespace
}  // namespace velk::internal::naming
