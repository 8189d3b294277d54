// Format lays out the built-in reporter's rendering of one value on one line.
#include "velk/format.h"

#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/format_value.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"

namespace velk::internal {

std::string formatOne(const reflect::Value& v) {
  using namespace report;
  // Type names only in front of composites: a printed 5 reads "5", not "int(5)".
  const formatSettings opts = formatSettings{}.WithTypeMode(autoType).WithVerbosity(diffVerbosity);
  pointerReferences ptrs;
  const textNodePtr n = formatValue(opts, v, reflect::Kind::Invalid, ptrs);
  if (!n) return "nil";
  resolveReferences(n);
  // Outside a difference nothing forces a break, so the compact form is
  // the whole value, free of the marker column and its spacing flavour.
  std::string line;
  n->formatCompactTo(line, diffUnknown);
  return line;
}

}  // namespace velk::internal
