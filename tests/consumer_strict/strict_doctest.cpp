// The doctest check, with options.
#include "everything.h"
#include "velk/doctest.h"

TEST_CASE("strict matchers") {
  const strict::Point p{1, 2};
  CHECK(velk::match::That(p, velk::match::Equals(p, velk::opts::EquateEmpty())));
  // The literal 3 is an int; Equals must convert it to std::size_t before comparing.
  CHECK(velk::match::That(std::size_t{3}, velk::match::Equals(3)));
}
