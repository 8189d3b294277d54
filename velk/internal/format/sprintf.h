// velk/internal/format/sprintf.h
//
// internal; include velk/velk.h
//
// Sprintf, the printf-like formatting of reports and messages. The verbs:
//
//   %v   the default form: texts as they are, integers in decimal, true or
//        false, floats and complex numbers as float.h prints them
//   %d   integers in decimal           %x   integers (and texts) in lower hex
//   %c   a character's UTF-8 bytes     %s   a text
//   %q   a text double-quoted          %T   the dynamic type name
//   %#v  a literal form: texts quoted, numbers as %v
//   %%   a percent sign
//
// Flags '#', '0' and '+' and a width may stand between "%" and the verb
// ("%08x", "%+d"). Misuse never throws: a verb that does not apply prints
// "%!z(type=value)", a missing argument "%!v(MISSING)", surplus arguments
// "%!(EXTRA type=value, ...)", a lone trailing "%" "%!(NOVERB)", and an
// absurd width "%!(BADWIDTH)".
//
//   Sprintf("%s at %#v: %d", "oops", "x", 3)  // "oops at \"x\": 3"
//   Sprintf("0x%04x", 255u)                   // "0x00ff"
//   Sprintf("%T %v", 1.5f, 1e6)               // "float32 1e+06"
#ifndef VELK_INTERNAL_FORMAT_SPRINTF_H_
#define VELK_INTERNAL_FORMAT_SPRINTF_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "velk/internal/format/arg.h"

namespace velk::internal::format {

// AppendSprintf appends `format` with its verbs replaced by `args`.
void AppendSprintf(std::string& out, std::string_view format, std::initializer_list<Arg> args);

// Sprintf returns `format` with its verbs replaced by `args`.
std::string Sprintf(std::string_view format, std::initializer_list<Arg> args);

// Sprintf with the arguments given one by one.
template <class... A>
std::string Sprintf(std::string_view format, const A&... args) {
  return Sprintf(format, {Arg(args)...});
}

}  // namespace velk::internal::format

#endif  // VELK_INTERNAL_FORMAT_SPRINTF_H_
