#include "velk/internal/report/format_value.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/literals/literals.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/report/bitsets.h"
#include "velk/internal/stack/stack.h"
#include "velk/internal/unicode/unicode.h"
#include "velk/internal/naming/cpp_name.h"
#include "velk/internal/naming/type_name.h"
#include "velk/internal/value_rules/pointer.h"
#include "velk/internal/value_rules/key_order.h"
#include "velk/internal/value_rules/zero.h"
#include "velk/internal/vocabulary/steps.h"
#include "velk/reflect/complex.h"
#include "velk/reflect/type_of.h"

namespace velk::internal::report {

using reflect::Kind;

std::string formatMapKeyAs(const reflect::Value& v, bool disambiguate, bool cpp, internal::naming::charType ct,
                           pointerReferences& ptrs);
namespace unicode = internal::unicode;

namespace {

bool isPrintable(char32_t r) { return unicode::IsPrint(r) || r == U'\t'; }

std::string_view trimSpace(std::string_view s) {
  while (!s.empty()) {
    unicode::Decoded d = unicode::DecodeRune(s);
    if (!unicode::IsSpace(d.rune)) break;
    s.remove_prefix(static_cast<std::size_t>(d.size));
  }
  while (!s.empty()) {
    unicode::Decoded d = unicode::DecodeLastRune(s);
    if (!unicode::IsSpace(d.rune)) break;
    s.remove_suffix(static_cast<std::size_t>(d.size));
  }
  return s;
}

// ownText reads v's own Error or String text (or a described enum's
// enumerator name) into `text` and gives its prefix, "e" or "s"; null when
// v has neither or the call threw.
const char* ownText(const reflect::Value& v, std::string& text) {
  const reflect::detail::TypeOps& ops = reflect::detail::opsOf(v.Type());
  try {
    if (ops.error) {
      text = ops.error(v.UnsafeAddr());
      return "e";
    }
    if (ops.string) {
      text = ops.string(v.UnsafeAddr());
      return "s";
    }
    // A described enum's value is known by its enumerator's name, where it
    // has one.
    if (ops.enumerator) {
      if (const char* name = ops.enumerator(v.UnsafeAddr())) {
        text = name;
        return "s";
      }
    }
#if defined(__GLIBCXX__)
  } catch (abi::__forced_unwind&) {
    throw;  // thread cancellation must go on (libc++ has no name for it)
#endif
  } catch (...) {
    // A value whose own text fails is rendered by its kind.
  }
  return nullptr;
}

// cppEnumerator is the qualified enumerator a described enum's value
// names, empty when it names none.
std::string cppEnumerator(const reflect::Value& v) {
  const reflect::detail::TypeOps& ops = reflect::detail::opsOf(v.Type());
  if (ops.enumerator == nullptr) return {};
  const char* name = ops.enumerator(v.UnsafeAddr());
  return name == nullptr ? std::string() : internal::naming::CppTypeName(v.Type()) + "::" + name;
}

// isEnum: an integer type with a name of its own (durations aside).
bool isEnum(const reflect::Type* t) {
  return (reflect::IsSignedInt(t->Kind()) || reflect::IsUnsignedInt(t->Kind())) &&
         reflect::detail::opsOf(t).unit == nullptr && !t->Name().empty();
}

// cppFloat spells a float or a double as a literal that reads back as the
// same value; a float at its own width.
std::string cppFloat(double f, bool single) {
  const char* limits = single ? "std::numeric_limits<float>::" : "std::numeric_limits<double>::";
  if (std::isnan(f)) return std::string(limits) + "quiet_NaN()";
  if (std::isinf(f)) return (f < 0 ? "-" : "") + std::string(limits) + "infinity()";
  if (!single) return fmt::format("{}", f);
  std::string s = fmt::format("{}", static_cast<float>(f));
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s + "f";
}

std::string cppInt(std::int64_t i) {
  // The literal of the least value would overflow before its minus applies.
  if (i == std::numeric_limits<std::int64_t>::min()) return "(-9223372036854775807 - 1)";
  return std::to_string(i);
}

std::string cppUint(std::uint64_t u) {
  return std::to_string(u) + (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? "u" : "");
}

// cppCharTypeOf is the character type v reads as: the one it was declared
// as, or its own type's.
internal::naming::charType cppCharTypeOf(const formatSettings& opts, const reflect::Value& v) {
  const auto declared = static_cast<internal::naming::charType>(opts.CppChar);
  if (declared != internal::naming::charType::none) return declared;
  if (!v.Type()->Name().empty()) return internal::naming::charType::none;
  return internal::naming::CharTypeOf(internal::naming::CppTypeName(v.Type()));
}

// valueFormatter renders one value under its own copy of the options.
class valueFormatter {
 public:
  valueFormatter(const formatSettings& opts, pointerReferences& ptrs) : opts_(opts), ptrs_(ptrs) {}

  // format is formatValue after the registration of slice elements.
  textNodePtr format(const reflect::Value& v, Kind parentKind) {
    if (opts_.Cpp) return formatCpp(v, parentKind);
    if (!opts_.AvoidStringer && v.CanInterface() && !isNilReference(v)) {
      std::string text;
      if (const char* prefix = ownText(v, text)) return formatStringValue(opts_, prefix, text);
    }
    bool skipType = false;
    textNodePtr out =
        reflect::detail::opsOf(v.Type()).literal != nullptr ? makeLine(literalOf(v)) : byKind(v, parentKind, skipType);
    return skipType ? out : formatType(opts_, v.Type(), std::move(out));
  }

 private:
  // formatCpp renders v as a C++ initialiser. A value's own String or Error
  // text is no C++ of its type, so it is shown by its parts; a described
  // enum's value by its enumerator, any other enum's as a cast.
  textNodePtr formatCpp(const reflect::Value& v, Kind parentKind) {
    const reflect::Type* t = v.Type();
    if (reflect::detail::opsOf(t).literal != nullptr) return formatType(opts_, t, makeLine(literalOf(v)));
    if (isEnum(t)) return makeLine(cppScalar(v, internal::naming::charType::none, parentKind));
    bool skipType = false;
    textNodePtr out = byKindCpp(v, parentKind, skipType);
    return skipType ? out : formatType(opts_, t, std::move(out));
  }

  textNodePtr byKindCpp(const reflect::Value& v, Kind parentKind, bool& skipType) {
    if (reflect::IsBoolOrNumber(v.Kind())) return makeLine(cppScalar(v, cppCharTypeOf(opts_, v), parentKind));
    switch (v.Kind()) {
      case Kind::UnsafePointer:
      case Kind::Chan:
      case Kind::Func:
        return makeLine("/*" + formatPointer(internal::value_rules::PointerOf(v), true) + "*/ nullptr");
      case Kind::Slice: {
        textNodePtr out = listValue(v);
        if (opts_.PrintAddresses) {
          std::string header = fmt::format("ptr:{}, len:{}, cap:{}", formatPointer(internal::value_rules::PointerOf(v), false),
                                           v.Len(), v.Cap());
          out = makeWrap("/*\u27EA" + header + "\u27EB*/ ", std::move(out), "");
        }
        return out;
      }
      case Kind::Ptr:
        if (v.IsNil()) return makeLine(reflect::detail::opsOf(v.Type()).byValue ? "std::nullopt" : "nullptr");
        return pointerValue(v, skipType, "");
      case Kind::Interface:
        if (v.IsNil()) return makeLine(v.Type()->IsEmptyInterface() ? "{}" : "std::monostate{}");
        skipType = true;
        return heldValue(v);
      default: return byKind(v, parentKind, skipType);
    }
  }

  // literalOf is the literal of a value that prints as one; a long bitset's
  // is cut.
  static std::string literalOf(const reflect::Value& v) {
    return isBitSet(v.Type()) ? bitSetLiteral(v) : reflect::detail::opsOf(v.Type()).literal(v.UnsafeAddr());
  }

  static bool isNilReference(const reflect::Value& v) {
    return (v.Kind() == Kind::Ptr || v.Kind() == Kind::Interface) && v.IsNil();
  }

  textNodePtr byKind(const reflect::Value& v, Kind parentKind, bool& skipType) {
    // A number that counts something (a duration's ticks) shows its unit.
    if (const char* unit = reflect::detail::opsOf(v.Type()).unit) return makeLine(numberText(v, parentKind) + unit);
    switch (v.Kind()) {
      case Kind::Bool: return makeLine(v.Bool() ? "true" : "false");
      case Kind::Int:
      case Kind::Int8:
      case Kind::Int16:
      case Kind::Int32:
      case Kind::Int64: return makeLine(std::to_string(v.Int()));
      case Kind::Uint8:
        if (parentKind == Kind::Slice || parentKind == Kind::Array) return makeLine(literals::FormatHex(v.Uint()));
        return makeLine(std::to_string(v.Uint()));
      case Kind::Uint:
      case Kind::Uint16:
      case Kind::Uint32:
      case Kind::Uint64: return makeLine(std::to_string(v.Uint()));
      case Kind::Uintptr: return makeLine(literals::FormatHex(v.Uint()));
      case Kind::Float32:
      case Kind::Float64: return makeLine(internal::literals::FormatFloat64(v.Float()));
      case Kind::Complex64:
      case Kind::Complex128: return makeLine(internal::literals::FormatComplex128(reflect::ComplexOf(v)));
      case Kind::String: return formatStringValue(opts_, "", v.Str(), v.Type());
      case Kind::UnsafePointer:
      case Kind::Chan:
      case Kind::Func: return makeLine(formatPointer(internal::value_rules::PointerOf(v), true));
      case Kind::Struct: return structValue(v);
      case Kind::Slice:
        if (v.IsNil()) return textNil();
        return sliceValue(v, skipType);
      case Kind::Array: return listValue(v);
      case Kind::Map:
        if (v.IsNil()) return textNil();
        return mapValue(v);
      case Kind::Set: return setValue(v);
      case Kind::Ptr:
        if (v.IsNil()) return textNil();
        return pointerValue(v, skipType, "&");
      case Kind::Interface:
        if (v.IsNil()) return textNil();
        skipType = true;
        return heldValue(v);
      case Kind::Invalid: break;
    }
    internal::fail(std::string(reflect::KindName(v.Kind())) + " kind not handled");
  }

  static std::string numberText(const reflect::Value& v, Kind parentKind) {
    if (reflect::IsSignedInt(v.Kind())) return std::to_string(v.Int());
    if (reflect::IsUnsignedInt(v.Kind())) {
      return v.Kind() == Kind::Uint8 && (parentKind == Kind::Slice || parentKind == Kind::Array)
                 ? literals::FormatHex(v.Uint())
                 : std::to_string(v.Uint());
    }
    return internal::literals::FormatFloat64(v.Float());
  }

  // limitEntries gives the entry limit of a composite of n entries and
  // lowers the level for its children.
  std::int64_t limitEntries(std::int64_t n) {
    if (!opts_.LimitVerbosity) return n;
    std::int64_t limit = opts_.limits().wholeEntries;
    --opts_.VerbosityLevel;
    return limit;
  }

  static textNodePtr braces(std::shared_ptr<textList> list) { return makeWrap("{", std::move(list), "}"); }

  textNodePtr structValue(const reflect::Value& in) {
    const reflect::Value v = vocabulary::makeAddressable(in);
    const reflect::Type* t = v.Type();
    const std::int64_t maxLen = limitEntries(v.NumField());
    const formatSettings child = opts_.WithTypeMode(autoType);
    auto list = makeList();
    for (int i = 0; i < v.NumField(); ++i) {
      reflect::Value field = v.Field(i);
      if (internal::value_rules::IsZero(field)) continue;
      if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
        list->AppendEllipsis(diffStats{});
        break;
      }
      const reflect::Field& f = t->Field(i);
      if (!f.IsExported()) field = vocabulary::retrieveUnexportedField(v, f, true);
      if (!opts_.Cpp) {
        list->records.push_back({diffUnknown, f.Name, formatValue(child, field, Kind::Struct, ptrs_), false, {}});
        continue;
      }
      formatSettings member = child;
      member.CppChar = static_cast<std::uint8_t>(internal::naming::CharTypeOfField(f));
      list->records.push_back({diffUnknown, f.Name, formatValue(member, field, Kind::Struct, ptrs_), false, {},
                               keyStyle::designated});
    }
    return braces(std::move(list));
  }

  textNodePtr sliceValue(const reflect::Value& v, bool& skipType) {
    // A byte slice of spaces only reads best as a text.
    if (!opts_.Cpp && v.Type()->Elem() == reflect::TypeOf<unsigned char>() && reflect::detail::opsOf(v.Type()).contiguous &&
        v.Len() > 0) {
      std::string_view b(static_cast<const char*>(v.Pointer()), static_cast<std::size_t>(v.Len()));
      if (unicode::ValidUTF8(b) &&
          unicode::AllRunes(b, [](char32_t r) { return unicode::IsPrint(r) && unicode::IsSpace(r); })) {
        skipType = true;
        return formatType(opts_.WithTypeMode(emitType), v.Type(), formatStringValue(opts_, "", b));
      }
    }
    textNodePtr out = listValue(v);
    if (opts_.PrintAddresses) {
      std::string header = fmt::format("ptr:{}, len:{}, cap:{}", formatPointer(internal::value_rules::PointerOf(v), false),
                                       v.Len(), v.Cap());
      out = makeWrap("\u27EA" + header + "\u27EB", std::move(out), "");
    }
    return out;
  }

  // listValue renders an array or slice element by element.
  textNodePtr listValue(const reflect::Value& v) {
    const reflect::Elements elems(v);
    const std::int64_t n = elems.Len();
    const std::int64_t maxLen = limitEntries(n);
    const formatSettings child = elementSettings(v.Type(), 0);
    auto list = makeList();
    for (std::int64_t i = 0; i < n; ++i) {
      if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
        list->AppendEllipsis(diffStats{});
        break;
      }
      list->records.push_back({diffUnknown, "", formatValue(child, elems.At(i), v.Kind(), ptrs_), false, {}});
    }
    return braces(std::move(list));
  }

  // setValue renders a set's elements in their order (value_rules::isLess), as a
  // list without keys.
  textNodePtr setValue(const reflect::Value& v) {
    const reflect::Elements elems(v);
    std::vector<reflect::Value> sorted;
    sorted.reserve(static_cast<std::size_t>(elems.Len()));
    for (std::int64_t i = 0; i < elems.Len(); ++i) sorted.push_back(elems.At(i));
    std::stable_sort(sorted.begin(), sorted.end(), internal::value_rules::isLess);
    const std::int64_t maxLen = limitEntries(elems.Len());
    const formatSettings child = elementSettings(v.Type(), 0);
    auto list = makeList();
    for (const reflect::Value& e : sorted) {
      if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
        list->AppendEllipsis(diffStats{});
        break;
      }
      list->records.push_back({diffUnknown, "", formatValue(child, e, Kind::Set, ptrs_), false, {}});
    }
    return braces(std::move(list));
  }

  // elementSettings are the settings of the parts a container's template
  // argument i declares: without their type, and as characters where the
  // argument is a character type.
  formatSettings elementSettings(const reflect::Type* container, std::size_t i) const {
    formatSettings child = opts_.WithTypeMode(elideType);
    if (opts_.Cpp) child.CppChar = static_cast<std::uint8_t>(internal::naming::CharTypeOfArg(container, i));
    return child;
  }

  textNodePtr mapValue(const reflect::Value& v) {
    auto [p, seen] = ptrs_.Push(v);
    if (seen) return makeLeafReference(p, opts_.PrintAddresses);
    popOnExit pop(ptrs_);
    const std::int64_t maxLen = limitEntries(v.Len());
    const formatSettings child = elementSettings(v.Type(), 1);
    // The entries in key order, each with its own value: looking a key up
    // again would miss the entries of keys unequal to themselves (NaNs).
    const reflect::Type* kt = v.Type()->Key();
    const reflect::Type* et = v.Type()->Elem();
    const std::uint8_t flags = v.Flags() & reflect::Value::FlagReadOnly;
    std::vector<std::pair<const void*, const void*>> entries;
    reflect::detail::opsOf(v.Type()).entries(v.UnsafeAddr(), entries);
    std::stable_sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) {
      return internal::value_rules::isLess(reflect::Value(kt, a.first, flags), reflect::Value(kt, b.first, flags));
    });
    auto list = makeList();
    for (const auto& [key, value] : entries) {
      if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
        list->AppendEllipsis(diffStats{});
        break;
      }
      std::string text = opts_.Cpp ? formatCppMapKey(reflect::Value(kt, key, flags), v.Type(), false, ptrs_)
                                   : formatMapKey(reflect::Value(kt, key, flags), false, ptrs_);
      list->records.push_back({diffUnknown, std::move(text),
                               formatValue(child, reflect::Value(et, value, flags), Kind::Map, ptrs_), false, {},
                               opts_.Cpp ? keyStyle::entry : keyStyle::colon});
    }
    return wrapTrunkReference(p, opts_.PrintAddresses, braces(std::move(list)));
  }

  // pointerValue renders the target behind `amp`.
  textNodePtr pointerValue(const reflect::Value& v, bool& skipType, const char* amp) {
    auto [p, seen] = ptrs_.Push(v);
    if (seen) return makeWrap(amp, makeLeafReference(p, opts_.PrintAddresses), "");
    popOnExit pop(ptrs_);
    skipType = true;  // the target prints the type
    formatSettings target = opts_;
    if (opts_.Cpp) target.CppChar = static_cast<std::uint8_t>(internal::naming::CharTypeOfArg(v.Type(), 0));
    textNodePtr out = formatValue(target, v.Elem(), Kind::Ptr, ptrs_);
    return makeWrap(amp, wrapTrunkReference(p, opts_.PrintAddresses, std::move(out)), "");
  }

  // heldValue renders the value an interface holds. The empty interface
  // holds a handle to a datum stored elsewhere, so, like a pointer, it can
  // lead back to a value being rendered: such data are registered too.
  textNodePtr heldValue(const reflect::Value& v) {
    const reflect::Value held = v.Elem();
    const formatSettings child = opts_.WithTypeMode(emitType);
    if (!v.Type()->IsEmptyInterface() || held.Kind() == Kind::Ptr || held.Type()->Leafy()) {
      return formatValue(child, held, Kind::Interface, ptrs_);
    }
    auto [p, seen] = ptrs_.Push(internal::value_rules::AddressOf(held));
    if (seen) return makeLeafReference(p, false);
    popOnExit pop(ptrs_);
    return wrapTrunkReference(p, false, formatValue(child, held, Kind::Interface, ptrs_));
  }

  formatSettings opts_;
  pointerReferences& ptrs_;
};

// formatValueDirectly is formatValue on the current stack.
textNodePtr formatValueDirectly(const formatSettings& opts, const reflect::Value& v, Kind parentKind,
                                pointerReferences& ptrs) {
  if (!v.IsValid()) return nullptr;
  if (parentKind != Kind::Slice) return valueFormatter(opts, ptrs).format(v, parentKind);
  auto [p, seen] = ptrs.Push(internal::value_rules::AddressOf(v));
  if (seen) return makeLeafReference(p, false);
  popOnExit pop(ptrs);
  return wrapTrunkReference(p, false, valueFormatter(opts, ptrs).format(v, parentKind));
}

}  // namespace

textNodePtr textNil() {
  // Never destroyed: a static object's destructor may still report.
  static const textNodePtr* const nil = new textNodePtr(makeLine("nil"));
  return *nil;
}

textNodePtr formatValue(const formatSettings& opts, const reflect::Value& v, reflect::Kind parentKind,
                        pointerReferences& ptrs) {
  // Values nest as deep as the user builds them when nothing limits the
  // verbosity; the recursion moves to a larger stack when it runs low.
  return internal::stack::Deep([&] { return formatValueDirectly(opts, v, parentKind, ptrs); });
}

textNodePtr formatType(const formatSettings& opts, const reflect::Type* t, textNodePtr s) {
  if (t == nullptr || s == nullptr) return s;
  switch (opts.TypeMode) {
    case elideType: return s;
    case autoType:
      // A value that prints as one literal (a bitset) is a scalar here.
      if (reflect::detail::opsOf(t).literal != nullptr) return s;
      switch (t->Kind()) {
        case Kind::Struct:
        case Kind::Slice:
        case Kind::Array:
        case Kind::Map:
        case Kind::Set:
          if (s->Equal(*textNil()) || opts.DiffMode == diffIdentical) return s;
          break;
        default: return s;
      }
      break;
    default: break;
  }
  std::string typeName;
  if (opts.Cpp) {
    // A cast to a type whose name ends in a declarator reads only in
    // parentheses: (int*)(...).
    typeName = internal::naming::CppTypeName(t);
    if (typeName.ends_with('*') || typeName.ends_with(')') || typeName.ends_with(']')) typeName = "(" + typeName + ")";
  } else {
    typeName = internal::naming::TypeString(t, opts.QualifiedNames);
    if (t->Name().empty() && (t->Kind() == Kind::Chan || t->Kind() == Kind::Func || t->Kind() == Kind::Ptr)) {
      typeName = "(" + typeName + ")";
    }
  }
  return makeWrap(std::move(typeName), wrapParens(std::move(s)), "");
}

textNodePtr wrapParens(textNodePtr s) {
  auto* examined = dynamic_cast<textWrap*>(s.get());
  textWrap* refNode = nullptr;
  if (examined != nullptr) {
    if (isReferenceMetadata(examined->Metadata)) {
      refNode = examined;
      if (auto* inner = dynamic_cast<textWrap*>(refNode->Value.get())) examined = inner;
    }
    const bool hasParens = examined->Prefix.starts_with('(') && examined->Suffix.ends_with(')');
    const bool hasBraces = examined->Prefix.starts_with('{') && examined->Suffix.ends_with('}');
    if (hasParens || hasBraces) return s;
  }
  if (refNode != nullptr) {
    refNode->Value = makeWrap("(", std::move(refNode->Value), ")");
    return s;
  }
  return makeWrap("(", std::move(s), ")");
}

std::vector<std::string_view> splitLines(std::string_view s) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t nl = s.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(s.substr(start));
      return lines;
    }
    lines.push_back(s.substr(start, nl - start));
    start = nl + 1;
  }
}

std::optional<std::string_view> blockLine(std::string_view line, std::string_view prefix) {
  // Lines ended by a carriage return and a line feed read as plain lines.
  if (line.ends_with('\r')) line.remove_suffix(1);
  if (line.starts_with('\r')) line.remove_prefix(1);
  std::string_view unprefixed = line;
  if (unprefixed.starts_with(prefix)) unprefixed.remove_prefix(prefix.size());
  // A byte that is not UTF-8 is no character: it needs the quoted form.
  const bool readsBack = !unprefixed.starts_with(tripleQuote) && !line.starts_with("...") &&
                         unicode::ValidUTF8(line) && unicode::AllRunes(line, isPrintable);
  if (!readsBack) return std::nullopt;
  return line;
}

namespace {

// blockLines are the lines of s for a block of text: none when s has fewer
// than four, or one of them could not stand in a block or is longer than
// maxLen.
std::vector<std::string_view> blockLines(std::string_view s, std::string_view prefix, std::int64_t maxLen) {
  if (s.ends_with('\n')) s.remove_suffix(1);
  std::vector<std::string_view> lines = splitLines(s);
  if (lines.size() < 4) return {};
  for (std::string_view& line : lines) {
    const std::optional<std::string_view> shown = blockLine(line, prefix);
    if (!shown || static_cast<std::int64_t>(shown->size()) > maxLen) return {};
    line = *shown;
  }
  return lines;
}

// textBlock shows lines between two lines of prefix and three double
// quotes, the lines from the maxLines-th on as one "..." with their count.
textNodePtr textBlock(diffMode d, std::string_view prefix, const std::vector<std::string_view>& lines,
                      std::int64_t maxLines, bool cpp) {
  const std::string quotes = std::string(prefix) + std::string(tripleQuote);
  const std::string open = cpp ? std::string(rawOpen) : quotes, close = cpp ? std::string(rawClose) : quotes;
  auto list = makeList();
  auto add = [&](textNodePtr value, textComment comment) {
    list->records.push_back({d, "", std::move(value), true, std::move(comment)});
  };
  add(makeLine(open), {});
  const auto n = static_cast<std::int64_t>(lines.size());
  for (std::int64_t i = 0; i < n; ++i) {
    const std::int64_t numElided = n - i;
    if (i == maxLines - 1 && numElided > 1) {
      add(textEllipsis(), commentString{fmt::format("{} elided lines", numElided)});
      break;
    }
    add(makeLine(std::string(lines[static_cast<std::size_t>(i)])), {});
  }
  add(makeLine(close), {});
  return makeWrap("(", std::move(list), ")");
}

}  // namespace

textNodePtr formatStringValue(const formatSettings& opts, std::string_view prefix, std::string_view s,
                              const reflect::Type* t) {
  std::int64_t maxLen = static_cast<std::int64_t>(s.size());
  std::int64_t maxLines = static_cast<std::int64_t>(std::count(s.begin(), s.end(), '\n')) + 1;
  if (opts.LimitVerbosity) {
    const verbosityLimits limits = opts.limits();
    maxLen = limits.textBytes;
    maxLines = limits.textLines;
  }

  // A removed or inserted text of several printable lines is shown as a
  // block between lines of three double quotes (a raw string literal in C++).
  if (opts.DiffMode == diffRemoved || opts.DiffMode == diffInserted) {
    const std::vector<std::string_view> lines = blockLines(s, prefix, maxLen);
    if (!lines.empty() && (!opts.Cpp || rawLinesFit(lines))) {
      return textBlock(opts.DiffMode, prefix, lines, maxLines, opts.Cpp);
    }
  }

  auto quote = [&](std::string_view text) { return opts.Cpp ? cppText(text, t) : quoteString(text); };
  if (static_cast<std::int64_t>(s.size()) > maxLen + 3) {
    return makeLine(std::string(prefix) + quote(s.substr(0, static_cast<std::size_t>(maxLen))) + "...");
  }
  return makeLine(std::string(prefix) + quote(s));
}

std::string quoteString(std::string_view s) {
  std::string qs = internal::literals::Quote(s);
  if (qs.size() == s.size() + 2) return qs;
  const bool rawValid = unicode::ValidUTF8(s) &&
                        unicode::AllRunes(s, [](char32_t r) { return r != U'`' && r != U'\n' && isPrintable(r); });
  if (rawValid) {
    std::string out = "`";
    out += s;
    out += '`';
    return out;
  }
  return qs;
}

std::string cppScalar(const reflect::Value& v, internal::naming::charType ct, reflect::Kind parentKind) {
  namespace naming = internal::naming;
  if (isEnum(v.Type())) {
    std::string name = v.CanInterface() ? cppEnumerator(v) : std::string();
    if (!name.empty()) return name;
    const std::string n = reflect::IsSignedInt(v.Kind()) ? cppInt(v.Int()) : cppUint(v.Uint());
    return fmt::format("static_cast<{}>({})", naming::CppTypeName(v.Type()), n);
  }
  std::string out;
  switch (v.Kind()) {
    case Kind::Bool: out = v.Bool() ? "true" : "false"; break;
    case Kind::Float32:
    case Kind::Float64: out = cppFloat(v.Float(), v.Kind() == Kind::Float32); break;
    case Kind::Complex64:
    case Kind::Complex128: {
      const std::complex<double> c = reflect::ComplexOf(v);
      const bool single = v.Kind() == Kind::Complex64;
      out = fmt::format("{{{}, {}}}", cppFloat(c.real(), single), cppFloat(c.imag(), single));
      break;
    }
    default:
      if (ct != naming::charType::none) {
        const auto c = reflect::IsSignedInt(v.Kind()) ? static_cast<std::uint32_t>(v.Int())
                                                       : static_cast<std::uint32_t>(v.Uint());
        out = naming::CharLiteral(ct, c);
      } else if (reflect::IsSignedInt(v.Kind())) {
        out = cppInt(v.Int());
      } else if (v.Kind() == Kind::Uintptr ||
                 (v.Kind() == Kind::Uint8 && (parentKind == Kind::Slice || parentKind == Kind::Array))) {
        out = literals::FormatHex(v.Uint());
      } else {
        out = cppUint(v.Uint());
      }
  }
  if (const char* unit = reflect::detail::opsOf(v.Type()).unit) out += unit;
  return out;
}

bool rawLinesFit(const std::vector<std::string_view>& lines) {
  return std::none_of(lines.begin(), lines.end(), [](std::string_view l) { return l.find(rawClose) != l.npos; });
}

std::string cppQuote(std::string_view s) {
  std::string out = "\"";
  while (!s.empty()) {
    const unicode::Decoded d = unicode::DecodeRune(s);
    const std::string_view ch = s.substr(0, static_cast<std::size_t>(d.size));
    s.remove_prefix(static_cast<std::size_t>(d.size));
    switch (d.rune) {
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\r': out += "\\r"; continue;
      default: break;
    }
    if (d.rune != unicode::RuneError && d.rune != U'\x7f' && unicode::IsPrint(d.rune)) {
      out += ch;
      continue;
    }
    for (char c : ch) out += fmt::format("\\{:03o}", static_cast<unsigned char>(c));
  }
  return out + "\"";
}

std::string cppText(std::string_view s, const reflect::Type* t) {
  std::string out = cppQuote(s);
  if (s.find('\0') == std::string_view::npos) return out;
  return out + (t != nullptr && internal::naming::CppTypeName(t) == "std::string_view" ? "sv" : "s");
}

std::string formatMapKey(const reflect::Value& v, bool disambiguate, pointerReferences& ptrs) {
  return formatMapKeyAs(v, disambiguate, false, internal::naming::charType::none, ptrs);
}

std::string formatCppMapKey(const reflect::Value& v, const reflect::Type* map, bool disambiguate,
                            pointerReferences& ptrs) {
  return formatMapKeyAs(v, disambiguate, true,
                        map != nullptr ? internal::naming::CharTypeOfArg(map, 0) : internal::naming::charType::none, ptrs);
}

std::string formatMapKeyAs(const reflect::Value& v, bool disambiguate, bool cpp, internal::naming::charType ct,
                           pointerReferences& ptrs) {
  formatSettings opts;
  opts.Cpp = cpp;
  opts.CppChar = static_cast<std::uint8_t>(ct);
  opts.DiffMode = diffIdentical;
  opts.TypeMode = elideType;
  opts.AvoidStringer = disambiguate;
  opts.PrintAddresses = disambiguate;
  opts.QualifiedNames = disambiguate;
  opts.VerbosityLevel = maxVerbosityPreset;
  opts.LimitVerbosity = true;
  textNodePtr s = formatValue(opts, v, Kind::Map, ptrs);
  if (!s) return {};
  return std::string(trimSpace(s->String()));
}

}  // namespace velk::internal::report
