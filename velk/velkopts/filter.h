// velk/velkopts/filter.h: the former path of velk/opts/filter.h.
// deprecated: include velk/opts/filter.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_FILTER_H_
#define VELK_VELKOPTS_FILTER_H_

#pragma message("velk/velkopts/filter.h is deprecated: include velk/opts/filter.h")
#include "velk/opts/filter.h"

#endif  // VELK_VELKOPTS_FILTER_H_
