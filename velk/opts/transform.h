// velk/opts/transform.h: a transformer for values that hold their own
// kind.
// include velk/opts.h
//
//   // Lines of a text, where each line is a text again.
//   velk::opts::AcyclicTransformer("SplitLines", [](const std::string& s) { return splitLines(s); });
#ifndef VELK_OPTS_TRANSFORM_H_
#define VELK_OPTS_TRANSFORM_H_

#include <string>
#include <utility>

#include "velk/internal/options/hooks.h"
#include "velk/options.h"

namespace velk::opts {

// AcyclicTransformer is velk::Transformer(name, f) that is never applied
// anywhere inside its own results, only outside them: a function whose
// result holds values of its own argument type (a text split into texts)
// is applied once, where a plain Transformer would be applied again to
// each part and be refused as recursive.
template <class F>
velk::Option AcyclicTransformer(std::string name, F&& f) {
  return velk::internal::options::acyclic(velk::Transformer(std::move(name), std::forward<F>(f)));
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_TRANSFORM_H_
