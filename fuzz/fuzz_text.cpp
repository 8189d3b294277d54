// fuzz/fuzz_text.cpp
//
// Fuzz target for the text side: quoting, the fmt formatters of velk's
// types with arbitrary format fields, ReverseRunes, and the report of two texts and
// of two byte sequences. Quoting, the default float forms and ReverseRunes
// are checked against small independent models written here from their
// contracts; a formatter given any format field gives a text or a fmt::format_error;
// Diff obeys the invariants of every comparison and its report stays
// printable UTF-8, and every Diff and Equal gives the same with the engine's
// shortcuts as without them (fuzzutil::twice), in a search direction and
// spacing that a hash of the input fixes.
//
// Input layout: one selector byte, then the payload for that part. Selector
// 4 expands a few bytes into texts of many KB (fuzz_expand.h): a text, and
// the same after edits of whole lines spread over it.
#include <fmt/format.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <utf8proc.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_expand.h"
#include "fuzz/fuzz_util.h"
#include "importpackage/reverse.h"
#include "velk/fmt.h"
#include "velk/internal/literals/literals.h"
#include "velk/velk.h"

namespace {

namespace literals = velk::internal::literals;
using namespace fuzzutil;

std::vector<char32_t> runesOf(std::string_view s) {
  std::vector<char32_t> rs;
  for (std::size_t i = 0; i < s.size();) {
    auto [r, n] = decodeOne(s.substr(i));
    rs.push_back(r);
    i += n;
  }
  return rs;
}

std::string textOf(const std::vector<char32_t>& rs) {
  std::string out;
  for (char32_t r : rs) encode(out, r);
  return out;
}

// printable: general category L, M, N, P or S, or the space itself.
bool printable(char32_t r) {
  if (r == 0x20) return true;
  const utf8proc_category_t c = utf8proc_category(static_cast<utf8proc_int32_t>(r));
  return c >= UTF8PROC_CATEGORY_LU && c <= UTF8PROC_CATEGORY_SO;
}

// quoteModel quotes s by the documented rules, one character at a time.
std::string quoteModel(std::string_view s) {
  std::string out = "\"";
  char buf[16];
  for (std::size_t i = 0; i < s.size();) {
    auto [r, n] = decodeOne(s.substr(i));
    if (r == replacement && n == 1) {
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(s[i]));
      out += buf;
    } else if (r == '"' || r == '\\') {
      out += '\\';
      out += static_cast<char>(r);
    } else if (printable(r)) {
      out.append(s.substr(i, n));
    } else {
      switch (r) {
        case 0x07: out += "\\a"; break;
        case 0x08: out += "\\b"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0D: out += "\\r"; break;
        case 0x09: out += "\\t"; break;
        case 0x0B: out += "\\v"; break;
        default:
          if (r < 0x20) std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned>(r));
          else if (r < 0x10000) std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(r));
          else std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(r));
          out += buf;
      }
    }
    i += n;
  }
  return out + "\"";
}

// floatModel is the default form of a float: the shortest digits that read
// back, plain for decimal exponents -4 to 5, else d.ddde±XX.
template <class F>
std::string floatModel(F v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
  char sci[64];
  auto r = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
  std::string s(sci, r.ptr);
  const int exp = std::atoi(s.c_str() + s.find('e') + 1);
  if (exp < -4 || exp > 5) return s;
  char fixed[64];
  r = std::to_chars(fixed, fixed + sizeof fixed, v, std::chars_format::fixed);
  return std::string(fixed, r.ptr);
}

// ---- parts ------------------------------------------------------------------

void fuzzQuote(std::string_view s) {
  const std::string q = literals::Quote(s);
  const std::string want = quoteModel(s);
  if (q != want) violated("Quote differs from its contract", "in:   " + hexOf(s) + "\ngot:  " + q + "\nwant: " + want);
  std::string appended = "k=";
  literals::AppendQuoted(appended, s);
  if (appended != "k=" + q) violated("AppendQuoted differs from Quote");
  if (!validUTF8(q)) violated("Quote gives invalid UTF-8", hexOf(q));
}

void fuzzReverse(std::string_view s) {
  const std::string r = importpackage::ReverseRunes(s);
  std::vector<char32_t> rs = runesOf(s);
  const std::string clean = textOf(rs);
  std::vector<char32_t> rev(rs.rbegin(), rs.rend());
  const std::string want = textOf(rev);
  if (r != want) violated("ReverseRunes differs from the model", "in:   " + hexOf(s) + "\ngot:  " + hexOf(r) + "\nwant: " + hexOf(want));
  const std::string back = importpackage::ReverseRunes(r);
  if (back != clean) violated("ReverseRunes twice is not the re-encoded text", hexOf(s));
  if (validUTF8(s) && back != s) violated("ReverseRunes twice changes valid UTF-8", hexOf(s));
}

void fuzzFormats(FuzzedDataProvider& in) {
  // The formatters of velk's types given an arbitrary format field: the
  // text or a format_error, and the plain form with no options.
  const std::string field = "{:" + in.ConsumeRandomLengthString(24) + "}";
  const auto kind = static_cast<velk::reflect::Kind>(in.ConsumeIntegralInRange<int>(0, 27));
  const std::string t = in.ConsumeRandomLengthString(40);
  const velk::reflect::Value v = velk::reflect::ValueOf(t);
  const velk::reflect::Type& type = *velk::reflect::TypeOf<std::vector<std::string>>();
  const velk::Path path;
  try {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: (void)fmt::format(fmt::runtime(field), kind); break;
      case 1: (void)fmt::format(fmt::runtime(field), v); break;
      case 2: (void)fmt::format(fmt::runtime(field), type); break;
      default: (void)fmt::format(fmt::runtime(field), path); break;
    }
  } catch (const fmt::format_error&) {
  }
  if (fmt::format("{}", kind) != velk::reflect::KindName(kind)) violated("{} of a kind is not its name");
  if (fmt::format("{}", v) != literals::Quote(t)) violated("{} of a text value is not the quoted text", t);
  if (fmt::format("{:>50}|{}", type, path) != std::string(50 - type.String().size(), ' ') + type.String() + "|") {
    violated("{:>50} of a type or {} of the empty path");
  }

  // The default float forms.
  const double d = in.ConsumeFloatingPoint<double>();
  if (literals::FormatFloat64(d) != floatModel(d)) {
    violated("the form of a double", hexOf(std::string_view(reinterpret_cast<const char*>(&d), sizeof d)) + " got " +
                                         literals::FormatFloat64(d) + " want " + floatModel(d));
  }
  const float fl = in.ConsumeFloatingPoint<float>();
  if (literals::FormatFloat32(fl) != floatModel(fl)) {
    violated("the form of a float", literals::FormatFloat32(fl) + " want " + floatModel(fl));
  }
}

// fuzzDiff compares two texts, and the same as byte sequences, both ways
// and each with itself. A `light` run compares the texts alone, the reverse
// pair with Equal alone: reports of long unequal values cost the most, and
// fuzz_slices compares long byte sequences.
void fuzzDiff(std::string_view a, std::string_view b, bool light = false) {
  const std::string x(a), y(b);
  // No failure is expected of plain data; the oracle stops on one.
  const auto none = [](const std::string&) { return false; };
  auto check = [&](const auto& p, const auto& q, bool same) {
    auto diff = [&](Outcome& out) {
      out.text = velk::Diff(p, q);
      out.equal = out.text.empty();
    };
    const std::string d = twice("Diff", diff, none).text;
    const bool eq = twice("Equal", [&](Outcome& out) { out.equal = velk::Equal(p, q); }, none).equal;
    checkReport(d);
    if (d.empty() != eq) violated("Diff(x,y).empty() != Equal(x,y)", d);
    if (d.empty() != same) violated("Diff disagrees with operator==", d);
  };
  auto equalOnly = [&](const auto& p, const auto& q, bool same) {
    const bool eq = twice("Equal", [&](Outcome& out) { out.equal = velk::Equal(p, q); }, none).equal;
    if (eq != same) violated("Equal disagrees with operator==");
  };
  check(x, y, x == y);
  if (light) {
    equalOnly(y, x, x == y);
    equalOnly(x, x, true);
    return;
  }
  check(y, x, x == y);
  check(x, x, true);
  const std::vector<unsigned char> bx(x.begin(), x.end()), by(y.begin(), y.end());
  // Without its shortcuts the engine walks a byte vector element by
  // element: long ones are fuzz_slices' part of the oracle.
  const ScopedFastOnly large(bx.size() + by.size() > 4096);
  check(bx, by, bx == by);
  check(by, bx, bx == by);
  check(bx, bx, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const InputVariations fixed(data, size);
  if (size < 1) return 0;
  const std::uint8_t sel = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (sel % 5) {
    case 0:
      fuzzQuote(rest);
      fuzzReverse(rest);
      break;
    case 1: {
      FuzzedDataProvider in(data + 1, size - 1);
      fuzzFormats(in);
      break;
    }
    case 3: {
      // A text and a copy with one span replaced: the shape of most real
      // differences, which reaches the line and chunk forms of the report.
      if (rest.size() < 4) return 0;
      const std::string_view x = rest.substr(0, rest.size() - 4);
      const auto* c = reinterpret_cast<const std::uint8_t*>(rest.data() + x.size());
      const std::size_t pos = x.empty() ? 0 : (std::size_t(c[0]) << 8 | c[1]) % (x.size() + 1);
      const std::size_t len = std::min<std::size_t>(c[2] % 16, x.size() - pos);
      std::string y(x.substr(0, pos));
      if (c[3] & 2) y += '\n';
      if (c[3] & 1) y += static_cast<char>(c[3] >> 2);
      y.append(x.substr(pos + len));
      fuzzDiff(x, y);
      break;
    }
    case 4: {
      FuzzedDataProvider in(data + 1, size - 1);
      fuzzexpand::Expander e(in);
      // Mostly a few KB: two long unrelated texts cost the alignment time
      // that grows with the product of their lengths.
      const int size = in.ConsumeIntegralInRange<int>(0, 15);
      const std::size_t max = size == 0 ? 64 * 1024 : size < 4 ? 16 * 1024 : 4 * 1024;
      const std::string x = e.text(max);
      std::string y = x;
      if (in.ConsumeIntegralInRange<int>(0, 3) != 0) {
        e.editLines(y, 8);
      } else {
        y = e.text(max);
      }
      if (x.size() <= 16 * 1024) {
        fuzzQuote(x);
        fuzzReverse(x);
      }
      fuzzDiff(x, y, (sel & 0x80) == 0);
      break;
    }
    default: {
      // Two texts split at the first 0xFF 0x00 marker, or halves.
      std::size_t cut = rest.find(std::string_view("\xFF\x00", 2));
      if (cut == std::string_view::npos) {
        fuzzDiff(rest.substr(0, rest.size() / 2), rest.substr(rest.size() / 2));
      } else {
        fuzzDiff(rest.substr(0, cut), rest.substr(cut + 2));
      }
    }
  }
  return 0;
}
