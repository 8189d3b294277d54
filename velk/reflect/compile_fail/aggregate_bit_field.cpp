// Must not compile: an aggregate with bit-fields, which have no address.
#include "velk/reflect/type_of.h"

namespace demo {
struct Flags {
  unsigned Read : 1;
  unsigned Write : 1;
  int Mode;
};
}  // namespace demo

int main() { return velk::reflect::TypeOf<demo::Flags>() != nullptr; }
