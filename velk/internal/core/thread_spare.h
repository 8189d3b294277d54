// velk/internal/core/thread_spare.h: what a thread keeps from one comparison for its next.
// internal; include velk/velk.h
//
// Storage that a comparison grows (edit scripts, report nodes) would go
// back to the system when it returns, and the next comparison of large
// values would have its pages zeroed and mapped anew. A thread keeps some
// of it instead, in its spare of each kind:
//
//   if (spareScripts* s = threadSpare<spareScripts>()) { ... }
#ifndef VELK_INTERNAL_CORE_THREAD_SPARE_H_
#define VELK_INTERNAL_CORE_THREAD_SPARE_H_

namespace velk::internal {

// threadSpare is this thread's T; none once the thread (or, for the main
// thread, the program) has let it go, for a comparison made by a
// destructor that runs after (a flag with nothing to destroy outlives
// every object of the thread).
template <class T>
T* threadSpare() {
  thread_local bool gone = false;
  struct holder {
    T value;
    ~holder() { gone = true; }
  };
  if (gone) return nullptr;
  thread_local holder h;
  return &h.value;
}

}  // namespace velk::internal

#endif  // VELK_INTERNAL_CORE_THREAD_SPARE_H_
