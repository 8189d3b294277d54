/*
 * Builds and queries the records that say where an option may apply. The makers start either from
 * one scope without clauses, which admits everything, or from no scopes at all, to which decider
 * and anyOf then add theirs; restricted crosses a filter's scopes with those of the option it
 * wraps. A query passes from the record to its scopes and on to their type clauses: one admitting
 * scope is enough, but within a scope every clause must hold.
 */
#include "velk/internal/options/record.h"

#include <algorithm>

namespace velk::internal::engine {

using reflect::Kind;

bool typeClause::holds(const reflect::Type* t) const {
  switch (how) {
    case match::assignable: return t->AssignableTo(type);
    case match::exact: return t == type;
    case match::slicesOf: return t->Kind() == Kind::Slice && t->Elem() == type;
    case match::mapsOf: return t->Kind() == Kind::Map && t->Key() == key && t->Elem() == type;
    case match::test: return test(t);
  }
  return true;
}

bool scope::admitsType(const reflect::Type* t) const {
  return std::all_of(types.begin(), types.end(), [t](const typeClause& c) { return c.holds(t); });
}

// With someFields set and an empty list no field is admitted, though admitsType, which ignores the
// fields, may still accept the same type.
bool scope::admitsField(const reflect::Type* owner, int field) const {
  if (someFields && std::find(fields.begin(), fields.end(), fieldRef{owner, field}) == fields.end()) return false;
  return admitsType(owner->Field(field).Type);
}

scope scope::within(const scope& s) const {
  scope out;
  out.types = types;
  out.types.insert(out.types.end(), s.types.begin(), s.types.end());
  out.someFields = someFields || s.someFields;
  // Two lists intersect: fields {0, 1} and {1, 2} of one struct leave {1}. Disjoint lists leave
  // someFields set with nothing listed, which admits no field; with the flag cleared, every field
  // would pass.
  if (someFields && s.someFields) {
    for (const fieldRef& f : fields) {
      if (std::find(s.fields.begin(), s.fields.end(), f) != s.fields.end()) out.fields.push_back(f);
    }
  } else {
    out.fields = someFields ? fields : s.fields;
  }
  out.spelled = spelled && s.spelled;
  // Not symmetric: restricted calls this on the filter's place with the option's scope as s, so
  // the option's chain is the one that survives.
  out.chain = s.chain;
  return out;
}

bool optionRecord::mayApplyTo(const reflect::Type* t) const {
  return std::any_of(scopes.begin(), scopes.end(), [t](const scope& s) { return s.admitsType(t); });
}

bool optionRecord::mayApplyToField(const reflect::Type* owner, int field) const {
  return std::any_of(scopes.begin(), scopes.end(), [&](const scope& s) { return s.admitsField(owner, field); });
}

bool optionRecord::everywhere() const {
  return std::any_of(scopes.begin(), scopes.end(), [](const scope& s) { return s.types.empty() && !s.someFields; });
}

const leafChain* optionRecord::chainAt(const reflect::Type* owner, int field) const {
  const scope* only = nullptr;
  for (const scope& s : scopes) {
    if (!s.admitsField(owner, field)) continue;
    if (only != nullptr) return nullptr;
    only = &s;
  }
  return only != nullptr && only->spelled ? &only->chain : nullptr;
}

optionRecord optionRecord::anything(optionKind kind, bool core) {
  optionRecord r;
  r.kind = kind;
  r.core = core;
  return r;
}

optionRecord optionRecord::nowhere(optionKind kind) {
  optionRecord r;
  r.kind = kind;
  r.readsPath = r.transforms = r.transformsIntoReferences = r.ignores = false;
  // A default record holds one scope without clauses, which admits every type, so it has to go
  // before the record can admit none.
  r.scopes.clear();
  return r;
}

optionRecord optionRecord::decider(optionKind kind, const option* self, std::vector<typeClause> types) {
  optionRecord r = nowhere(kind);
  r.core = true;
  scope s;
  s.types = std::move(types);
  s.spelled = true;
  s.chain.decides = self;
  r.scopes.push_back(std::move(s));
  return r;
}

optionRecord optionRecord::anyOf(const std::vector<const optionRecord*>& elems) {
  optionRecord r = nowhere(optionKind::list);
  for (const optionRecord* e : elems) {
    r.readsPath = r.readsPath || e->readsPath;
    r.transforms = r.transforms || e->transforms;
    r.transformsIntoReferences = r.transformsIntoReferences || e->transformsIntoReferences;
    r.ignores = r.ignores || e->ignores;
    r.scopes.insert(r.scopes.end(), e->scopes.begin(), e->scopes.end());
  }
  return r;
}

optionRecord optionRecord::restricted(const std::vector<scope>& where, bool filterReadsPath,
                                      const leafChain::guard* guard) const {
  optionRecord r = *this;
  r.kind = optionKind::other;
  r.core = true;
  r.unfiltered = false;
  r.readsPath = filterReadsPath || readsPath;
  r.scopes.clear();
  for (const scope& w : where) {
    for (const scope& s : scopes) {
      scope both = w.within(s);
      // Inserted in front, so the outer filter is asked first: a chain of g1 restricted with g2
      // becomes g2, g1.
      if (guard != nullptr) both.chain.guards.insert(both.chain.guards.begin(), *guard);
      r.scopes.push_back(std::move(both));
    }
  }
  return r;
}

}  // namespace velk::internal::engine
