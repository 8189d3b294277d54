// velk/path.h
//
// A Path is the route from the root of the two compared values to the node
// being compared: a list of PathSteps, the root step first. Each step says
// how its node was reached (a struct field, a sequence element, a map entry,
// a dereference, the value inside an interface, a transformer's result) and
// carries the node's static type and the values found on both sides.
//
// Steps are handles to records the engine rewrites for each sibling: a step
// must not be kept and read after the walk has moved on.
//
//   void PushStep(velk::PathStep ps) override {
//     if (ps.Is<velk::StructField>()) seen.push_back(ps.As<velk::StructField>().Name());
//   }
//
// velk/fmt.h lets fmt print them: fmt::format("{}", path) prints String()
// (the field names, "Items.Price"), fmt::format("{:#}", path) GoString()
// (the full route, "{demo.Order}.Items["pen"].Price"), and {} of a step
// its String().
#ifndef VELK_PATH_H_
#define VELK_PATH_H_

// PathStep, its kinds and Path are defined in velk/internal/vocabulary/path.h,
// beside the step records they view.
#include "velk/internal/vocabulary/path.h"

#endif  // VELK_PATH_H_
