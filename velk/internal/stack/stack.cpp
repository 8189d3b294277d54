#include "velk/internal/stack/stack.h"

#include <pthread.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>

#include "velk/internal/variation/variation.h"

namespace velk::internal::stack {

namespace {

// Room kept free below the point where low() turns true: enough for the
// deepest stretch between two checks, with sanitizer-sized frames.
constexpr std::size_t reserve = 1u << 20;
// Each helper thread's stack. Deeper recursion hops again to another thread;
// staying below 64 MiB keeps AddressSanitizer's cleanup of unwound frames
// working when an exception crosses them.
constexpr std::size_t largeStack = std::size_t(56) << 20;
// The smallest stack tried where the large one cannot be had: a few times
// the reserve, so that a thread still gets work done before it hops.
constexpr std::size_t minimumStack = 4 * reserve;

#if defined(__SANITIZE_THREAD__)
#define VELK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELK_THREAD_SANITIZER 1
#endif
#endif

// ThreadSanitizer follows each thread's calls on a shadow stack of its own,
// which holds far fewer frames than the real stack: under it, each thread
// uses only a little of its stack before the recursion moves on.
#ifdef VELK_THREAD_SANITIZER
constexpr std::size_t maxUse = std::size_t(2) << 20;
#else
constexpr std::size_t maxUse = ~std::size_t(0);
#endif

std::uintptr_t computeLimit() {
  pthread_attr_t attr;
  void* addr = nullptr;
  std::size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  if (addr == nullptr || size <= 2 * reserve) return 0;
  std::uintptr_t bottom = reinterpret_cast<std::uintptr_t>(addr) + reserve;
  std::uintptr_t top = reinterpret_cast<std::uintptr_t>(addr) + size;
  return size - reserve > maxUse ? top - maxUse : bottom;
}

thread_local std::uintptr_t limit = computeLimit();

struct Task {
  void (*fn)(void*);
  void* arg;
  variation::Overrides overrides;  // the caller's, in force on the helper thread too
  std::exception_ptr error;
};

void* trampoline(void* p) {
  auto* t = static_cast<Task*>(p);
  variation::CarriedOverrides carried(t->overrides);
  try {
    t->fn(t->arg);
  } catch (...) {
    t->error = std::current_exception();
  }
  return nullptr;
}

}  // namespace

bool low() {
  // The frame address, not a local's: sanitizers may keep locals elsewhere.
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  return here < limit;
}

void runOnLargeStack(void (*fn)(void*), void* arg) {
  Task task{fn, arg, variation::CurrentOverrides(), nullptr};
  // A thread the system cannot give the large stack may still start with a
  // smaller one (each thread knows its own stack's limit, so the recursion
  // only hops more often). Where none starts, the process is out of the
  // memory or threads that deep recursion needs: that is reported as memory
  // running out, not as an error of velk's own.
  pthread_t thread;
  int rc = EAGAIN;
  for (std::size_t size = largeStack; rc != 0 && size >= minimumStack; size /= 2) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, size);
    rc = pthread_create(&thread, &attr, &trampoline, &task);
    pthread_attr_destroy(&attr);
  }
  if (rc != 0) throw std::bad_alloc();
  pthread_join(thread, nullptr);
  if (task.error) std::rethrow_exception(task.error);
}

}  // namespace velk::internal::stack
