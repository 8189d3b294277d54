// The "+" sides of C++ reports, pasted as C++ (cpp_notation_pasted.h):
// that this file compiles is half the test, that each equals the second
// value of its case the other half.
#include <gtest/gtest.h>

#include "velk/internal/report/cpp_notation_pasted.h"
#include "velk/velk.h"

namespace {

TEST(CppNotationPasted, EqualsTheSecondValue) {
  EXPECT_EQ(velk::Diff(pasted::person, cases::person().second), "");
  EXPECT_EQ(velk::Diff(pasted::team, cases::team().second), "");
  EXPECT_EQ(velk::Diff(pasted::counts, cases::counts().second), "");
  EXPECT_EQ(velk::Diff(pasted::badge, cases::badge().second), "");
  EXPECT_EQ(velk::Diff(pasted::level, cases::level().second), "");
  EXPECT_EQ(velk::Diff(pasted::text, cases::text().second), "");
  EXPECT_EQ(velk::Diff(pasted::nulFields, cases::nulFields().second), "");
  EXPECT_EQ(velk::Diff(pasted::nulChunks, cases::nulChunks().second), "");
}

}  // namespace
