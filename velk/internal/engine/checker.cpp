#include "velk/internal/engine/checker.h"

#include <memory>

#include <pthread.h>

namespace velk::internal::engine::checker {

checkerThread::~checkerThread() {
  if (!thread_.joinable()) return;
  request_.stop.store(true, std::memory_order_relaxed);
  post();
  thread_.join();
}

void checkerThread::start() { thread_ = std::thread([this] { serve(); }); }

void checkerThread::serve() {
  std::uint32_t seen = 0;
  for (;;) {
    awaitChange(request_.posted, seen, reply_.checkerAsleep, kCheckerSpin, &request_.resting);
    seen = request_.posted.load(std::memory_order_acquire);
    if (request_.stop.load(std::memory_order_relaxed)) return;
    request_.job(request_.call, reply_.result);
    reply_.done.store(seen, std::memory_order_seq_cst);
    if (request_.callerAsleep.load(std::memory_order_seq_cst)) reply_.done.notify_one();
  }
}

namespace {

// A process made by fork has none of its parent's threads: there the
// inherited checker is left alone (its thread and its flags belong to the
// parent) and a new one is made. A fork is told by a count the child adds
// to (forks), not by asking the process's id at each check, which would
// cost a system call.
std::atomic<unsigned> forks{0};

struct checkerOfThread {
  std::unique_ptr<checkerThread> checker;
  unsigned generation = 0;  // forks when the checker was made
  bool current() const { return checker != nullptr && generation == forks.load(std::memory_order_relaxed); }
};
thread_local checkerOfThread thisThreads;

}  // namespace

checkerThread& checkerOfThisThread() {
  [[maybe_unused]] static const int counted =
      pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); });
  if (thisThreads.checker != nullptr && !thisThreads.current()) static_cast<void>(thisThreads.checker.release());
  if (thisThreads.checker == nullptr) {
    thisThreads.checker = std::make_unique<checkerThread>();
    thisThreads.generation = forks.load(std::memory_order_relaxed);
  }
  return *thisThreads.checker;
}

void rest() {
  if (thisThreads.current()) thisThreads.checker->rest();
}

}  // namespace velk::internal::engine::checker
