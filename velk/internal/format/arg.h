// velk/internal/format/arg.h
//
// internal; include velk/velk.h
//
// The arguments of Sprintf. An Arg is a small type-erased view of one
// argument: a text, a truth value, an integer, a float or complex number, a
// character (Rune) or a Custom printer through which the higher layers (type
// descriptors, values, paths) print themselves. It remembers the dynamic type
// name that %T shows. An Arg views its argument; it must not outlive it.
//
//   struct Point { int x, y; };
//   void appendPoint(std::string& out, const void* p, const Verb& verb) {
//     const auto& pt = *static_cast<const Point*>(p);
//     out += verb.verb == 'T' ? "demo.Point" : fmt::format("{{{} {}}}", pt.x, pt.y);
//   }
//   Point p{1, 2};
//   Sprintf("%v at %d", Custom{&p, appendPoint}, 3);  // "{1 2} at 3"
#ifndef VELK_INTERNAL_FORMAT_ARG_H_
#define VELK_INTERNAL_FORMAT_ARG_H_

#include <complex>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velk::internal::format {

// Verb is one parsed conversion such as "%v", "%#v", "%08x" or "%+d".
struct Verb {
  char verb;   // the conversion letter: 'v', 'd', 'x', 'c', 's', 'q', 'T'
  bool sharp;  // '#'
  bool zero;   // '0': pad numbers with zeros instead of spaces
  bool plus;   // '+': always print a sign
  int width;   // minimum width in characters; 0 for none
};

// Custom prints an object of a higher layer. `append` is called with the
// parsed verb for every conversion of the verb table (v, d, x, c, s, q, T,
// with their flags, %#v included) and appends the object's text for it; a
// conversion outside the table is printed by Sprintf as a bad verb, from the
// object's %T and %v forms. Sprintf pads the appended text with spaces up to
// `verb.width` when it is shorter, so `append` may ignore the width.
struct Custom {
  const void* object;
  void (*append)(std::string& out, const void* object, const Verb& verb);
};

// Rune is a character argument: %c prints its UTF-8 bytes; other verbs treat
// it as an int32.
struct Rune {
  char32_t r;
};

// Arg is one argument of Sprintf, built implicitly from the supported types.
// Type names for %T: string, bool, int8, int16, int, int64 (signed char,
// short, int, long and long long), uint8 (char, unsigned char, char8_t,
// std::byte), uint16 (unsigned short, char16_t), uint, uint64 (unsigned long
// and unsigned long long), int32 (char32_t, wchar_t, Rune), float32, float64,
// complex64, complex128.
class Arg {
 public:
  enum class Kind { text, boolean, signedInt, unsignedInt, float32, float64, complex64, complex128, rune, custom };

  Arg(const std::string& s) : kind_(Kind::text), typeName_("string"), text_(s) {}
  Arg(std::string_view s) : kind_(Kind::text), typeName_("string"), text_(s) {}
  Arg(const char* s) : kind_(Kind::text), typeName_("string"), text_(s ? s : "") {}
  Arg(char* s) : Arg(static_cast<const char*>(s)) {}
  Arg(bool b) : kind_(Kind::boolean), typeName_("bool"), bool_(b) {}

  Arg(signed char v) : Arg(SignedTag{}, "int8", v) {}
  Arg(short v) : Arg(SignedTag{}, "int16", v) {}
  Arg(int v) : Arg(SignedTag{}, "int", v) {}
  Arg(long v) : Arg(SignedTag{}, "int64", v) {}
  Arg(long long v) : Arg(SignedTag{}, "int64", v) {}
  Arg(char32_t v) : Arg(SignedTag{}, "int32", static_cast<std::int32_t>(v)) {}
  Arg(wchar_t v) : Arg(SignedTag{}, "int32", static_cast<std::int32_t>(v)) {}

  Arg(char v) : Arg(UnsignedTag{}, "uint8", static_cast<unsigned char>(v)) {}
  Arg(unsigned char v) : Arg(UnsignedTag{}, "uint8", v) {}
  Arg(char8_t v) : Arg(UnsignedTag{}, "uint8", v) {}
  Arg(std::byte v) : Arg(UnsignedTag{}, "uint8", static_cast<unsigned char>(v)) {}
  Arg(unsigned short v) : Arg(UnsignedTag{}, "uint16", v) {}
  Arg(char16_t v) : Arg(UnsignedTag{}, "uint16", v) {}
  Arg(unsigned v) : Arg(UnsignedTag{}, "uint", v) {}
  Arg(unsigned long v) : Arg(UnsignedTag{}, "uint64", v) {}
  Arg(unsigned long long v) : Arg(UnsignedTag{}, "uint64", v) {}

  Arg(float v) : kind_(Kind::float32), typeName_("float32"), float32_(v) {}
  Arg(double v) : kind_(Kind::float64), typeName_("float64"), float64_(v) {}
  Arg(std::complex<float> v) : kind_(Kind::complex64), typeName_("complex64"), complex64_(v) {}
  Arg(std::complex<double> v) : kind_(Kind::complex128), typeName_("complex128"), complex128_(v) {}
  Arg(Rune v) : kind_(Kind::rune), typeName_("int32"), rune_(v.r) {}
  Arg(Custom v) : kind_(Kind::custom), typeName_(nullptr), custom_(v) {}

  // Any other pointer would silently become a bool; refuse it instead.
  template <class T>
  Arg(T*) = delete;

  Kind kind() const { return kind_; }

  // AppendTypeName appends the dynamic type name that %T shows.
  void AppendTypeName(std::string& out) const;

  // The held value; only the accessor of kind() is meaningful.
  std::string_view text() const { return text_; }
  bool boolean() const { return bool_; }
  std::int64_t signedInt() const { return signed_; }
  std::uint64_t unsignedInt() const { return unsigned_; }
  float float32() const { return float32_; }
  double float64() const { return float64_; }
  std::complex<float> complex64() const { return complex64_; }
  std::complex<double> complex128() const { return complex128_; }
  char32_t rune() const { return rune_; }
  const Custom& custom() const { return custom_; }

 private:
  struct SignedTag {};
  struct UnsignedTag {};
  Arg(SignedTag, const char* typeName, std::int64_t v) : kind_(Kind::signedInt), typeName_(typeName), signed_(v) {}
  Arg(UnsignedTag, const char* typeName, std::uint64_t v)
      : kind_(Kind::unsignedInt), typeName_(typeName), unsigned_(v) {}

  Kind kind_;
  const char* typeName_;  // null for Custom, which names itself
  union {
    std::string_view text_;
    bool bool_;
    std::int64_t signed_;
    std::uint64_t unsigned_;
    float float32_;
    double float64_;
    std::complex<float> complex64_;
    std::complex<double> complex128_;
    char32_t rune_;
    Custom custom_;
  };
};

// AppendArg appends `arg` as `verb` prints it, padded to `verb.width`; a verb
// that does not apply to the argument appends the bad-verb form
// "%!z(type=value)".
void AppendArg(std::string& out, const Verb& verb, const Arg& arg);

// AppendBadVerb appends "%!" `verb` "(" the %T form "=" the %v form ")", the
// form of a conversion that does not apply to `arg`. Custom printers use it
// for verbs they do not support (never for 'v' or 'T', which it calls back).
void AppendBadVerb(std::string& out, char32_t verb, const Arg& arg);

}  // namespace velk::internal::format

#endif  // VELK_INTERNAL_FORMAT_ARG_H_
