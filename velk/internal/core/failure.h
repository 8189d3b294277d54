// velk/internal/core/failure.h: the exception type, and how velk throws it.
// internal; do not include directly: include velk/failure.h
//
// Every layer of velk aborts through fail() and assertionFailure(), so the
// type lives at the bottom of the library, below every other part.
#ifndef VELK_INTERNAL_CORE_FAILURE_H_
#define VELK_INTERNAL_CORE_FAILURE_H_

#include <exception>
#include <string>
#include <utility>

namespace velk {

// Failure carries the message of an aborted comparison.
class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  [[deprecated("use Failure::Message()")]] const std::string& message() const noexcept { return message_; }

 private:
  std::string message_;
};

namespace internal {

// fail aborts the current comparison with `message`.
[[noreturn]] inline void fail(std::string message) { throw Failure(std::move(message)); }

// assertionFailure aborts on a broken internal invariant; every invariant
// shares this one message.
[[noreturn]] inline void assertionFailure() { fail("assertion failure"); }

}  // namespace internal
}  // namespace velk

#endif  // VELK_INTERNAL_CORE_FAILURE_H_
