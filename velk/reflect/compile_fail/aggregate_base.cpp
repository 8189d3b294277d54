// Must not compile: an aggregate with a base class, whose fields velk does
// not read by itself.
#include "velk/reflect/type_of.h"

namespace demo {
struct Base {
  int A = 0;
};
struct Derived : Base {
  int B = 0;
};
}  // namespace demo

int main() { return velk::reflect::TypeOf<demo::Derived>() != nullptr; }
