#include "velk/reflect/type.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>
#include <memory>
#include <mutex>
#include <sstream>

#include "velk/internal/literals/quote.h"
#include "velk/internal/naming/demangle.h"
#include "velk/reflect/detail/symbols.h"
#include "velk/reflect/type_of.h"

namespace velk::reflect {

namespace detail {

namespace {

// prefixed is prefix + s, appended in place (GCC 12 warns falsely about
// overlapping copies in operator+ of a literal and a string at -O2).
std::string prefixed(std::string prefix, const std::string& s) {
  prefix += s;
  return prefix;
}

// One lock for all descriptors: filling one may need others, possibly in a
// cycle, and a recursive lock lets the thread that fills re-enter.
std::recursive_mutex& layerLock() {
  static std::recursive_mutex mu;
  return mu;
}

}  // namespace

Type& typeFiller::make() {
  // The newest descriptor heads the list; a plain atomic, which is never
  // destroyed either.
  static std::atomic<const Type*> newest{nullptr};
  auto* t = new Type();
  const Type* head = newest.load(std::memory_order_relaxed);
  do {
    t->madeBefore_ = head;
  } while (!newest.compare_exchange_weak(head, t, std::memory_order_release, std::memory_order_relaxed));
  return *t;
}

bool isFilled(const std::atomic<std::int8_t>& state) { return state.load(std::memory_order_acquire) == 2; }

void fillOnce(std::atomic<std::int8_t>& st, void (*fill)(Type&), Type& t) {
  std::lock_guard<std::recursive_mutex> lock(layerLock());
  if (st.load(std::memory_order_relaxed) != 0) return;  // ready, or being filled by this thread
  st.store(1, std::memory_order_relaxed);
  fill(t);
  st.store(2, std::memory_order_release);
}

// A raw pointer's operations do not depend on what it points to, so one
// descriptor per element type is made here, at run time, for all of them.
const Type* pointerTo(const Type* elem) {
  std::atomic<const Type*>& cached = elem->ptrTo_;
  if (const Type* p = cached.load(std::memory_order_acquire)) return p;
  std::lock_guard<std::recursive_mutex> lock(layerLock());
  if (const Type* p = cached.load(std::memory_order_relaxed)) return p;
  auto* t = new Type();  // interned for the life of the process, as every descriptor is
  t->kind_ = Kind::Ptr;
  t->size_ = sizeof(void*);
  t->align_ = alignof(void*);
  t->elem_ = elem;
  t->string_ = prefixed("*", elem->String());
  t->ptrIdentity_ = t;
  t->ops_.target = [](const void* p) { return *static_cast<const void* const*>(p); };
  t->state_.store(2, std::memory_order_relaxed);
  cached.store(t, std::memory_order_release);
  return t;
}

std::string symbolOfFunction(const void* code) { return SymbolAt(code); }

std::string DemangledName(const cppType& t) {
  if (t.info != nullptr) return internal::naming::Demangle(t.info->name());
  if (t.probe == nullptr) return "";
  // The probe's symbol: "char const* velk::reflect::detail::typeProbe<T>()".
  const std::string symbol = SymbolAt(reinterpret_cast<const void*>(t.probe));
  constexpr std::string_view head = "velk::reflect::detail::typeProbe<";
  if (const std::size_t at = symbol.find(head); at != std::string::npos && symbol.ends_with(">()")) {
    std::string name = symbol.substr(at + head.size(), symbol.size() - at - head.size() - 3);
    if (name.ends_with("> ")) name.pop_back();  // "typeProbe<std::vector<int> >()"
    return name;
  }
  return internal::naming::DemangledFromSignature(t.probe());
}

TypeOps& typeFiller::ops(Type& t) { return t.ops_; }

void typeFiller::basics(Type& t, std::size_t size, std::size_t align, bool hasPtrTo, cppType cxx) {
  t.cxx_ = cxx;
  t.size_ = size;
  t.align_ = align;
  t.hasPtrTo_ = hasPtrTo;
}

void typeFiller::scalar(Type& t, Kind k) {
  t.kind_ = k;
  t.string_ = std::string(KindName(k));
}

void typeFiller::named(Type& t, Kind k, cppType cxx) {
  t.kind_ = k;
  internal::naming::SplitQualifiedName(DemangledName(cxx), t.pkgPath_, t.name_);
  std::string_view pkg = internal::naming::PackageName(t.pkgPath_);
  t.string_ = pkg.empty() ? t.name_ : prefixed(std::string(pkg) + ".", t.name_);
}

void typeFiller::text(Type& t) {
  t.kind_ = Kind::String;
  t.string_ = "string";
}

void typeFiller::namedAs(Type& t, Kind k, const char* pkgPath, const char* name) {
  t.kind_ = k;
  t.pkgPath_ = pkgPath;
  t.name_ = name;
  t.string_ = prefixed(std::string(internal::naming::PackageName(t.pkgPath_)) + ".", t.name_);
}

namespace {

// unitOf is the unit suffix of a period of num/den seconds, as the standard
// library writes durations.
std::string unitOf(std::intmax_t num, std::intmax_t den) {
  struct named {
    std::intmax_t num, den;
    const char* unit;
  };
  static constexpr named units[] = {
      {1, 1000000000000000000, "as"}, {1, 1000000000000000, "fs"}, {1, 1000000000000, "ps"},
      {1, 1000000000, "ns"},          {1, 1000000, "\u00b5s"},    {1, 1000, "ms"},
      {1, 100, "cs"},                 {1, 10, "ds"},               {1, 1, "s"},
      {10, 1, "das"},                 {100, 1, "hs"},              {1000, 1, "ks"},
      {1000000, 1, "Ms"},             {1000000000, 1, "Gs"},       {1000000000000, 1, "Ts"},
      {1000000000000000, 1, "Ps"},    {1000000000000000000, 1, "Es"}, {60, 1, "min"},
      {3600, 1, "h"},                 {86400, 1, "d"},
  };
  for (const named& u : units) {
    if (u.num == num && u.den == den) return u.unit;
  }
  std::string out = "[" + std::to_string(num);
  if (den != 1) out += "/" + std::to_string(den);
  return out + "]s";
}

// durationAlias is the standard library's name for a duration of int64
// ticks of num/den seconds, or null.
const char* durationAlias(std::intmax_t num, std::intmax_t den) {
  struct named {
    std::intmax_t num, den;
    const char* alias;
  };
  static constexpr named aliases[] = {
      {1, 1000000000, "nanoseconds"}, {1, 1000000, "microseconds"}, {1, 1000, "milliseconds"},
      {1, 1, "seconds"},              {60, 1, "minutes"},           {3600, 1, "hours"},
      {86400, 1, "days"},             {604800, 1, "weeks"},         {2629746, 1, "months"},
      {31556952, 1, "years"},
  };
  for (const named& a : aliases) {
    if (a.num == num && a.den == den) return a.alias;
  }
  return nullptr;
}

// Units are interned: a descriptor's ops keep a plain pointer to theirs.
const char* internUnit(const std::string& unit) {
  static std::vector<std::unique_ptr<std::string>> units;  // under the layer's lock
  for (const auto& u : units) {
    if (*u == unit) return u->c_str();
  }
  units.push_back(std::make_unique<std::string>(unit));
  return units.back()->c_str();
}

}  // namespace

void typeFiller::duration(Type& t, const Type* rep, std::intmax_t num, std::intmax_t den) {
  t.pkgPath_ = "std::chrono";
  const std::string unit = unitOf(num, den);
  const char* alias = rep->Kind() == Kind::Int64 ? durationAlias(num, den) : nullptr;
  t.name_ = alias != nullptr ? std::string(alias) : prefixed(prefixed("duration[", rep->String()) + ",", unit) + "]";
  t.string_ = prefixed("chrono.", t.name_);
  t.ops_.unit = internUnit(unit);
}

void typeFiller::timePoint(Type& t, cppType clock, const Type* d) {
  std::string clockPkg, clockName;
  internal::naming::SplitQualifiedName(DemangledName(clock), clockPkg, clockName);
  t.pkgPath_ = "std::chrono";
  t.name_ = prefixed(prefixed("time_point[", clockName) + ",", d->Name()) + "]";
  t.string_ = prefixed("chrono.", t.name_);
  t.ops_.unit = detail::opsOf(d).unit;
}

void typeFiller::unsafePointer(Type& t) {
  t.kind_ = Kind::UnsafePointer;
  t.string_ = "unsafe.Pointer";
}

void typeFiller::slice(Type& t, const Type* elem) {
  t.kind_ = Kind::Slice;
  t.elem_ = elem;
  t.string_ = prefixed("[]", elem->String());
}

void typeFiller::array(Type& t, const Type* elem, std::int64_t len) {
  t.kind_ = Kind::Array;
  t.elem_ = elem;
  t.len_ = len;
  t.string_ = prefixed(prefixed("[", std::to_string(len)) + "]", elem->String());
}

void typeFiller::bits(Type& t, const Type* boolean, std::int64_t len) {
  array(t, boolean, len);
  t.pkgPath_ = "std";
  t.name_ = prefixed("bitset[", std::to_string(len)) + "]";
  t.string_ = prefixed("std.", t.name_);
}

void typeFiller::errorCode(Type& t) { namedAs(t, Kind::Struct, "std", "error_code"); }

std::string typeFiller::errorCodeLiteral(const char* category, int value) {
  return prefixed(std::string(category != nullptr ? category : "") + ":", std::to_string(value));
}

namespace {

// thrown describes the exception p holds: the demangled name of its type
// and its message where it is a std::exception, else "" and "".
std::pair<std::string, std::string> thrown(const std::exception_ptr& p) {
  try {
    std::rethrow_exception(p);
  } catch (const std::exception& e) {
    // Named as the reports name types: scopes joined by dots.
    std::string type = internal::naming::Demangle(typeid(e).name());
    for (std::size_t at = type.find("::"); at != std::string::npos; at = type.find("::", at + 1)) {
      type.replace(at, 2, ".");
    }
    // what() may be null, which no text is made of.
    const char* what = e.what();
    return {type, what != nullptr ? what : ""};
  } catch (...) {
  }
  return {};
}

const std::exception_ptr& exceptionAt(const void* p) { return *static_cast<const std::exception_ptr*>(p); }

}  // namespace

std::string typeFiller::streamed(void (*write)(std::ostream&, const void*), const void* p) {
  std::ostringstream os;
  write(os, p);
  std::string text = std::move(os).str();
  // A text that would not read as one value on a line of the report is
  // quoted.
  bool plain = !text.empty();
  for (char c : text) plain = plain && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
  return plain ? text : internal::literals::Quote(text);
}

std::string typeFiller::notShown(const Type* t) { return t->String() + "{\u27EAnot shown\u27EB}"; }

void typeFiller::exceptionPtr(Type& t) {
  // A leaf, equal when both hold the same exception object (or none);
  // shown, and read as an error, by what it holds.
  namedAs(t, Kind::Struct, "std", "exception_ptr");
  TypeOps& o = ops(t);
  o.leafEqual = [](const void* a, const void* b) { return exceptionAt(a) == exceptionAt(b); };
  o.literal = [](const void* p) -> std::string {
    const std::exception_ptr& e = exceptionAt(p);
    if (!e) return "nil";
    auto [type, what] = thrown(e);
    return type.empty() ? "(an exception that is not a std::exception)" : type + "(" + internal::literals::Quote(what) + ")";
  };
  o.error = [](const void* p) -> std::string {
    const std::exception_ptr& e = exceptionAt(p);
    return e ? thrown(e).second : "nil";
  };
  o.sameError = [](const void* a, const void* b) {
    const std::exception_ptr &x = exceptionAt(a), &y = exceptionAt(b);
    if (!x || !y || x == y) return x == y;
    auto tx = thrown(x), ty = thrown(y);
    return !tx.first.empty() && tx == ty;
  };
}

void typeFiller::map(Type& t, const Type* key, const Type* elem) {
  t.kind_ = Kind::Map;
  t.key_ = key;
  t.elem_ = elem;
  t.string_ = prefixed(prefixed("map[", key->String()) + "]", elem->String());
}

void typeFiller::set(Type& t, const Type* elem, bool multi) {
  t.kind_ = Kind::Set;
  t.elem_ = elem;
  t.multi_ = multi;
  t.string_ = prefixed(prefixed(multi ? "multiset[" : "set[", elem->String()) + "]", "");
}

void typeFiller::pointer(Type& t, const Type* elem, const Type* identity) {
  t.kind_ = Kind::Ptr;
  t.elem_ = elem;
  t.string_ = prefixed("*", elem->String());
  t.ptrIdentity_ = identity;
}

void typeFiller::func(Type& t, const Type* const* in, std::size_t nin, const Type* out, bool variadic) {
  t.kind_ = Kind::Func;
  t.variadic_ = variadic;
  t.in_.assign(in, in + nin);
  if (out != nullptr) t.out_.push_back(out);
  t.string_ = "func(";
  for (std::size_t i = 0; i < t.in_.size(); ++i) t.string_ += (i ? ", " : "") + t.in_[i]->String();
  if (t.variadic_) t.string_ += t.in_.empty() ? "..." : ", ...";
  t.string_ += ")";
  if (!t.out_.empty()) t.string_ += " " + t.out_[0]->String();
}

void typeFiller::interface(Type& t, bool empty) {
  t.kind_ = Kind::Interface;
  t.emptyInterface_ = empty;
  t.string_ = "interface {}";
}

void typeFiller::alternative(Type& t, const Type* held) { t.alternatives_.push_back(held); }

void typeFiller::field(Type& t, const char* name, const Type* ft, cppType cxx, bool exported,
                       bool embedded, void* (*addr)(void*)) {
  Field f;
  f.Type = ft;
  f.CppType = cxx.info;
  f.CppIdentity = cxx;
  f.Name = embedded ? ft->Name() : std::string(name);
  f.Embedded = embedded;
  if (!exported) f.PkgPath = t.pkgPath_.empty() ? t.name_ : t.pkgPath_;
  f.Index = static_cast<int>(t.fields_.size());
  f.Addr = addr;
  t.fields_.push_back(std::move(f));
}

void typeFiller::record(Type& t, const char* kind, const Type* const* parts, void* (*const* addrs)(void*),
                        std::size_t n) {
  t.kind_ = Kind::Struct;
  t.pkgPath_ = "std";
  // Named after its parts, as a generic type is: pair[int,string]. A part
  // still being made (a type that leads back here) has no name yet.
  t.name_ = kind;
  bool named = true;
  for (std::size_t i = 0; i < n; ++i) named = named && !parts[i]->String().empty();
  if (named) {
    t.name_ += '[';
    for (std::size_t i = 0; i < n; ++i) {
      if (i > 0) t.name_ += ',';
      t.name_ += parts[i]->String();
    }
    t.name_ += ']';
  }
  t.string_ = prefixed("std.", t.name_);
  const bool pair = std::string_view(kind) == "pair";
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = pair ? (i == 0 ? "first" : "second") : prefixed("_", std::to_string(i));
    field(t, name.c_str(), parts[i], parts[i]->CppIdentity(), true, false, addrs[i]);
  }
}

void typeFiller::method(Type& t, const char* name, const Type* fn) { t.methods_.push_back({name, fn}); }

}  // namespace detail

const Method* Type::MethodByName(std::string_view name) const {
  for (const reflect::Method& m : methods_) {
    if (m.Name == name) return &m;
  }
  return nullptr;
}

// Made and unmade here, once, so that no program instantiates the code of
// the descriptor's containers.
Type::Type() = default;
Type::~Type() { delete cppName_.load(); }

const std::string& detail::cppNameOf(const Type* t, std::string (*spell)(const Type*)) {
  std::atomic<const std::string*>& cache = t->cppName_;
  if (const std::string* name = cache.load(std::memory_order_acquire)) return *name;
  auto made = std::make_unique<std::string>(spell(t));
  const std::string* expected = nullptr;
  // Threads that spell it at once make the same text: the first one is kept.
  if (cache.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *expected;
}

const Type* Type::PtrTo() const { return hasPtrTo_ ? detail::pointerTo(this) : nullptr; }

bool Type::Leafy() const {
  std::atomic<std::int8_t>& cache = leafy_;
  std::int8_t known = cache.load(std::memory_order_relaxed);
  if (known >= 0) return known != 0;
  bool leafy = false;
  switch (kind_) {
    case reflect::Kind::Array:
    case reflect::Kind::Set: leafy = elem_->Leafy(); break;
    case reflect::Kind::Struct:
      leafy = true;
      for (const reflect::Field& f : fields_) leafy = leafy && f.Type->Leafy();
      break;
    case reflect::Kind::Ptr:
    case reflect::Kind::Slice:
    case reflect::Kind::Map:
    case reflect::Kind::Interface:
    case reflect::Kind::Invalid: leafy = false; break;
    default: leafy = true; break;  // scalars, strings, functions, unsafe pointers
  }
  cache.store(leafy ? 1 : 0, std::memory_order_relaxed);
  return leafy;
}

}  // namespace velk::reflect

namespace velk::reflect::detail {

template struct TypeBuilder<bool>;
template struct TypeBuilder<signed char>;
template struct TypeBuilder<short>;
template struct TypeBuilder<int>;
template struct TypeBuilder<long>;
template struct TypeBuilder<unsigned char>;
template struct TypeBuilder<unsigned short>;
template struct TypeBuilder<unsigned>;
template struct TypeBuilder<unsigned long>;
template struct TypeBuilder<char32_t>;
template struct TypeBuilder<float>;
template struct TypeBuilder<double>;
template struct TypeBuilder<std::string>;
template struct TypeBuilder<std::string_view>;
template struct TypeBuilder<const char*>;
template struct TypeBuilder<void*>;
template struct TypeBuilder<Value>;

}  // namespace velk::reflect::detail
