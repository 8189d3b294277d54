// fuzz/fuzz_util.h
//
// Helpers shared by the fuzz targets: stopping on a broken invariant with a
// readable message, an independent strict UTF-8 decoder, the checks that
// every returned report must pass, and the oracle that holds the engine's
// shortcuts to its plain walk.
//
//   fuzzutil::checkReport(velk::Diff(x, y));
//   if (!fuzzutil::validUTF8(s)) fuzzutil::violated("bad text", fuzzutil::hexOf(s));
//
//   fuzzutil::InputVariations fixed(data, size);  // one search direction and spacing per input
//   Outcome o = fuzzutil::twice("Diff(x, y)", [&](Outcome& out) { out.text = velk::Diff(x, y); }, known);
#ifndef FUZZ_FUZZ_UTIL_H_
#define FUZZ_FUZZ_UTIL_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/variation/variation.h"

namespace fuzzutil {

// inputDump, where a target sets it, describes the decoded input for the
// message of a broken invariant.
inline const std::string* inputDump = nullptr;

[[noreturn]] inline void violated(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "INVARIANT VIOLATED: %s\n%s\n", what, detail.c_str());
  if (inputDump != nullptr) std::fprintf(stderr, "--- input ---\n%s\n", inputDump->c_str());
  std::fflush(stderr);
  std::abort();
}

// Call is one call of a user function a target handed to velk: which one,
// and a hash of its arguments.
struct Call {
  const char* fn;
  std::uint64_t args;
  bool operator==(const Call& o) const { return std::strcmp(fn, o.fn) == 0 && args == o.args; }
};

// CallLog keeps the calls of user functions in the order they were made
// on the thread that last took them. The determinism check's second calls,
// on a thread of the engine's own, fall where its schedule says, which
// depends on how many calls came before: they are left out.
class CallLog {
 public:
  void note(const char* fn, std::uint64_t args) {
    std::lock_guard<std::mutex> lock(mu_);
    if (std::this_thread::get_id() == owner_) calls_.push_back({fn, args});
  }
  std::vector<Call> take() {
    std::lock_guard<std::mutex> lock(mu_);
    owner_ = std::this_thread::get_id();
    return std::exchange(calls_, {});
  }

 private:
  std::mutex mu_;
  std::thread::id owner_;
  std::vector<Call> calls_;
};

inline CallLog& callLog() {
  static CallLog log;
  return log;
}

// hashOf hashes the argument of a logged call: bits of numbers as they are
// (a NaN too), texts by their bytes.
inline std::uint64_t mixed(std::uint64_t h, std::uint64_t v) { return (h ^ v) * 0x100000001b3ull; }
template <class T>
std::uint64_t hashOf(const T& v) {
  if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof v < sizeof bits ? sizeof v : sizeof bits);
    return mixed(0xcbf29ce484222325ull, bits);
  } else {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : std::string_view(v)) h = mixed(h, c);
    return h;
  }
}

// noteCall logs a call of the user function fn with these arguments.
template <class... A>
void noteCall(const char* fn, const A&... args) {
  std::uint64_t h = 0;
  ((h = mixed(h, hashOf(args))), ...);
  callLog().note(fn, h);
}

// How the oracle compares the calls of user functions (FUZZ_ORACLE_CALLS):
// by default the first call of each function with each argument, in
// order, since the shortcut walk keeps the verdicts its edit-script search
// found for pairs of elements and does not call the functions of those
// pairs again, where the plain walk does; `all` compares every call, `0`
// none (they are still made and logged), for campaigns that look for the
// other differences past a known one in the calls.
enum class CallCheck { none, first, all };
inline CallCheck callCheck() {
  static const CallCheck c = [] {
    const char* v = std::getenv("FUZZ_ORACLE_CALLS");
    if (v == nullptr) return CallCheck::first;
    if (std::string_view(v) == "0") return CallCheck::none;
    return std::string_view(v) == "all" ? CallCheck::all : CallCheck::first;
  }();
  return c;
}

// firstCalls keeps each call the first time it is made, in order.
inline std::vector<Call> firstCalls(const std::vector<Call>& calls) {
  std::vector<Call> first;
  std::unordered_set<std::string> seen;
  for (const Call& c : calls) {
    std::string key(c.fn);
    key.append(reinterpret_cast<const char*>(&c.args), sizeof c.args);
    if (seen.insert(std::move(key)).second) first.push_back(c);
  }
  return first;
}

// Outcome is what one Diff or Equal call gave: the report, or the
// failure's message; the events of a checking reporter, if one listened;
// and the calls of user functions it made, when the oracle logs them.
struct Outcome {
  bool failed = false;
  std::string text;
  bool equal = false;
  std::string events;
  std::vector<Call> calls;
};

// run makes the call f(outcome), where the only exception allowed out is a
// velk::Failure whose message `known` takes for one of the target's.
template <class F, class Known>
Outcome run(F&& f, Known known) {
  Outcome o;
  try {
    f(o);
  } catch (const velk::Failure& e) {
    o.failed = true;
    o.text = e.what();
    if (!known(o.text)) violated("velk::Failure with an unexpected message", o.text);
  } catch (const std::exception& e) {
    violated("an exception other than velk::Failure escaped", e.what());
  } catch (...) {
    violated("a non-standard exception escaped");
  }
  return o;
}

// InputVariations fixes the search direction and the spacing of the report
// markers on the calling thread for one input, from a hash of its bytes: an
// input then gives the same reports in every process, and the oracle's two
// walks of one comparison meet the same settings.
class InputVariations {
 public:
  InputVariations(const std::uint8_t* data, std::size_t size)
      : bits_(hashBytes(data, size)), forward_(bits_ & 1), ordinary_((bits_ >> 1) & 1) {}
  bool forwardFirst() const { return bits_ & 1; }
  bool ordinarySpaces() const { return (bits_ >> 1) & 1; }

 private:
  static std::uint64_t hashBytes(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) h = mixed(h, data[i]);
    return h ^ (h >> 32);
  }
  std::uint64_t bits_;
  velk::internal::variation::ScopedSearchDirection forward_;
  velk::internal::variation::ScopedSpacingFlavour ordinary_;
};

inline std::string hexOf(std::string_view s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02x ", c);
    out += buf;
  }
  return out;
}

inline constexpr char32_t replacement = 0xFFFD;

// decodeOne decodes the well-formed sequence at the start of s, or gives
// {U+FFFD, 1} for a byte that starts none (the strict rules of UTF-8).
inline std::pair<char32_t, std::size_t> decodeOne(std::string_view s) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x80) return {c, 1};
  auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < s.size() && b(i) >= lo && b(i) <= hi;
  };
  if (c >= 0xC2 && c <= 0xDF && cont(1)) return {char32_t(c & 0x1F) << 6 | (b(1) & 0x3F), 2};
  if (c >= 0xE0 && c <= 0xEF) {
    unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    if (cont(1, lo, hi) && cont(2)) return {char32_t(c & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | (b(2) & 0x3F), 3};
  }
  if (c >= 0xF0 && c <= 0xF4) {
    unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (cont(1, lo, hi) && cont(2) && cont(3)) {
      return {char32_t(c & 0x07) << 18 | char32_t(b(1) & 0x3F) << 12 | char32_t(b(2) & 0x3F) << 6 | (b(3) & 0x3F),
              4};
    }
  }
  return {replacement, 1};
}

inline void encode(std::string& out, char32_t r) {
  if (r < 0x80) {
    out += static_cast<char>(r);
  } else if (r < 0x800) {
    out += static_cast<char>(0xC0 | (r >> 6));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else if (r < 0x10000) {
    out += static_cast<char>(0xE0 | (r >> 12));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (r >> 18));
    out += static_cast<char>(0x80 | ((r >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((r >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (r & 0x3F));
  }
}

inline bool validUTF8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto [r, n] = decodeOne(s.substr(i));
    if (r == replacement && n == 1) return false;
    i += n;
  }
  return true;
}

// Stream is a small pseudo-random stream seeded from a few input bytes: it
// steers long walks and many choices (a path down a deep structure, places
// spread over a long text) that would otherwise need a byte each.
class Stream {
 public:
  explicit Stream(std::uint32_t seed) : state_(seed * 2654435761u | 1u) {}
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::size_t below(std::size_t n) { return n == 0 ? 0 : next() % n; }

 private:
  std::uint32_t state_;
};

// checkReport: a report is empty, or printable UTF-8 (line feeds and tabs
// aside) that ends with a line feed.
inline void checkReport(const std::string& d) {
  if (d.empty()) return;
  if (d.back() != '\n') violated("report does not end with a line feed", d);
  if (!validUTF8(d)) violated("report is not valid UTF-8", hexOf(d));
  for (unsigned char c : d) {
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) violated("report holds a raw control character", hexOf(d));
  }
}

// callsText lists calls for a message, from the first that differs.
inline std::string callsText(const std::vector<Call>& calls, std::size_t from) {
  std::string out;
  char buf[64];
  for (std::size_t i = from; i < calls.size() && i < from + 12; ++i) {
    std::snprintf(buf, sizeof buf, "  #%zu %s(%016llx)\n", i, calls[i].fn, static_cast<unsigned long long>(calls[i].args));
    out += buf;
  }
  if (calls.size() > from + 12) out += "  ...\n";
  return out;
}

// disagreement says how two outcomes of one comparison differ, or gives an
// empty text where they agree.
inline std::string disagreement(const Outcome& fast, const Outcome& plain) {
  auto both = [&](const char* what, const std::string& a, const std::string& b) {
    return std::string(what) + "\n--- with shortcuts ---\n" + a + "\n--- plain walk ---\n" + b;
  };
  if (fast.failed != plain.failed) {
    return both(fast.failed ? "only the shortcuts fail" : "only the plain walk fails", fast.text, plain.text);
  }
  if (fast.failed && fast.text != plain.text) return both("they fail with different messages", fast.text, plain.text);
  if (fast.equal != plain.equal) {
    return both(fast.equal ? "the shortcuts find the values equal, the plain walk unequal"
                           : "the shortcuts find the values unequal, the plain walk equal",
                fast.text, plain.text);
  }
  if (fast.text != plain.text) return both("different reports", fast.text, plain.text);
  if (fast.events != plain.events) return both("different reporter events", fast.events, plain.events);
  if (!(fast.calls == plain.calls)) {
    std::size_t i = 0;
    while (i < fast.calls.size() && i < plain.calls.size() && fast.calls[i] == plain.calls[i]) ++i;
    return both(("different calls of user functions" +
                 std::string(callCheck() == CallCheck::first ? ", each the first time" : "") + " (" + std::to_string(fast.calls.size()) + " against " +
                 std::to_string(plain.calls.size()) + ", the first " + std::to_string(i) + " alike)")
                    .c_str(),
                callsText(fast.calls, i), callsText(plain.calls, i));
  }
  return {};
}

// oracleOff: FUZZ_ORACLE=0 makes twice skip the plain walk everywhere, to
// measure what the oracle costs.
inline bool oracleOff() {
  const char* v = std::getenv("FUZZ_ORACLE");
  return v != nullptr && std::string_view(v) == "0";
}
inline thread_local bool fastOnly = oracleOff();

// ScopedFastOnly(true) makes twice skip the plain walk on the calling
// thread for its lifetime: for values the plain walk takes too long to
// compare (its search compares each candidate pair of a sequence in full,
// and the walk compares them again, so nested sequences cost it time
// exponential in their depth).
class ScopedFastOnly {
 public:
  explicit ScopedFastOnly(bool on) : previous_(std::exchange(fastOnly, fastOnly || on)) {}
  ~ScopedFastOnly() { fastOnly = previous_; }
  ScopedFastOnly(const ScopedFastOnly&) = delete;
  ScopedFastOnly& operator=(const ScopedFastOnly&) = delete;

 private:
  bool previous_;
};

// recordChecksOff: FUZZ_RECORD_CHECK=0 makes twice skip its third call,
// the plain walk with the options' records checked.
inline bool recordChecksOff() {
  const char* v = std::getenv("FUZZ_RECORD_CHECK");
  return v != nullptr && std::string_view(v) == "0";
}

// twice makes the call f(outcome) with the engine's shortcuts and again
// with the plain walk alone (in the search direction and spacing in force),
// as run does each, and stops on any difference in failing, verdict,
// report, reporter events or calls of user functions. A third call walks
// the plain way with variation::ScopedRecordChecks on, which holds every
// option's record to what the option does at each node: it must give what
// the plain walk gave (its calls aside: it asks the filters apart too). It
// gives the outcome with the shortcuts. `what` names the call for the
// message.
template <class F, class Known>
Outcome twice(const char* what, F&& f, Known known) {
  (void)callLog().take();
  Outcome fast = run(f, known);
  fast.calls = callLog().take();
  if (fastOnly) return fast;
  Outcome plain;
  {
    velk::internal::variation::ScopedShortcuts off(false);
    plain = run(f, known);
  }
  plain.calls = callLog().take();
  if (!recordChecksOff()) {
    Outcome checked;
    {
      velk::internal::variation::ScopedShortcuts off(false);
      velk::internal::variation::ScopedRecordChecks on(true);
      checked = run(f, known);
    }
    (void)callLog().take();
    checked.calls = plain.calls;
    if (std::string d = disagreement(checked, plain); !d.empty()) {
      violated("an option's record does not hold", std::string(what) + ":\n" + d);
    }
  }
  switch (callCheck()) {
    case CallCheck::none: fast.calls.clear(), plain.calls.clear(); break;
    case CallCheck::first: fast.calls = firstCalls(fast.calls), plain.calls = firstCalls(plain.calls); break;
    case CallCheck::all: break;
  }
  if (std::string d = disagreement(fast, plain); !d.empty()) {
    char settings[96];
    std::snprintf(settings, sizeof settings, "(search %s first, %s spaces)\n",
                  velk::internal::variation::ForwardFirst() ? "forward" : "backward",
                  velk::internal::variation::OrdinarySpaces() ? "ordinary" : "no-break");
    violated("the shortcuts and the plain walk disagree", std::string(what) + ": " + settings + d);
  }
  return fast;
}

}  // namespace fuzzutil

#endif  // FUZZ_FUZZ_UTIL_H_
