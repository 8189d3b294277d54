/*
 * Formats an unsigned number as hex, widening it by whole bytes.
 */
#include "velk/internal/format/hex.h"

#include <fmt/format.h>

namespace velk::internal::format {

std::string FormatHex(std::uint64_t u) {
  // Starting at two makes 0 print as 0x00; stopping at 16 avoids a shift by 64, which is
  // undefined.
  int digits = 2;
  while (digits < 16 && (u >> (4 * digits)) != 0) digits += 2;
  return fmt::format("0x{:0{}x}", u, digits);
}

}  // namespace velk::internal::format
