/*
 * Renders reflected values as literal text and lets fmt print velk's own types. appendLiteral
 * enters a recursion at level 0: containers, structs and full interfaces hand their parts back to
 * appendLiteralAt one level deeper, all appending to the same string. Pointers end the recursion,
 * since their address is printed and their target is not visited. The formatters at the end first
 * obtain a complete text and then pass it to the string formatter they build on.
 */
#include "velk/internal/engine/value_format.h"

#include <fmt/format.h>

#include <iterator>

#include "velk/internal/literals/float.h"
#include "velk/internal/literals/quote.h"
#include "velk/reflect/complex.h"
#include "velk/internal/naming/demangle.h"

namespace velk::internal::engine {

namespace {

// The deepest level still written out: the outermost value is level 0, so nine nested levels print
// and the tenth becomes "...".
constexpr int maxLiteralDepth = 8;

// Declared ahead because appendElements and appendLiteralAt call each other.
void appendLiteralAt(std::string& out, const reflect::Value& v, int depth);

// Writes the type name and the elements in braces, in the order Elements yields them; with no
// elements only the type and "{}" remain.
void appendElements(std::string& out, const reflect::Value& v, int depth) {
  out += v.Type()->String();
  out += '{';
  const reflect::Elements elems(v);
  for (std::int64_t i = 0, n = elems.Len(); i < n; ++i) {
    if (i) out += ", ";
    appendLiteralAt(out, elems.At(i), depth + 1);
  }
  out += '}';
}

// Appends to out and never clears it, so callers can write prefixes and separators around a nested
// call.
void appendLiteralAt(std::string& out, const reflect::Value& v, int depth) {
  using reflect::Kind;
  // Tested before Type() and Kind() are used, because an invalid value has nothing to dispatch on.
  if (!v.IsValid()) {
    out += "<invalid reflect.Value>";
    return;
  }
  // This cap is what ends the recursion for data that contains itself, such as an interface
  // holding itself.
  if (depth > maxLiteralDepth) {
    out += "...";
    return;
  }
  const reflect::Type* t = v.Type();
  switch (v.Kind()) {
    case Kind::Bool: out += v.Bool() ? "true" : "false"; return;
    case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
      out += std::to_string(v.Int());
      return;
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
      // Unsigned numbers print in hex without zero fill: 10 gives 0xa, where FormatHex would give
      // 0x0a.
      fmt::format_to(std::back_inserter(out), "0x{:x}", v.Uint());
      return;
    // The narrowing makes the digits shortest for a float: 0.1f prints as 0.1, while at double
    // width it would be 0.10000000149011612.
    case Kind::Float32: out += literals::FormatFloat32(static_cast<float>(v.Float())); return;
    case Kind::Float64: out += literals::FormatFloat64(v.Float()); return;
    case Kind::Complex64: {
      // Both parts are narrowed for the same reason as a Float32.
      auto c = reflect::ComplexOf(v);
      out += literals::FormatComplex64({static_cast<float>(c.real()), static_cast<float>(c.imag())});
      return;
    }
    case Kind::Complex128: out += literals::FormatComplex128(reflect::ComplexOf(v)); return;
    case Kind::String: literals::AppendQuoted(out, v.Str()); return;
    case Kind::Array:
    case Kind::Slice:
    case Kind::Set: appendElements(out, v, depth); return;
    case Kind::Map: {
      out += t->String();
      out += '{';
      std::vector<reflect::Value> keys;
      // Entries follow the order in which MapKeys delivers the keys; nothing is sorted here.
      v.MapKeys(keys);
      for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i) out += ", ";
        appendLiteralAt(out, keys[i], depth + 1);
        out += ':';
        appendLiteralAt(out, v.MapIndex(keys[i]), depth + 1);
      }
      out += '}';
      return;
    }
    case Kind::Struct: {
      out += t->String();
      out += '{';
      // Fields are numbered alike in the type and the value, so index i pairs a name with its
      // content, as in T{x:1, y:2}.
      for (int i = 0; i < t->NumField(); ++i) {
        if (i) out += ", ";
        out += t->Field(i).Name;
        out += ':';
        appendLiteralAt(out, v.Field(i), depth + 1);
      }
      out += '}';
      return;
    }
    case Kind::Ptr:
    case Kind::Func:
    case Kind::UnsafePointer:
    case Kind::Chan: {
      // The parentheses give the form of a conversion, (T)(0x1f) or (T)(nil), which shows the type
      // even for a null pointer.
      out += '(';
      out += t->String();
      out += ")(";
      const void* p = v.Pointer();
      if (p) {
        fmt::format_to(std::back_inserter(out), "0x{:x}", reinterpret_cast<std::uintptr_t>(p));
      } else {
        out += "nil";
      }
      out += ')';
      return;
    }
    case Kind::Interface: {
      // The held value speaks for itself, so an interface holding the int 3 prints just 3; the
      // interface type appears only when nothing is held.
      reflect::Value held = v.Elem();
      if (held.IsValid()) {
        // One level deeper: an interface may hold itself.
        appendLiteralAt(out, held, depth + 1);
      } else {
        out += t->String();
        out += "(nil)";
      }
      return;
    }
    case Kind::Invalid: break;
  }
  // Reached for Kind::Invalid and for a kind without a case. With no default label, compilers can
  // warn when a new Kind is not handled.
  out += "<invalid reflect.Value>";
}

}  // namespace

void appendLiteral(std::string& out, const reflect::Value& v) { appendLiteralAt(out, v, 0); }

}  // namespace velk::internal::engine

fmt::format_context::iterator fmt::formatter<velk::reflect::Kind>::format(velk::reflect::Kind k,
                                                                         fmt::format_context& ctx) const {
  // The view is passed on by pointer and length, so the name needs no terminating zero.
  const std::string_view name = velk::reflect::KindName(k);
  return fmt::formatter<fmt::string_view>::format(fmt::string_view(name.data(), name.size()), ctx);
}

fmt::format_context::iterator fmt::formatter<velk::reflect::Type>::format(const velk::reflect::Type& t,
                                                                         fmt::format_context& ctx) const {
  return fmt::formatter<fmt::string_view>::format(t.String(), ctx);
}

fmt::format_context::iterator fmt::formatter<velk::reflect::Value>::format(const velk::reflect::Value& v,
                                                                          fmt::format_context& ctx) const {
  // The literal is completed in a local string first, so the string formatter treats it as one
  // unit when it pads or aligns.
  std::string text;
  velk::internal::engine::appendLiteral(text, v);
  return fmt::formatter<fmt::string_view>::format(text, ctx);
}

fmt::format_context::iterator fmt::formatter<velk::PathStep>::format(const velk::PathStep& s,
                                                                    fmt::format_context& ctx) const {
  return fmt::formatter<fmt::string_view>::format(s.String(), ctx);
}

fmt::format_context::iterator fmt::formatter<velk::Path>::format(const velk::Path& p, fmt::format_context& ctx) const {
  return fmt::formatter<fmt::string_view>::format(full ? p.GoString() : p.String(), ctx);
}

namespace velk::internal::engine {

// Joins the part that PackageName picks from the qualifier to the bare name with a dot; if that
// part is empty, the name stands alone without a dot.
std::string dottedTypeName(const std::string& cxxName) {
  std::string pkg, name;
  internal::naming::SplitQualifiedName(cxxName, pkg, name);
  // A view that may point into pkg, so pkg has to stay alive and unchanged until the result is
  // built.
  std::string_view last = internal::naming::PackageName(pkg);
  return last.empty() ? name : std::string(last) + "." + name;
}

}  // namespace velk::internal::engine
