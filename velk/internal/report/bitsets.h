// velk/internal/report/bitsets.h: long bitsets, cut when shown whole and in rows in a difference.
// internal; include velk/velk.h
//
// A bitset prints as one binary literal, bit 0 last. One of up to
// wholeBitSetBits bits always does; a longer one shown whole (removed,
// inserted, or as context) shows only the first wholeBitSetBits bits of its
// literal and "...", and its difference is drawn in rows of bitSetRowBits
// bits, each named by the bits it holds, the rows that differ as a removed
// and an inserted row, equal ones folded as in the other sequence forms:
//
//   std.bitset[1000000]{
//     ... // 999744 identical bits
//     0b0000000000000000000000000000000000000000000000000000000000000000, // bits 255..192
//     0b0000000000000000000000000000000000000000000000000000000000000000, // bits 191..128
//   - 0b0000000000000000000000000000000000000000000000000000000001000000, // bits 127..64
//   + 0b0000000000000000000000000000000000000000000000000000000000000000, // bits 127..64
//     0b0000000000000000000000000000000000000000000000000000000000000000, // bits 63..0
//   }
//
// In C++ the rows are adjacent string literals, which the bitset's
// constructor from a text reads: std::bitset<1000000>("..." "...").
#ifndef VELK_INTERNAL_REPORT_BITSETS_H_
#define VELK_INTERNAL_REPORT_BITSETS_H_

#include <cstdint>

#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/text.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::report {

// wholeBitSetBits is the most bits a bitset shows in one literal: the text
// limit of a difference. bitSetRowBits are the bits of a row, counted from
// bit 0, so that only the row of the highest bits may be shorter.
inline constexpr std::int64_t wholeBitSetBits = verbosityLimitsAt(diffVerbosity).textBytes;
inline constexpr std::int64_t bitSetRowBits = 64;

// isBitSet: t is a bitset (an array of bools compared and shown whole).
bool isBitSet(const reflect::Type* t);

// isLongBitSet: t is a bitset of more than wholeBitSetBits bits.
bool isLongBitSet(const reflect::Type* t);

// bitSetLiteral is the literal of bitset v, cut after wholeBitSetBits bits
// when it is longer.
std::string bitSetLiteral(const reflect::Value& v);

// formatBitSetRows draws the difference of the long bitsets x and y of type
// t in rows.
textNodePtr formatBitSetRows(const formatSettings& opts, const reflect::Type* t, const reflect::Value& x,
                             const reflect::Value& y);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_BITSETS_H_
