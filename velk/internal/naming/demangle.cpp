#include "velk/internal/naming/demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace velk::internal::naming {

std::string Demangle(const char* mangled) {
  if (mangled == nullptr) return "";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

void SplitQualifiedName(std::string_view q, std::string& pkgPath, std::string& name) {
  // Components separated by "::" outside of <...> and (...).
  std::vector<std::string_view> parts;
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < q.size(); ++i) {
    char c = q[i];
    if (c == '<' || c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == '>' || c == ')' || c == ']' || c == '}') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < q.size() && q[i + 1] == ':') {
      parts.push_back(q.substr(start, i - start));
      start = i + 2;
      ++i;
    }
  }
  parts.push_back(q.substr(start));
  name = std::string(parts.back());
  parts.pop_back();
  pkgPath.clear();
  for (std::string_view p : parts) {
    if (p == "(anonymous namespace)" || p.empty()) continue;
    // A class local to a function is named after the function: "run" of
    // "run() const", without its parameters and qualifiers (a parenthesis
    // outside template arguments).
    int angles = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (p[i] == '<') ++angles;
      if (p[i] == '>') --angles;
      if (p[i] == '(' && angles == 0 && i > 0) {
        p = p.substr(0, i);
        break;
      }
    }
    if (!pkgPath.empty()) pkgPath += "::";
    pkgPath += p;
  }
}

std::string_view PackageName(std::string_view pkgPath) {
  std::size_t i = pkgPath.rfind("::");
  return i == std::string_view::npos ? pkgPath : pkgPath.substr(i + 2);
}

}  // namespace velk::internal::naming
