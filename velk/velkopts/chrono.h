// velk/velkopts/chrono.h: the former path of velk/opts/chrono.h.
// deprecated: include velk/opts/chrono.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_CHRONO_H_
#define VELK_VELKOPTS_CHRONO_H_

#pragma message("velk/velkopts/chrono.h is deprecated: include velk/opts/chrono.h")
#include "velk/opts/chrono.h"

#endif  // VELK_VELKOPTS_CHRONO_H_
