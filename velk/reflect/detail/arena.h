// velk/reflect/detail/arena.h
// internal; do not include directly: include velk/velk.h
//
// Arena owns the data that one comparison makes: values wrapped at the root,
// the results of transformers, converted texts. Everything it holds is
// destroyed, newest first, when the arena is.
//
//   velk::reflect::detail::Arena arena;
//   std::string* s = arena.Make<std::string>("made here");
#ifndef VELK_REFLECT_DETAIL_ARENA_H_
#define VELK_REFLECT_DETAIL_ARENA_H_

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "velk/reflect/type.h"

namespace velk::reflect::detail {

class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena();

  // Make builds a T in the arena's storage: small objects share chunks
  // (cut from the front, never given back before the arena goes), and only
  // objects with a destructor to run are listed for it.
  template <class T, class... A>
  T* Make(A&&... args) {
    if constexpr (!std::is_trivially_destructible_v<T>) roomForOneMore(destroys_);
    void* p = allocate(sizeof(T), alignof(T));
    // Storage of an object whose construction throws stays with the arena.
    T* obj = new (p) T(std::forward<A>(args)...);
    if constexpr (!std::is_trivially_destructible_v<T>) {
      destroys_.push_back({obj, [](void* q) { static_cast<T*>(q)->~T(); }});
    }
    return obj;
  }

 private:
  struct Destroy {
    void* p;
    void (*destroy)(void*);
  };
  struct Chunk {
    char* p;
    std::size_t size, align;
  };
  // allocate cuts small objects from the free part of the last chunk,
  // inline; the rest is allocateSlow's.
  void* allocate(std::size_t size, std::size_t align) {
    if (size != 0 && size <= kLargestShared && align <= alignof(std::max_align_t) && next_ != nullptr) {
      const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(next_) + (align - 1)) & ~(std::uintptr_t(align) - 1);
      if (size <= reinterpret_cast<std::uintptr_t>(end_) - reinterpret_cast<std::uintptr_t>(next_) &&
          at + size <= reinterpret_cast<std::uintptr_t>(end_)) {
        next_ = reinterpret_cast<char*>(at + size);
        return reinterpret_cast<char*>(at);
      }
    }
    return allocateSlow(size, align);
  }
  void* allocateSlow(std::size_t size, std::size_t align);
  // roomForOneMore makes room in v for one more entry before anything is
  // made that it must list (a push_back that then failed would lose it),
  // growing v by doubling: a reserve of one more each time would move the
  // whole list at every entry.
  template <class E>
  static void roomForOneMore(std::vector<E>& v) {
    if (v.size() == v.capacity()) v.reserve(v.capacity() < 8 ? 8 : 2 * v.capacity());
  }
  // The largest chunk, and the largest object that shares one.
  static constexpr std::size_t kLargestChunk = 64 * 1024;
  static constexpr std::size_t kLargestShared = kLargestChunk / 4;
  void* allocateChunk(std::size_t size, std::size_t align);

  std::vector<Destroy> destroys_;
  std::vector<Chunk> chunks_;
  char* next_ = nullptr;  // the free part of the last shared chunk
  char* end_ = nullptr;
  std::size_t chunkSize_ = 0;
};

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_ARENA_H_
