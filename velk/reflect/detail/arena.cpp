#include "velk/reflect/detail/arena.h"

#include "velk/failure.h"

namespace velk::reflect::detail {

Arena::~Arena() {
  for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
    if (it->destroy) it->destroy(it->p);
    release(it->p, it->align);
  }
}

void* Arena::allocate(std::size_t size, std::size_t align) {
  return ::operator new(size == 0 ? 1 : size, std::align_val_t(align));
}

void Arena::release(void* p, std::size_t align) { ::operator delete(p, std::align_val_t(align)); }

}  // namespace velk::reflect::detail
