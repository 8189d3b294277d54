// velk/velkopts/ignore.h: the former path of velk/opts/ignore.h.
// deprecated: include velk/opts/ignore.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_IGNORE_H_
#define VELK_VELKOPTS_IGNORE_H_

#pragma message("velk/velkopts/ignore.h is deprecated: include velk/opts/ignore.h")
#include "velk/opts/ignore.h"

#endif  // VELK_VELKOPTS_IGNORE_H_
