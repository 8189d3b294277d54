#include "velk/internal/report/elided_levels.h"

#include <fmt/format.h>

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/internal/report/format_value.h"
#include "velk/internal/report/slices.h"
#include "velk/internal/value/name.h"

namespace velk::internal::report {
namespace {

using reflect::Kind;

Kind kindOf(const reflect::Type* t) { return t ? t->Kind() : Kind::Invalid; }

// maxPatternLevels is the longest pattern of levels looked for in a path;
// maxPathBytes the longest path written whole, of which a longer one keeps
// about half at each end.
constexpr std::size_t maxPatternLevels = 8;
constexpr std::size_t maxPathBytes = 64;

// pathStep is one step of the path: a record's key or a step between a
// record and the list its value opens. A dereference is written by what
// follows it.
struct pathStep {
  bool deref = false;
  bool field = false;
  std::string text;
};

// level is one list on the path, the record of it that leads on (none at
// the last) and the steps from this list's value to the next list's: the
// record's key, then the steps down the record's value.
struct level {
  const valueNode* list = nullptr;
  const reportRecord* next = nullptr;
  std::vector<pathStep> steps;
};

// listBelow follows v down to the list its difference opens, appending the
// steps on the way; none when v renders without one (a leaf, a sequence
// form).
const valueNode* listBelow(const formatSettings& opts, const valueNode* v, std::vector<pathStep>& steps) {
  while (v != nullptr) {
    if (canFormatSliceDiff(opts, *v) || v->MaxDepth == 0) return nullptr;
    if (!v->TransformerName.empty()) {
      steps.push_back({false, false, v->TransformerName + "()"});
      v = v->Value.get();
      continue;
    }
    switch (kindOf(v->Type)) {
      case Kind::Struct:
      case Kind::Slice:
      case Kind::Array:
      case Kind::Map: return v;
      case Kind::Ptr:
        steps.push_back({true, false, "(*)"});
        v = v->Value.get();
        break;
      case Kind::Interface: {
        const valueNode* held = v->Value.get();
        if (held == nullptr || held->Type == nullptr) return nullptr;
        steps.push_back({false, false, fmt::format(".({})", internal::value::TypeString(held->Type, false))});
        v = held;
        break;
      }
      default: return nullptr;
    }
  }
  return nullptr;
}

// nextOnPath is the changed record of list whose differences go deepest in
// lists (the first of those that go equally deep); none when no changed
// record opens a list.
const reportRecord* nextOnPath(const valueNode& list) {
  const reportRecord* best = nullptr;
  for (const reportRecord& r : list.Records) {
    if (!r.Value || r.Value->NumDiff == 0 || r.Value->DiffLists == 0) continue;
    if (best == nullptr || r.Value->DiffLists > best->Value->DiffLists) best = &r;
  }
  return best;
}

// elementIndex writes the position of element r of a sequence as a path
// does: "[i]", or "[i->j]" when its indexes on the two sides differ.
std::string elementIndex(const valueNode& list, const reportRecord& r) {
  std::int64_t ix = 0, iy = 0;
  for (const reportRecord& other : list.Records) {
    if (&other == &r) break;
    if (other.Counted) {
      const recordCounts& c = *other.Counted;
      ix += c.equalLike() + c.removed + c.modified;
      iy += c.equalLike() + c.inserted + c.modified;
    } else if (other.Value) {
      ix += other.Value->ValueX.IsValid() ? 1 : 0;
      iy += other.Value->ValueY.IsValid() ? 1 : 0;
    }
  }
  return ix == iy ? fmt::format("[{}]", ix) : fmt::format("[{}->{}]", ix, iy);
}

pathStep keyStep(const valueNode& list, const reportRecord& r, pointerReferences& ptrs) {
  switch (kindOf(list.Type)) {
    case Kind::Struct: return {false, true, fmt::format(".{}", r.Key.Str())};
    case Kind::Map: return {false, false, fmt::format("[{}]", formatMapKey(r.Key, false, ptrs))};
    default: return {false, false, elementIndex(list, r)};
  }
}

std::string_view nounOf(const valueNode& list) {
  switch (kindOf(list.Type)) {
    case Kind::Struct: return "field";
    case Kind::Map: return "entry";
    default: return "element";
  }
}

// unitTexts writes the steps of each of the first n levels, the last one's
// key alone: a dereference is implied where a field access follows it.
std::vector<std::string> unitTexts(const std::vector<level>& levels, std::size_t n) {
  std::vector<const pathStep*> flat;
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<pathStep>& steps = levels[i].steps;
    const std::size_t take = i + 1 == n ? 1 : steps.size();
    for (std::size_t k = 0; k < take; ++k) flat.push_back(&steps[k]);
    ends.push_back(flat.size());
  }
  std::vector<std::string> units;
  std::string unit;
  for (std::size_t k = 0, i = 0; k < flat.size(); ++k) {
    const bool implied = flat[k]->deref && k + 1 < flat.size() && flat[k + 1]->field;
    if (!implied) unit += flat[k]->text;
    if (k + 1 == ends[i]) {
      units.push_back(std::move(unit));
      unit.clear();
      ++i;
    }
  }
  return units;
}

// periodOf is the fewest levels whose steps, repeated, make up the first n
// levels (the last level compared by its key alone), or 0 for none.
std::size_t periodOf(const std::vector<std::string>& units, const std::vector<level>& levels, std::size_t n) {
  for (std::size_t p = 1; p <= maxPatternLevels && 2 * p <= n; ++p) {
    bool repeats = true;
    for (std::size_t i = 0; i + p < n && repeats; ++i) {
      if (i + p + 1 < n) {
        repeats = units[i] == units[i + p];
      } else {
        repeats = levels[i].steps.front().text == levels[i + p].steps.front().text;
      }
    }
    if (repeats) return p;
  }
  return 0;
}

// joinedPath is the path of all the units, cut in the middle when long.
std::string joinedPath(const std::vector<std::string>& units) {
  std::string all;
  for (const std::string& u : units) all += u;
  if (all.size() <= maxPathBytes) return all;
  std::size_t front = 0, frontBytes = 0;
  while (front < units.size() && (front == 0 || frontBytes + units[front].size() <= maxPathBytes / 2)) {
    frontBytes += units[front++].size();
  }
  std::size_t back = units.size(), backBytes = 0;
  while (back > front && (back == units.size() || backBytes + units[back - 1].size() <= maxPathBytes / 2)) {
    backBytes += units[--back].size();
  }
  std::string out;
  for (std::size_t i = 0; i < front; ++i) out += units[i];
  if (back > front) out += "...";
  for (std::size_t i = back; i < units.size(); ++i) out += units[i];
  return out;
}

// hiddenDifferences counts the changed records of the levels left out, other
// than those on the path, by noun in order of appearance.
std::vector<diffStats> hiddenDifferences(const std::vector<level>& levels, std::size_t n) {
  std::vector<diffStats> out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view noun = nounOf(*levels[i].list);
    recordCounts c;
    for (const reportRecord& r : levels[i].list->Records) {
      if (&r == levels[i].next) continue;
      if (r.Counted) {
        c.removed += r.Counted->removed;
        c.inserted += r.Counted->inserted;
        c.modified += r.Counted->modified;
      } else if (r.Value && r.Value->NumDiff > 0) {
        c.add(recordOutcomeOf(*r.Value));
      }
    }
    if (c.changes() == 0) continue;
    auto it = out.begin();
    while (it != out.end() && it->Name != noun) ++it;
    if (it == out.end()) it = out.insert(out.end(), diffStats{std::string(noun)});
    it->NumRemoved += c.removed;
    it->NumInserted += c.inserted;
    it->NumModified += c.modified;
  }
  return out;
}

}  // namespace

std::optional<elidedLevels> findElidedLevels(const formatSettings& opts, const valueNode& n,
                                             pointerReferences& ptrs) {
  if (opts.DiffMode != diffUnknown || opts.diffDepth + n.DiffLists <= deepDiffLevels) return std::nullopt;
  std::vector<level> levels;
  std::vector<pathStep> frameSteps;  // drawn by the frame
  const valueNode* list = listBelow(opts, &n, frameSteps);
  while (list != nullptr) {
    level l{list, nextOnPath(*list), {}};
    if (l.next != nullptr) {
      l.steps.push_back(keyStep(*list, *l.next, ptrs));
      list = listBelow(opts, l.next->Value.get(), l.steps);
    } else {
      list = nullptr;
    }
    const bool leadsOn = l.next != nullptr && list != nullptr;
    if (!leadsOn) l.next = nullptr;
    levels.push_back(std::move(l));
  }
  // The levels after the one that resumes are drawn in full.
  if (std::ssize(levels) <= innerDiffLevels) return std::nullopt;
  std::size_t cut = levels.size() - static_cast<std::size_t>(innerDiffLevels);

  std::vector<std::string> units = unitTexts(levels, cut);
  std::string path;
  if (const std::size_t p = periodOf(units, levels, cut); p > 0) {
    cut -= cut % p;
    std::string pattern;
    for (std::size_t i = 0; i < p; ++i) pattern += units[i];
    path = p == 1 ? pattern : fmt::format("{}, {} times", pattern, cut / p);
  } else {
    path = joinedPath(units);
  }
  std::string comment = fmt::format("{} level{}: {}", cut, cut == 1 ? "" : "s", path);
  const std::vector<diffStats> hidden = hiddenDifferences(levels, cut);
  for (std::size_t i = 0; i < hidden.size(); ++i) comment += (i == 0 ? "; " : ", ") + hidden[i].String();

  const level& last = levels[cut - 1];
  return elidedLevels{levels.front().list, last.list, last.next, static_cast<std::int64_t>(cut), std::move(comment)};
}

}  // namespace velk::internal::report
