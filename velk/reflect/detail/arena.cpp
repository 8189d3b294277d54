/*
 * Serves the requests that the inline allocate passes on, either from a shared chunk or from a
 * chunk made for one object, and releases everything when the arena ends. Destructors all run
 * before any chunk is freed, since the objects lie inside the chunks.
 */
#include "velk/reflect/detail/arena.h"

#include <algorithm>

namespace velk::reflect::detail {

namespace {

constexpr std::size_t kFirstChunk = 1024;

}  // namespace

Arena::~Arena() {
  for (auto it = destroys_.rbegin(); it != destroys_.rend(); ++it) it->destroy(it->p);
  // Aligned operator new requires a delete with the same alignment, hence the align kept in each
  // Chunk.
  for (auto it = chunks_.rbegin(); it != chunks_.rend(); ++it) ::operator delete(it->p, std::align_val_t(it->align));
}

void* Arena::allocateChunk(std::size_t size, std::size_t align) {
  roomForOneMore(chunks_);  // so that the chunk is listed once made
  char* p = static_cast<char*>(::operator new(size, std::align_val_t(align)));
  chunks_.push_back({p, size, align});
  return p;
}

void* Arena::allocateSlow(std::size_t size, std::size_t align) {
  if (size == 0) size = 1;
  if (align <= alignof(std::max_align_t) && size <= kLargestShared) {
    // Rounds next_ up to a multiple of align, a power of two: 1001 with align 8 gives 1008.
    const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(next_) + (align - 1)) & ~(std::uintptr_t(align) - 1);
    if (next_ != nullptr && at + size <= reinterpret_cast<std::uintptr_t>(end_)) {
      next_ = reinterpret_cast<char*>(at + size);
      return reinterpret_cast<char*>(at);
    }
    chunkSize_ = chunkSize_ == 0 ? kFirstChunk : std::min(chunkSize_ * 2, kLargestChunk);
    char* p = static_cast<char*>(allocateChunk(chunkSize_, alignof(std::max_align_t)));
    next_ = p + size;
    end_ = p + chunkSize_;
    return p;
  }
  // A large or over-aligned object has storage of its own.
  return allocateChunk(size, align);
}

}  // namespace velk::reflect::detail
