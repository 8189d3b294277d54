// fuzz/fuzz_util.h
//
// Helpers shared by the fuzz targets: stopping on a broken invariant with a
// readable message, an independent strict UTF-8 decoder, and the checks that
// every returned report must pass.
//
//   fuzzutil::checkReport(velk::Diff(x, y));
//   if (!fuzzutil::validUTF8(s)) fuzzutil::violated("bad text", fuzzutil::hexOf(s));
#ifndef FUZZ_FUZZ_UTIL_H_
#define FUZZ_FUZZ_UTIL_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "velk/failure.h"

namespace fuzzutil {

[[noreturn]] inline void violated(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "INVARIANT VIOLATED: %s\n%s\n", what, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

// Outcome is what one Diff or Equal call gave: the report, or the
// failure's message.
struct Outcome {
  bool failed = false;
  std::string text;
  bool equal = false;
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

}  // namespace fuzzutil

#endif  // FUZZ_FUZZ_UTIL_H_
