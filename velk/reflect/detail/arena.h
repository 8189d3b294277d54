// velk/reflect/detail/arena.h
//
// Arena owns the data that one comparison makes: values wrapped at the root,
// the results of transformers, converted texts. Everything it holds is
// destroyed, newest first, when the arena is.
//
//   velk::reflect::detail::Arena arena;
//   std::string* s = arena.Make<std::string>("made here");
#ifndef VELK_REFLECT_DETAIL_ARENA_H_
#define VELK_REFLECT_DETAIL_ARENA_H_

#include <new>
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

  template <class T, class... A>
  T* Make(A&&... args) {
    void* p = allocate(sizeof(T), alignof(T));
    T* obj;
    try {
      obj = new (p) T(std::forward<A>(args)...);
    } catch (...) {
      release(p, alignof(T));
      throw;
    }
    blocks_.push_back({obj, alignof(T), [](void* q) { static_cast<T*>(q)->~T(); }});
    return obj;
  }

 private:
  struct Block {
    void* p;
    std::size_t align;
    void (*destroy)(void*);
  };
  static void* allocate(std::size_t size, std::size_t align);
  static void release(void* p, std::size_t align);

  std::vector<Block> blocks_;
};

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_ARENA_H_
