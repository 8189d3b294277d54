// velk/velkopts.h: the former path of velk/opts.h.
// deprecated: include velk/opts.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_H_
#define VELK_VELKOPTS_H_

#pragma message("velk/velkopts.h is deprecated: include velk/opts.h")
#include "velk/opts.h"

#endif  // VELK_VELKOPTS_H_
