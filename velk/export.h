// velk/export.h: forced reading of non-public struct fields.
// internal; include velk/velk.h
#ifndef VELK_EXPORT_H_
#define VELK_EXPORT_H_

#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk {

// retrieveUnexportedField reads field f of the struct value v, bypassing the
// read-only mark. The result is addressable exactly when `addr` is true
// (the parent struct was addressable before any copy was made).
reflect::Value retrieveUnexportedField(const reflect::Value& v, const reflect::Field& f, bool addr);

// makeAddressable returns v if it is addressable, else an addressable copy.
// Every value of a comparison has stable storage, so the copy is the same
// datum marked addressable.
inline reflect::Value makeAddressable(const reflect::Value& v) { return v.CanAddr() ? v : v.Addressable(); }

}  // namespace velk

#endif  // VELK_EXPORT_H_
