// velk/internal/stack/stack.h: recursion at any depth.
// internal; include velk/velk.h
//
// The walk, the report and the layout recurse once per level of the values
// they visit, and users compare long linked lists. Recursive code calls
// Deep() at each level: while the thread's stack has room it calls the
// function directly; when the stack runs low it continues on a helper thread
// with a large stack, which keeps the caller's test overrides (variation.h),
// waits for it and carries its exception back.
//
//   void walk(Node* n) {
//     velk::internal::stack::Deep([&] { if (n->next) walk(n->next); });
//   }
#ifndef VELK_INTERNAL_STACK_STACK_H_
#define VELK_INTERNAL_STACK_STACK_H_

#include <optional>
#include <type_traits>
#include <utility>

namespace velk::internal::stack {

// low is true when the current thread's stack has less room left than one
// stretch of recursion may need.
bool low();

// runOnLargeStack runs fn(arg) on a new thread with a large stack, waits for
// it and rethrows what it threw. The test overrides of the start-up
// variations in force on the calling thread are in force there too. Where
// no thread can be started, not even with a smaller stack, it throws
// std::bad_alloc: the process is out of what deep recursion needs.
void runOnLargeStack(void (*fn)(void*), void* arg);

template <class F>
decltype(auto) Deep(F&& f) {
  if (!low()) return f();
  using R = decltype(f());
  if constexpr (std::is_void_v<R>) {
    runOnLargeStack([](void* p) { (*static_cast<std::remove_reference_t<F>*>(p))(); }, &f);
  } else {
    struct Call {
      std::remove_reference_t<F>* f;
      std::optional<R> result;
    } call{&f, std::nullopt};
    runOnLargeStack([](void* p) {
      auto* c = static_cast<Call*>(p);
      c->result.emplace((*c->f)());
    }, &call);
    return R(std::move(*call.result));
  }
}

}  // namespace velk::internal::stack

#endif  // VELK_INTERNAL_STACK_STACK_H_
