// velk/velkopts/equate.h: the former path of velk/opts/equate.h.
// deprecated: include velk/opts/equate.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_EQUATE_H_
#define VELK_VELKOPTS_EQUATE_H_

#pragma message("velk/velkopts/equate.h is deprecated: include velk/opts/equate.h")
#include "velk/opts/equate.h"

#endif  // VELK_VELKOPTS_EQUATE_H_
