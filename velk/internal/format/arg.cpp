/*
 * Prints one Sprintf argument for one parsed verb. AppendArg notes where its text begins, lets
 * appendUnpadded write it by kind and verb, and then has pad widen just that part of the string. A
 * kind and verb that do not fit together yield the bad-verb form, which is not padded. Custom
 * arguments print through their own callback, including their type name.
 */
#include "velk/internal/format/arg.h"

#include <fmt/format.h>

#include <iterator>

#include "velk/internal/format/float.h"
#include "velk/internal/format/quote.h"
#include "velk/internal/unicode/unicode.h"

namespace velk::internal::format {
namespace {

// Used for the value inside a bad-verb form, so the flags and width of the failed conversion do
// not reach it.
constexpr Verb plainV{'v', false, false, false, 0};

bool inVerbTable(char verb) { return std::string_view("vdxcsqT").find(verb) != std::string_view::npos; }

void appendSign(std::string& out, bool negative, bool plus) {
  if (negative) {
    out.push_back('-');
  } else if (plus) {
    out.push_back('+');
  }
}

// appendInteger writes the magnitude `u` with the sign `negative`; the
// magnitude is unsigned so that the most negative value has one too.
bool appendInteger(std::string& out, const Verb& verb, bool negative, std::uint64_t u) {
  auto it = std::back_inserter(out);
  switch (verb.verb) {
    case 'v':
    case 'd':
      appendSign(out, negative, verb.plus);
      fmt::format_to(it, "{}", u);
      return true;
    case 'x':
      appendSign(out, negative, verb.plus);
      if (verb.sharp) out += "0x";
      fmt::format_to(it, "{:x}", u);
      return true;
    default:
      return false;
  }
}

// appendUnpadded writes `arg` for `verb`; false when the verb does not apply.
bool appendUnpadded(std::string& out, const Verb& verb, const Arg& arg) {
  // Custom is left out because its typeName_ is null; its callback answers 'T' below.
  if (verb.verb == 'T' && arg.kind() != Arg::Kind::custom) {
    arg.AppendTypeName(out);
    return true;
  }
  switch (arg.kind()) {
    case Arg::Kind::custom:
      if (!inVerbTable(verb.verb)) return false;
      arg.custom().append(out, arg.custom().object, verb);
      return true;
    case Arg::Kind::text:
      switch (verb.verb) {
        case 'v':
          if (verb.sharp) {
            AppendQuoted(out, arg.text());
          } else {
            out += arg.text();
          }
          return true;
        case 's':
          out += arg.text();
          return true;
        case 'q':
          AppendQuoted(out, arg.text());
          return true;
        case 'x':
          if (verb.sharp) out += "0x";
          // The cast keeps a byte from 0x80 up at two digits where char is signed: 0xC3 prints as
          // c3.
          for (const char c : arg.text()) fmt::format_to(std::back_inserter(out), "{:02x}", static_cast<unsigned char>(c));
          return true;
        default:
          return false;
      }
    case Arg::Kind::boolean:
      if (verb.verb != 'v') return false;
      out += arg.boolean() ? "true" : "false";
      return true;
    case Arg::Kind::signedInt:
    case Arg::Kind::unsignedInt:
    case Arg::Kind::rune: {
      bool negative = false;
      std::uint64_t u;
      if (arg.kind() == Arg::Kind::unsignedInt) {
        u = arg.unsignedInt();
      } else {
        // A Rune is read as an int32, so 0xFFFFFFFF counts as -1.
        const std::int64_t i = arg.kind() == Arg::Kind::rune ? static_cast<std::int32_t>(arg.rune()) : arg.signedInt();
        negative = i < 0;
        // Negating in unsigned arithmetic wraps where a signed negation would overflow: -5 gives
        // 5, and the lowest int64 gives 2^63.
        u = negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
      }
      if (verb.verb == 'c') {
        // Negative or too large code points become U+FFFD through AppendRune.
        unicode::AppendRune(out, negative || u > 0x10FFFF ? unicode::RuneError : static_cast<char32_t>(u));
        return true;
      }
      return appendInteger(out, verb, negative, u);
    }
    case Arg::Kind::float32:
      if (verb.verb != 'v') return false;
      AppendFloat32(out, arg.float32(), verb.plus);
      return true;
    case Arg::Kind::float64:
      if (verb.verb != 'v') return false;
      AppendFloat64(out, arg.float64(), verb.plus);
      return true;
    case Arg::Kind::complex64:
      if (verb.verb != 'v') return false;
      AppendComplex64(out, arg.complex64());
      return true;
    case Arg::Kind::complex128:
      if (verb.verb != 'v') return false;
      AppendComplex128(out, arg.complex128());
      return true;
  }
  return false;
}

bool isNumber(Arg::Kind k) {
  return k == Arg::Kind::signedInt || k == Arg::Kind::unsignedInt || k == Arg::Kind::rune ||
         k == Arg::Kind::float32 || k == Arg::Kind::float64;
}

// pad widens the text from `start` to `verb.width` characters. Numbers take
// zeros after their sign and "0x" under the '0' flag; Inf and NaN, like all
// other texts, take spaces in front.
void pad(std::string& out, std::size_t start, const Verb& verb, const Arg& arg) {
  if (verb.width <= 0) return;
  // The width counts characters, not bytes, so a two-byte é fills one place.
  const std::size_t have = unicode::RuneCount(std::string_view(out).substr(start));
  const auto want = static_cast<std::size_t>(verb.width);
  if (have >= want) return;
  std::size_t at = start;
  char fill = ' ';
  // %c yields a character even when the argument is a number, so it takes spaces.
  if (verb.zero && isNumber(arg.kind()) && verb.verb != 'c') {
    std::size_t digits = start;
    if (digits < out.size() && (out[digits] == '-' || out[digits] == '+')) ++digits;
    // The zeros go behind the sign and the prefix: -5 at width 5 becomes -0005, and 0xff at width
    // 8 becomes 0x0000ff.
    if (out.compare(digits, 2, "0x") == 0) digits += 2;
    if (digits < out.size() && out[digits] != 'I' && out[digits] != 'N') {
      at = digits;
      fill = '0';
    }
  }
  out.insert(at, want - have, fill);
}

}  // namespace

void Arg::AppendTypeName(std::string& out) const {
  if (kind_ == Kind::custom) {
    custom_.append(out, custom_.object, Verb{'T', false, false, false, 0});
  } else {
    out += typeName_;
  }
}

void AppendBadVerb(std::string& out, char32_t verb, const Arg& arg) {
  out += "%!";
  unicode::AppendRune(out, verb);
  out.push_back('(');
  arg.AppendTypeName(out);
  out.push_back('=');
  // Each kind accepts a plain 'v', so the result needs no check.
  appendUnpadded(out, plainV, arg);
  out.push_back(')');
}

void AppendArg(std::string& out, const Verb& verb, const Arg& arg) {
  // out may already hold earlier text, which neither the padding nor the reset below may touch.
  const std::size_t start = out.size();
  if (!appendUnpadded(out, verb, arg)) {
    out.resize(start);
    // The cast stops a char with its high bit set from being sign-extended into a huge code point.
    // As an example of the form, %s of the int 5 gives %!s(int=5).
    AppendBadVerb(out, static_cast<unsigned char>(verb.verb), arg);
    return;
  }
  pad(out, start, verb, arg);
}

}  // namespace velk::internal::format
