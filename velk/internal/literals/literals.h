// velk/internal/literals/literals.h
//
// internal; include velk/velk.h
//
// The notation of texts and numbers in one include: quoting (quote.h) and
// the forms of floats, complex numbers (float.h) and hex (hex.h). Messages
// are built with fmt::format around these, and print velk's own types
// through the formatters of velk/fmt.h.
//
//   std::string s = fmt::format("{} = {}", Quote("k"), FormatFloat64(0.5));  // "\"k\" = 0.5"
#ifndef VELK_INTERNAL_LITERALS_LITERALS_H_
#define VELK_INTERNAL_LITERALS_LITERALS_H_

#include "velk/internal/literals/float.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/literals/quote.h"

#endif  // VELK_INTERNAL_LITERALS_LITERALS_H_
