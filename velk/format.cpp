// Format lays out the built-in reporter's rendering of one value on one line.
#include "velk/format.h"

#include "velk/internal/options/options.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/format_value.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"

namespace velk::internal {

namespace {

// spellsCpp: of the notations o chooses (lists walked in order), the last
// is C++; `cpp` is what was chosen before o.
bool spellsCpp(const engine::option* o, bool cpp) {
  if (o == nullptr) return cpp;
  if (o->kind() == engine::optionKind::list) {
    for (const engine::optionPtr& e : static_cast<const engine::optionList*>(o)->elems()) cpp = spellsCpp(e.get(), cpp);
    return cpp;
  }
  if (o->kind() == engine::optionKind::notation) return static_cast<const engine::notation*>(o)->cpp();
  return cpp;
}

}  // namespace

std::string formatOne(const reflect::Value& v) { return formatOneAs(v, Option()); }

bool choosesCppNotation(const Option& options) { return spellsCpp(engine::optionOf(options).get(), false); }

std::string formatOneAs(const reflect::Value& v, const Option& notation) {
  using namespace report;
  // Type names only in front of composites: a printed 5 reads "5", not "int(5)".
  formatSettings opts = formatSettings{}.WithTypeMode(autoType).WithVerbosity(diffVerbosity);
  opts.Cpp = spellsCpp(engine::optionOf(notation).get(), false);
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
