/*
 * Prints an unsigned number in hex, zero-filled to an even count of digits.
 */
#include "velk/internal/literals/hex.h"

#include <fmt/format.h>

namespace velk::internal::literals {

std::string FormatHex(std::uint64_t u) {
  // The limit of 16 keeps the shift below 64, beyond which it is undefined.
  int digits = 2;
  while (digits < 16 && (u >> (4 * digits)) != 0) digits += 2;
  return fmt::format("0x{:0{}x}", u, digits);
}

}  // namespace velk::internal::literals
