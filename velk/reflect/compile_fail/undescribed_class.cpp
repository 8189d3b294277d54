// Must not compile: velk cannot see the members of a class nobody described
// that has no operator== to compare it by either.
#include "velk/reflect/type_of.h"

namespace demo {
class Hidden {
 public:
  explicit Hidden(int a) : a_(a) {}

 private:
  int a_;
};
}  // namespace demo

int main() { return velk::reflect::TypeOf<demo::Hidden>() != nullptr; }
