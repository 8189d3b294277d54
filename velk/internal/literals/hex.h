// velk/internal/literals/hex.h
//
// internal; include velk/velk.h
//
// The hex notation of unsigned numbers and addresses in reports: "0x" and
// lower-case digits, zero-filled to whole bytes.
//
//   FormatHex(10);   // "0x0a"
//   FormatHex(256);  // "0x0100"
#ifndef VELK_INTERNAL_LITERALS_HEX_H_
#define VELK_INTERNAL_LITERALS_HEX_H_

#include <cstdint>
#include <string>

namespace velk::internal::literals {

// FormatHex is "0x" and u in lower hex, zero-filled to whole bytes.
std::string FormatHex(std::uint64_t u);

}  // namespace velk::internal::literals

#endif  // VELK_INTERNAL_LITERALS_HEX_H_
