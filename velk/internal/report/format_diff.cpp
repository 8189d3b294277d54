// Formatting of report-tree nodes: leaves as their two values, composite
// nodes as lists of their records, indirections through their one child.
#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "velk/internal/value/leaf.h"
#include "velk/failure.h"
#include "velk/internal/stack/stack.h"
#include "velk/internal/value/zero.h"
#include "velk/internal/report/format_options.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/format_value.h"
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
std::pair<textNodePtr, textNodePtr> renderPair(const formatOptions& opts, diffMode sideX,
                                               diffMode sideY, Render render) {
  textNodePtr x = render(opts, sideX), y = render(opts, sideY);
  for (int i = 0; i <= maxVerbosityPreset && rendersAlike(x, y); ++i) {
    const formatOptions stronger = verbosityPreset(opts, i);
    x = render(stronger, sideX);
    y = render(stronger, sideY);
  }
  return {x, y};
}

textNodePtr formatLeaf(const formatOptions& opts, const valueNode& v, Kind parentKind,
                       pointerReferences& ptrs) {
  switch (opts.DiffMode) {
    case diffUnknown:
    case diffIdentical: {
      if (v.NumDiff == 0) {
        textNodePtr outx = opts.FormatValue(v.ValueX, parentKind, ptrs);
        textNodePtr outy = opts.FormatValue(v.ValueY, parentKind, ptrs);
        if (v.NumIgnored > 0 && v.NumSame == 0) return textEllipsis();
        if (!outx || !outy) return outx ? outx : outy;
        // The shorter rendering; on a tie the y side.
        return outx->Len() < outy->Len() ? outx : outy;
      }
      if (opts.DiffMode != diffUnknown) internal::assertionFailure();
      auto [outx, outy] = renderPair(
          opts, diffRemoved, diffInserted, [&](const formatOptions& o, diffMode side) {
            const reflect::Value& val = side == diffRemoved ? v.ValueX : v.ValueY;
            return o.WithTypeMode(elideType).FormatValue(val, parentKind, ptrs);
          });
      auto list = makeList();
      if (outx) list->records.push_back({diffRemoved, "", outx, false, {}});
      if (outy) list->records.push_back({diffInserted, "", outy, false, {}});
      return opts.WithTypeMode(emitType).FormatType(v.Type, list);
    }
    case diffRemoved:
      return opts.FormatValue(v.ValueX, parentKind, ptrs);
    case diffInserted:
      return opts.FormatValue(v.ValueY, parentKind, ptrs);
    default:
      internal::fail("invalid diff mode");
  }
}

// formatComposite formats a node that has children.
textNodePtr formatComposite(const formatOptions& opts, const valueNode& v,
                            pointerReferences& ptrs) {
  if (!v.TransformerName.empty()) {
    textNodePtr inner = present(opts.WithTypeMode(emitType).FormatDiff(onlyChild(v), ptrs));
    textNodePtr wrap = makeWrap("Inverse(" + v.TransformerName + ", ", inner, ")");
    return opts.FormatType(v.Type, wrap);
  }
  const Kind k = kindOf(v.Type);
  switch (k) {
    case Kind::Struct:
    case Kind::Array:
    case Kind::Slice:
      return opts.FormatType(v.Type, opts.formatDiffList(v.Records, k, ptrs));
    case Kind::Map: {
      auto pair = ptrs.PushPair(v.ValueX, v.ValueY, opts.DiffMode, false);
      popOnExit pop(ptrs);
      textNodePtr out = opts.formatDiffList(v.Records, k, ptrs);
      out = wrapTrunkReferences(pair, out);
      return opts.FormatType(v.Type, out);
    }
    case Kind::Ptr: {
      auto pair = ptrs.PushPair(v.ValueX, v.ValueY, opts.DiffMode, false);
      popOnExit pop(ptrs);
      textNodePtr out = present(opts.FormatDiff(onlyChild(v), ptrs));
      out = wrapTrunkReferences(pair, out);
      return makeWrap("&", out, "");
    }
    case Kind::Interface:
      return opts.WithTypeMode(emitType).FormatDiff(onlyChild(v), ptrs);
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
      value::LeafRule rule = a.Kind() == Kind::Func ? nullptr : value::LeafRuleOf(a.Type());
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
    if (keys[i].IsValid()) list.records[i].Key = formatMapKey(keys[i], true, ptrs);
  }
}

}  // namespace

formatOptions verbosityPreset(formatOptions opts, int i) {
  opts.VerbosityLevel = static_cast<std::int64_t>(opts.verbosity()) + 2 * i;
  if (i > 0) opts.AvoidStringer = true;
  if (i >= maxVerbosityPreset) {
    opts.PrintAddresses = true;
    opts.QualifiedNames = true;
  }
  return opts;
}

std::vector<diffStats> coalesceAdjacentRecords(std::string_view name,
                                               const std::vector<reportRecord>& recs) {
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
    const valueNode& n = nodeOf(r);
    if (isIgnored(n)) {
      ++group(equalLike).NumIgnored;
    } else if (n.NumDiff == 0) {
      ++group(equalLike).NumIdentical;
    } else if (!n.ValueY.IsValid()) {
      ++group(different).NumRemoved;
    } else if (!n.ValueX.IsValid()) {
      ++group(different).NumInserted;
    } else {
      ++group(different).NumModified;
    }
  }
  return groups;
}

namespace {

textNodePtr formatDiff(formatOptions opts, const valueNode& v, pointerReferences& ptrs) {
  if (opts.DiffMode == diffIdentical) {
    opts = opts.WithVerbosity(1);
  } else if (opts.verbosity() < 3) {
    opts = opts.WithVerbosity(3);
  }

  if (opts.CanFormatDiffSlice(v)) return opts.FormatDiffSlice(v);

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
textNodePtr formatOptions::FormatDiff(const valueNode& v, pointerReferences& ptrs) const {
  return internal::stack::Deep([&] { return formatDiff(*this, v, ptrs); });
}

textNodePtr formatOptions::formatDiffList(const std::vector<reportRecord>& recs, Kind k,
                                          pointerReferences& ptrs) const {
  formatOptions opts = *this;
  std::string name;
  std::function<std::string(const reflect::Value&)> formatKey;
  switch (k) {
    case Kind::Struct:
      name = "field";
      opts = opts.WithTypeMode(autoType);
      formatKey = [](const reflect::Value& key) { return std::string(key.Str()); };
      break;
    case Kind::Slice:
    case Kind::Array:
      name = "element";
      opts = opts.WithTypeMode(elideType);
      formatKey = [](const reflect::Value&) { return std::string(); };
      break;
    case Kind::Map:
      name = "entry";
      opts = opts.WithTypeMode(elideType);
      formatKey = [&ptrs](const reflect::Value& key) { return formatMapKey(key, false, ptrs); };
      break;
    default:
      internal::assertionFailure();
  }

  std::int64_t maxLen = -1;
  if (opts.LimitVerbosity) {
    const std::int64_t one = 1;
    if (opts.DiffMode == diffIdentical) {
      maxLen = ((one << opts.verbosity()) >> 1) << 2;
    } else {
      maxLen = (one << opts.verbosity()) << 1;
    }
    --opts.VerbosityLevel;
  }

  auto list = makeList();
  auto appendRecord = [&](diffMode d, const reportRecord& r, textNodePtr out) {
    list->records.push_back({d, formatKey(r.Key), std::move(out), false, {}});
  };

  // One-sided and equal renderings: the records in order, up to maxLen.
  if (opts.DiffMode == diffIdentical || opts.DiffMode == diffRemoved ||
      opts.DiffMode == diffInserted) {
    bool deferredEllipsis = false;  // a final "..." for records left out
    for (const reportRecord& r : recs) {
      if (static_cast<std::int64_t>(list->records.size()) == maxLen) {
        deferredEllipsis = true;
        break;
      }
      const valueNode& n = nodeOf(r);
      if (k == Kind::Struct) {
        namespace value = internal::value;
        bool isZero = opts.DiffMode == diffIdentical
                          ? value::IsZero(n.ValueX) || value::IsZero(n.ValueY)
                      : opts.DiffMode == diffRemoved ? value::IsZero(n.ValueX)
                                                     : value::IsZero(n.ValueY);
        if (isZero) continue;
      }
      if (isIgnored(n)) {
        if (k == Kind::Slice || k == Kind::Array) {
          list->AppendEllipsis(diffStats{});  // in place: element positions matter
          deferredEllipsis = false;
        } else {
          deferredEllipsis = true;
        }
        continue;
      }
      if (textNodePtr out = opts.FormatDiff(n, ptrs)) appendRecord(diffUnknown, r, out);
    }
    if (deferredEllipsis) list->AppendEllipsis(diffStats{});
    return makeWrap("{", list, "}");
  }
  if (opts.DiffMode != diffUnknown) internal::fail("invalid diff mode");

  // The difference: every unequal record, with a little equal context
  // around each run of them, up to maxLen unequal records.
  //
  // Each nested list indents one level more, so a difference deep inside a
  // long chain would make a report whose size grows with the square of the
  // depth. Below maxDiffDepth nested lists, a list shows only its summary.
  if (opts.diffDepth >= maxDiffDepth) maxLen = 0;
  ++opts.diffDepth;
  const std::vector<diffStats> groups = coalesceAdjacentRecords(name, recs);
  diffStats maxGroup{name};
  std::int64_t numDiffs = 0;
  std::vector<reflect::Value> keys;  // the key of each list entry; invalid for "..."
  std::span<const reportRecord> rest(recs);

  auto appendIdentical = [&](std::span<const reportRecord> run) {
    for (const reportRecord& r : run) {
      textNodePtr out = opts.WithDiffMode(diffIdentical).FormatDiff(nodeOf(r), ptrs);
      if (!out) continue;
      appendRecord(diffUnknown, r, out);
      keys.push_back(r.Key);
    }
  };
  auto padKeys = [&] {
    while (keys.size() < list->records.size()) keys.emplace_back();
  };

  for (std::size_t i = 0; i < groups.size(); ++i) {
    diffStats ds = groups[i];
    if (maxLen >= 0 && numDiffs >= maxLen) {
      maxGroup = maxGroup.Append(ds);
      continue;
    }

    if (ds.NumDiff() == 0) {
      const std::int64_t numEqual = ds.NumIgnored + ds.NumIdentical;
      if (numEqual > static_cast<std::int64_t>(rest.size())) internal::assertionFailure();
      auto at = [&](std::int64_t j) -> const valueNode& {
        return nodeOf(rest[static_cast<std::size_t>(j)]);
      };
      std::int64_t numLo = 0, numHi = 0;
      while (numLo < numContextRecords && numLo + numHi < numEqual && i != 0) {
        if (isIgnored(at(numLo))) break;
        ++numLo;
      }
      while (numHi < numContextRecords && numLo + numHi < numEqual && i != groups.size() - 1) {
        if (isIgnored(at(numEqual - numHi - 1))) break;
        ++numHi;
      }
      // Folding a single record would save nothing.
      if (numEqual - (numLo + numHi) == 1 && ds.NumIgnored == 0) ++numHi;

      const auto lo = static_cast<std::size_t>(numLo);
      const auto hi = static_cast<std::size_t>(numHi);
      const auto eq = static_cast<std::size_t>(numEqual);
      appendIdentical(rest.subspan(0, lo));
      if (numEqual > numLo + numHi) {
        ds.NumIdentical -= numLo + numHi;
        list->AppendEllipsis(ds);
        padKeys();
      }
      appendIdentical(rest.subspan(eq - hi, hi));
      rest = rest.subspan(eq);
      continue;
    }

    const std::int64_t numDiff = ds.NumDiff();
    if (numDiff > static_cast<std::int64_t>(rest.size())) internal::assertionFailure();
    for (const reportRecord& r : rest.subspan(0, static_cast<std::size_t>(numDiff))) {
      const valueNode& n = nodeOf(r);
      if (opts.CanFormatDiffSlice(n)) {
        appendRecord(diffUnknown, r, opts.FormatDiffSlice(n));
        keys.push_back(r.Key);
      } else if (n.NumChildren == n.MaxDepth) {
        // A single chain (a leaf included) reads best as its two sides whole.
        auto [outx, outy] = renderPair(opts, diffRemoved, diffInserted,
                                       [&](const formatOptions& o, diffMode side) {
                                         return o.WithDiffMode(side).FormatDiff(n, ptrs);
                                       });
        if (outx) {
          appendRecord(diffRemoved, r, outx);
          keys.push_back(r.Key);
        }
        if (outy) {
          appendRecord(diffInserted, r, outy);
          keys.push_back(r.Key);
        }
      } else {
        appendRecord(diffUnknown, r, present(opts.FormatDiff(n, ptrs)));
        keys.push_back(r.Key);
      }
    }
    rest = rest.subspan(static_cast<std::size_t>(numDiff));
    numDiffs += numDiff;
  }

  if (maxGroup.IsZero()) {
    if (!rest.empty()) internal::assertionFailure();
  } else {
    list->AppendEllipsis(maxGroup);
    padKeys();
  }
  if (list->records.size() != keys.size()) internal::assertionFailure();

  // Keys print through their own String methods, which may make two
  // different keys look alike.
  if (k == Kind::Map) disambiguateMapKeys(*list, keys, ptrs);
  return makeWrap("{", list, "}");
}

}  // namespace velk::internal::report
