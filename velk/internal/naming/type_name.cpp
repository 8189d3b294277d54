/*
 * Spells a reflected type as text by recursive descent, each step appending to the one string that
 * the caller passes in. TypeString starts an empty buffer and hands it to appendTypeName, which
 * prints a named type at once and otherwise switches on the kind and calls itself for the types it
 * is made of. The `qualified` flag goes down the recursion unchanged, while `elideFunc` is true
 * below the top call just for the methods of an interface. IsExportedName stands apart and judges
 * a name by its first character.
 */
#include "velk/internal/naming/type_name.h"

#include <string>
#include <string_view>

#include "velk/internal/core/failure.h"
#include "velk/internal/literals/quote.h"
#include "velk/internal/unicode/unicode.h"
#include "velk/reflect/kind.h"

namespace velk::internal::naming {

namespace {

// appendQualifier writes the quoted package path of an unexported member.
void appendQualifier(std::string& b, std::string_view pkgPath, bool qualified) {
  // Quoting an empty path would put "\"\"." in front of the member's name.
  if (!qualified || pkgPath.empty()) return;
  b += '"';
  b += pkgPath;
  b += "\".";
}

// closeBraces ends a member list: "{ " with no members becomes "{}", the
// last member gets a space before the "}".
void closeBraces(std::string& b) {
  // back() needs a non-empty string; both callers have just appended "interface{ " or "struct{ "
  // and perhaps members.
  if (b.back() == ' ') b.pop_back();
  else b += ' ';
  b += '}';
}

}  // namespace

void appendTypeName(std::string& b, const reflect::Type* t, bool qualified, bool elideFunc) {
  using reflect::Kind;
  // Nested calls pass through here too, so a null element or parameter type fails in the same way
  // as a null argument.
  if (t == nullptr) fail("invalid kind: " + std::string(reflect::KindName(Kind::Invalid)));
  // A name wins over the structure. This also ends the recursion for a named struct that holds a
  // pointer to itself.
  if (!t->Name().empty()) {
    if (qualified && !t->PkgPath().empty()) {
      b += '"';
      b += t->PkgPath();
      b += "\".";
      b += t->Name();
    } else {
      b += t->String();
    }
    return;
  }

  switch (t->Kind()) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Int8:
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64:
    case Kind::Uint:
    case Kind::Uint8:
    case Kind::Uint16:
    case Kind::Uint32:
    case Kind::Uint64:
    case Kind::Uintptr:
    case Kind::Float32:
    case Kind::Float64:
    case Kind::Complex64:
    case Kind::Complex128:
    case Kind::String:
    case Kind::UnsafePointer: b += reflect::KindName(t->Kind()); return;
    case Kind::Slice:
      b += "[]";
      appendTypeName(b, t->Elem(), qualified, false);
      return;
    case Kind::Array:
      // The outer length comes first: int[4][2] gives "[4]", then its element adds "[2]int".
      b += '[';
      b += std::to_string(t->Len());
      b += ']';
      appendTypeName(b, t->Elem(), qualified, false);
      return;
    case Kind::Set:
      b += t->IsMulti() ? "multiset[" : "set[";
      appendTypeName(b, t->Elem(), qualified, false);
      b += ']';
      return;
    case Kind::Map:
      b += "map[";
      appendTypeName(b, t->Key(), qualified, false);
      b += ']';
      appendTypeName(b, t->Elem(), qualified, false);
      return;
    case Kind::Ptr:
      b += '*';
      appendTypeName(b, t->Elem(), qualified, false);
      return;
    case Kind::Chan:
      // The arrow's side tells the direction: "<-chan int" receives, "chan<- int" sends, and a
      // channel for both has no arrow.
      if (t->ChanDir() == reflect::ChanDir::Recv) b += "<-";
      b += "chan";
      if (t->ChanDir() == reflect::ChanDir::Send) b += "<-";
      b += ' ';
      appendTypeName(b, t->Elem(), qualified, false);
      return;
    case Kind::Func: {
      if (!elideFunc) b += "func";
      b += '(';
      for (int i = 0; i < t->NumIn(); ++i) {
        if (i > 0) b += ", ";
        appendTypeName(b, t->In(i), qualified, false);
      }
      // A C-variadic function takes "..." of no particular type after its
      // fixed parameters.
      if (t->IsVariadic()) b += t->NumIn() > 0 ? ", ..." : "...";
      b += ')';
      // A single result stands bare, several share parentheses, and none adds nothing, so that
      // "func()" ends without a space.
      if (t->NumOut() == 1) {
        b += ' ';
        appendTypeName(b, t->Out(0), qualified, false);
      } else if (t->NumOut() > 1) {
        b += " (";
        for (int i = 0; i < t->NumOut(); ++i) {
          if (i > 0) b += ", ";
          appendTypeName(b, t->Out(i), qualified, false);
        }
        b += ')';
      }
      return;
    }
    case Kind::Interface:
      b += "interface{ ";
      for (int i = 0; i < t->NumMethod(); ++i) {
        if (i > 0) b += "; ";
        const reflect::Method& m = t->Method(i);
        b += m.Name;
        // With "func" dropped, the parameter list follows the method's name directly, as in "Len()
        // int".
        appendTypeName(b, m.Func, qualified, true);
      }
      closeBraces(b);
      return;
    case Kind::Struct:
      b += "struct{ ";
      for (int i = 0; i < t->NumField(); ++i) {
        if (i > 0) b += "; ";
        const reflect::Field& f = t->Field(i);
        // An embedded field prints as its type alone, with neither name nor qualifier.
        if (!f.Embedded) {
          appendQualifier(b, f.PkgPath, qualified);
          b += f.Name;
          b += ' ';
        }
        appendTypeName(b, f.Type, qualified, false);
        if (!f.Tag.empty()) {
          b += ' ';
          literals::AppendQuoted(b, f.Tag);
        }
      }
      closeBraces(b);
      return;
    case Kind::Invalid: break;
  }
  // Reached by Kind::Invalid and by a value that is no listed kind; the other cases have returned.
  fail("invalid kind: " + std::string(reflect::KindName(t->Kind())));
}

std::string TypeString(const reflect::Type* t, bool qualified) {
  std::string b;
  appendTypeName(b, t, qualified, false);
  return b;
}

bool IsExportedName(std::string_view name) {
  auto d = unicode::DecodeRune(name);
  // Empty input decodes to size 0 and is judged as RuneError, which is not upper case, so the
  // answer is false.
  return unicode::IsUpper(d.size == 0 ? unicode::RuneError : d.rune);
}

}  // namespace velk::internal::naming
