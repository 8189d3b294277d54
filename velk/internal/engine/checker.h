// velk/internal/engine/checker.h: the other call of a determinism check.
// internal; include velk/velk.h
//
// The engine holds the user's functions to being deterministic, symmetric
// and thread-safe: at the calls its schedule picks (dynChecker), it makes
// the call twice, first apart from the walk, on another thread, then on
// the walk's own, and sets the two results against each other. This unit
// makes the call apart, on a long-lived thread of the calling thread's, so
// that a check costs a hand-over and not a thread's start:
//
//   auto [got, want] = checker::callTwice<bool>([&] { return f(y, x); }, [&] { return f(x, y); });
//   if (got != want) fail(...);
#ifndef VELK_INTERNAL_ENGINE_CHECKER_H_
#define VELK_INTERNAL_ENGINE_CHECKER_H_

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <string>
#include <thread>
#include <utility>

#include "velk/internal/variation/variation.h"

namespace velk::internal::engine {

// dynChecker is the schedule of the checks of one comparison, shared by all
// its user functions.
struct dynChecker {
  std::int64_t curr = 0, next = 0;
  // Next: whether this call is one to check (the 1st, 2nd, 4th... of
  // each run).
  bool Next() {
    bool ok = curr == next;
    if (ok) {
      curr = 0;
      ++next;
    }
    ++curr;
    return ok;
  }
  // Off: no call is checked (curr stays ahead of next, which stays 0).
  void Off() {
    curr = 1;
    next = 0;
  }
};

namespace checker {

// checkerThread is the other thread of the checks: one for each thread
// that checks, started at its first check. It runs one call at a time,
// while the thread that hands it over waits.
//
// A hand-over that went through a sleeping thread would cost two wake-ups
// (tens of microseconds each, far more on a loaded machine) for a call of
// a few nanoseconds, and the checks of one comparison come close together
// (the gaps of the schedule grow only by one call per check). So each side
// spins a little before it sleeps: the caller while its job runs, the
// checker between the jobs of one comparison, until the comparison says
// it is over (rest) or its budget runs out. The flags say who sleeps, so a
// side wakes the other only when it has to.
class checkerThread {
 public:
  checkerThread() = default;
  checkerThread(const checkerThread&) = delete;
  checkerThread& operator=(const checkerThread&) = delete;
  ~checkerThread();

  // The caller makes the job's call in call() and hands it over with run;
  // the job makes its result in result(), which the caller reads after.
  static constexpr std::size_t kCallBytes = 96, kResultBytes = 32;
  void* call() { return request_.call; }
  void* result() { return reply_.result; }

  // start starts the checker's thread, once: false where no thread can
  // start (the system's limits), so that the call is made another way.
  bool started() const { return thread_.joinable(); }
  bool start();

  // run calls job(call(), result()) on the checker's thread, started, and
  // returns when it is done.
  void run(void (*job)(void*, void*)) {
    request_.job = job;
    request_.resting.store(false, std::memory_order_relaxed);
    std::uint32_t n = post();
    awaitChange(reply_.done, n - 1, request_.callerAsleep, kCallerSpin);
  }

  // rest lets the checker sleep at once instead of spinning for a job that
  // will not come: the comparison that handed the jobs over has ended.
  void rest() { request_.resting.store(true, std::memory_order_relaxed); }

 private:
  using clock = std::chrono::steady_clock;
  static constexpr auto kCallerSpin = std::chrono::microseconds(100);
  static constexpr auto kCheckerSpin = std::chrono::milliseconds(1);

  void serve();

  std::uint32_t post() {
    std::uint32_t n = request_.posted.load(std::memory_order_relaxed) + 1;
    request_.posted.store(n, std::memory_order_seq_cst);
    if (reply_.checkerAsleep.load(std::memory_order_seq_cst)) request_.posted.notify_one();
    return n;
  }

  // awaitChange returns once a no longer holds old: it spins for at most
  // budget (less when *stopSpinning turns true), then sleeps. The store of
  // asleep and the other side's store of a are both sequentially
  // consistent, so one of the two sides sees the other's: either this side
  // sees the new value, or the other sees it asleep and wakes it.
  static void awaitChange(std::atomic<std::uint32_t>& a, std::uint32_t old, std::atomic<bool>& asleep,
                          clock::duration budget, const std::atomic<bool>* stopSpinning = nullptr) {
    auto deadline = clock::now() + budget;
    for (unsigned i = 1; a.load(std::memory_order_acquire) == old; ++i) {
      pause();
      if (i % 64 != 0) continue;
      if (clock::now() >= deadline) break;
      if (stopSpinning != nullptr && stopSpinning->load(std::memory_order_relaxed)) break;
    }
    while (a.load(std::memory_order_acquire) == old) {
      asleep.store(true, std::memory_order_seq_cst);
      if (a.load(std::memory_order_seq_cst) == old) a.wait(old, std::memory_order_acquire);
      asleep.store(false, std::memory_order_relaxed);
    }
  }

  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
  }

  // What the caller writes (the request: the job and its call) and what
  // the checker writes (the reply: its result) lie on lines of their own,
  // so that a hand-over moves the request's lines to the checker and the
  // reply's line back, and a side's spinning reads the other's line only
  // when it changed.
  struct alignas(64) requestLines {
    std::atomic<std::uint32_t> posted{0};
    std::atomic<bool> callerAsleep{false}, resting{false}, stop{false};
    void (*job)(void*, void*) = nullptr;
    alignas(16) unsigned char call[kCallBytes];
  } request_;
  struct alignas(64) replyLine {
    std::atomic<std::uint32_t> done{0};
    std::atomic<bool> checkerAsleep{false};
    alignas(16) unsigned char result[kResultBytes];
  } reply_;
  std::thread thread_;
};

// checkerOfThisThread is the calling thread's checker, made and started
// at its first check; none once the thread (or, for the main thread, the
// program) has let its storage go, for a check made by a destructor that
// runs after, or where its thread cannot start.
checkerThread* checkerOfThisThread();

// runApart runs job(call, result) where no checker can: on a thread
// started for the call, or, where no thread can start, on this one.
void runApart(void (*job)(void*, void*), void* call, void* result);

// outcome is what a call made apart gave: its result, or what it threw.
template <class T>
class outcome {
 public:
  explicit outcome(T v) : value_(std::move(v)), ok_(true) {}
  explicit outcome(std::exception_ptr e) : error_(std::move(e)), ok_(false) {}
  outcome(outcome&& o) noexcept : ok_(o.ok_) {
    if (ok_) ::new (&value_) T(std::move(o.value_));
    else ::new (&error_) std::exception_ptr(std::move(o.error_));
  }
  outcome& operator=(outcome&&) = delete;
  ~outcome() {
    if (ok_) value_.~T();
    else error_.~exception_ptr();
  }
  // get is the result, or throws again what the call threw.
  T get() && {
    if (!ok_) std::rethrow_exception(error_);
    return std::move(value_);
  }

 private:
  union {
    T value_;
    std::exception_ptr error_;
  };
  bool ok_;
};

// callApart runs call() once apart from the walk and gives its outcome.
// The checks of user functions set its result against that of a call on
// the walk's own thread: a function that answers otherwise the second
// time, on another thread, or (an Equal method, a comparer) with its
// arguments swapped is not deterministic, thread-safe or symmetric.
//
// The call is made on the calling thread's checker. Where it has none (a
// destructor of a thread-local or static object that compares after the
// thread's storage is gone, or no thread could start), a thread is started
// for the call: the check stays what it is, at the cost of a thread's
// start, in a part of a program's life where comparisons are few. Where
// no thread can start at all, the call is made on the calling thread: the
// check still sets two calls of the function against each other (its
// arguments swapped, for a predicate of two values), and only what a call
// on another thread would add, a function that depends on its thread, goes
// unseen; it never finds a fault that is not there.
template <class T, class F>
outcome<T> callApart(F call) {
  // The call is made with the overrides of the caller's thread, and with
  // the checks off (see callTwice).
  struct job {
    F call;
    variation::Overrides carried;
  };
  void (*run)(void*, void*) = [](void* p, void* r) {
    auto* jp = static_cast<job*>(p);
    variation::CarriedOverrides in(jp->carried);
    try {
      ::new (r) outcome<T>(jp->call());
    } catch (...) {
      ::new (r) outcome<T>(std::current_exception());
    }
  };
  auto take = [](void* r) {
    outcome<T>* made = std::launder(static_cast<outcome<T>*>(r));
    outcome<T> got = std::move(*made);
    made->~outcome();
    return got;
  };
  variation::Overrides carried = variation::CurrentOverrides();
  carried.checks = 0;
  checkerThread* checker = checkerOfThisThread();
  if (checker == nullptr) {
    job j{std::move(call), carried};
    alignas(outcome<T>) unsigned char result[sizeof(outcome<T>)];
    runApart(run, &j, result);
    return take(result);
  }
  // The call, with copies of what it reads, goes on the request's lines;
  // its outcome is made on the reply's.
  static_assert(sizeof(job) <= checkerThread::kCallBytes && alignof(job) <= 16);
  static_assert(sizeof(outcome<T>) <= checkerThread::kResultBytes && alignof(outcome<T>) <= 16);
  job* j = ::new (checker->call()) job{std::move(call), carried};
  checker->run(run);
  outcome<T> got = take(checker->result());
  j->~job();
  return got;
}

// callTwice makes the two calls of a check, `apart` (callApart) and then
// `here` on this thread, and gives their results (apart's first). What
// `here` throws goes on. What only `apart` threw is thrown again here once
// `here` has returned: the user's own exception, or a failure of a
// comparison the function made, reaches the caller as it would from a
// call that threw every time, instead of a verdict on the function.
//
// Comparisons made inside either call (a comparer that compares the parts
// of its values with velk::Equal) check nothing (variation::Checks is off
// there, and carried to whatever thread they continue on). What they
// decide is part of the result of the call being checked, which the check
// sets against the other call's: a function of theirs that answers
// otherwise is seen through that result wherever it changes it. Checking them
// again would make each level of a recursive comparer call the next one
// twice, 2^(d+1)-2 calls at depth d, with a checker thread for each level
// (the other call's comparisons would check on a checker of the checker's
// own); so a recursive comparer costs calls linear in its depth and one
// checker thread. The calls of such a function that are not checked
// (most of them) compare as any comparison does, checks included.
template <class T, class Apart, class Here>
std::pair<T, T> callTwice(Apart apart, Here here) {
  outcome<T> got = callApart<T>(std::move(apart));
  T want = [&] {
    variation::ScopedChecks off(false);
    return here();
  }();
  T first = std::move(got).get();
  return {std::move(first), std::move(want)};
}

// failNonDeterministic fails with "non-deterministic function detected:
// NAME" for the function of the demangled symbol.
[[noreturn]] void failNonDeterministic(const std::string& symbol);

// callChecked calls call(), a user's predicate whose arguments cannot be
// swapped (of one value, of a path, of a type, of a map entry), as the
// schedule dyn says: where it picks the call, twice, failing with the
// message of a function that answered otherwise the second time, named by
// symbol(). Velk's own functions (not `checked`) take their places in the
// schedule without a check, which could not fail.
//
// Both calls are made on this thread, with the checks of comparisons inside
// them off (as in callTwice). A path predicate is asked at every node, and
// on a machine with one or two free cores a hand-over to the checker's
// thread costs up to a millisecond where the call costs nanoseconds: the
// checks would make a filter by path a hundred times slower there. Two calls
// here find what the checks of these predicates are for, an answer that
// changes from one call to the next; only a predicate that answers by the
// thread it runs on goes unseen, as where no thread can start (callApart).
template <class F, class Symbol>
bool callChecked(dynChecker& dyn, F call, Symbol symbol, bool checked = true) {
  if (!dyn.Next() || !checked) return call();
  variation::ScopedChecks off(false);
  const bool got = call();
  const bool want = call();
  if (got != want) failNonDeterministic(symbol());
  return want;
}

// ScopedNoThreadStarts makes every start of a thread for the checks fail
// while it lives, as the system's limits would (a hook for tests).
class ScopedNoThreadStarts {
 public:
  ScopedNoThreadStarts();
  ~ScopedNoThreadStarts();
  ScopedNoThreadStarts(const ScopedNoThreadStarts&) = delete;
  ScopedNoThreadStarts& operator=(const ScopedNoThreadStarts&) = delete;
};

// rest tells this thread's checker, if it has one, that the checks of the
// comparison that made them are over: it may sleep now.
void rest();

}  // namespace checker
}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_CHECKER_H_
