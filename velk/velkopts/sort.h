// velk/velkopts/sort.h: the former path of velk/opts/sort.h.
// deprecated: include velk/opts/sort.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_SORT_H_
#define VELK_VELKOPTS_SORT_H_

#pragma message("velk/velkopts/sort.h is deprecated: include velk/opts/sort.h")
#include "velk/opts/sort.h"

#endif  // VELK_VELKOPTS_SORT_H_
