// Must not compile: an aggregate with a reference member.
#include "velk/reflect/type_of.h"

namespace demo {
struct View {
  int Size;
  const double& Weight;
};
}  // namespace demo

int main() { return velk::reflect::TypeOf<demo::View>() != nullptr; }
