// Must not compile: a class of the standard library velk has no mapping for
// is refused as such, not as a class to describe.
#include <mutex>

#include "velk/reflect/type_of.h"

int main() { return velk::reflect::TypeOf<std::mutex>() != nullptr; }
