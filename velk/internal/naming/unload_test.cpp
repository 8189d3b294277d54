// Names of types and functions of a module unloaded and replaced by another
// at the same address: the C++ notation and the messages name the code that
// is there now.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "velk/velk.h"
#include "velk/opts.h"

namespace host {

struct Widget {
  int Size = 0;
};
BOOST_DESCRIBE_STRUCT(Widget, (), (Size))

bool Flaky(const Widget& a, const Widget& b) {
  static std::atomic<int> calls{0};
  return (a.Size == b.Size) == (calls.fetch_add(1) % 2 == 0);
}

}  // namespace host

namespace {

struct named {
  std::string report, failure;
  const void* at[2] = {nullptr, nullptr};  // the type's descriptor, the function's code
};

// loadAndName loads a plugin, reads its names and unloads it again.
named loadAndName(const char* path) {
  named got;
  void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) {
    ADD_FAILURE() << dlerror();
    return got;
  }
  auto names = reinterpret_cast<void (*)(std::string*, std::string*, const void**)>(dlsym(lib, "velk_plugin_names"));
  if (names == nullptr) {
    ADD_FAILURE() << dlerror();
  } else {
    names(&got.report, &got.failure, got.at);
  }
  dlclose(lib);
  EXPECT_EQ(dlopen(path, RTLD_NOW | RTLD_NOLOAD), nullptr) << path << " stays loaded";
  return got;
}

TEST(UnloadedModules, OtherCodeAtTheSameAddressHasItsOwnNames) {
  // The host names its own first; the same calls link in what the plugins
  // take from it.
  EXPECT_THAT(velk::Diff(host::Widget{1}, host::Widget{2}, velk::opts::CppNotation()),
              testing::HasSubstr("host::Widget{"));
  try {
    velk::Equal(host::Widget{1}, host::Widget{1}, velk::Comparer(&host::Flaky));
    ADD_FAILURE() << "no failure";
  } catch (const velk::Failure& f) {
    EXPECT_EQ(f.Message(), "non-deterministic or non-symmetric function detected: host.Flaky");
  }

  // Each in turn, and the first again where the second was.
  const struct {
    const char* path;
    const char* ns;
  } plugins[] = {{VELK_UNLOAD_PLUGIN_NORTH, "north"}, {VELK_UNLOAD_PLUGIN_SOUTH, "south"}, {VELK_UNLOAD_PLUGIN_NORTH, "north"}};
  // Type descriptors live on the heap and are never freed, so a new
  // plugin's descriptors get addresses of their own; its code is mapped
  // where the last one's was, which is what the test needs.
  const void* firstCode = nullptr;
  for (const auto& p : plugins) {
    SCOPED_TRACE(p.ns);
    const named got = loadAndName(p.path);
    if (firstCode == nullptr) {
      firstCode = got.at[1];
    } else if (got.at[1] != firstCode) {
      GTEST_SKIP() << "the plugins' code was not loaded at the same address";
    }
    EXPECT_THAT(got.report, testing::HasSubstr(std::string(p.ns) + "::Widget{"));
    EXPECT_EQ(got.failure, "non-deterministic or non-symmetric function detected: " + std::string(p.ns) + ".Flaky");
  }
}

}  // namespace
