// velk/testing/child.h: running a test program again, to read what its framework prints.
// internal; for velk's own tests
//
// A framework's failure message is what it prints for a failing assertion;
// the tests run their own program again with one failing case selected and
// read the output:
//
//   childRun run = runChild(self + " 'failing case'");
//   run.status != 0 && plainMarkers(run.output).find("- \tPrice: 2,") != npos
#ifndef VELK_TESTING_CHILD_H_
#define VELK_TESTING_CHILD_H_

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace velk::testing_child {

struct childRun {
  int status = -1;     // the exit status, or -1 when it did not exit
  std::string output;  // standard output and standard error, interleaved
};

// runChild runs `command` with the shell and collects what it prints.
inline childRun runChild(const std::string& command) {
  childRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
  const int wstatus = pclose(pipe);
  if (wstatus != -1 && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  return run;
}

// plainMarkers turns the no-break spaces of a report's marker column into
// ordinary spaces (the texts the tests compare have no others).
inline std::string plainMarkers(std::string s) {
  for (std::size_t at = s.find("\xC2\xA0"); at != std::string::npos; at = s.find("\xC2\xA0", at)) s.replace(at, 2, " ");
  return s;
}

}  // namespace velk::testing_child

#endif  // VELK_TESTING_CHILD_H_
