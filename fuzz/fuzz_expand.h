// fuzz/fuzz_expand.h
//
// Long texts and byte sequences from a few input bytes, for the targets that
// compare them. libFuzzer grows its inputs slowly, and a decoder that spends
// input bytes on every line never reaches texts of many KB; here a text is a
// pattern of line templates repeated many times, each repetition filling the
// holes of its templates, so its length does not depend on the input's.
//
//   FuzzedDataProvider in(data, size);
//   fuzzexpand::Expander e(in);
//   std::string x = e.text(64 * 1024);
//   std::string y = x;
//   e.editLines(y, 8);  // scattered line edits, anywhere in the text
//
// The holes of a template: '#' the number of the repetition, '%' a word or
// number from a stream seeded by the input, '*' the previous byte repeated
// (a long line), '$' one byte of the input as it is (any byte at all).
#ifndef FUZZ_FUZZ_EXPAND_H_
#define FUZZ_FUZZ_EXPAND_H_

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_util.h"

namespace fuzzexpand {

using fuzzutil::Stream;

class Expander {
 public:
  explicit Expander(FuzzedDataProvider& in) : in_(in) {}

  // text builds a text of at most maxBytes from templates.
  std::string text(std::size_t maxBytes) {
    std::vector<std::string> templates(in_.ConsumeIntegralInRange<std::size_t>(1, 6));
    for (std::string& t : templates) t = templateLine();
    std::vector<std::size_t> pattern(in_.ConsumeIntegralInRange<std::size_t>(1, 6));
    for (std::size_t& p : pattern) p = in_.ConsumeIntegralInRange<std::size_t>(0, templates.size() - 1);
    const std::size_t reps = count();
    const bool crlf = in_.ConsumeIntegralInRange<int>(0, 7) == 0;
    const bool lastNewline = in_.ConsumeIntegralInRange<int>(0, 3) != 0;
    Stream r(in_.ConsumeIntegral<std::uint32_t>());
    std::string s;
    for (std::size_t i = 0; i < reps && s.size() < maxBytes; ++i) {
      for (std::size_t p : pattern) {
        fill(s, templates[p], i, r);
        s += crlf ? "\r\n" : "\n";
      }
    }
    if (s.size() > maxBytes) s.resize(maxBytes);
    if (!lastNewline && !s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  // bytes builds a sequence of records: one record of the input's bytes
  // repeated, with a counter at some offset, or a stream of noise.
  std::vector<std::uint8_t> bytes(std::size_t maxBytes) {
    std::vector<std::uint8_t> out;
    const std::size_t width = in_.ConsumeIntegralInRange<std::size_t>(1, 64);
    std::vector<std::uint8_t> record = in_.ConsumeBytes<std::uint8_t>(width);
    record.resize(width, 0);
    const std::size_t at = in_.ConsumeIntegralInRange<std::size_t>(0, width - 1);
    const int counterBytes = in_.ConsumeIntegralInRange<int>(0, 4);
    const bool bigEndian = in_.ConsumeBool();
    const bool noisy = in_.ConsumeIntegralInRange<int>(0, 3) == 0;
    const std::size_t reps = count();
    Stream r(in_.ConsumeIntegral<std::uint32_t>());
    for (std::size_t i = 0; i < reps && out.size() < maxBytes; ++i) {
      std::vector<std::uint8_t> rec = record;
      for (int b = 0; b < counterBytes && at + static_cast<std::size_t>(b) < width; ++b) {
        const int shift = 8 * (bigEndian ? counterBytes - 1 - b : b);
        rec[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(i >> shift);
      }
      if (noisy) rec[r.below(width)] = static_cast<std::uint8_t>(r.next());
      out.insert(out.end(), rec.begin(), rec.end());
    }
    if (out.size() > maxBytes) out.resize(maxBytes);
    return out;
  }

  // editLines makes up to maxEdits edits of whole lines, or inside them, at
  // places spread over the whole text, which grows to maxBytes at most.
  void editLines(std::string& s, int maxEdits, std::size_t maxBytes = 128 * 1024) {
    std::vector<std::string> lines = split(s);
    std::size_t bytes = s.size();
    const int edits = in_.ConsumeIntegralInRange<int>(0, maxEdits);
    for (int e = 0; e < edits; ++e) {
      const int op = in_.ConsumeIntegralInRange<int>(0, 9);
      Stream r(in_.ConsumeIntegral<std::uint16_t>());
      const std::size_t n = lines.size();
      const std::size_t at = r.below(n + 1);
      const std::size_t run = 1 + (r.below(4) == 0 ? r.below(n + 1) : r.below(8));
      auto it = [&](std::size_t i) { return lines.begin() + static_cast<std::ptrdiff_t>(std::min(i, lines.size())); };
      switch (op) {
        case 0:  // a changed byte in one line
          if (at < n && !lines[at].empty()) {
            std::string& l = lines[at];
            l[r.below(l.size())] ^= static_cast<char>(1 + r.below(0x7F));
          }
          break;
        case 1: lines.erase(it(at), it(at + run)); break;
        case 2: {  // new lines from a template
          const std::string t = templateLine();
          std::vector<std::string> added;
          for (std::size_t i = 0, size = 0; i < run && bytes + size < maxBytes; ++i) {
            std::string l;
            fill(l, t, i, r);
            size += l.size() + 1;
            added.push_back(l + "\n");
          }
          lines.insert(it(at), added.begin(), added.end());
          break;
        }
        case 3: {  // a block moved
          if (at >= n) break;
          std::vector<std::string> block(it(at), it(at + run));
          lines.erase(it(at), it(at + run));
          lines.insert(it(r.below(lines.size() + 1)), block.begin(), block.end());
          break;
        }
        case 4: {  // a block repeated
          if (at >= n || 2 * bytes > maxBytes) break;
          std::vector<std::string> block(it(at), it(at + run));
          lines.insert(it(at + run), block.begin(), block.end());
          break;
        }
        case 5: {  // every k-th line from here changed a little
          const std::size_t k = 1 + r.below(16);
          for (std::size_t i = at; i < n; i += k) {
            if (!lines[i].empty()) lines[i].insert(r.below(lines[i].size()), 1, static_cast<char>('a' + r.below(26)));
          }
          break;
        }
        case 6:  // another line ending
          if (at < n) {
            std::string& l = lines[at];
            if (l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0) {
              l.erase(l.size() - 2, 1);
            } else if (!l.empty() && l.back() == '\n') {
              l.insert(l.size() - 1, "\r");
            } else {
              l += '\n';
            }
          }
          break;
        case 7:  // one byte of the input into a line: any byte at all
          if (at < n) lines[at].insert(r.below(lines[at].size() + 1), 1, static_cast<char>(in_.ConsumeIntegral<std::uint8_t>()));
          break;
        case 8:  // two lines swapped
          if (n >= 2) std::swap(lines[r.below(n)], lines[r.below(n)]);
          break;
        default:  // the text cut short
          lines.resize(std::min(lines.size(), at));
          break;
      }
      bytes = 0;
      for (const std::string& l : lines) bytes += l.size();
    }
    s.clear();
    for (const std::string& l : lines) s += l;
  }

  // editBytes makes up to maxEdits edits spread over a byte sequence: bytes
  // changed, runs inserted or dropped (which shift every record after them),
  // every k-th record changed; the sequence grows to maxBytes at most.
  void editBytes(std::vector<std::uint8_t>& b, int maxEdits, std::size_t maxBytes = 128 * 1024) {
    const int edits = in_.ConsumeIntegralInRange<int>(0, maxEdits);
    for (int e = 0; e < edits; ++e) {
      const int op = in_.ConsumeIntegralInRange<int>(0, 4);
      Stream r(in_.ConsumeIntegral<std::uint16_t>());
      const std::size_t n = b.size();
      const std::size_t at = r.below(n + 1);
      const std::size_t run = 1 + (r.below(4) == 0 ? r.below(n + 1) : r.below(16));
      auto it = [&](std::size_t i) { return b.begin() + static_cast<std::ptrdiff_t>(std::min(i, b.size())); };
      switch (op) {
        case 0:
          for (std::size_t i = at; i < std::min(n, at + run); ++i) b[i] = static_cast<std::uint8_t>(r.next());
          break;
        case 1: b.erase(it(at), it(at + run)); break;
        case 2: {
          if (n + run > maxBytes) break;
          std::vector<std::uint8_t> added(run);
          for (std::uint8_t& v : added) v = static_cast<std::uint8_t>(r.next());
          b.insert(it(at), added.begin(), added.end());
          break;
        }
        case 3: {  // the same byte of every k-th record
          const std::size_t k = 1 + r.below(64);
          for (std::size_t i = at; i < n; i += k) b[i] ^= 0x20;
          break;
        }
        default: b.resize(std::min(b.size(), at)); break;
      }
    }
  }

 private:
  // count: how many times a pattern repeats, from a few to thousands.
  std::size_t count() {
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return in_.ConsumeIntegralInRange<std::size_t>(1, 20);
      case 1: return in_.ConsumeIntegralInRange<std::size_t>(20, 200);
      default: return in_.ConsumeIntegralInRange<std::size_t>(200, 4000);
    }
  }

  std::string templateLine() {
    static const char* const shapes[] = {
        "key_# = %",
        "[section #]",
        "    return %;",
        "# a comment, line #",
        "INFO 2024-01-02T10:# worker=% took %ms",
        "%,%,%,#",
        "\t\tvalue: \"%\"",
        "",
        "}",
        "x*",
        " *",
        "\xC3\xA9t\xC3\xA9 # \xE6\x97\xA5\xE6\x9C\xAC",
        "\"\"\"",
        "...",
        "% % % % % % % % % % % % % %",
        "$$$$$$$$",
        "line #",
        "\t#\t%\t",
    };
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: return in_.ConsumeRandomLengthString(24);  // the input's own bytes, holes and all
      case 1: return std::string(shapes[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(shapes) - 1)]) + "%";
      default: return shapes[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(shapes) - 1)];
    }
  }

  void fill(std::string& s, const std::string& t, std::size_t i, Stream& r) {
    static const char* const words[] = {"alpha", "beta", "0", "-1", "3.25", "true", "null", "x",
                                        "\xC3\xA9", "tab\there", "\"q\"", "  ", "", "NaN", "}", "..."};
    for (char c : t) {
      switch (c) {
        case '#': s += std::to_string(i); break;
        case '%':
          if (r.below(4) == 0) {
            s += std::to_string(r.next() % 1000);
          } else {
            s += words[r.below(std::size(words))];
          }
          break;
        case '*': {
          const char prev = s.empty() ? 'x' : s.back();
          s.append(200 + r.below(2800), prev == '\n' ? 'x' : prev);
          break;
        }
        case '$': s += static_cast<char>(in_.ConsumeIntegral<std::uint8_t>()); break;
        default: s += c;
      }
    }
  }

  static std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < s.size();) {
      const std::size_t nl = s.find('\n', i);
      const std::size_t end = nl == std::string::npos ? s.size() : nl + 1;
      lines.push_back(s.substr(i, end - i));
      i = end;
    }
    return lines;
  }

  FuzzedDataProvider& in_;
};

}  // namespace fuzzexpand

#endif  // FUZZ_FUZZ_EXPAND_H_
