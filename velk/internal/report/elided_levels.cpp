#include "velk/internal/report/elided_levels.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/internal/report/format_value.h"
#include "velk/internal/report/slices.h"
#include "velk/internal/naming/type_name.h"

namespace velk::internal::report {
namespace {

using reflect::Kind;

Kind kindOf(const reflect::Type* t) { return t ? t->Kind() : Kind::Invalid; }

// maxPatternLevels is the longest pattern of levels looked for in a path,
// after at most maxPatternLead levels before it; maxPathBytes the longest
// path written whole, of which a longer one keeps about half at each end.
constexpr std::size_t maxPatternLevels = 8;
constexpr std::size_t maxPatternLead = 4;
constexpr std::size_t maxPathBytes = 64;

// pathStep is one step of the path: a record's key or a step between a
// record and the list its value opens. A dereference is written by what
// follows it. A step is a view: of a field's or a transform's name, which
// the tree keeps, of a literal, or of a text formatted for it that the
// path keeps (pathTexts). The steps of a long chain of fields or pointers
// are so made and written without formatting or allocating.
struct pathStep {
  enum class form : std::uint8_t { whole, field, call };  // written: text, ".text", "text()"
  bool deref = false;
  form how = form::whole;
  std::string_view text;

  bool field() const { return how == form::field; }
  void writeTo(std::string& out) const {
    if (how == form::field) out += '.';
    out += text;
    if (how == form::call) out += "()";
  }
};

// pathTexts keeps the texts formatted for steps; a deque, so the views of
// those before stay valid as more are added.
using pathTexts = std::deque<std::string>;

// level is a record on the path and the list it is a record of.
struct level {
  Kind kind = Kind::Invalid;         // of the list
  const recordList* list = nullptr;  // its records
  const reportRecord* record = nullptr;
};

// listBelow follows v down to the list its difference opens, appending the
// steps on the way; none when v renders without one (a leaf, a sequence
// form).
const valueNode* listBelow(const formatSettings& opts, const valueNode* v, std::vector<pathStep>& steps,
                           pathTexts& texts) {
  while (v != nullptr) {
    if (canFormatSliceDiff(opts, *v) || v->MaxDepth == 0) return nullptr;
    if (!v->TransformerName.empty()) {
      steps.push_back({false, pathStep::form::call, v->TransformerName});
      v = v->Value.get();
      continue;
    }
    switch (kindOf(v->Type)) {
      case Kind::Struct:
      case Kind::Slice:
      case Kind::Array:
      case Kind::Map: return v;
      case Kind::Ptr:
        steps.push_back({true, pathStep::form::whole, "(*)"});
        v = v->Value.get();
        break;
      case Kind::Interface: {
        const valueNode* held = v->Value.get();
        if (held == nullptr || held->Type == nullptr) return nullptr;
        texts.push_back(fmt::format(".({})", internal::naming::TypeString(held->Type, false)));
        steps.push_back({false, pathStep::form::whole, texts.back()});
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
std::string elementIndex(const recordList& list, const reportRecord& r) {
  std::int64_t ix = 0, iy = 0;
  for (const reportRecord& other : list) {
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

pathStep keyStep(Kind k, const recordList& list, const reportRecord& r, pointerReferences& ptrs,
                 pathTexts& texts) {
  switch (k) {
    case Kind::Struct: return {false, pathStep::form::field, r.Key.Str()};
    case Kind::Map: texts.push_back(fmt::format("[{}]", formatMapKey(r.Key, false, ptrs))); break;
    default: texts.push_back(elementIndex(list, r)); break;
  }
  return {false, pathStep::form::whole, texts.back()};
}

std::string_view nounOf(Kind k) {
  switch (k) {
    case Kind::Struct: return "field";
    case Kind::Map: return "entry";
    default: return "element";
  }
}

// pathUnits are the texts of the levels, one a level: the steps from the
// value of its list to the list its record's value opens. They are written
// one after another into one string, each level's as soon as the next
// level's key is known, so that the path keeps only its text and where
// each level's ends, not the steps.
class pathUnits {
 public:
  std::size_t size() const { return ends_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(all_).substr(from, ends_[i] - from);
  }
  // add writes the steps of the next level; a dereference is implied where
  // a field access follows it, in the next level's steps too (whose first,
  // its key, is `after`, if any).
  void add(const std::vector<pathStep>& steps, const pathStep* after) {
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const pathStep* next = k + 1 < steps.size() ? &steps[k + 1] : after;
      if (!(steps[k].deref && next != nullptr && next->field())) steps[k].writeTo(all_);
    }
    ends_.push_back(all_.size());
  }
  // keepFirst drops the units after the first n.
  void keepFirst(std::size_t n) {
    ends_.resize(n);
    all_.resize(n == 0 ? 0 : ends_.back());
  }

 private:
  std::string all_;
  std::vector<std::size_t> ends_;
};

// joinedPath is the path of all the units, cut in the middle when long.
std::string joinedPath(const pathUnits& units) {
  std::string all;
  for (std::size_t i = 0; i < units.size(); ++i) all += units[i];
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

// pattern is a run of `period` units repeated `count` times after the
// first `lead` units; `tail` units come after it.
struct pattern {
  std::size_t lead = 0, period = 0, count = 0, tail = 0;
};

// patternOf finds the pattern that makes up the units, with the fewest
// units before it, then the shortest; fewer units than it has may follow.
std::optional<pattern> patternOf(const pathUnits& units) {
  const std::size_t n = units.size();
  for (std::size_t lead = 0; lead <= maxPatternLead; ++lead) {
    for (std::size_t p = 1; p <= maxPatternLevels && lead + 2 * p <= n; ++p) {
      std::size_t k = lead + p;
      while (k < n && units[k] == units[k - p]) ++k;
      const std::size_t count = (k - lead) / p;
      if (n - lead - count * p < p) return pattern{lead, p, count, n - lead - count * p};
    }
  }
  return std::nullopt;
}

// pathText writes the units as one path: by their pattern if they have
// one, else in full, or by their two ends when long.
std::string pathText(const pathUnits& units) {
  const std::optional<pattern> p = patternOf(units);
  if (!p) return joinedPath(units);
  auto join = [&](std::size_t from, std::size_t n) {
    std::string out;
    for (std::size_t i = from; i < from + n; ++i) out += units[i];
    return out;
  };
  const std::string repeated = join(p->lead, p->period);
  if (p->lead == 0 && p->tail == 0 && p->period == 1) return repeated;
  std::string out = p->lead == 0 ? "" : join(0, p->lead) + " then ";
  out += fmt::format("{}, {} times", repeated, p->count);
  if (p->tail > 0) out += " then " + join(units.size() - p->tail, p->tail);
  return out;
}

// hiddenDifferences counts the changed records of the list of a level other
// than the one on the path.
recordCounts hiddenDifferences(const level& l) {
  recordCounts c;
  for (const reportRecord& r : *l.list) {
    if (&r == l.record) continue;
    if (r.Counted) {
      c.removed += r.Counted->removed;
      c.inserted += r.Counted->inserted;
      c.modified += r.Counted->modified;
    } else if (r.Value && r.Value->NumDiff > 0) {
      c.add(recordOutcomeOf(*r.Value));
    }
  }
  return c;
}

// pathLists are the lists below the first level's, one a level: each the
// list the record of the level before opens, of which the next level's
// record is the one that leads on (nextOnPath). Only the lists are kept,
// a pointer a level, and a level is made again from its list when needed.
using pathLists = std::vector<const valueNode*>;

level levelOf(const valueNode& list) { return {kindOf(list.Type), &list.Records, nextOnPath(list)}; }

// hiddenDifferences counts them for levels `from` to `to` (from 1 on), by
// noun in order of appearance.
std::vector<diffStats> hiddenDifferences(const pathLists& lists, std::size_t from, std::size_t to) {
  std::vector<diffStats> out;
  for (std::size_t i = from; i <= to; ++i) {
    const level l = levelOf(*lists[i - 1]);
    const recordCounts c = hiddenDifferences(l);
    if (c.changes() == 0) continue;
    const std::string_view noun = nounOf(l.kind);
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

std::optional<elidedLevels> findElidedLevels(const formatSettings& opts, Kind k,
                                             const recordList& recs, const reportRecord& r,
                                             pointerReferences& ptrs) {
  if (opts.DiffMode != diffUnknown || !r.Value || opts.diffDepth + r.Value->DiffLists <= deepDiffLevels) {
    return std::nullopt;
  }
  // Only lists that just lead on are left out, those with no difference
  // but the one on the path, unless the difference is drawn so deep already
  // that it must be cut short anyway. The innermost lists are drawn in full.
  const bool cutAnyway = opts.diffDepth >= deepDiffLevels - innerDiffLevels;

  // levels[0] is r; levels[i] the record that leads on of the i-th list
  // below (lists[i - 1]), as long as one does; `at` is the list the last
  // one opens, if any. The walk stops once it has seen enough lists below
  // the first ones that just lead on. Each level's text is written as the
  // walk leaves it.
  const valueNode* at = nullptr;
  pathLists lists;
  pathUnits units;
  std::vector<pathStep> steps;  // of the level being walked
  pathTexts texts;
  std::size_t leading = 0;  // of the lists below r, the first ones that just lead on
  bool justLeading = true;
  const reportRecord* rec = &r;
  steps.push_back(keyStep(k, recs, r, ptrs, texts));
  while (true) {
    const valueNode* below = listBelow(opts, rec->Value.get(), steps, texts);
    const reportRecord* next = below != nullptr ? nextOnPath(*below) : nullptr;
    if (next == nullptr) {
      units.add(steps, nullptr);
      at = below;
      break;
    }
    const Kind bk = kindOf(below->Type);
    pathStep key = keyStep(bk, below->Records, *next, ptrs, texts);
    units.add(steps, &key);
    steps.clear();
    steps.push_back(key);
    rec = next;
    if (!cutAnyway) {
      justLeading = justLeading && hiddenDifferences(level{bk, &below->Records, next}).changes() == 0;
      if (justLeading) {
        ++leading;
      } else if (lists.size() + 1 > leading + static_cast<std::size_t>(innerDiffLevels)) {
        at = below;  // more lists follow than are drawn in full
        break;
      }
    }
    lists.push_back(below);
  }
  // The lists below r: those down to the one of levels[cut] are left out.
  const std::int64_t levels = std::ssize(lists) + 1;
  const std::int64_t listsBelow = levels - (at == nullptr ? 1 : 0);
  if (listsBelow <= innerDiffLevels) return std::nullopt;
  std::size_t cut = static_cast<std::size_t>(listsBelow - innerDiffLevels);
  if (!cutAnyway) cut = std::min(cut, leading);

  // The record after the line shows its key: it is no element.
  auto kindAt = [&](std::size_t i) { return kindOf(lists[i - 1]->Type); };
  while (cut > 0 && (kindAt(cut) == Kind::Slice || kindAt(cut) == Kind::Array)) --cut;
  if (cut == 0) return std::nullopt;
  units.keepFirst(cut);
  const std::string path = pathText(units);
  std::string comment = fmt::format("{} level{}: {}", cut, cut == 1 ? "" : "s", path);
  // Unless the difference is cut short anyway, only levels that just lead
  // on are left out, and those hide no difference.
  const std::vector<diffStats> hidden = cutAnyway ? hiddenDifferences(lists, 1, cut) : std::vector<diffStats>{};
  for (std::size_t i = 0; i < hidden.size(); ++i) comment += (i == 0 ? "; " : ", ") + hidden[i].String();

  const level resume = levelOf(*lists[cut - 1]);
  return elidedLevels{resume.kind, resume.list, resume.record, std::move(comment)};
}

}  // namespace velk::internal::report
