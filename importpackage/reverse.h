// importpackage/reverse.h
//
// ReverseRunes turns a text around code point by code point, so a character
// written in several bytes keeps its byte order. Bytes that are not part of
// well-formed UTF-8 each count as one U+FFFD.
//
//   ReverseRunes("!oG ,olleH");  // "Hello, Go!"
//   ReverseRunes("a\u00e9");     // "\u00e9a"
#ifndef IMPORTPACKAGE_REVERSE_H_
#define IMPORTPACKAGE_REVERSE_H_

#include <string>
#include <string_view>

namespace importpackage {

// ReverseRunes returns s with the order of its code points reversed. Each
// byte that does not start a well-formed UTF-8 sequence (a stray continuation
// byte, 0xF8-0xFF, a cut-short or overlong sequence, a surrogate, a value
// above U+10FFFF) becomes its own U+FFFD, encoded as EF BF BD.
std::string ReverseRunes(std::string_view s);

}  // namespace importpackage

#endif  // IMPORTPACKAGE_REVERSE_H_
