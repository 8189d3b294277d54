// velk/failure.h
//
// Failure is the one exception type velk throws. A comparison that meets
// misuse (an option it cannot use, a field it may not read, a user function
// that is not deterministic) or a broken internal invariant stops at once and
// throws a Failure whose what() is the message, exactly. Differences between
// the compared values are never failures: they are the returned report.
//
//   try {
//     std::string report = velk::Diff(want, got);
//   } catch (const velk::Failure& f) {
//     std::cerr << f.what() << "\n";
//   }
#ifndef VELK_FAILURE_H_
#define VELK_FAILURE_H_

// Failure is defined in velk/internal/core/failure.h, where every part of
// the library that aborts finds it.
#include "velk/internal/core/failure.h"

#endif  // VELK_FAILURE_H_
