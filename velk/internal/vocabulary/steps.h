// velk/internal/vocabulary/steps.h: the step records of a walk.
// internal; do not include directly: include velk/path.h
//
// The engine describes each node it enters by a step record, which it
// rewrites for every sibling; reporters read the records through the public
// PathStep views (velk/path.h). The records are the vocabulary the engine
// and every reporter share, so they belong to neither:
//
//   vocabulary::structField rec;               // the engine fills one per struct
//   rec.name = "Age";
//   velk::PathStep step = vocabulary::stepOf(&rec);  // what a reporter is handed
//   step.As<velk::StructField>().Name();       // "Age"
#ifndef VELK_INTERNAL_VOCABULARY_STEPS_H_
#define VELK_INTERNAL_VOCABULARY_STEPS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "velk/internal/core/option.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::vocabulary {

enum class stepKind : std::uint8_t { root, structField, sliceIndex, mapIndex, indirect, typeAssertion, transform };

// pathStep is the part every step record has.
struct pathStep {
  stepKind kind = stepKind::root;
  const reflect::Type* typ = nullptr;
  reflect::Value vx, vy;
};

// emptyStep is the record of the empty root step: no type, both values
// invalid.
inline const pathStep emptyStep{};

struct structField : pathStep {
  structField() { kind = stepKind::structField; }
  std::string_view name;
  std::int64_t idx = 0;
  bool unexported = false, mayForce = false, paddr = false;
  reflect::Value pvx, pvy;  // addressable parents, for forced reads
  const reflect::Field* field = nullptr;
};

struct sliceIndex : pathStep {
  sliceIndex() { kind = stepKind::sliceIndex; }
  std::int64_t xkey = 0, ykey = 0;
  bool isSlice = false;
};

struct mapIndex : pathStep {
  mapIndex() { kind = stepKind::mapIndex; }
  reflect::Value key;
};

struct indirect : pathStep {
  indirect() { kind = stepKind::indirect; }
};

struct typeAssertion : pathStep {
  typeAssertion() { kind = stepKind::typeAssertion; }
};

// transformInfo is what a transform step tells of its transformer: its
// name, its function and a handle to the option it is.
class transformInfo {
 public:
  explicit transformInfo(std::string name) : name_(std::move(name)) {}
  virtual ~transformInfo() = default;
  const std::string& name() const { return name_; }
  virtual reflect::Value fnc() const = 0;
  virtual Option handle() const = 0;

 private:
  std::string name_;
};

struct transform : pathStep {
  transform() { kind = stepKind::transform; }
  const transformInfo* trans = nullptr;
};

// makeAddressable returns v if it is addressable, else an addressable copy.
// Every value of a comparison has stable storage, so the copy is the same
// datum marked addressable.
inline reflect::Value makeAddressable(const reflect::Value& v) { return v.CanAddr() ? v : v.Addressable(); }

// retrieveUnexportedField reads field f of the struct value v, bypassing the
// read-only mark. The result is addressable exactly when `addr` is true
// (the parent struct was addressable before any copy was made). The flags
// of the parent other than addressability do not carry over: the field is
// read as if it were public.
inline reflect::Value retrieveUnexportedField(const reflect::Value& v, const reflect::Field& f, bool addr) {
  void* p = f.Addr(const_cast<void*>(v.UnsafeAddr()));
  return reflect::Value(f.Type, p, addr ? reflect::Value::FlagAddressable : 0);
}

}  // namespace velk::internal::vocabulary

#endif  // VELK_INTERNAL_VOCABULARY_STEPS_H_
