// Formatting of report-tree nodes: leaves as their two values, composite
// nodes as lists of their records, indirections through their one child.
#include "velk/internal/report/format_diff.h"

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "velk/internal/naming/cpp_name.h"
#include "velk/internal/value_rules/leaf.h"
#include "velk/internal/core/failure.h"
#include "velk/internal/stack/stack.h"
#include "velk/internal/value_rules/zero.h"
#include "velk/internal/report/elided_levels.h"
#include "velk/internal/report/folded_groups.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/format_value.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/slices.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {
namespace {

using reflect::Kind;

Kind kindOf(const reflect::Type* t) { return t ? t->Kind() : Kind::Invalid; }

// isIgnored: the node's only outcomes were ignored ones.
bool isIgnored(const valueNode& n) { return n.NumIgnored > 0 && n.NumSame + n.NumDiff == 0; }

// present returns n, which the tree's shape guarantees is there.
textNodePtr present(textNodePtr n) {
  if (!n) internal::assertionFailure();
  return n;
}

const valueNode& onlyChild(const valueNode& v) {
  if (!v.Value) internal::assertionFailure();
  return *v.Value;
}

const valueNode& nodeOf(const reportRecord& r) {
  if (!r.Value) internal::assertionFailure();
  return *r.Value;
}

// rendersAlike: both renderings are there and print the same, so the reader
// could not tell the two sides apart.
bool rendersAlike(const textNodePtr& x, const textNodePtr& y) {
  return x && y && x->Equal(*y);
}

// renderPair renders both sides with render(opts, side) and, while they print
// alike, again with each stronger preset in turn.
template <class Render>
std::pair<textNodePtr, textNodePtr> renderPair(const formatSettings& opts, diffMode sideX,
                                               diffMode sideY, Render render) {
  textNodePtr x = render(opts, sideX), y = render(opts, sideY);
  for (int i = 0; i <= maxVerbosityPreset && rendersAlike(x, y); ++i) {
    const formatSettings stronger = verbosityPreset(opts, i);
    x = render(stronger, sideX);
    y = render(stronger, sideY);
  }
  return {x, y};
}

textNodePtr formatLeaf(const formatSettings& opts, const valueNode& v, Kind parentKind,
                       pointerReferences& ptrs) {
  switch (opts.DiffMode) {
    case diffUnknown:
    case diffIdentical: {
      if (v.NumDiff == 0) {
        textNodePtr outx = formatValue(opts, v.ValueX, parentKind, ptrs);
        textNodePtr outy = formatValue(opts, v.ValueY, parentKind, ptrs);
        if (v.NumIgnored > 0 && v.NumSame == 0) return textEllipsis();
        if (!outx || !outy) return outx ? outx : outy;
        // The shorter rendering; on a tie the y side.
        return outx->Len() < outy->Len() ? outx : outy;
      }
      if (opts.DiffMode != diffUnknown) internal::assertionFailure();
      auto [outx, outy] = renderPair(
          opts, diffRemoved, diffInserted, [&](const formatSettings& o, diffMode side) {
            const reflect::Value& val = side == diffRemoved ? v.ValueX : v.ValueY;
            return formatValue(o.WithTypeMode(elideType), val, parentKind, ptrs);
          });
      auto list = makeList();
      if (outx) list->records.push_back({diffRemoved, "", outx, false, {}});
      if (outy) list->records.push_back({diffInserted, "", outy, false, {}});
      return formatType(opts.WithTypeMode(emitType), v.Type, list);
    }
    case diffRemoved:
      return formatValue(opts, v.ValueX, parentKind, ptrs);
    case diffInserted:
      return formatValue(opts, v.ValueY, parentKind, ptrs);
    default:
      internal::fail("invalid diff mode");
  }
}

// formatComposite formats a node that has children.
textNodePtr formatComposite(const formatSettings& opts, const valueNode& v,
                            pointerReferences& ptrs) {
  if (!v.TransformerName.empty()) {
    textNodePtr inner = present(formatNode(opts.WithTypeMode(emitType), onlyChild(v), ptrs));
    // In C++ the transformer is named in a comment before its result.
    textNodePtr wrap = opts.Cpp ? makeWrap("/* " + v.TransformerName + " */ ", inner, "")
                                : makeWrap("Inverse(" + v.TransformerName + ", ", inner, ")");
    return formatType(opts, v.Type, wrap);
  }
  const Kind k = kindOf(v.Type);
  switch (k) {
    case Kind::Struct:
    case Kind::Array:
    case Kind::Slice:
    case Kind::Set:
      return formatType(opts, v.Type, formatRecordList(opts, v.Records, k, ptrs, v.Type));
    case Kind::Map: {
      auto pair = ptrs.PushPair(v.ValueX, v.ValueY, opts.DiffMode, false);
      popOnExit pop(ptrs);
      textNodePtr out = formatRecordList(opts, v.Records, k, ptrs, v.Type);
      out = wrapTrunkReferences(pair, out);
      return formatType(opts, v.Type, out);
    }
    case Kind::Ptr: {
      auto pair = ptrs.PushPair(v.ValueX, v.ValueY, opts.DiffMode, false);
      popOnExit pop(ptrs);
      textNodePtr out = present(formatNode(opts, onlyChild(v), ptrs));
      out = wrapTrunkReferences(pair, out);
      // C++ shows a pointer as what it points to.
      return opts.Cpp ? out : makeWrap("&", out, "");
    }
    case Kind::Interface:
      return formatNode(opts.WithTypeMode(emitType), onlyChild(v), ptrs);
    default:
      internal::fail(fmt::format("{} cannot have children", reflect::KindName(k)));
  }
}

// keysDiffer tells two map keys apart as values: different dynamic types, or
// one type and unequal values (a NaN differs from every key, itself included).
bool keysDiffer(reflect::Value a, reflect::Value b) {
  auto unwrap = [](reflect::Value v) {
    while (v.Kind() == Kind::Interface) {
      reflect::Value held = v.Elem();
      if (held.Type() == v.Type() && held.UnsafeAddr() == v.UnsafeAddr()) break;  // holds itself
      v = held;
    }
    return v;
  };
  a = unwrap(a);
  b = unwrap(b);
  if (!a.IsValid() || !b.IsValid()) return a.IsValid() != b.IsValid();
  if (a.Type() != b.Type()) return true;
  switch (a.Kind()) {
    case Kind::Ptr: return a.Pointer() != b.Pointer();
    case Kind::Array:
      for (std::int64_t i = 0, n = a.Len(); i < n; ++i) {
        if (keysDiffer(a.Index(i), b.Index(i))) return true;
      }
      return false;
    case Kind::Struct:
      for (int i = 0, n = a.NumField(); i < n; ++i) {
        if (keysDiffer(a.Field(i), b.Field(i))) return true;
      }
      return false;
    default: {
      // Leaves by the rule of their kind; other kinds that cannot be map
      // keys of their own are never taken as proof.
      value_rules::LeafRule rule = a.Kind() == Kind::Func ? nullptr : value_rules::LeafRuleOf(a.Type());
      return rule != nullptr && !rule(a.Type(), a.UnsafeAddr(), b.UnsafeAddr());
    }
  }
}

// disambiguateMapKeys re-renders every key of the list in the unambiguous
// form when two different keys printed alike.
void disambiguateMapKeys(textList& list, const std::vector<reflect::Value>& keys,
                         pointerReferences& ptrs) {
  bool ambiguous = false;
  std::map<std::string, reflect::Value, std::less<>> seen;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const reflect::Value& curr = keys[i];
    if (!curr.IsValid()) continue;
    const std::string& text = list.records[i].Key;
    auto it = seen.find(text);
    if (it != seen.end() && it->second.CanInterface() && curr.CanInterface()) {
      ambiguous = keysDiffer(it->second, curr);
      if (ambiguous) break;
    }
    seen[text] = curr;
  }
  if (!ambiguous) return;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!keys[i].IsValid()) continue;
    list.records[i].Key = list.records[i].KeyStyle == keyStyle::entry ? formatCppMapKey(keys[i], nullptr, true, ptrs)
                                                                       : formatMapKey(keys[i], true, ptrs);
  }
}

}  // namespace

std::vector<diffStats> coalesceAdjacentRecords(std::string_view name,
                                               const recordList& recs) {
  enum class recordClass { none, equalLike, different };
  using enum recordClass;
  std::vector<diffStats> groups;
  recordClass prevClass = none;
  auto group = [&](recordClass c) -> diffStats& {
    if (c != prevClass) {
      groups.push_back(diffStats{std::string(name)});
      prevClass = c;
    }
    return groups.back();
  };
  for (const reportRecord& r : recs) {
    if (r.Counted) {
      // A counted run holds one class of records, but for the records past
      // the limit, which begin with equal ones and are only summed up.
      const recordCounts& c = *r.Counted;
      if (c.equalLike() > 0) {
        diffStats& g = group(equalLike);
        g.NumIgnored += c.ignored;
        g.NumIdentical += c.identical;
      }
      if (c.changes() > 0) {
        diffStats& g = group(different);
        g.NumRemoved += c.removed;
        g.NumInserted += c.inserted;
        g.NumModified += c.modified;
      }
      continue;
    }
    switch (recordOutcomeOf(nodeOf(r))) {
      case recordOutcome::ignored: ++group(equalLike).NumIgnored; break;
      case recordOutcome::identical: ++group(equalLike).NumIdentical; break;
      case recordOutcome::removed: ++group(different).NumRemoved; break;
      case recordOutcome::inserted: ++group(different).NumInserted; break;
      case recordOutcome::modified: ++group(different).NumModified; break;
    }
  }
  return groups;
}

namespace {

// listStyle is how the records of one kind of composite read.
struct listStyle {
  std::string name;          // the noun of the "..." counts
  typeMode recordTypeMode;   // for the values of the records
  std::function<std::string(const reflect::Value&)> formatKey;
  keyStyle keys = keyStyle::colon;
};

listStyle listStyleOf(Kind k, bool cpp, const reflect::Type* t, pointerReferences& ptrs) {
  switch (k) {
    case Kind::Struct:
      return {"field", autoType, [](const reflect::Value& key) { return std::string(key.Str()); },
              cpp ? keyStyle::designated : keyStyle::colon};
    case Kind::Slice:
    case Kind::Array:
    case Kind::Set:  // a set's elements are the keys of its records, and shown as values
      return {"element", elideType, [](const reflect::Value&) { return std::string(); }};
    case Kind::Map:
      if (cpp) {
        return {"entry", elideType,
                [&ptrs, t](const reflect::Value& key) { return formatCppMapKey(key, t, false, ptrs); },
                keyStyle::entry};
      }
      return {"entry", elideType, [&ptrs](const reflect::Value& key) { return formatMapKey(key, false, ptrs); }};
    default:
      internal::assertionFailure();
  }
}

// takeRecordLimit gives how many records a list shows at the verbosity of
// opts (-1 for all), and lowers the level for the values of the records.
std::int64_t takeRecordLimit(formatSettings& opts) {
  if (!opts.LimitVerbosity) return -1;
  const verbosityLimits limits = opts.limits();
  --opts.VerbosityLevel;
  return opts.DiffMode == diffIdentical ? limits.wholeEntries : limits.listRecords;
}

// isZeroOnShownSide: a struct field that is zero on the side (or, for the
// equal value, on either side) the mode shows.
bool isZeroOnShownSide(const formatSettings& opts, const valueNode& n) {
  namespace value_rules = internal::value_rules;
  switch (opts.DiffMode) {
    case diffIdentical: return value_rules::IsZero(n.ValueX) || value_rules::IsZero(n.ValueY);
    case diffRemoved: return value_rules::IsZero(n.ValueX);
    default: return value_rules::IsZero(n.ValueY);
  }
}

// formatListInOrder is the list of one side, or of the equal value: its
// records in order up to maxLen, without zero fields; ignored records leave
// a "..." in place in a sequence, where positions matter, and at the end
// elsewhere, like the records past maxLen.
textNodePtr formatListInOrder(const formatSettings& opts, const recordList& recs, Kind k,
                              std::int64_t maxLen, const listStyle& style, pointerReferences& ptrs) {
  auto list = makeList();
  bool deferredEllipsis = false;  // a final "..." for records left out
  for (const reportRecord& r : recs) {
    if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
      deferredEllipsis = true;
      break;
    }
    const valueNode& n = nodeOf(r);
    if (k == Kind::Struct && isZeroOnShownSide(opts, n)) continue;
    if (isIgnored(n)) {
      if (k == Kind::Slice || k == Kind::Array) {
        list->AppendEllipsis(diffStats{});
        deferredEllipsis = false;
      } else {
        deferredEllipsis = true;
      }
      continue;
    }
    if (textNodePtr out = formatNode(opts, n, ptrs)) {
      list->records.push_back({diffUnknown, style.formatKey(r.Key), std::move(out), false, {}, style.keys});
    }
  }
  if (deferredEllipsis) list->AppendEllipsis(diffStats{});
  return makeWrap("{", list, "}");
}

// recordCursor reads the records of a list by their positions among all
// the records it stands for: a run kept only as counts takes the place of
// its records, which can be counted and passed but not read.
class recordCursor {
 public:
  explicit recordCursor(std::span<const reportRecord> recs) : recs_(recs) {}

  // forEach calls f with each of the n records from `from` on, counted
  // from the cursor; they must have nodes.
  template <class F>
  void forEach(std::int64_t from, std::int64_t n, F f) const {
    visit(from, n, [&](const reportRecord& r, std::int64_t) {
      if (r.Counted) internal::assertionFailure();
      f(r);
    });
  }
  // at is the record at `from`, or none when it is only counted.
  const reportRecord* at(std::int64_t from) const {
    const reportRecord* out = nullptr;
    visit(from, 1, [&](const reportRecord& r, std::int64_t) { out = r.Counted ? nullptr : &r; });
    return out;
  }
  // count counts the n records from `from` on by outcome. A counted run
  // that the range covers in part must hold records of one outcome.
  recordCounts count(std::int64_t from, std::int64_t n) const {
    recordCounts out;
    visit(from, n, [&](const reportRecord& r, std::int64_t m) {
      if (!r.Counted) {
        out.add(recordOutcomeOf(nodeOf(r)));
      } else if (m == r.Counted->size()) {
        out.add(*r.Counted);
      } else {
        const recordCounts& c = *r.Counted;
        const int outcomes = (c.ignored > 0) + (c.identical > 0) + (c.removed > 0) + (c.inserted > 0) + (c.modified > 0);
        if (outcomes != 1) internal::assertionFailure();
        out.add(c.ignored > 0     ? recordOutcome::ignored
                : c.identical > 0 ? recordOutcome::identical
                : c.removed > 0   ? recordOutcome::removed
                : c.inserted > 0  ? recordOutcome::inserted
                                  : recordOutcome::modified,
                m);
      }
    });
    return out;
  }
  // advance moves the cursor past n records.
  void advance(std::int64_t n) {
    if (n < 0) internal::assertionFailure();
    while (n > 0) {
      if (next_ >= recs_.size()) internal::assertionFailure();
      const std::int64_t left = sizeOf(recs_[next_]) - passed_;
      if (n < left) {
        passed_ += n;
        return;
      }
      n -= left;
      ++next_;
      passed_ = 0;
    }
  }
  bool atEnd() const { return next_ == recs_.size(); }

 private:
  static std::int64_t sizeOf(const reportRecord& r) { return r.Counted ? r.Counted->size() : 1; }

  // visit calls f(record, m) for each entry that holds some of the n
  // records from `from` on, m being how many of them it holds.
  template <class F>
  void visit(std::int64_t from, std::int64_t n, F f) const {
    if (from < 0 || n < 0) internal::assertionFailure();
    std::size_t i = next_;
    std::int64_t skip = passed_ + from;
    while (n > 0) {
      if (i >= recs_.size()) internal::assertionFailure();
      const std::int64_t size = sizeOf(recs_[i]);
      if (skip >= size) {
        skip -= size;
        ++i;
        continue;
      }
      const std::int64_t m = std::min(size - skip, n);
      f(recs_[i], m);
      n -= m;
      skip = 0;
      ++i;
    }
  }

  std::span<const reportRecord> recs_;
  std::size_t next_ = 0;     // the entry the cursor is in
  std::int64_t passed_ = 0;  // records of that entry already passed
};

// recordWriter writes the groups of a difference of records: equal records
// as the equal value, each unequal one in the form that reads best. It
// keeps the key of every record it writes, for telling map keys apart.
class recordWriter final : public groupWriter {
 public:
  // recs are the records of a list of kind k.
  recordWriter(const formatSettings& opts, Kind k, const recordList& recs, const listStyle& style,
               textList& list, pointerReferences& ptrs)
      : opts_(opts), kind_(k), recs_(recs), rest_(recs), style_(style), list_(list), ptrs_(ptrs) {}

  // Ignored records are only counted, and so are the records kept only as
  // counts.
  bool showsAsContext(std::int64_t j) const override {
    const reportRecord* r = rest_.at(j);
    return r != nullptr && !isIgnored(nodeOf(*r));
  }
  void writeEqual(std::int64_t from, std::int64_t n) override {
    rest_.forEach(from, n, [&](const reportRecord& r) {
      if (textNodePtr out = formatNode(opts_.WithDiffMode(diffIdentical), nodeOf(r), ptrs_)) {
        append(diffUnknown, r, std::move(out));
      }
    });
  }
  void passEqual(std::int64_t n) override { rest_.advance(n); }
  std::int64_t changeRecords(const diffStats& ds) const override { return ds.NumDiff(); }
  void writeChanges(const diffStats&, std::int64_t from, std::int64_t n) override {
    rest_.forEach(from, n, [&](const reportRecord& r) { writeUnequal(r); });
  }
  diffStats countChanges(const diffStats& ds, std::int64_t from, std::int64_t n) const override {
    const recordCounts c = rest_.count(from, n);
    diffStats out{ds.Name};
    out.NumRemoved = c.removed;
    out.NumInserted = c.inserted;
    out.NumModified = c.modified;
    return out;
  }
  void passChange(const diffStats& ds) override { rest_.advance(ds.NumDiff()); }
  void checkAllWritten() const override {
    if (!rest_.atEnd()) internal::assertionFailure();
  }

  // takeKeys gives the key of each record of the list: the invalid value
  // for a "...".
  std::vector<reflect::Value> takeKeys() {
    keys_.resize(list_.records.size());
    return std::move(keys_);
  }

 private:
  void append(diffMode d, const reportRecord& r, textNodePtr out) {
    list_.records.push_back({d, style_.formatKey(r.Key), std::move(out), false, {}, style_.keys});
    keys_.resize(list_.records.size() - 1);
    keys_.push_back(r.Key);
  }

  void writeUnequal(const reportRecord& r) {
    const valueNode& n = nodeOf(r);
    if (canFormatSliceDiff(opts_, n)) {
      append(diffUnknown, r, formatSliceDiff(opts_, n));
    } else if (const std::optional<elidedLevels> e = findElidedLevels(opts_, kind_, recs_, r, ptrs_)) {
      writeElided(*e);
    } else if (n.NumChildren == n.MaxDepth) {
      // A single chain (a leaf included) reads best as its two sides whole.
      auto [outx, outy] = renderPair(opts_, diffRemoved, diffInserted, [&](const formatSettings& o, diffMode side) {
        return formatNode(o.WithDiffMode(side), n, ptrs_);
      });
      if (outx) append(diffRemoved, r, outx);
      if (outy) append(diffInserted, r, outy);
    } else {
      append(diffUnknown, r, present(formatNode(opts_, n, ptrs_)));
    }
  }

  // writeElided writes the line that stands for the levels of a deep
  // difference left out, then the record that resumes, in the style of its
  // own list.
  void writeElided(const elidedLevels& e) {
    list_.records.push_back({diffUnknown, "", textEllipsis(), true, commentString{e.comment}});
    const listStyle style = listStyleOf(e.resumeKind, opts_.Cpp, nullptr, ptrs_);
    recordWriter w(opts_.WithTypeMode(style.recordTypeMode), e.resumeKind, *e.resumeList, style, list_, ptrs_);
    w.writeUnequal(*e.resume);
  }

  const formatSettings opts_;
  const Kind kind_;
  const recordList& recs_;
  recordCursor rest_;  // at the first record not yet moved past
  const listStyle& style_;
  textList& list_;
  pointerReferences& ptrs_;
  std::vector<reflect::Value> keys_;
};

// formatListOfDifferences is the difference of two lists: every unequal
// record, with a little equal context around each run of them, up to
// maxLen unequal records.
textNodePtr formatListOfDifferences(formatSettings opts, const recordList& recs, Kind k,
                                    std::int64_t maxLen, const listStyle& style, pointerReferences& ptrs) {
  ++opts.diffDepth;
  auto list = makeList();
  recordWriter w(opts, k, recs, style, *list, ptrs);
  writeFoldedGroups(*list, coalesceAdjacentRecords(style.name, recs), {style.name, 1, maxLen}, w);
  // Keys print through their own String methods, which may make two
  // different keys look alike.
  if (k == Kind::Map) disambiguateMapKeys(*list, w.takeKeys(), ptrs);
  return makeWrap("{", list, "}");
}

// declaredCharType is the character type node v was declared as in its
// parent: a struct member's, or the element type a container names.
naming::charType declaredCharType(const valueNode& v) {
  const valueNode* p = v.parent;
  if (p == nullptr || p->Type == nullptr || !p->TransformerName.empty()) return naming::charType::none;
  switch (p->Type->Kind()) {
    case Kind::Struct:
      for (const reportRecord& r : p->Records) {
        if (r.Value.get() != &v) continue;
        for (int i = 0; i < p->Type->NumField(); ++i) {
          const reflect::Field& f = p->Type->Field(i);
          if (f.Name == r.Key.Str()) return naming::CharTypeOfField(f);
        }
      }
      return naming::charType::none;
    case Kind::Slice:
    case Kind::Array:
    case Kind::Set:
    case Kind::Ptr: return naming::CharTypeOfArg(p->Type, 0);
    case Kind::Map: return naming::CharTypeOfArg(p->Type, 1);
    default: return naming::charType::none;
  }
}

// formatNodeDirectly is formatNode on the current stack.
textNodePtr formatNodeDirectly(formatSettings opts, const valueNode& v, pointerReferences& ptrs) {
  if (opts.Cpp) opts.CppChar = static_cast<std::uint8_t>(v.MaxDepth == 0 ? declaredCharType(v) : naming::charType::none);
  if (opts.DiffMode == diffIdentical) {
    // Equal values are drawn within the budget of the level they stand at:
    // each level of one lowers it, so a deep one shows its top.
    opts = opts.WithVerbosity(opts.LimitVerbosity ? std::min<std::int64_t>(opts.VerbosityLevel, 1) : 1);
  } else if (opts.verbosity() < diffVerbosity) {
    opts = opts.WithVerbosity(diffVerbosity);
  }

  if (canFormatSliceDiff(opts, v)) return formatSliceDiff(opts, v);

  // A transformer's result is not part of the value above it.
  Kind parentKind = Kind::Invalid;
  if (v.parent != nullptr && v.parent->TransformerName.empty()) parentKind = kindOf(v.parent->Type);

  if (v.MaxDepth == 0) return formatLeaf(opts, v, parentKind, ptrs);

  if (parentKind != Kind::Slice) return formatComposite(opts, v, ptrs);
  // A slice element is registered by its address, so that a cycle through
  // it is recognised further down.
  auto pair = ptrs.PushPair(v.ValueX, v.ValueY, opts.DiffMode, true);
  popOnExit pop(ptrs);
  return wrapTrunkReferences(pair, formatComposite(opts, v, ptrs));
}

}  // namespace

// Every level of a deep tree passes through here, so this is where the
// recursion moves to a larger stack when the current one runs low.
textNodePtr formatNode(const formatSettings& opts, const valueNode& v, pointerReferences& ptrs) {
  return internal::stack::Deep([&] { return formatNodeDirectly(opts, v, ptrs); });
}

textNodePtr formatRecordList(const formatSettings& settings, const recordList& recs, Kind k,
                             pointerReferences& ptrs, const reflect::Type* t) {
  const listStyle style = listStyleOf(k, settings.Cpp, t, ptrs);
  formatSettings opts = settings.WithTypeMode(style.recordTypeMode);
  const std::int64_t maxLen = takeRecordLimit(opts);
  if (opts.DiffMode == diffIdentical || opts.DiffMode == diffRemoved || opts.DiffMode == diffInserted) {
    return formatListInOrder(opts, recs, k, maxLen, style, ptrs);
  }
  if (opts.DiffMode != diffUnknown) internal::fail("invalid diff mode");
  return formatListOfDifferences(opts, recs, k, maxLen, style, ptrs);
}

}  // namespace velk::internal::report
