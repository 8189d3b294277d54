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

#include <exception>
#include <string>
#include <utility>

namespace velk {

// Failure carries the message of an aborted comparison.
class Failure : public std::exception {
 public:
  explicit Failure(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& message() const noexcept { return message_; }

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

#endif  // VELK_FAILURE_H_
