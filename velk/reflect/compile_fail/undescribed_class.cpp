// Must not compile: velk cannot see the members of a class nobody described.
#include "velk/reflect/type_of.h"

namespace demo {
struct Hidden {
  int A = 0;
};
}  // namespace demo

int main() { return velk::reflect::TypeOf<demo::Hidden>() != nullptr; }
