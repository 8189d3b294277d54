#include "velk/internal/engine/checker.h"

#include <fmt/core.h>

#include <memory>
#include <system_error>

#include <pthread.h>

#include "velk/internal/core/failure.h"
#include "velk/internal/naming/function_name.h"
#include "velk/internal/core/thread_spare.h"

namespace velk::internal::engine::checker {

checkerThread::~checkerThread() {
  if (!thread_.joinable()) return;
  request_.stop.store(true, std::memory_order_relaxed);
  post();
  thread_.join();
}

namespace {

// noThreadStarts counts the ScopedNoThreadStarts alive.
std::atomic<int> noThreadStarts{0};

}  // namespace

ScopedNoThreadStarts::ScopedNoThreadStarts() { noThreadStarts.fetch_add(1); }

ScopedNoThreadStarts::~ScopedNoThreadStarts() { noThreadStarts.fetch_sub(1); }

bool checkerThread::start() {
  try {
    if (noThreadStarts.load() > 0) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    thread_ = std::thread([this] { serve(); });
    return true;
  } catch (...) {
    // std::system_error at the system's limits (or no memory for the
    // thread): the call is made another way, and nothing of this leaves.
    return false;
  }
}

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

struct apartCall {
  void (*job)(void*, void*);
  void* call;
  void* result;
};

void* runApartCall(void* p) {
  auto* c = static_cast<apartCall*>(p);
  c->job(c->call, c->result);
  return nullptr;
}

}  // namespace

checkerThread* checkerOfThisThread() {
  [[maybe_unused]] static const int counted =
      pthread_atfork(nullptr, nullptr, [] { forks.fetch_add(1, std::memory_order_relaxed); });
  checkerOfThread* mine = internal::threadSpare<checkerOfThread>();
  if (mine == nullptr) return nullptr;
  if (mine->checker != nullptr && !mine->current()) static_cast<void>(mine->checker.release());
  if (mine->checker == nullptr) {
    mine->checker = std::make_unique<checkerThread>();
    mine->generation = forks.load(std::memory_order_relaxed);
  }
  if (!mine->checker->started() && !mine->checker->start()) return nullptr;
  return mine->checker.get();
}

void runApart(void (*job)(void*, void*), void* call, void* result) {
  apartCall c{job, call, result};
  pthread_t thread;
  if (noThreadStarts.load() == 0 && pthread_create(&thread, nullptr, &runApartCall, &c) == 0) {
    pthread_join(thread, nullptr);
    return;
  }
  job(call, result);
}

void failNonDeterministic(const std::string& symbol) {
  fail(fmt::format("non-deterministic function detected: {}", naming::NameOfSymbol(symbol)));
}

void rest() {
  checkerOfThread* mine = internal::threadSpare<checkerOfThread>();
  if (mine != nullptr && mine->current()) mine->checker->rest();
}

}  // namespace velk::internal::engine::checker
