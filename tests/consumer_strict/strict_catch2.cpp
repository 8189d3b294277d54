// The Catch2 matcher, with options.
#include "everything.h"
#include "velk/catch2.h"

TEST_CASE("strict matchers") {
  const strict::Point p{1, 2};
  CHECK_THAT(p, velk::match::Equals(p, velk::opts::EquateEmpty()));
  CHECK_THAT(std::size_t{3}, velk::match::Equals(3));
}
