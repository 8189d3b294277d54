// Must not compile: a value that yields itself, by value, as its one
// element.
#include <cstddef>
#include <iterator>

#include "velk/velk.h"

namespace demo {
struct Scalar {
  int Value = 0;

  struct iterator {
    using value_type = Scalar;
    using difference_type = std::ptrdiff_t;
    const Scalar* of = nullptr;
    bool done = false;
    Scalar operator*() const { return *of; }
    iterator& operator++() {
      done = true;
      return *this;
    }
    iterator operator++(int) {
      iterator was = *this;
      done = true;
      return was;
    }
    bool operator==(const iterator& o) const { return of == o.of && done == o.done; }
  };
  iterator begin() const { return {this, false}; }
  iterator end() const { return {this, true}; }
};
static_assert(std::forward_iterator<Scalar::iterator>);
}  // namespace demo

int main() { return velk::Equal(demo::Scalar{1}, demo::Scalar{2}); }
