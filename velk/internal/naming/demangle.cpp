#include "velk/internal/naming/demangle.h"

#include <cxxabi.h>

#include <cctype>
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

namespace {

bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The words of the fundamental types, which GCC spells in its own order
// ("long unsigned int") and the demangler in the usual one.
bool fundamentalWord(std::string_view w) {
  for (std::string_view f : {"signed", "unsigned", "short", "long", "int", "char", "double"}) {
    if (w == f) return true;
  }
  return false;
}

std::string fundamental(const std::vector<std::string_view>& words) {
  int longs = 0;
  bool isUnsigned = false, isSigned = false, isShort = false, isChar = false, isDouble = false;
  for (std::string_view w : words) {
    if (w == "long") ++longs;
    else if (w == "unsigned") isUnsigned = true;
    else if (w == "signed") isSigned = true;
    else if (w == "short") isShort = true;
    else if (w == "char") isChar = true;
    else if (w == "double") isDouble = true;
  }
  if (isDouble) return longs > 0 ? "long double" : "double";
  if (isChar) return isUnsigned ? "unsigned char" : isSigned ? "signed char" : "char";
  const std::string u = isUnsigned ? "unsigned " : "";
  if (isShort) return u + "short";
  if (longs >= 2) return u + "long long";
  if (longs == 1) return u + "long";
  return u + "int";
}

// opensScope: the parenthesis at tokens[i] holds the parameters of a
// function that is a scope ("main()::Local"), not a function type's.
template <class Tokens>
bool opensScope(const Tokens& tokens, std::size_t i) {
  int depth = 0;
  for (std::size_t j = i; j < tokens.size(); ++j) {
    if (tokens[j].text == "(") ++depth;
    else if (tokens[j].text == ")" && --depth == 0) return j + 1 < tokens.size() && tokens[j + 1].text == "::";
  }
  return false;
}

// respell spells one type the demangler's way. It reads the text as words
// and punctuation: runs of fundamental words become one name, a leading
// const or volatile moves behind the name it qualifies, and spaces before
// '*', '&' and '[' are the demangler's.
std::string respell(std::string_view s) {
  struct token {
    std::string text;
    bool word;
  };
  std::vector<token> tokens;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
    } else if (identChar(s[i])) {
      std::size_t j = i;
      while (j < s.size() && identChar(s[j])) ++j;
      tokens.push_back({std::string(s.substr(i, j - i)), true});
      i = j;
    } else if (s.substr(i).starts_with("{anonymous}")) {
      tokens.push_back({"(anonymous namespace)", true});
      i += 11;
    } else if (s.substr(i).starts_with("(anonymous namespace)")) {
      tokens.push_back({"(anonymous namespace)", true});
      i += 21;
    } else if (s.substr(i).starts_with("::")) {
      tokens.push_back({"::", false});
      i += 2;
    } else {
      tokens.push_back({std::string(1, s[i]), false});
      ++i;
    }
  }
  // Fundamental words joined.
  std::vector<token> joined;
  for (std::size_t i = 0; i < tokens.size();) {
    if (tokens[i].word && fundamentalWord(tokens[i].text) && (i == 0 || tokens[i - 1].text != "::")) {
      std::vector<std::string_view> words;
      std::size_t j = i;
      for (; j < tokens.size() && tokens[j].word && fundamentalWord(tokens[j].text); ++j) words.push_back(tokens[j].text);
      joined.push_back({fundamental(words), true});
      i = j;
    } else {
      joined.push_back(tokens[i++]);
    }
  }
  // A leading qualifier behind the name it qualifies: "const demo::T<int>"
  // is "demo::T<int> const".
  std::vector<token> out;
  for (std::size_t i = 0; i < joined.size(); ++i) {
    const bool qualifier = joined[i].word && (joined[i].text == "const" || joined[i].text == "volatile");
    const bool leading = out.empty() || out.back().text == "<" || out.back().text == "," || out.back().text == "(";
    if (!qualifier || !leading || i + 1 >= joined.size() || !joined[i + 1].word) {
      out.push_back(joined[i]);
      continue;
    }
    std::size_t j = i + 1;
    int depth = 0;
    for (; j < joined.size(); ++j) {
      const std::string& t = joined[j].text;
      if (t == "<") ++depth;
      else if (t == ">") {
        if (depth == 0) break;
        --depth;
      } else if (depth == 0 && !joined[j].word && t != "::") break;
      else if (depth == 0 && joined[j].word && j > i + 1 && joined[j - 1].word) break;
    }
    for (std::size_t k = i + 1; k < j; ++k) out.push_back(joined[k]);
    out.push_back(joined[i]);
    i = j - 1;
  }
  // Spaced as the demangler spaces: a word after a word or a qualifier, a
  // space after a comma, before a function's or array's parentheses after a
  // type, and between closing angle brackets.
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::string& t = out[i].text;
    const std::string prev = i == 0 ? "" : out[i - 1].text;
    const bool prevWord = i > 0 && out[i - 1].word;
    if (out[i].word && (prevWord || prev == "*" || prev == "&" || prev == ")")) {
      text += ' ';
    } else if (t == ">" && prev == ">") {
      text += ' ';
    } else if ((t == "(" || t == "[") && (prevWord || prev == ">" || prev == "*" || prev == "&") && i > 0 &&
               !(t == "(" && opensScope(out, i))) {
      text += ' ';
    }
    text += t;
    if (t == ",") text += ' ';
  }
  return text;
}

}  // namespace

std::string DemangledFromSignature(std::string_view signature) {
  for (std::string_view lead : {"[with T = ", "[T = "}) {
    const std::size_t at = signature.find(lead);
    if (at != std::string_view::npos && signature.ends_with(']')) {
      std::string_view t = signature.substr(at + lead.size());
      t.remove_suffix(1);
      return respell(t);
    }
  }
  return std::string(signature);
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
