// A plugin of the unload test, built twice from this file, in the
// namespaces `north` and `south` (VELK_PLUGIN): the two builds are of one
// size, so that one is mapped where the other was. velk comes from the
// program that loads it.
#include <atomic>
#include <string>

#include "velk/velk.h"
#include "velk/opts.h"

namespace VELK_PLUGIN {

struct Widget {
  int Size = 0;
};
BOOST_DESCRIBE_STRUCT(Widget, (), (Size))

// Another answer at each call: the check of the first call fails, and its
// message names the function.
bool Flaky(const Widget& a, const Widget& b) {
  static std::atomic<int> calls{0};
  return (a.Size == b.Size) == (calls.fetch_add(1) % 2 == 0);
}

}  // namespace VELK_PLUGIN

// velk_plugin_names is what velk calls this plugin's type and function:
// the C++ notation of a difference of two widgets, and the message of a
// failed check of Flaky. `at` are the addresses they are known by.
extern "C" void velk_plugin_names(std::string* report, std::string* failure, const void* at[2]) {
  using VELK_PLUGIN::Widget;
  *report = velk::Diff(Widget{1}, Widget{2}, velk::opts::CppNotation());
  try {
    velk::Equal(Widget{1}, Widget{1}, velk::Comparer(&VELK_PLUGIN::Flaky));
  } catch (const velk::Failure& f) {
    *failure = f.Message();
  }
  at[0] = velk::reflect::TypeOf<Widget>();
  at[1] = reinterpret_cast<const void*>(&VELK_PLUGIN::Flaky);
}
