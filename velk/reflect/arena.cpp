/*
 * Gives each stored object its own aligned heap block and lists it with its destructor, so that
 * teardown can run in reverse order of creation.
 */
#include "velk/reflect/arena.h"

#include "velk/failure.h"

namespace velk::reflect {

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

void* Arena::Store(const Type* t, void* src, bool move) {
  const TypeOps& ops = t->Ops();
  auto construct = move && ops.moveConstruct ? ops.moveConstruct : nullptr;
  auto copy = ops.copyConstruct;
  // With `move` false, a type that can only be moved fails here too.
  if (!construct && !copy) internal::fail("cannot copy a value of type " + t->String());
  void* p = allocate(t->Size(), t->Align());
  try {
    if (construct) construct(p, src);
    else copy(p, src);
  } catch (...) {
    // The block is not in blocks_ yet, so ~Arena would never free it.
    release(p, t->Align());
    throw;
  }
  blocks_.push_back({p, t->Align(), ops.destroy});
  return p;
}

}  // namespace velk::reflect
