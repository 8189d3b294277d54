// Compares two values of a described struct and checks the whole report,
// prints a path with fmt (velk/fmt.h), then checks that a failure names a
// function of this executable, which exports no symbols, by its readable
// name.
#include <boost/describe.hpp>
#include <iostream>
#include <string>

#include "velk/fmt.h"
#include "velk/velk.h"

namespace shop {
struct Item {
  std::string Name;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Name, Count))

// Gives a new result at each call: a transformer velk refuses.
static int drift(const int& n) {
  static int calls = 0;
  return n + ++calls;
}
}  // namespace shop

int main() {
  std::string report = velk::Diff(shop::Item{"pen", 1}, shop::Item{"pen", 2});
  // The marker column is padded with ordinary or with no-break spaces.
  for (std::size_t at; (at = report.find("\u00a0")) != std::string::npos;) report.replace(at, 2, " ");
  const std::string want =
      "  shop.Item{\n"
      "  \tName:  \"pen\",\n"
      "- \tCount: 1,\n"
      "+ \tCount: 2,\n"
      "  }\n";
  if (report != want) {
    std::cerr << "consumer: unexpected report:\n" << report << "want:\n" << want;
    return 1;
  }

  // The formatters come with velk's library, fmt with its dependencies.
  std::string seen;
  auto atCount = [&](const velk::Path& p) {
    if (p.Last().String() == ".Count") seen = fmt::format("{:#} {} {}", p, *p.Last().Type(), p.Last().Values().first);
    return false;
  };
  velk::Diff(shop::Item{"pen", 1}, shop::Item{"pen", 2}, velk::FilterPath(atCount, velk::Ignore()));
  if (seen != "{shop.Item}.Count int 1") {
    std::cerr << "consumer: unexpected path \"" << seen << "\"\n";
    return 1;
  }

#ifdef CONSUMER_WITHOUT_LIBDW
  // velk without libdw reads the names the dynamic loader has: this
  // executable exports none.
  const std::string wantFailure = "non-deterministic function detected: <unknown>";
#else
  const std::string wantFailure = "non-deterministic function detected: shop.drift";
#endif
  std::string failure;
  try {
    velk::Diff(1, 1, velk::Transformer("Drift", &shop::drift));
  } catch (const velk::Failure& f) {
    failure = f.what();
  }
  if (failure != wantFailure) {
    std::cerr << "consumer: unexpected failure: \"" << failure << "\", want \"" << wantFailure << "\"\n";
    return 1;
  }
  return 0;
}
