/*
 * Lays out a tree of text nodes in two passes. formatCompactTo writes the one-line form into a
 * buffer and returns the node to print: a single line where the subtree fits, else a node holding
 * compacted children. formatExpandedTo then prints that tree and only asks whether a value is a
 * line, so compaction has to come first. textWrap::String runs both passes, and textList::String
 * reaches them through a temporary wrap. Wraps swap their Value in place while lists are copied.
 * Nodes are shared, so destructors unlink only the children they own last, through a queue.
 */
#include "velk/internal/report/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <type_traits>
#include <utility>

#include "velk/internal/core/failure.h"
#include "velk/internal/stack/stack.h"
#include "velk/internal/unicode/unicode.h"

namespace velk::internal::report {
namespace {

// Counts wrap on overflow instead of being undefined.
std::int64_t addCounts(std::int64_t a, std::int64_t b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// Every node slot of the tree must be filled.
textNode& checked(const textNodePtr& p) {
  if (!p) internal::assertionFailure();
  return *p;
}

// Null for a wrap or a list; an empty slot fails in checked instead of passing for a value that is
// not a line.
const textLine* asLine(const textNodePtr& p) {
  return dynamic_cast<const textLine*>(&checked(p));
}

// A zero or negative count writes nothing; without the test a negative one would become a huge
// size_t.
void appendRepeated(std::string& b, repeatCount n, char c) {
  if (n > 0) b.append(static_cast<std::size_t>(n), c);
}

// Lining up counts characters while the width limit counts bytes: a two-byte letter is 1 here and
// 2 in byteLen.
std::int64_t runeCount(const std::string& s) {
  return static_cast<std::int64_t>(internal::unicode::RuneCount(s));
}

std::int64_t byteLen(const std::string& s) { return static_cast<std::int64_t>(s.size()); }

bool isMarked(diffMode d) { return d == diffRemoved || d == diffInserted; }

// appendKeyOpen and keyClose are what a record writes before and after its
// value; keyOpenLen is the length in characters of the first.
void appendKeyOpen(std::string& b, const textRecord& r) {
  switch (r.KeyStyle) {
    case keyStyle::designated:
      b += '.';
      b += r.Key;
      b += " = ";
      return;
    case keyStyle::entry:
      b += '{';
      b += r.Key;
      b += ", ";
      return;
    case keyStyle::colon: break;
  }
  b += r.Key;
  b += ": ";
}
// Must agree with appendKeyOpen: a key of 5 gives 9 for `.Key = `, 8 for `{Key, ` and 7 for `Key:
// `. The caller passes the key's length because Len needs bytes and alignment needs characters.
std::int64_t keyOpenLen(const textRecord& r, std::int64_t keyLen) {
  return keyLen + (r.KeyStyle == keyStyle::designated ? 4 : r.KeyStyle == keyStyle::entry ? 3 : 2);
}
std::string_view keyClose(const textRecord& r) { return r.KeyStyle == keyStyle::entry ? "}" : ""; }

bool hasComment(const textRecord& r) { return !std::holds_alternative<std::monostate>(r.Comment); }

std::string commentText(const textComment& c) {
  return std::visit(
      [](const auto& v) -> std::string {
        // monostate has no String(), so its case must be cut out at compile time for the shared
        // branch to build.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
          return {};
        } else {
          return v.String();
        }
      },
      c);
}

}  // namespace

// ---- diffStats ----

bool diffStats::IsZero() const {
  return NumIgnored == 0 && NumIdentical == 0 && NumRemoved == 0 && NumInserted == 0 &&
         NumModified == 0;
}

std::int64_t diffStats::NumDiff() const {
  return addCounts(addCounts(NumRemoved, NumInserted), NumModified);
}

diffStats diffStats::Append(const diffStats& ds) const {
  if (Name != ds.Name) internal::assertionFailure();
  return {Name,
          addCounts(NumIgnored, ds.NumIgnored),
          addCounts(NumIdentical, ds.NumIdentical),
          addCounts(NumRemoved, ds.NumRemoved),
          addCounts(NumInserted, ds.NumInserted),
          addCounts(NumModified, ds.NumModified)};
}

// Only positive counts become phrases. With the name "entry", 2 identical, 1 removed and 1
// inserted give "2 identical, 1 removed, and 1 inserted entries"; a single ignored "field" gives
// "1 ignored field".
std::string diffStats::String() const {
  const std::pair<std::int64_t, const char*> counts[] = {
      {NumIgnored, "ignored"},   {NumIdentical, "identical"}, {NumRemoved, "removed"},
      {NumInserted, "inserted"}, {NumModified, "modified"},
  };
  std::vector<std::string> phrases;
  std::int64_t sum = 0;
  for (const auto& [n, label] : counts) {
    if (n > 0) phrases.push_back(fmt::format("{} {}", n, label));
    sum = addCounts(sum, n);
  }
  if (phrases.empty()) return {};

  // The plural follows the total, not each phrase.
  std::string noun = Name;
  if (sum > 1) {
    noun += 's';
    // Looks at the noun after the s is on: "entry" became "entrys" and now turns into "entries",
    // while "fields" stays.
    if (noun.ends_with("ys")) noun.replace(noun.size() - 2, 2, "ies");
  }
  if (phrases.size() <= 2) return fmt::format("{} {}", fmt::join(phrases, " and "), noun);
  return fmt::format("{}, and {} {}", fmt::join(phrases.begin(), phrases.end() - 1, ", "),
                     phrases.back(), noun);
}

// ---- indentation ----

void appendIndent(std::string& b, diffMode d, indentMode n) {
  // The no-break space takes two bytes in UTF-8, so the marker column is two characters wide in
  // both flavours but not equally long in bytes.
  const char* blank = variation::OrdinarySpaces() ? " " : "\xC2\xA0";
  switch (d) {
    case diffUnknown:
    case diffIdentical:
      b += blank;
      b += blank;
      break;
    case diffRemoved:
    case diffInserted:
      b += static_cast<char>(d);
      b += blank;
      break;
    default:
      break;
  }
  appendRepeated(b, n, '\t');
}

// ---- textNode ----

textNode::~textNode() = default;

// A line has no children and keeps this default; wraps and lists override it.
void textNode::takeChildren(std::vector<textNodePtr>&) {}

// Each node taken here is the last owner of its subtree; its children move to
// `pending` before it is released, so every destructor that runs finds no
// children of its own left to drop and the depth of the tree does not matter.
void textNode::dropAll(std::vector<textNodePtr>& pending) {
  while (!pending.empty()) {
    textNodePtr n = std::move(pending.back());
    pending.pop_back();
    // With another owner left, the children must stay in place and only this reference goes. A
    // chain of nested wraps passes through `pending` one node at a time.
    if (n.use_count() == 1) n->takeChildren(pending);
  }
}

namespace {

// releaseChild queues a child for dropAll unless dropping it directly is
// shallow anyway (shared elsewhere, or a line); the common case allocates nothing.
void releaseChild(std::vector<textNodePtr>& pending, textNodePtr& child) {
  // A child that is not queued stays in its slot and is released with the member that holds it.
  if (child && child.use_count() == 1 && !dynamic_cast<const textLine*>(child.get())) {
    pending.push_back(std::move(child));
  }
}

}  // namespace

// ---- textLine ----

bool textLine::Equal(const textNode& other) const {
  const auto* o = dynamic_cast<const textLine*>(&other);
  return o != nullptr && o->bytes_ == bytes_;
}

std::int64_t textLine::Len() const { return byteLen(bytes_); }

// A line is its own compact form. shared_from_this requires that a shared_ptr already owns the
// node, as it does after makeLine.
textNodePtr textLine::formatCompactTo(std::string& b, diffMode) {
  b += bytes_;
  return shared_from_this();
}

void textLine::formatExpandedTo(std::string& b, diffMode, indentMode) const { b += bytes_; }

// ---- textWrap ----

textWrap::textWrap(std::string prefix, textNodePtr value, std::string suffix, std::any metadata)
    : Prefix(std::move(prefix)),
      Value(std::move(value)),
      Suffix(std::move(suffix)),
      Metadata(std::move(metadata)) {}

textWrap::~textWrap() {
  std::vector<textNodePtr> pending;
  releaseChild(pending, Value);
  dropAll(pending);
}

// Leaves Value null, which checked rejects, so this is only for a node about to be released.
void textWrap::takeChildren(std::vector<textNodePtr>& out) {
  if (Value) out.push_back(std::move(Value));
}

bool textWrap::Equal(const textNode& other) const {
  const auto* o = dynamic_cast<const textWrap*>(&other);
  return o != nullptr && o->Prefix == Prefix && o->Suffix == Suffix &&
         internal::stack::Deep([&] { return checked(Value).Equal(checked(o->Value)); });
}

std::int64_t textWrap::Len() const {
  return byteLen(Prefix) + internal::stack::Deep([&] { return checked(Value).Len(); }) + byteLen(Suffix);
}

textNodePtr textWrap::compactValue(std::string& b, diffMode d) {
  // b may already hold text of the enclosing nodes, so the line is cut from here on. With "a: " in
  // b, a wrap of "int(", "1" and ")" leaves "a: int(1)" in b and returns the line "int(1)".
  const std::size_t start = b.size();
  b += Prefix;
  // Storing the result is what lets formatExpandedTo print the compacted tree, and a second layout
  // starts from it.
  Value = internal::stack::Deep([&] { return checked(Value).formatCompactTo(b, d); });
  b += Suffix;
  if (asLine(Value) != nullptr) return makeLine(b.substr(start));
  return nullptr;
}

textNodePtr textWrap::formatCompactTo(std::string& b, diffMode d) {
  if (textNodePtr line = compactValue(b, d)) return line;
  return shared_from_this();
}

std::string textWrap::String() const {
  // Compaction rewrites Value in place by design; wraps are mutable objects
  // handled by reference, so laying one out through a const path is sound.
  auto& self = const_cast<textWrap&>(*this);
  std::string oneLine;
  // Has to run before either branch: it decides between them and prepares Value for the expanded
  // form. The one-line text goes to a scratch buffer, since it is dropped when the value needs
  // several lines.
  const textNodePtr line = self.compactValue(oneLine, diffUnknown);

  std::string b;
  appendIndent(b, diffUnknown, 0);
  if (line) {
    b += oneLine;
  } else {
    formatExpandedTo(b, diffUnknown, 0);
  }
  b += '\n';
  return b;
}

// A wrap adds no depth, so n is passed on unchanged. A list inside indents its records by n + 1
// and closes at n, which puts Suffix on a line of its own.
void textWrap::formatExpandedTo(std::string& b, diffMode d, indentMode n) const {
  b += Prefix;
  internal::stack::Deep([&] { checked(Value).formatExpandedTo(b, d, n); });
  b += Suffix;
}

// ---- textList ----

textList::~textList() {
  std::vector<textNodePtr> pending;
  for (auto& r : records) releaseChild(pending, r.Value);
  dropAll(pending);
}

void textList::takeChildren(std::vector<textNodePtr>& out) {
  for (auto& r : records) {
    if (r.Value) out.push_back(std::move(r.Value));
  }
}

void textList::AppendEllipsis(const diffStats& ds) {
  const bool counts = !ds.IsZero();
  // Equal compares bytes, so any line reading "..." counts as an ellipsis, not just the shared
  // node.
  if (records.empty() || !checked(records.back().Value).Equal(*textEllipsis())) {
    textRecord r;
    r.Value = textEllipsis();
    r.ElideComma = true;
    if (counts) r.Comment = ds;
    records.push_back(std::move(r));
    return;
  }
  if (!counts) return;
  // Neighbouring omissions merge into one "..." whose comment sums them. An
  // ellipsis that carries no statistics takes these, the only ones known.
  textComment& c = records.back().Comment;
  // Append demands equal names. 2 identical elements followed by 3 more become "5 identical
  // elements".
  if (auto* prev = std::get_if<diffStats>(&c)) {
    *prev = prev->Append(ds);
  } else {
    c = ds;
  }
}

// Lengths 3, 5, skipped, 2 give the fillers 2, 0, 0, 0: the first group is padded to 5, and the
// last record is a group of its own.
std::vector<repeatCount> textList::alignLens(
    const std::function<bool(const textRecord&)>& skipFunc,
    const std::function<std::int64_t(const textRecord&)>& lenFunc) const {
  std::vector<repeatCount> out(records.size(), 0);
  std::size_t start = 0;  // first record of the current group
  std::int64_t maxLen = 0;
  // Turns the stored lengths into fillers, so it must run before start and maxLen are reset. Two
  // skipped records in a row close an empty group, which changes nothing.
  auto closeGroup = [&](std::size_t end) {
    for (std::size_t j = start; j < end; ++j) out[j] = maxLen - out[j];
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (skipFunc(records[i])) {
      closeGroup(i);
      start = i + 1;
      maxLen = 0;
      continue;
    }
    out[i] = lenFunc(records[i]);  // the record's own length until its group closes
    maxLen = std::max(maxLen, out[i]);
  }
  // The last group has no skipped record behind it; without this call its slots would still hold
  // lengths.
  closeGroup(records.size());
  return out;
}

// ElideComma is not compared, so lists that differ only there are equal.
bool textList::Equal(const textNode& other) const {
  const auto* o = dynamic_cast<const textList*>(&other);
  if (o == nullptr || o->records.size() != records.size()) return false;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const textRecord& a = records[i];
    const textRecord& b = o->records[i];
    if (a.Diff != b.Diff || a.Key != b.Key || a.KeyStyle != b.KeyStyle || a.Comment != b.Comment ||
        !checked(a.Value).Equal(checked(b.Value))) {
      return false;
    }
  }
  return true;
}

// Mirrors what formatCompactTo writes, which leaves out marks and comments: "a: 1, b: 2" is 4 + 2
// + 4 = 10.
std::int64_t textList::Len() const {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const textRecord& r = records[i];
    if (i > 0) n += 2;
    if (!r.Key.empty()) n += keyOpenLen(r, byteLen(r.Key)) + static_cast<std::int64_t>(keyClose(r).size());
    n += checked(r.Value).Len();
  }
  return n;
}

std::string textList::String() const {
  // The wrap replaces its Value while compacting, so it gets a copy and this list keeps its
  // records.
  return makeWrap("{", std::make_shared<textList>(*this), "}")->String();
}

textNodePtr textList::formatCompactTo(std::string& b, diffMode d) {
  const std::size_t start = b.size();
  bool multiLine = false;
  std::vector<textNodePtr> compacted;
  compacted.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    const textRecord& r = records[i];
    // A removed or inserted record needs a marker column of its own, which a shared line cannot
    // give it.
    if (isMarked(r.Diff)) multiLine = true;
    if (!r.Key.empty()) appendKeyOpen(b, r);
    // Both '-' (0x2D) and '+' (0x2B) contain the bit of ' ' (0x20), so an identical record inside
    // a removed list still counts as removed, and diffUnknown takes the other mode.
    compacted.push_back(checked(r.Value).formatCompactTo(b, static_cast<diffMode>(d | r.Diff)));
    if (!r.Key.empty()) b += keyClose(r);
    // A comment is written behind "//" and runs to the end of its line, so nothing could follow
    // it.
    if (asLine(compacted.back()) == nullptr || hasComment(r)) multiLine = true;
    if (i + 1 < records.size()) b += ", ";
  }
  // The width limit holds only below a removed or inserted mark; elsewhere length alone does not
  // break a list. Exactly 80 bytes still fit.
  if (isMarked(d) && byteLen(b) - static_cast<std::int64_t>(start) > maxColumnLength) {
    multiLine = true;
  }
  // An empty list ends here as an empty line, so a wrap of "{" and "}" comes out as "{}".
  if (!multiLine) return makeLine(b.substr(start));

  // The list itself stays as it is; expansion prints a copy of compacted records.
  auto copy = std::make_shared<textList>(*this);
  for (std::size_t i = 0; i < records.size(); ++i) copy->records[i].Value = std::move(compacted[i]);
  return copy;
}

void textList::formatExpandedTo(std::string& b, diffMode d, indentMode n) const {
  // Keys line up only among neighbours whose values are lines; a value spread over several lines
  // ends the group. Colon keys "a" and "abc" measure 3 and 5, so the first gets 2 blanks: "a:   1"
  // above "abc: 2".
  const auto alignKeyLens = alignLens(
      [](const textRecord& r) { return r.Key.empty() || asLine(r.Value) == nullptr; },
      [](const textRecord& r) { return keyOpenLen(r, runeCount(r.Key)); });
  const auto alignValueLens = alignLens(
      [](const textRecord& r) {
        // The length function dereferences asLine(r.Value), so every value that is not a line must
        // be skipped here.
        return asLine(r.Value) == nullptr || r.Value->Equal(*textEllipsis()) ||
               !hasComment(r);
      },
      [](const textRecord& r) { return runeCount(asLine(r.Value)->bytes()); });

  bool isSimple = !records.empty();
  for (const textRecord& r : records) {
    if (r.Diff != diffUnknown || !r.Key.empty() || asLine(r.Value) == nullptr ||
        hasComment(r)) {
      isSimple = false;
      break;
    }
  }

  if (isSimple) {
    // Plain values are packed into lines of at most maxColumnLength bytes,
    // counting the ", " behind each.
    std::string batch;
    auto emitBatch = [&] {
      // A first value over the limit flushes before anything was collected; without this test it
      // would leave an empty line.
      if (batch.empty()) return;
      b += '\n';
      appendIndent(b, d, n + 1);
      // Drops the blank of the last ", " but keeps its comma.
      const std::size_t end = batch.find_last_not_of(' ');
      b.append(batch, 0, end == std::string::npos ? 0 : end + 1);
      batch.clear();
    };
    for (const textRecord& r : records) {
      const std::string& line = asLine(r.Value)->bytes();
      // With 70 bytes collected, a value of 8 still fits (80) and one of 9 starts a new line (81).
      // A value longer than the limit is never split.
      if (byteLen(batch) + byteLen(line) + 2 > maxColumnLength) emitBatch();
      batch += line;
      batch += ", ";
    }
    emitBatch();
  } else {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const textRecord& r = records[i];
      const auto m = static_cast<diffMode>(d | r.Diff);
      b += '\n';
      appendIndent(b, m, n + 1);
      if (r.KeyStyle == keyStyle::designated) {
        // The values line up behind their "=", as aligned C++ reads.
        b += '.';
        b += r.Key;
        appendRepeated(b, alignKeyLens[i], ' ');
        b += " = ";
      } else {
        if (!r.Key.empty()) appendKeyOpen(b, r);
        // For the other styles the filler follows the key's opening, so the values start in the
        // same column.
        appendRepeated(b, alignKeyLens[i], ' ');
      }
      r.Value->formatExpandedTo(b, m, n + 1);
      if (!r.Key.empty()) b += keyClose(r);
      if (!r.ElideComma) b += ',';
      // Records without a comment were skipped and get 0, so filler is written only where a
      // comment follows.
      appendRepeated(b, alignValueLens[i], ' ');
      if (hasComment(r)) {
        b += " // ";
        b += commentText(r.Comment);
      }
    }
  }
  b += '\n';
  // Uses the list's own mode rather than the last record's, as the enclosing wrap's suffix follows
  // on this line.
  appendIndent(b, d, n);
}

// ---- construction ----

textNodePtr makeLine(std::string bytes) { return std::make_shared<textLine>(std::move(bytes)); }

textNodePtr makeWrap(std::string prefix, textNodePtr value, std::string suffix,
                     std::any metadata) {
  return std::make_shared<textWrap>(std::move(prefix), std::move(value), std::move(suffix),
                                    std::move(metadata));
}

// Returns the concrete type, so a caller can go on adding through records or AppendEllipsis.
std::shared_ptr<textList> makeList(std::vector<textRecord> records) {
  return std::make_shared<textList>(std::move(records));
}

const textNodePtr& textEllipsis() {
  // Never destroyed: a static object's destructor may still report.
  static const textNodePtr* const ellipsis = new textNodePtr(makeLine("..."));
  return *ellipsis;
}

}  // namespace velk::internal::report
