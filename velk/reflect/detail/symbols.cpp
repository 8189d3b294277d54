#include "velk/reflect/detail/symbols.h"

// Built without libdw (VELK_WITH_LIBDW=0), names come from the dynamic
// loader alone: the symbols a module exports.
#ifndef VELK_WITH_LIBDW
#define VELK_WITH_LIBDW 1
#endif

#include <dlfcn.h>
#include <elf.h>
#if VELK_WITH_LIBDW
#include <elfutils/libdwfl.h>
#endif
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "velk/internal/naming/demangle.h"

#if VELK_WITH_LIBDW
// libdwfl is linked where the program is built with velk's link
// dependencies (CMake, pkg-config). A program linked by hand against velk's
// archives alone still builds: these references are weak, and the library
// is then looked for when the first name is read.
#pragma weak dwfl_begin
#pragma weak dwfl_end
#pragma weak dwfl_linux_proc_find_elf
#pragma weak dwfl_linux_proc_report
#pragma weak dwfl_report_begin
#pragma weak dwfl_report_end
#pragma weak dwfl_addrmodule
#pragma weak dwfl_module_info
#pragma weak dwfl_module_addrinfo
// So is the loader's dlopen, which a static executable may not have.
#pragma weak dlopen
#pragma weak dlsym
#endif

namespace velk::reflect::detail {
namespace {

#if VELK_WITH_LIBDW
// startedByLoader: the program was started by the dynamic loader, which
// its first module (the executable) names in its headers. A static
// executable has no loader: a shared library loaded into it brings a second
// C library, and it crashes. It reads names with what it has linked in.
bool startedByLoader() {
  static const bool dynamic = [] {
    bool interp = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* found) {
          for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            if (info->dlpi_phdr[i].p_type == PT_INTERP) *static_cast<bool*>(found) = true;
          }
          return 1;  // the executable comes first; the rest do not tell
        },
        &interp);
    return interp;
  }();
  return dynamic;
}

// dwflCalls are the libdwfl functions in use: the linked ones, else those of
// the shared library found at run time; null where there is neither.
struct dwflCalls {
  decltype(&dwfl_begin) begin = nullptr;
  decltype(&dwfl_end) end = nullptr;
  decltype(&dwfl_linux_proc_find_elf) findElf = nullptr;
  decltype(&dwfl_linux_proc_report) procReport = nullptr;
  decltype(&dwfl_report_begin) reportBegin = nullptr;
  decltype(&dwfl_report_end) reportEnd = nullptr;
  decltype(&dwfl_addrmodule) addrModule = nullptr;
  decltype(&dwfl_module_info) moduleInfo = nullptr;
  decltype(&dwfl_module_addrinfo) moduleAddrInfo = nullptr;

  bool complete() const {
    return begin && end && findElf && procReport && reportBegin && reportEnd && addrModule && moduleInfo && moduleAddrInfo;
  }

  static dwflCalls linked() {
    return {dwfl_begin,        dwfl_end,        dwfl_linux_proc_find_elf, dwfl_linux_proc_report,
            dwfl_report_begin, dwfl_report_end, dwfl_addrmodule,          dwfl_module_info,
            dwfl_module_addrinfo};
  }

  static dwflCalls loaded() {
    dwflCalls c;
    if (!startedByLoader() || dlopen == nullptr || dlsym == nullptr) return c;
    void* lib = dlopen("libdw.so.1", RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) return c;
    auto get = [lib](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name)); };
    get(c.begin, "dwfl_begin");
    get(c.end, "dwfl_end");
    get(c.findElf, "dwfl_linux_proc_find_elf");
    get(c.procReport, "dwfl_linux_proc_report");
    get(c.reportBegin, "dwfl_report_begin");
    get(c.reportEnd, "dwfl_report_end");
    get(c.addrModule, "dwfl_addrmodule");
    get(c.moduleInfo, "dwfl_module_info");
    get(c.moduleAddrInfo, "dwfl_module_addrinfo");
    return c;
  }
};

const dwflCalls& dwfl() {
  static const dwflCalls calls = [] {
    dwflCalls c = dwflCalls::linked();
    if (!c.complete()) c = dwflCalls::loaded();
    if (!c.complete()) c = {};
    return c;
  }();
  return calls;
}

#endif  // VELK_WITH_LIBDW

// Only mangled names are demangled: the demangler also reads type codes,
// and would turn a C function named "i" into "int".
std::string readable(const char* name) {
  if (name == nullptr) return "";
  return std::string_view(name).starts_with("_Z") ? internal::naming::Demangle(name) : std::string(name);
}

#if VELK_WITH_LIBDW
// No separate debug file is looked for (see symbols.h): a module's own
// symbol tables are all that is read.
int noDebugFile(Dwfl_Module*, void**, const char*, Dwarf_Addr, const char*, const char*, GElf_Word, char**) {
  return -1;
}

// The module files stay open for later lookups; the programs this one
// starts are not to inherit them.
int openModule(Dwfl_Module* mod, void** userdata, const char* name, Dwarf_Addr base, char** fileName, Elf** elf) {
  const int fd = dwfl().findElf(mod, userdata, name, base, fileName, elf);
  if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

const Dwfl_Callbacks callbacks = {
    .find_elf = openModule,
    .find_debuginfo = noDebugFile,
    .section_address = nullptr,
    .debuginfo_path = nullptr,
};
#endif  // VELK_WITH_LIBDW

// loadCounts are the dynamic loader's counts of the modules it has loaded
// and unloaded since the program started; a static program has one module
// and keeps it.
struct loadCounts {
  unsigned long long adds = 0, subs = 0;
};

loadCounts loadsNow() {
  loadCounts now;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t size, void* out) {
        if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs) {
          *static_cast<loadCounts*>(out) = {info->dlpi_adds, info->dlpi_subs};
        }
        return 1;  // every module carries the same counts
      },
      &now);
  return now;
}

// moduleTable knows the modules mapped into this process, as libdwfl reads
// them from /proc/self/maps, and the names already found. libdwfl is not
// thread-safe: the session is used under the exclusive lock only.
//
// A name found holds while no module is unloaded: after an unload, other
// code may be mapped where the module was, so every name and the session's
// modules are read anew. An address with no name may get one from a module
// loaded later, and is looked up again after a load.
class moduleTable {
 public:
  std::string Symbol(const void* addr) {
    // The counts are read first: the caller holds the address, so the
    // module it names is loaded by now.
    const loadCounts now = loadsNow();
    {
      std::shared_lock read(mu_);
      if (const entry* e = known(addr, now)) return e->name;
    }
    std::unique_lock write(mu_);
    if (now.subs > subs_) forgetAll(now.subs);
    if (const entry* e = known(addr, now)) return e->name;
    std::string name = fromSymtab(reinterpret_cast<std::uintptr_t>(addr));
    if (name.empty()) name = fromLoader(addr);
    return names_.insert_or_assign(addr, entry{std::move(name), now.adds}).first->second.name;
  }

 private:
  // fromSymtab reads the symbol that contains `addr` in its module's symbol
  // table. A module mapped since the last reading of the module list (a
  // dlopen) is not known yet, or its address is taken for part of the
  // module before it: the list is read again once for such an address.
#if VELK_WITH_LIBDW
  std::string fromSymtab(Dwarf_Addr addr) {
    if (dwfl().begin == nullptr) return "";
    if (dwfl_ == nullptr) {
      dwfl_ = dwfl().begin(&callbacks);
      if (dwfl_ == nullptr || !report()) return "";
    }
    Dwfl_Module* mod = moduleOf(addr);
    if (mod == nullptr) {
      if (!report()) return "";
      mod = moduleOf(addr);
      if (mod == nullptr) return "";
    }
    GElf_Off offset = 0;
    GElf_Sym sym{};
    const char* name = dwfl().moduleAddrInfo(mod, addr, &offset, &sym, nullptr, nullptr, nullptr);
    // A symbol without a size is taken only where it starts: past its start
    // the address may well belong to code that has no symbol.
    if (name == nullptr || (offset != 0 && offset >= sym.st_size)) return "";
    return readable(name);
  }

  // moduleOf is the known module whose mapped range holds `addr`.
  Dwfl_Module* moduleOf(Dwarf_Addr addr) {
    Dwfl_Module* mod = dwfl().addrModule(dwfl_, addr);
    Dwarf_Addr low = 0, high = 0;
    if (mod == nullptr || dwfl().moduleInfo(mod, nullptr, &low, &high, nullptr, nullptr, nullptr, nullptr) == nullptr) {
      return nullptr;
    }
    return addr >= low && addr < high ? mod : nullptr;
  }

  // report reads the module list again. Modules read before and still
  // mapped keep their loaded symbol tables.
  bool report() {
    dwfl().reportBegin(dwfl_);
    const int failed = dwfl().procReport(dwfl_, getpid());
    return dwfl().reportEnd(dwfl_, nullptr, nullptr) == 0 && failed == 0;
  }
#else
  std::string fromSymtab(std::uintptr_t) { return ""; }
#endif

  // fromLoader asks the dynamic loader, which knows exported symbols only,
  // but needs no /proc and no readable module file.
  static std::string fromLoader(const void* addr) {
    Dl_info info{};
    if (dladdr(addr, &info) == 0) return "";
    return readable(info.dli_sname);
  }

  // entry is a name found, and the count of loads when it was looked for.
  struct entry {
    std::string name;
    unsigned long long adds;
  };

  // known is the name kept for `addr`, where it still holds (see above).
  // Counts older than the table's come from a thread that read them just
  // before another one: the names kept are as good for it.
  const entry* known(const void* addr, loadCounts now) const {
    if (now.subs > subs_) return nullptr;
    auto it = names_.find(addr);
    if (it == names_.end() || (it->second.name.empty() && now.adds > it->second.adds)) return nullptr;
    return &it->second;
  }

  // forgetAll drops the names and the session, whose modules may no longer
  // be the files mapped at their addresses.
  void forgetAll(unsigned long long subs) {
    names_.clear();
#if VELK_WITH_LIBDW
    if (dwfl_ != nullptr) dwfl().end(dwfl_);
    dwfl_ = nullptr;
#endif
    subs_ = subs;
  }

  std::shared_mutex mu_;
#if VELK_WITH_LIBDW
  Dwfl* dwfl_ = nullptr;
#endif
  unsigned long long subs_ = 0;  // the count of unloads the names were read after
  std::unordered_map<const void*, entry> names_;
};

}  // namespace

std::string SymbolAt(const void* addr) {
  if (addr == nullptr) return "";
  // Never destroyed, so that names can still be read while static objects
  // are destroyed.
  static moduleTable* const table = new moduleTable;
  return table->Symbol(addr);
}

}  // namespace velk::reflect::detail
