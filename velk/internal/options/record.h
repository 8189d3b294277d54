// velk/internal/options/record.h: what an option says of where it applies.
// internal; include velk/options.h
//
// The walk's shortcuts rest on knowing where no option can choose and what
// the options may do where they can. Each option says so once, when it is
// made, in an optionRecord: the node types (and, at struct fields, the
// fields) it may apply to, whether its choice may depend on the path,
// whether it may transform or ignore, and, for the fields where it can,
// what its filter does there spelled out (a leafChain). The engine reads
// the record and asks the option nothing else; a debug mode of the walk
// (state::checkRecords) holds each record to what its option does.
//
//   optionRecord r = optionRecord::decider(optionKind::comparer, this, {typeClause::assignableTo(t)});
//   r.mayApplyTo(u);  // u->AssignableTo(t)
#ifndef VELK_INTERNAL_OPTIONS_RECORD_H_
#define VELK_INTERNAL_OPTIONS_RECORD_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "velk/internal/options/user_functions.h"
#include "velk/reflect/type.h"

namespace velk::internal::engine {

class option;

enum class optionKind { list, ignore, validator, transformer, comparer, exporter, reporter, notation, other };

// leafChain is what an option does at every node of one struct field whose
// two values are valid and readable, spelled out so that the walk can run
// it without asking the filters one inside the other: the user's
// predicates that must hold, in the order the filters call them, then the
// option that decides the pair (null: none, once they hold).
struct leafChain {
  struct guard {
    const pathPredicate* path = nullptr;  // a path filter's test, or
    const pairPredicate* values = nullptr;  // a values filter's
  };
  std::vector<guard> guards;
  const option* decides = nullptr;
};

// typeClause is one test of a node's type, made of data only.
struct typeClause {
  enum class match : std::uint8_t { assignable, exact, slicesOf, mapsOf, test };
  match how = match::assignable;
  const reflect::Type* type = nullptr;  // assignable, exact: the type; slicesOf, mapsOf: the element type
  const reflect::Type* key = nullptr;   // mapsOf: the key type
  bool (*test)(const reflect::Type*) = nullptr;  // test: a function of the type alone

  static typeClause assignableTo(const reflect::Type* t) { return {match::assignable, t}; }
  static typeClause exactly(const reflect::Type* t) { return {match::exact, t}; }
  static typeClause slicesOf(const reflect::Type* elem) { return {match::slicesOf, elem}; }
  static typeClause mapsOf(const reflect::Type* key, const reflect::Type* elem) {
    return {match::mapsOf, elem, key};
  }
  static typeClause where(bool (*test)(const reflect::Type*)) { return {match::test, nullptr, nullptr, test}; }

  bool holds(const reflect::Type* t) const;
};

// fieldRef names field `index` of struct type owner.
struct fieldRef {
  const reflect::Type* owner;
  int index;
  friend bool operator==(const fieldRef&, const fieldRef&) = default;
};

// scope is one set of places where an option may apply: the nodes whose
// type meets every clause (any type where there is none) and, at the node
// of a struct field, only the fields listed where someFields is set.
// spelled: at every node of a field it admits whose two values are valid
// and readable, whatever the path above the struct and the values are, the
// option's filter asks chain's guards in order and, where they all hold,
// chooses chain.decides, calling nothing else.
struct scope {
  std::vector<typeClause> types;
  bool someFields = false;
  std::vector<fieldRef> fields;
  bool spelled = false;
  leafChain chain;

  // ofTypes: the nodes of the types that meet every clause, at any field.
  static scope ofTypes(std::vector<typeClause> types) {
    scope s;
    s.types = std::move(types);
    return s;
  }
  // ofFields: the nodes of type t, at a field only those of fields.
  static scope ofFields(const reflect::Type* t, std::vector<fieldRef> fields) {
    scope s = ofTypes({typeClause::exactly(t)});
    s.someFields = true;
    s.fields = std::move(fields);
    return s;
  }

  bool admitsType(const reflect::Type* t) const;
  // admitsField: the node of field `field` of struct type owner, whose type
  // is that field's.
  bool admitsField(const reflect::Type* owner, int field) const;
  // within is the places of both this and s, with s's chain, spelled where
  // both are.
  scope within(const scope& s) const;
};

// optionRecord is what an option says of itself, fixed when it is made.
// Where it says an option cannot apply (mayApplyTo, mayApplyToField), the
// option's filter chooses nothing and calls nothing; the flags say what it
// may do where it applies (true where it cannot tell).
struct optionRecord {
  optionKind kind = optionKind::other;
  // core: it decides pairs (the kinds Options may hold and filters may
  // restrict); unfiltered: it decides every pair it sees, and must be
  // restricted by a filter to be used.
  bool core = false;
  bool unfiltered = false;
  // readsPath: its choice at a node may depend on the path to it, not
  // only on the node's type and values. One that says it does not may
  // still tell a transformer's own results by the steps that lead to them.
  bool readsPath = true;
  // transforms: it may compare other values in place of the pair;
  // transformsIntoReferences: those values may hold references (a result
  // type that is not leafy).
  bool transforms = true;
  bool transformsIntoReferences = true;
  // ignores: what it chooses may be an ignore.
  bool ignores = true;
  // scopes: where it may apply, the union of them.
  std::vector<scope> scopes{scope{}};

  bool mayApplyTo(const reflect::Type* t) const;
  // mayApplyToField: whether it may apply at the node of field `field` of
  // struct type owner; never wider than mayApplyTo of the field's type.
  bool mayApplyToField(const reflect::Type* owner, int field) const;
  // everywhere: it may apply at every node.
  bool everywhere() const;
  // chainAt: what its filter does at every node of field `field` of owner
  // whose values are valid and readable, where one scope alone admits the
  // field and spells it out; null otherwise.
  const leafChain* chainAt(const reflect::Type* owner, int field) const;

  // anything says nothing: it may do anything anywhere.
  static optionRecord anything(optionKind kind, bool core);
  // nowhere: an option that takes no part in deciding pairs.
  static optionRecord nowhere(optionKind kind);
  // decider: an option that decides the pairs of the types it admits
  // itself, choosing itself at every such field node and calling nothing
  // (no types: every type). It neither reads the path, transforms nor
  // ignores; the caller sets what differs.
  static optionRecord decider(optionKind kind, const option* self, std::vector<typeClause> types);
  // anyOf is the record of a list of options: what any of them says.
  static optionRecord anyOf(const std::vector<const optionRecord*>& elems);
  // restricted is this option's record restricted to where (a filter's
  // test of the places), the filter's own guard asked first where it has
  // one; the filter's kind is other.
  optionRecord restricted(const std::vector<scope>& where, bool filterReadsPath,
                          const leafChain::guard* guard = nullptr) const;
};

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_OPTIONS_RECORD_H_
