// velk/internal/report/text.h
//
// internal; include velk/velk.h
//
// The text layout of difference reports. The formatting code builds a tree of
// text nodes (framed wraps, lists of keyed and marked records, plain lines);
// String() of the root wrap turns it into the finished report: every node that
// fits stays on one line, the others are spread over lines behind the
// two-character marker column, with keys, comments and runs of plain values
// lined up. Also here: diffStats, the counts behind "..." comments.
//
//   auto list = velk::makeList({{velk::diffRemoved, "", velk::makeLine("1"), false, {}},
//                               {velk::diffInserted, "", velk::makeLine("2"), false, {}}});
//   std::string report = velk::makeWrap("int(", list, ")")->String();
//   // "  int(\n- \t1,\n+ \t2,\n  )\n" when the flavour is ordinary spaces
#ifndef VELK_INTERNAL_REPORT_TEXT_H_
#define VELK_INTERNAL_REPORT_TEXT_H_

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "velk/internal/variation/variation.h"

namespace velk::internal::report {

// diffMode says what a node renders; its non-zero values are the line marks.
using diffMode = std::uint8_t;
inline constexpr diffMode diffUnknown = 0, diffIdentical = ' ', diffRemoved = '-',
                          diffInserted = '+';

// indentMode is a number of tabs.
using indentMode = std::int64_t;

// repeatCount is a number of filler characters.
using repeatCount = std::int64_t;

// maxColumnLength is the width limit of one-line and batched forms, in bytes.
inline constexpr std::int64_t maxColumnLength = 80;

// diffStats counts one run of records or elements; String words the counts,
// e.g. "2 identical, 1 removed, and 1 inserted elements".
struct diffStats {
  std::string Name;  // singular noun: "field", "element", "entry"
  std::int64_t NumIgnored = 0, NumIdentical = 0, NumRemoved = 0, NumInserted = 0,
               NumModified = 0;

  // IsZero: all counts are 0, whatever the name.
  bool IsZero() const;
  // NumDiff: removed + inserted + modified.
  std::int64_t NumDiff() const;
  // Append: the field-wise sum; the names must agree ("assertion failure").
  diffStats Append(const diffStats& ds) const;
  std::string String() const;
  bool operator==(const diffStats&) const = default;
};

// commentString is a plain comment text.
struct commentString {
  std::string text;
  std::string String() const { return text; }
  bool operator==(const commentString&) const = default;
};

// textComment is a record's trailing comment; monostate means none.
using textComment = std::variant<std::monostate, diffStats, commentString>;

class textNode;
using textNodePtr = std::shared_ptr<textNode>;

// textNode is one node of the text tree. Nodes live in shared_ptrs: a wrap
// may be referred to from several places and compaction hands back the node
// itself when it cannot be shortened to one line.
class textNode : public std::enable_shared_from_this<textNode> {
 public:
  virtual ~textNode();
  // Equal: structural equality; nodes of different kinds are never equal.
  virtual bool Equal(const textNode& other) const = 0;
  // Len: the byte length of the one-line form.
  virtual std::int64_t Len() const = 0;
  // String: the node laid out as finished text.
  virtual std::string String() const = 0;
  // formatCompactTo appends the one-line form to b and returns the node that
  // expansion prints: a textLine of exactly those bytes when it fits on one
  // line, otherwise a node whose children are their compacted forms.
  virtual textNodePtr formatCompactTo(std::string& b, diffMode d) = 0;
  // formatExpandedTo appends the multi-line form at indentation n.
  virtual void formatExpandedTo(std::string& b, diffMode d, indentMode n) const = 0;

 protected:
  // takeChildren moves the node's owned children to out, so that dropping a
  // deep tree can unlink it level by level instead of recursing.
  virtual void takeChildren(std::vector<textNodePtr>& out);
  // dropAll releases nodes without recursing through the destructors.
  static void dropAll(std::vector<textNodePtr>& pending);
};

// textLine is bytes written out unchanged.
class textLine final : public textNode {
 public:
  explicit textLine(std::string bytes) : bytes_(std::move(bytes)) {}
  const std::string& bytes() const { return bytes_; }

  bool Equal(const textNode& other) const override;
  std::int64_t Len() const override;
  std::string String() const override { return bytes_; }
  textNodePtr formatCompactTo(std::string& b, diffMode d) override;
  void formatExpandedTo(std::string& b, diffMode d, indentMode n) const override;

 private:
  std::string bytes_;
};

// textWrap frames Value between Prefix and Suffix. Compaction replaces Value
// by its compacted form in place, so laying out twice gives the same text.
class textWrap final : public textNode {
 public:
  textWrap(std::string prefix, textNodePtr value, std::string suffix, std::any metadata = {});
  ~textWrap() override;

  std::string Prefix;
  textNodePtr Value;
  std::string Suffix;
  std::any Metadata;  // the producer's; layout, Len and Equal ignore it

  bool Equal(const textNode& other) const override;
  std::int64_t Len() const override;
  // String lays out the whole tree below the wrap, each line behind the
  // marker column, ending in one newline.
  std::string String() const override;
  textNodePtr formatCompactTo(std::string& b, diffMode d) override;
  void formatExpandedTo(std::string& b, diffMode d, indentMode n) const override;

 protected:
  void takeChildren(std::vector<textNodePtr>& out) override;

 private:
  // compactValue compacts Value in place and returns the one-line form, or
  // null when the wrap stays as it is.
  textNodePtr compactValue(std::string& b, diffMode d);
};

// keyStyle is how a record's key joins its value: `Key: value`, as a
// designated initialiser `.Key = value`, or as a braced entry `{Key, value}`.
enum class keyStyle : std::uint8_t { colon, designated, entry };

// textRecord is one entry of a list.
struct textRecord {
  diffMode Diff = diffUnknown;  // the record's own mark
  std::string Key;              // empty for none
  textNodePtr Value;
  bool ElideComma = false;  // no "," after the value when expanded
  textComment Comment;
  keyStyle KeyStyle = keyStyle::colon;
};

// textList is an ordered run of records. Compaction never changes a list; it
// works on a copy whose records share the nodes.
class textList final : public textNode {
 public:
  explicit textList(std::vector<textRecord> recs = {}) : records(std::move(recs)) {}
  textList(const textList&) = default;
  ~textList() override;

  std::vector<textRecord> records;

  // AppendEllipsis appends a "..." record carrying ds, or adds ds to the
  // comment of the "..." record the list already ends with.
  void AppendEllipsis(const diffStats& ds);

  // alignLens gives each record the filler that lines it up with its group:
  // a maximal run of neighbours not skipped; skipped records get 0.
  std::vector<repeatCount> alignLens(
      const std::function<bool(const textRecord&)>& skipFunc,
      const std::function<std::int64_t(const textRecord&)>& lenFunc) const;

  bool Equal(const textNode& other) const override;
  std::int64_t Len() const override;
  // String lays the list out as if wrapped in "{" and "}".
  std::string String() const override;
  textNodePtr formatCompactTo(std::string& b, diffMode d) override;
  void formatExpandedTo(std::string& b, diffMode d, indentMode n) const override;

 protected:
  void takeChildren(std::vector<textNodePtr>& out) override;
};

textNodePtr makeLine(std::string bytes);
textNodePtr makeWrap(std::string prefix, textNodePtr value, std::string suffix,
                     std::any metadata = {});
std::shared_ptr<textList> makeList(std::vector<textRecord> records = {});

// textEllipsis is the one shared "..." line that stands for omitted entries.
const textNodePtr& textEllipsis();

// appendIndent writes the marker of d, then n tabs. The marker column is
// padded with ordinary or with no-break spaces: the spacing flavour, one of
// the start-up variations (variation::OrdinarySpaces), which tests fix for
// their thread with a ScopedSpacingFlavour.
void appendIndent(std::string& b, diffMode d, indentMode n);
using variation::ScopedSpacingFlavour;

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_TEXT_H_
