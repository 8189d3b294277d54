// Must not compile: a struct without a name has no name to show.
#include "velk/reflect/type_of.h"

struct {
  int A;
} unnamed;

int main() { return velk::reflect::TypeOf<decltype(unnamed)>() != nullptr; }
