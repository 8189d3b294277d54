#include "velk/export.h"

namespace velk {

reflect::Value retrieveUnexportedField(const reflect::Value& v, const reflect::Field& f, bool addr) {
  reflect::Value parent = makeAddressable(v);
  void* p = f.Addr(const_cast<void*>(parent.UnsafeAddr()));
  std::uint8_t flags = addr ? reflect::Value::flagAddressable : 0;
  // The flags of the parent other than addressability do not carry over:
  // the field is read as if it were public.
  return reflect::Value(f.Type, p, flags);
}

}  // namespace velk
