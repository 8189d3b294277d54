// velk/opts/filter.h: options aimed at the fields of a struct type.
// include velk/opts.h
//
//   velk::Diff(want, got, velk::opts::FilterField<demo::Reading>("Celsius", velk::opts::EquateApprox(0, 0.05)));
#ifndef VELK_OPTS_FILTER_H_
#define VELK_OPTS_FILTER_H_

#include <string_view>
#include <utility>

#include "velk/internal/options/hooks.h"
#include "velk/options.h"
#include "velk/reflect/type_of.h"

namespace velk::opts {

// FilterField restricts opt (an option or a list, as velk::FilterPath
// does) to the named field of the struct type T, wherever a value of T is
// compared. The name is spelled as IgnoreFields spells it: a dotted name
// reaches into nested struct fields, and a name T does not have aborts,
// naming the type and its fields: "velkopts.FilterField(demo.Reading):
// "Celcius": demo.Reading has no field "Celcius"; its fields: Sensor,
// Celsius, Humidity".
//
// It is a path filter that the engine understands from the types: where it
// names a field of T itself, the other fields keep their fast paths and
// the field's nodes call no predicate at all.
template <class T>
velk::Option FilterField(std::string_view name, velk::Option opt) {
  return velk::internal::options::filterFields("velkopts.FilterField", velk::reflect::TypeOf<T>(), {name},
                                            std::move(opt));
}

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_FILTER_H_
