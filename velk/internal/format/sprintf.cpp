/*
 * Walks the format once from left to right: literal text is copied, and a percent sign starts a
 * directive of flags, width and verb, whose argument goes to AppendArg or AppendBadVerb. A single
 * cursor into the arguments links the directives, so arguments are used strictly in order, and
 * those it has not reached at the end are reported as surplus.
 */
#include "velk/internal/format/sprintf.h"

#include "velk/internal/unicode/unicode.h"

namespace velk::internal::format {
namespace {

// Widths beyond this are refused rather than honoured with a huge padding.
constexpr int maxWidth = 1'000'000;

}  // namespace

void AppendSprintf(std::string& out, std::string_view format, std::initializer_list<Arg> args) {
  const Arg* next = args.begin();
  while (!format.empty()) {
    const std::size_t percent = format.find('%');
    out.append(format.substr(0, percent));
    if (percent == std::string_view::npos) break;
    format.remove_prefix(percent + 1);

    Verb verb{'v', false, false, false, 0};
    // Leading zeros are taken here as a flag, so the width starts at a nonzero digit: %08x means
    // zero padding and width 8.
    for (; !format.empty(); format.remove_prefix(1)) {
      const char c = format.front();
      if (c == '#') {
        verb.sharp = true;
      } else if (c == '0') {
        verb.zero = true;
      } else if (c == '+') {
        verb.plus = true;
      } else {
        break;
      }
    }
    bool badWidth = false;
    for (; !format.empty() && format.front() >= '0' && format.front() <= '9'; format.remove_prefix(1)) {
      // Past the limit, digits are still consumed but no longer added up, so a long run cannot
      // overflow; the largest value reached is 10,000,009.
      if (!badWidth) verb.width = verb.width * 10 + (format.front() - '0');
      if (verb.width > maxWidth) {
        badWidth = true;
        verb.width = 0;
      }
    }
    if (format.empty()) {
      out += "%!(NOVERB)";
      break;
    }
    const unicode::Decoded d = unicode::DecodeRune(format);
    format.remove_prefix(static_cast<std::size_t>(d.size));
    // Comes before the width and argument checks, so %5% prints one percent sign and uses no
    // argument.
    if (d.rune == '%') {
      out.push_back('%');
      continue;
    }
    if (badWidth) out += "%!(BADWIDTH)";
    if (next == args.end()) {
      out += "%!";
      unicode::AppendRune(out, d.rune);
      out += "(MISSING)";
      continue;
    }
    const Arg& arg = *next++;
    if (d.rune < 0x80) {
      verb.verb = static_cast<char>(d.rune);
      AppendArg(out, verb, arg);
    } else {
      AppendBadVerb(out, d.rune, arg);  // no verb lies outside ASCII
    }
  }
  if (next != args.end()) {
    out += "%!(EXTRA ";
    for (const Arg* a = next; a != args.end(); ++a) {
      if (a != next) out += ", ";
      a->AppendTypeName(out);
      out.push_back('=');
      AppendArg(out, Verb{'v', false, false, false, 0}, *a);
    }
    out.push_back(')');
  }
}

std::string Sprintf(std::string_view format, std::initializer_list<Arg> args) {
  std::string out;
  AppendSprintf(out, format, args);
  return out;
}

}  // namespace velk::internal::format
