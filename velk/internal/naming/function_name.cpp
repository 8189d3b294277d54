#include "velk/internal/naming/function_name.h"

#include <vector>

#include "velk/internal/unicode/unicode.h"

namespace velk::internal::naming {

std::size_t lastIdent(std::string_view s) {
  // Walk back over the trailing run of [_\p{L}\p{N}]; the identifier starts
  // at the first letter or underscore of that run.
  std::size_t start = std::string_view::npos;
  std::size_t end = s.size();
  while (end > 0) {
    const unicode::Decoded d = unicode::DecodeLastRune(s.substr(0, end));
    const bool head = d.rune == U'_' || unicode::IsLetter(d.rune);
    if (!head && !unicode::IsNumber(d.rune)) break;
    end -= static_cast<std::size_t>(d.size);
    if (head) start = end;
  }
  return start;
}

std::string dottedName(std::string_view full) {
  if (full.ends_with("-fm")) full.remove_suffix(3);
  std::string name;
  while (!full.empty()) {
    const bool closed = full.ends_with(')');
    if (closed) full.remove_suffix(1);
    const std::size_t at = lastIdent(full);
    if (at == std::string_view::npos) break;
    name = std::string(full.substr(at)) + "." + name;
    full = full.substr(0, at);
    if (closed) {
      if (std::size_t open = full.rfind('('); open != std::string_view::npos) full = full.substr(0, open);
    }
    if (full.ends_with('.')) full.remove_suffix(1);
  }
  if (name.ends_with('.')) name.pop_back();
  return name;
}

namespace {

constexpr std::string_view anonymousNamespace = "(anonymous namespace)";

bool identByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || c == '_' || c == '$' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// wordAt: `s` has the word `w` at `i`, not as part of a longer identifier.
bool wordAt(std::string_view s, std::size_t i, std::string_view w) {
  if (s.substr(i, w.size()) != w) return false;
  const std::size_t end = i + w.size();
  return (i == 0 || !identByte(s[i - 1])) && (end >= s.size() || !identByte(s[end]));
}

// skipBalanced: s[i] opens a bracket; returns the index just past its
// partner, or s.size() when it is never closed. A closer that matches no
// open bracket (the '>' of "->") is plain text.
std::size_t skipBalanced(std::string_view s, std::size_t i) {
  std::string closers;
  for (; i < s.size(); ++i) {
    switch (const char c = s[i]) {
      case '(': closers.push_back(')'); break;
      case '<': closers.push_back('>'); break;
      case '[': closers.push_back(']'); break;
      case '{': closers.push_back('}'); break;
      default:
        if (!closers.empty() && c == closers.back()) {
          closers.pop_back();
          if (closers.empty()) return i + 1;
        }
    }
  }
  return s.size();
}

// skipOperator: "operator" starts at `i`; returns the end of the operator's
// name: "operator()", "operator==", "operator new[]", "operator std::string".
std::size_t skipOperator(std::string_view s, std::size_t i) {
  std::size_t j = i + 8;
  const std::string_view rest = s.substr(j);
  if (rest.starts_with("()") || rest.starts_with("[]")) return j + 2;
  constexpr std::string_view symbols = "+-*/%^&|~!=<>,";
  if (!rest.empty() && symbols.find(rest[0]) != std::string_view::npos) {
    while (j < s.size() && symbols.find(s[j]) != std::string_view::npos) ++j;
    return j;
  }
  // A word or a type follows (new, delete, a conversion): it runs up to the
  // parameter list.
  while (j < s.size() && s[j] != '(') {
    j = s[j] == '<' || s[j] == '[' || s[j] == '{' ? skipBalanced(s, j) : j + 1;
  }
  return j;
}

// skipQualifiers: `i` is just past a parameter list; returns the index past
// the qualifiers that follow it (" const", " &&", " noexcept" ...).
std::size_t skipQualifiers(std::string_view s, std::size_t i) {
  constexpr std::string_view words[] = {"const", "volatile", "noexcept", "&&", "&"};
  for (bool more = true; more && i < s.size() && s[i] == ' ';) {
    more = false;
    for (std::string_view w : words) {
      if (s.substr(i + 1, w.size()) == w && (w[0] == '&' || wordAt(s, i + 1, w))) {
        i += 1 + w.size();
        more = true;
        break;
      }
    }
  }
  return i;
}

// scopePath splits a demangled name into the names along its scope path:
// "int demo::main()::{lambda(int)#1}" gives "demo", "main", "{lambda(int)#1}".
// Return types, template arguments, ABI tags and parameter lists are left
// out, and scanning stops after the last parameter list and its qualifiers.
std::vector<std::string_view> scopePath(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;                        // where the current component begins
  std::size_t nameEnd = std::string_view::npos;  // where its name ends, once known
  bool afterParams = false;
  auto endComponent = [&](std::size_t i) {
    parts.push_back(s.substr(start, (nameEnd == std::string_view::npos ? i : nameEnd) - start));
  };
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (i == start && s.substr(i).starts_with(anonymousNamespace)) {
      i += anonymousNamespace.size();
    } else if (c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
      endComponent(i);
      i += 2;
      start = i;
      nameEnd = std::string_view::npos;
      afterParams = false;
    } else if (afterParams) {
      // Only qualifiers and then a nested scope may follow a parameter list;
      // anything else (" [clone .cold]") ends the name.
      i = skipQualifiers(s, i);
      if (s.substr(i, 2) != "::") break;
    } else if (c == ' ') {
      // A space outside brackets ends the return type of a template function.
      parts.clear();
      start = ++i;
      nameEnd = std::string_view::npos;
    } else if (c == '(' && i == start) {
      i = skipBalanced(s, i);  // a parenthesised part of a return type: "decltype (...)"
    } else if (c == '(' || c == '<' || c == '[') {
      if (nameEnd == std::string_view::npos) nameEnd = i;
      afterParams = c == '(';
      i = skipBalanced(s, i);
    } else if (c == '{') {
      i = skipBalanced(s, i);  // a lambda or unnamed scope: the brace text is its name
    } else if (c == 'o' && wordAt(s, i, "operator")) {
      i = skipOperator(s, i);
      nameEnd = i;
      if (s.substr(i, 2) == " <") ++i;  // "operator< <int>"
    } else {
      ++i;
    }
  }
  endComponent(i);
  return parts;
}

// increment adds one to a decimal number, however long.
std::string increment(std::string_view digits) {
  std::string out(digits);
  std::size_t i = out.size();
  while (i > 0 && out[i - 1] == '9') out[--i] = '0';
  if (i == 0) return "1" + out;
  ++out[i - 1];
  return out;
}

bool allDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// lambdaName is "funcN" for the N-th lambda of a scope, GCC's
// "{lambda(int)#N}" or Clang's "$_K" (K = N-1); empty for any other name.
std::string lambdaName(std::string_view part) {
  if (part.starts_with("{lambda") && part.ends_with('}')) {
    const std::size_t hash = part.rfind('#');
    std::string_view n = hash == std::string_view::npos ? "" : part.substr(hash + 1, part.size() - hash - 2);
    return "func" + std::string(allDigits(n) ? n : "1");
  }
  if (part.starts_with("$_") && allDigits(part.substr(2))) return "func" + increment(part.substr(2));
  return "";
}

}  // namespace

std::string NameOfSymbol(std::string_view demangled) {
  if (demangled.empty()) return "<unknown>";
  std::string dotted;
  std::string op;  // an operator other than a call, which the dotted form cannot carry
  bool afterLambda = false;
  for (std::string_view part : scopePath(demangled)) {
    std::string name = lambdaName(part);
    const bool lambda = !name.empty();
    if (!lambda) {
      // Unnamed scopes, a callable's call operator and a lambda's static
      // invoker add nothing to the name.
      if (part.empty() || part == anonymousNamespace || part.starts_with('{') || part == "operator()") continue;
      if (afterLambda && (part == "_FUN" || part == "__invoke")) continue;
      name = part;
    }
    afterLambda = lambda;
    if (!op.empty()) dotted += (dotted.empty() ? "" : ".") + op;
    op.clear();
    if (name.size() > 8 && name.starts_with("operator") && !identByte(name[8])) {
      op = std::move(name);
      continue;
    }
    dotted += (dotted.empty() ? "" : ".") + name;
  }
  // The ready-made options of velk::opts print under their short spelling,
  // velkopts, as their own texts do ("velkopts.SortSlices").
  if (dotted.starts_with("velk.opts.")) dotted.replace(0, 10, "velkopts.");
  std::string name = dottedName(dotted);
  if (!op.empty()) name += (name.empty() ? "" : ".") + op;
  return name.empty() ? std::string(demangled) : name;
}

std::string NameOf(const reflect::Value& fn) {
  if (fn.Kind() != reflect::Kind::Func || reflect::detail::opsOf(fn.Type()).symbol == nullptr) return "<unknown>";
  return NameOfSymbol(reflect::detail::opsOf(fn.Type()).symbol(fn.UnsafeAddr()));
}

}  // namespace velk::internal::naming
