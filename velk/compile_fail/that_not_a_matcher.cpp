// Must not compile: doctest's That is given the wanted value where its matcher goes.
#define DOCTEST_CONFIG_IMPLEMENT_WITH_MAIN
#include <doctest/doctest.h>

#include "velk/doctest.h"

TEST_CASE("That") {
  const int got = 1, want = 1;
  CHECK(velk::match::That(got, want));
}
