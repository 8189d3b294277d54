// velk/velkopts/transform.h: the former path of velk/opts/transform.h.
// deprecated: include velk/opts/transform.h; this header goes in the next release.
#ifndef VELK_VELKOPTS_TRANSFORM_H_
#define VELK_VELKOPTS_TRANSFORM_H_

#pragma message("velk/velkopts/transform.h is deprecated: include velk/opts/transform.h")
#include "velk/opts/transform.h"

#endif  // VELK_VELKOPTS_TRANSFORM_H_
