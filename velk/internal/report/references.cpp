/*
 * Tracks the pointers on the path being formatted and later labels the places where one of them
 * was met again. Push tells a caller that a pointer is already on the path, so that it can place a
 * leaf instead of descending, and Pop undoes the latest push. Trunk and leaf nodes carry their
 * pointers as metadata. Once the tree is complete, resolveReferences collects these nodes, numbers
 * the trunks that leaves refer to and writes the labels into the prefixes, changing the nodes in
 * place.
 */
#include "velk/internal/report/references.h"

#include <fmt/format.h>

#include <memory>
#include <unordered_set>

#include "velk/internal/core/failure.h"
#include "velk/internal/literals/hex.h"

namespace velk::internal::report {

using internal::value_rules::Pointer;
using internal::value_rules::PointerHash;

namespace {

constexpr std::string_view delimPrefix = "\u27EA";  // ⟪
constexpr std::string_view delimSuffix = "\u27EB";  // ⟫

// The pointer form of any_cast returns null on a type mismatch or empty metadata, so this also
// serves as a type test.
template <class T>
const T* metadataAs(const textWrap& w) {
  return std::any_cast<T>(&w.Metadata);
}

// collectReferences walks the tree in pre-order (a wrap, then its value; a
// list's record values in order) and gathers the leaves and the trunks. The
// walk keeps its own stack, so the depth of the tree does not matter.
void collectReferences(const textNodePtr& root, std::vector<textWrap*>& trunks, std::vector<textWrap*>& leaves) {
  std::vector<textNode*> pending;
  if (root) pending.push_back(root.get());
  while (!pending.empty()) {
    textNode* n = pending.back();
    pending.pop_back();
    if (auto* w = dynamic_cast<textWrap*>(n)) {
      if (metadataAs<leafReference>(*w)) {
        leaves.push_back(w);
      } else if (metadataAs<trunkReference>(*w) || metadataAs<trunkReferences>(*w)) {
        trunks.push_back(w);
      }
      if (w->Value) pending.push_back(w->Value.get());
    } else if (auto* l = dynamic_cast<textList*>(n)) {
      // Pushed in reverse so that the first record is popped first. The numbering depends on this
      // order.
      for (auto it = l->records.rbegin(); it != l->records.rend(); ++it) {
        if (it->Value) pending.push_back(it->Value.get());
      }
    }
  }
}

// partnerTable decides which pointer pairs keep one shared label: a pair
// stays paired only if its two pointers never occur alone or in another
// pairing. A nil partner marks a pointer that may not be paired.
class partnerTable {
 public:
  // Also records a pointer not seen before, with a nil partner, so that a later pair call cannot
  // join it to another.
  void unpair(const Pointer& p) {
    const Pointer partner = table_[p];
    if (!partner.IsNil()) table_[partner] = Pointer{};
    table_[p] = Pointer{};
  }

  // After pair(a, b), a call pair(a, c) finds a known and c new. It unpairs both, which leaves a,
  // b and c without partners for good.
  void pair(const Pointer& a, const Pointer& b) {
    auto ia = table_.find(a), ib = table_.find(b);
    if (ia == table_.end() && ib == table_.end()) {
      table_[a] = b;
      table_[b] = a;
    } else if (ia != table_.end() && ib != table_.end() && ia->second == b && ib->second == a) {
      // The same pair again.
    } else {
      unpair(a);
      unpair(b);
    }
  }

  bool isPair(const Pointer& a, const Pointer& b) const { return partnerOf(a) == b && partnerOf(b) == a; }

 private:
  // Uses find because operator[] would insert an entry, which a const method cannot do.
  Pointer partnerOf(const Pointer& p) const {
    auto it = table_.find(p);
    return it == table_.end() ? Pointer{} : it->second;
  }

  std::unordered_map<Pointer, Pointer, PointerHash> table_;
};

}  // namespace

bool isReferenceMetadata(const std::any& metadata) {
  const std::type_info& t = metadata.type();
  return t == typeid(leafReference) || t == typeid(trunkReference) || t == typeid(trunkReferences);
}

// Counts both slots, nil ones included, because Pop decrements both.
void pointerReferences::push(const pointerPair& pp) {
  stack_.push_back(pp);
  ++counts_[pp[0]];
  ++counts_[pp[1]];
}

// Pushes without looking for a cycle, so each call needs a matching Pop. The side a diff mode does
// not involve stays nil.
pointerPair pointerReferences::PushPair(const reflect::Value& vx, const reflect::Value& vy, diffMode d, bool deref) {
  auto pointerOf = [deref](const reflect::Value& v) {
    if (!v.IsValid()) return Pointer{};
    return deref ? internal::value_rules::AddressOf(v) : internal::value_rules::PointerOf(v);
  };
  pointerPair pp{};
  switch (d) {
    case diffUnknown:
    case diffIdentical: pp = {pointerOf(vx), pointerOf(vy)}; break;
    case diffRemoved: pp = {pointerOf(vx), Pointer{}}; break;
    case diffInserted: pp = {Pointer{}, pointerOf(vy)}; break;
    default: break;
  }
  push(pp);
  return pp;
}

std::pair<Pointer, bool> pointerReferences::Push(const reflect::Value& v) {
  return Push(internal::value_rules::PointerOf(v));
}

// When the result is true nothing was pushed, so the caller must call Pop only after false.
std::pair<Pointer, bool> pointerReferences::Push(Pointer p) {
  auto it = counts_.find(p);
  if (it != counts_.end() && it->second > 0) return {p, true};
  push({p, p});
  return {p, false};
}

void pointerReferences::Pop() {
  if (stack_.empty()) internal::assertionFailure();
  for (const Pointer& p : stack_.back()) {
    auto it = counts_.find(p);
    // A pair {p, p} was counted twice: the first pass lowers 2 to 1 and the second erases the
    // entry.
    if (--it->second == 0) counts_.erase(it);
  }
  stack_.pop_back();
}

std::string formatPointer(Pointer p, bool withDelims) {
  std::string hex = literals::FormatHex(p.Uintptr());
  if (!withDelims) return hex;
  return fmt::format("{}{}{}", delimPrefix, hex, delimSuffix);
}

// Two different non-nil pointers are kept as a pair; otherwise one pointer represents the node.
textNodePtr wrapTrunkReferences(pointerPair pp, textNodePtr s) {
  std::any md;
  if (pp[0].IsNil()) {
    md = trunkReference{pp[1]};
  } else if (pp[1].IsNil() || pp[0] == pp[1]) {
    md = trunkReference{pp[0]};
  } else {
    md = trunkReferences{pp};
  }
  return makeWrap("", std::move(s), "", std::move(md));
}

textNodePtr wrapTrunkReference(Pointer p, bool printAddress, textNodePtr s) {
  return makeWrap(printAddress ? formatPointer(p, true) : "", std::move(s), "", trunkReference{p});
}

textNodePtr makeLeafReference(Pointer p, bool printAddress) {
  return makeWrap(printAddress ? formatPointer(p, true) : "", makeWrap("(", textEllipsis(), ")"), "",
                  leafReference{p});
}

std::string formatReference(unsigned id) { return fmt::format("ref#{}", id); }

// With ref#0, an empty prefix becomes ⟪ref#0⟫ and ⟪0x10⟫ becomes ⟪ref#0: 0x10⟫. The old closing
// delimiter is reused.
std::string updateReferencePrefix(std::string_view prefix, std::string_view ref) {
  if (prefix.empty()) return fmt::format("{}{}{}", delimPrefix, ref, delimSuffix);
  if (prefix.starts_with(delimPrefix)) prefix.remove_prefix(delimPrefix.size());
  return fmt::format("{}{}: {}", delimPrefix, ref, prefix);
}

namespace {

void labelReferences(std::vector<textWrap*>& trunks, std::vector<textWrap*>& leaves) {
  if (leaves.empty()) return;

  std::unordered_set<Pointer, PointerHash> leafPtrs;
  for (const textWrap* leaf : leaves) leafPtrs.insert(metadataAs<leafReference>(*leaf)->p);

  // Has to see every trunk before the numbering starts, since a late one can still break a pair.
  partnerTable partners;
  for (const textWrap* trunk : trunks) {
    if (const auto* r = metadataAs<trunkReference>(*trunk)) {
      partners.unpair(r->p);
    } else {
      const auto& pp = metadataAs<trunkReferences>(*trunk)->pp;
      partners.pair(pp[0], pp[1]);
    }
  }

  // Numbers follow the order in which the trunks appear.
  unsigned nextID = 0;
  std::unordered_map<Pointer, unsigned, PointerHash> ids;
  auto idOf = [&](const Pointer& p) {
    auto [it, added] = ids.try_emplace(p, nextID);
    if (added) ++nextID;
    return it->second;
  };
  for (textWrap* trunk : trunks) {
    if (const auto* r = metadataAs<trunkReference>(*trunk)) {
      // A trunk that no leaf points to keeps its prefix and uses up no number.
      if (leafPtrs.contains(r->p)) trunk->Prefix = updateReferencePrefix(trunk->Prefix, formatReference(idOf(r->p)));
      continue;
    }
    const auto& pp = metadataAs<trunkReferences>(*trunk)->pp;
    // One half with a leaf is enough: a lasting pair then shares one number, while other pointers
    // are numbered separately, as in ref#0,ref#1.
    const bool print0 = leafPtrs.contains(pp[0]), print1 = leafPtrs.contains(pp[1]);
    if (!print0 && !print1) continue;
    std::string label;
    if (partners.isPair(pp[0], pp[1])) {
      auto i0 = ids.find(pp[0]), i1 = ids.find(pp[1]);
      // The two halves of a pair are numbered together or not at all.
      if ((i0 == ids.end()) != (i1 == ids.end())) internal::assertionFailure();
      unsigned id;
      if (i0 != ids.end()) {
        if (i0->second != i1->second) internal::assertionFailure();
        id = i0->second;
      } else {
        id = nextID++;
        ids[pp[0]] = id;
        ids[pp[1]] = id;
      }
      label = formatReference(id);
    } else {
      if (print0) label = formatReference(idOf(pp[0]));
      if (print1) {
        if (print0) label += ',';
        label += formatReference(idOf(pp[1]));
      }
    }
    trunk->Prefix = updateReferencePrefix(trunk->Prefix, label);
  }

  // A leaf whose pointer got no number keeps its prefix.
  for (textWrap* leaf : leaves) {
    auto it = ids.find(metadataAs<leafReference>(*leaf)->p);
    if (it != ids.end()) leaf->Prefix = updateReferencePrefix(leaf->Prefix, formatReference(it->second));
  }
}

}  // namespace

// Meant to run once per tree, as a second run would put another label in front of the first.
void resolveReferences(const textNodePtr& s, bool cpp) {
  std::vector<textWrap*> trunks, leaves;
  collectReferences(s, trunks, leaves);
  labelReferences(trunks, leaves);
  if (!cpp) return;
  // Comes after the labelling, because updateReferencePrefix looks for the delimiter at the very
  // start of the prefix. Bare addresses are turned into comments too.
  for (std::vector<textWrap*>* group : {&trunks, &leaves}) {
    for (textWrap* w : *group) {
      if (!w->Prefix.empty()) w->Prefix = "/*" + w->Prefix + "*/ ";
    }
  }
}

}  // namespace velk::internal::report
