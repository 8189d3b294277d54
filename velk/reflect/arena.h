// velk/reflect/arena.h
//
// Arena owns the data that one comparison makes: values wrapped at the root,
// the results of transformers, converted texts. Everything it holds is
// destroyed, newest first, when the arena is.
//
//   velk::reflect::Arena arena;
//   std::string* s = arena.Make<std::string>("made here");
//   void* copy = arena.Store(velk::reflect::TypeOf<std::string>(), s, /*move=*/false);
#ifndef VELK_REFLECT_ARENA_H_
#define VELK_REFLECT_ARENA_H_

#include <new>
#include <utility>
#include <vector>

#include "velk/reflect/type.h"

namespace velk::reflect {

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

  // Store puts a copy of the datum at `src`, of type t, into the arena:
  // moved from `src` when `move` is true and the type can be moved, else
  // copied. It fails (velk::Failure) for a type that can be neither.
  void* Store(const Type* t, void* src, bool move);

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

}  // namespace velk::reflect

#endif  // VELK_REFLECT_ARENA_H_
