// Runs the real program and checks its whole output, byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

TEST(Hello, PrintsTheGreetingAndTheReport) {
  FILE* p = popen(HELLO_PATH, "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  // Reads until end of file before pclose, since closing the pipe early could kill a child that is
  // still writing.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int status = pclose(p);
  // WEXITSTATUS has meaning only after a normal exit, so a death by signal stops the test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string ordinary =
      "Hello, Go!\n"
      "  string(\n"
      "- \t\"Hello World\",\n"
      "+ \t\"Hello Go\",\n"
      "  )\n"
      "\n";
  // Same text with the six padding spaces as two-byte U+00A0, hence 59 + 6 = 65 bytes; the tabs
  // and the spaces inside the quotes stay ordinary.
  const std::string noBreak =
      "Hello, Go!\n"
      "\xc2\xa0\xc2\xa0string(\n"
      "-\xc2\xa0\t\"Hello World\",\n"
      "+\xc2\xa0\t\"Hello Go\",\n"
      "\xc2\xa0\xc2\xa0)\n"
      "\n";
  EXPECT_EQ(ordinary.size(), 59u);
  EXPECT_EQ(noBreak.size(), 65u);
  EXPECT_TRUE(out == ordinary || out == noBreak) << out;
}

}  // namespace
