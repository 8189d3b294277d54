// velk/reflect/detail/symbols.h: the symbol of a code address.
// internal; include velk/velk.h
//
// Names are read from the full symbol table (.symtab) of the module that
// holds the address, executable or shared library, so that functions with
// internal linkage, lambdas and the functions of an executable that exports
// nothing are found. The dynamic loader's view (dladdr, exported symbols
// only) is the fallback.
//
// A stripped module has no .symtab: its exported symbols are still found,
// from .dynsym, and anything else has no symbol.
// A static executable (one the dynamic loader did not start) never loads a
// shared library: it reads names with a libdwfl linked in, or has none.
// Separate debug files are never searched, so that reading a name never
// touches the network or a debug-file server.
//
// Names are kept per address until a module is unloaded (dlclose): other
// code may then be mapped at the same address, and every name is read anew.
#ifndef VELK_REFLECT_DETAIL_SYMBOLS_H_
#define VELK_REFLECT_DETAIL_SYMBOLS_H_

#include <string>

namespace velk::reflect::detail {

// SymbolAt is the demangled name of the function whose code is at `addr`,
// or "" when the address has no symbol. Safe to call from any thread; the
// first call reads the process's module list, later ones for the same
// address are a table lookup.
std::string SymbolAt(const void* addr);

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_SYMBOLS_H_
