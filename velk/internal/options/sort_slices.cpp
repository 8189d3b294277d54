// The sorting of SortSlices and SortMaps: a merge sort that is safe with
// any less-than, the checks of what the sorted values show of it, and the
// transformer that applies to the sequences or maps of one type.
#include <fmt/core.h>

#include <memory>

#include "velk/internal/core/failure.h"
#include "velk/internal/naming/function_name.h"
#include "velk/internal/options/hooks.h"

namespace velk::internal::options {

namespace {

using reflect::Kind;

// mergeSort sorts items stably; every index it touches is in bounds
// whatever less answers, so a faulty less-than gives some order, never
// undefined behaviour.
void mergeSort(std::vector<const void*>& items, const lessThan& less) {
  const std::size_t n = items.size();
  std::vector<const void*> buf(n);
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      std::size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) buf[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
      while (i < mid) buf[k++] = items[i++];
      while (j < hi) buf[k++] = items[j++];
    }
    items.swap(buf);
  }
}

// sortable accepts the sequences of elem (key null) or the maps of key to
// elem, where both sides are there to be read.
class sortable final : public placeTest {
 public:
  sortable(const reflect::Type* key, const reflect::Type* elem)
      : placeTest({engine::scope::ofTypes({key == nullptr ? engine::typeClause::slicesOf(elem) : engine::typeClause::mapsOf(key, elem)})},
                  false) {}
  bool accepts(const place& p) const override {
    return reach()[0].admitsType(p.type) && p.vx.IsValid() && p.vy.IsValid() && p.vx.CanInterface() &&
           p.vy.CanInterface();
  }
};

}  // namespace

void sortChecked(std::vector<const void*>& items, lessThan less, std::string_view option, const reflect::Value& fnc,
                 bool total) {
  mergeSort(items, less);
  auto broken = [&] {
    fail(fmt::format("{}: the less-than function {} is not a strict {} order on the {} it sorts", option,
                     naming::NameOf(fnc), total ? "total" : "weak", total ? "keys" : "values"));
  };
  const std::size_t n = items.size();
  for (const void* v : items) {
    if (less(v, v)) broken();
  }
  // Sorted, the values fall into runs of equivalent neighbours: each run
  // must be equivalent end to end, and both ends of a run less than both
  // ends of the run after it.
  std::size_t prev = 0, run = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    if (i < n && less(items[i], items[i - 1])) broken();
    const bool ends = i == n || less(items[i - 1], items[i]);
    if (!ends) {
      if (total) broken();
      continue;
    }
    const void* first = items[run];
    const void* last = items[i - 1];
    if (less(first, last) || less(last, first)) broken();
    if (run > 0 && (!less(items[prev], first) || !less(items[prev], last) || !less(items[run - 1], last))) broken();
    prev = run;
    run = i;
  }
}

Option sortingTransformer(std::string name, const reflect::Type* key, const reflect::Type* elem,
                          const reflect::Type* out, const transformFunc* fn) {
  Option t = newTransformer(std::move(name), nullptr, out, fn);
  return restrictTo(new sortable(key, elem), std::move(t));
}

}  // namespace velk::internal::options
