/*
 * Rewrites demangled type names into the form a user would write, and spells characters as C++
 * literals. A name first loses its library-internal namespaces; then spell and spellTemplate call
 * each other down the nested template arguments, tidying inner text first so that outer levels can
 * compare it with fixed spellings. The character-type lookups work on template arguments taken
 * back out of tidied names, or on a field's type_info, and CharLiteral turns a character type and
 * a code point into literal text.
 */
#include "velk/internal/naming/cpp_name.h"

#include <fmt/format.h>

#include <cctype>

#include "velk/internal/naming/demangle.h"

namespace velk::internal::naming {
namespace {

// Namespaces the library versions its names in, which users never write.
constexpr std::string_view inlineNamespaces[] = {"__cxx11::", "__1::", "_V2::", "__debug::", "(anonymous namespace)::"};

std::string withoutInlineNamespaces(std::string s) {
  for (std::string_view ns : inlineNamespaces) {
    // After an erase the search resumes at the same index, because the text that followed has
    // moved there.
    for (std::size_t at = s.find(ns); at != std::string::npos; at = s.find(ns, at)) s.erase(at, ns.size());
  }
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// splitArgs splits the text between a template's angle brackets at its
// top-level commas.
std::vector<std::string_view> splitArgs(std::string_view s) {
  // The views point into s, so its text must outlive the result. "int, std::map<int, char>" gives
  // two parts, as the second comma is met at depth 1. Empty input gives one empty part, not none.
  std::vector<std::string_view> out;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '<' || c == '(' || c == '[') ++depth;
    else if (c == '>' || c == ')' || c == ']') --depth;
    else if (c == ',' && depth == 0) {
      out.push_back(trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  out.push_back(trim(s.substr(start)));
  return out;
}

// closingBracket is the index of the '>' that closes the '<' at `open`.
std::size_t closingBracket(std::string_view s, std::size_t open) {
  // The bracket at open raises depth to 1, and the match is the one that brings it back to 0: in
  // "a<b<c>>" with open 1 that is index 6. An unclosed bracket gives npos, on which spell copies
  // the rest unchanged.
  int depth = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    if (s[i] == '<' || s[i] == '(') ++depth;
    else if ((s[i] == '>' || s[i] == ')') && --depth == 0) return i;
  }
  return std::string_view::npos;
}

// An integer argument loses its suffix: 3ul is 3.
std::string plainNumber(std::string_view a) {
  std::size_t digits = a.starts_with('-') ? 1 : 0;
  if (digits >= a.size() || !std::isdigit(static_cast<unsigned char>(a[digits]))) return std::string(a);
  while (digits < a.size() && std::isdigit(static_cast<unsigned char>(a[digits]))) ++digits;
  const std::string_view suffix = a.substr(digits);
  // Any other tail means the text is no plain integer, so it is kept whole; "-5l" becomes "-5".
  if (suffix.find_first_not_of("ulUL") != std::string_view::npos) return std::string(a);
  return std::string(a.substr(0, digits));
}

// Scalars the library maps to one descriptor are named by their width.
std::string scalarAlias(std::string_view a) {
  // Only a whole match is renamed, so "long*" and "const long" stay as they are.
  if (a == "long" || a == "long long") return "std::int64_t";
  if (a == "unsigned long" || a == "unsigned long long") return "std::uint64_t";
  if (a == "signed char") return "std::int8_t";
  if (a == "unsigned char") return "std::uint8_t";
  return std::string(a);
}

// isDefaultArg: a template argument the standard containers take by
// default (an allocator, the traits of a text, the order, hash and
// equality of its key, the deleter of a unique_ptr).
bool isDefaultArg(std::string_view a, std::string_view first) {
  for (std::string_view tmpl : {"std::less<", "std::hash<", "std::equal_to<", "std::default_delete<"}) {
    if (a.starts_with(tmpl) && a.ends_with('>')) {
      // The type inside must equal the first argument: for a key of int, std::less<int> is a
      // default but std::less<void> is not and stays visible.
      const std::string_view of = a.substr(tmpl.size(), a.size() - tmpl.size() - 1);
      return of == first;
    }
  }
  return a.starts_with("std::allocator<") || a.starts_with("std::char_traits<");
}

std::string spell(std::string_view s);

// spellTemplate spells head<args...> with its arguments tidied.
std::string spellTemplate(std::string_view head, std::string_view inner) {
  std::vector<std::string> args;
  // Arguments are spelled before any is compared. Defaults are dropped from the end only, since
  // arguments are positional: a custom allocator in last place keeps the std::less before it.
  for (std::string_view a : splitArgs(inner)) args.push_back(spell(a));
  while (args.size() > 1 && isDefaultArg(args.back(), args.front())) args.pop_back();
  if (head == "std::basic_string" || head == "std::basic_string_view") {
    const std::string suffix = head == "std::basic_string" ? "string" : "string_view";
    // More than one argument left means custom traits or a custom allocator, and the name keeps
    // its long form.
    if (args.size() == 1) {
      if (args[0] == "char") return "std::" + suffix;
      if (args[0] == "wchar_t") return "std::w" + suffix;
      if (args[0] == "char8_t") return "std::u8" + suffix;
      if (args[0] == "char16_t") return "std::u16" + suffix;
      if (args[0] == "char32_t") return "std::u32" + suffix;
    }
  }
  // A name read from a signature leaves the period out where it is seconds.
  if (head == "std::chrono::duration" && args.size() == 1) args.emplace_back("std::ratio<1>");
  // The arguments are already tidied here: "std::chrono::duration<long, std::ratio<1l, 1000l> >"
  // arrives as std::int64_t and "std::ratio<1, 1000>", and gives std::chrono::milliseconds. Other
  // representations, such as double, keep the long form.
  if (head == "std::chrono::duration" && args.size() == 2 && args[0] == "std::int64_t") {
    static const std::pair<std::string_view, std::string_view> units[] = {
        {"std::ratio<1, 1000000000>", "nanoseconds"}, {"std::ratio<1, 1000000>", "microseconds"},
        {"std::ratio<1, 1000>", "milliseconds"},      {"std::ratio<1, 1>", "seconds"},
        {"std::ratio<1>", "seconds"},                 {"std::ratio<60, 1>", "minutes"},
        {"std::ratio<60>", "minutes"},                {"std::ratio<3600, 1>", "hours"},
        {"std::ratio<3600>", "hours"}};
    for (const auto& [ratio, unit] : units) {
      if (args[1] == ratio) return "std::chrono::" + std::string(unit);
    }
  }
  if (head == "std::ratio" && args.size() == 2 && args[1] == "1") args.pop_back();
  std::string out(head);
  out += '<';
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) out += ", ";
    out += args[i];
  }
  out += '>';
  return out;
}

// spell tidies one type (or template argument).
std::string spell(std::string_view s) {
  s = trim(s);
  std::string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t open = s.find('<', i);
    if (open == std::string_view::npos) break;
    // The head is the qualified name just before the bracket.
    std::size_t headStart = open;
    // The walk back stops at i or at the first character that cannot be in a name, so in "const
    // std::vector<int>&" the head is std::vector; "const " is copied as it is, and "&" by the
    // append after the loop.
    while (headStart > i && (std::isalnum(static_cast<unsigned char>(s[headStart - 1])) || s[headStart - 1] == '_' ||
                             s[headStart - 1] == ':')) {
      --headStart;
    }
    const std::size_t close = closingBracket(s, open);
    if (close == std::string_view::npos) break;
    out += s.substr(i, headStart - i);
    out += spellTemplate(s.substr(headStart, open - headStart), s.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  out += s.substr(i);
  // Template arguments pass through here too, so the name is also replaced inside
  // std::vector<velk::reflect::Value>.
  if (out == "velk::reflect::Value") return "velk::reflect::Any";
  return scalarAlias(plainNumber(out));
}

}  // namespace

// The namespaces must go first: spellTemplate compares whole heads, and
// "std::__cxx11::basic_string" would not match.
std::string CppSpelling(std::string_view demangled) { return spell(withoutInlineNamespaces(std::string(demangled))); }

std::string CppNameOf(const std::type_info& cxx) { return CppSpelling(internal::naming::Demangle(cxx.name())); }

namespace {

// A raw pointer's descriptor is made from its element's; the others keep
// their C++ type.
std::string cppTypeNameOf(const reflect::Type* t) {
  if (const std::string name = reflect::detail::DemangledName(t->CppIdentity()); !name.empty()) return CppSpelling(name);
  // The element's name comes from CppTypeName again, so each pointer level without a name of its
  // own adds one star.
  if (t->Kind() == reflect::Kind::Ptr && t->Elem() != nullptr) return CppTypeName(t->Elem()) + "*";
  return t->String();
}

}  // namespace

const std::string& CppTypeName(const reflect::Type* t) { return reflect::detail::cppNameOf(t, &cppTypeNameOf); }

std::vector<std::string> CppTemplateArgs(std::string_view name) {
  const std::size_t open = name.find('<');
  // The name must end with its bracket, so "std::vector<int>*" has no arguments here. For
  // "std::vector<char>" the length is 17 - 11 - 2 = 4, which is "char".
  if (open == std::string_view::npos || !name.ends_with('>')) return {};
  std::vector<std::string> out;
  for (std::string_view a : splitArgs(name.substr(open + 1, name.size() - open - 2))) out.emplace_back(a);
  return out;
}

charType CharTypeOf(std::string_view name) {
  if (name == "char") return charType::plain;
  if (name == "char8_t") return charType::utf8;
  if (name == "char16_t") return charType::utf16;
  if (name == "char32_t") return charType::utf32;
  if (name == "wchar_t") return charType::wide;
  return charType::none;
}

charType CharTypeOfArg(const reflect::Type* t, std::size_t i) {
  const std::vector<std::string> args = CppTemplateArgs(CppTypeName(t));
  // A name without brackets has no arguments, so std::string, already shortened to its alias,
  // gives none even for i = 0.
  return i < args.size() ? CharTypeOf(args[i]) : charType::none;
}

charType CharTypeOfField(const reflect::Field& f) {
  if (f.CppType == nullptr) return CharTypeOf(reflect::detail::DemangledName(f.CppIdentity));
  // A type_info ignores top-level const, so a member declared const char still counts as plain.
  const std::type_info& cxx = *f.CppType;
  if (cxx == typeid(char)) return charType::plain;
  if (cxx == typeid(char8_t)) return charType::utf8;
  if (cxx == typeid(char16_t)) return charType::utf16;
  if (cxx == typeid(char32_t)) return charType::utf32;
  if (cxx == typeid(wchar_t)) return charType::wide;
  return charType::none;
}

std::string CharLiteral(charType ct, std::uint32_t c) {
  std::string prefix;
  switch (ct) {
    case charType::utf8: prefix = "u8"; break;
    case charType::utf16: prefix = "u"; break;
    case charType::utf32: prefix = "U"; break;
    case charType::wide: prefix = "L"; break;
    default: break;
  }
  std::string body;
  switch (c) {
    case '\\': body = "\\\\"; break;
    case '\'': body = "\\'"; break;
    case '\n': body = "\\n"; break;
    case '\t': body = "\\t"; break;
    case '\r': body = "\\r"; break;
    case '\0': body = "\\0"; break;
    default:
      // Outside printable ASCII the form depends on the type: 0xE9 is '\351' as plain but u'\xe9'
      // as utf16. The mask keeps the low byte, so a sign-extended 0xFFFFFFE9 also gives '\351'.
      if (c >= 0x20 && c < 0x7F) {
        body = static_cast<char>(c);
      } else if (ct == charType::plain || ct == charType::utf8) {
        // A byte, which stays one character of these types.
        body = fmt::format("\\{:03o}", c & 0xFF);
      } else {
        body = fmt::format("\\x{:x}", c);
      }
  }
  return prefix + "'" + body + "'";
}

}  // namespace velk::internal::naming
