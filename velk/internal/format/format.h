// velk/internal/format/format.h
//
// internal; include velk/velk.h
//
// The whole text formatting facility in one include: quoting (quote.h),
// number notation (float.h, hex.h) and Sprintf with its arguments (sprintf.h).
//
//   std::string s = Sprintf("%s = %v", Quote("k"), 0.5);  // "\"k\" = 0.5"
#ifndef VELK_INTERNAL_FORMAT_FORMAT_H_
#define VELK_INTERNAL_FORMAT_FORMAT_H_

#include "velk/internal/format/arg.h"
#include "velk/internal/format/float.h"
#include "velk/internal/format/hex.h"
#include "velk/internal/format/quote.h"
#include "velk/internal/format/sprintf.h"

#endif  // VELK_INTERNAL_FORMAT_FORMAT_H_
