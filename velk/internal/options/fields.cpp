// The options restricted to named fields of a struct type (IgnoreFields,
// FilterField): each dotted name resolved once to the fields it goes
// through, and a test of the path against those routes.
#include <fmt/core.h>

#include <algorithm>
#include <memory>

#include "velk/internal/core/failure.h"
#include "velk/internal/literals/quote.h"
#include "velk/internal/options/hooks.h"

namespace velk::internal::options {

namespace {

using reflect::Kind;

// fieldRoute is one dotted name of IgnoreFields resolved: the field of each
// name, with the struct that has it, from the outermost.
struct fieldRoute {
  struct link {
    const reflect::Type* owner;
    int index;
  };
  std::vector<link> links;
  const reflect::Type* leaf;  // the type of the last field
};

std::string fieldNames(const reflect::Type* t) {
  std::string out;
  if (t->Kind() == Kind::Struct) {
    for (int i = 0; i < t->NumField(); ++i) out += (i ? ", " : "") + t->Field(i).Name;
  }
  return out.empty() ? "none" : out;
}

fieldRoute resolve(std::string_view option, const reflect::Type* t, std::string_view name) {
  fieldRoute r;
  const reflect::Type* cur = t;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    const std::string_view part = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
    // A field inside a pointer to a struct is reached through it.
    if (!r.links.empty() && cur->Kind() == Kind::Ptr && cur->Elem()->Kind() == Kind::Struct) cur = cur->Elem();
    int found = -1;
    if (cur->Kind() == Kind::Struct) {
      for (int i = 0; i < cur->NumField() && found < 0; ++i) {
        if (cur->Field(i).Name == part) found = i;
      }
    }
    if (found < 0) {
      fail(fmt::format("{}({}): {}: {} has no field {}; its fields: {}", option, t->String(), literals::Quote(name),
                       cur->String(), literals::Quote(part), fieldNames(cur)));
    }
    r.links.push_back({cur, found});
    cur = cur->Field(found).Type;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  r.leaf = cur;
  return r;
}

// routeEnds: the path ends at the field route r names: each field's step
// below a node of its struct, with dereferences between the fields.
bool routeEnds(const Path& path, const fieldRoute& r) {
  std::int64_t pos = static_cast<std::int64_t>(path.Len()) - 1;
  for (std::size_t j = r.links.size(); j-- > 0;) {
    if (pos < 1) return false;
    const PathStep s = path.Index(pos);
    if (!s.Is<StructField>() || s.As<StructField>().Index() != r.links[j].index) return false;
    if (path.Index(pos - 1).Type() != r.links[j].owner) return false;
    --pos;
    if (j > 0) {
      while (pos > 0 && path.Index(pos).Is<Indirect>()) --pos;
    }
  }
  return true;
}

// reachOf is where the routes may end: at the node of each one's last
// field, of its type; a route of one name ends at every node of its field,
// calling nothing (spelled).
std::vector<engine::scope> reachOf(const std::vector<fieldRoute>& routes) {
  std::vector<engine::scope> out;
  for (const fieldRoute& r : routes) {
    const engine::fieldRef last{r.links.back().owner, r.links.back().index};
    auto same = std::find_if(out.begin(), out.end(), [&](const engine::scope& s) { return s.fields[0] == last; });
    if (same == out.end()) {
      same = out.insert(out.end(), engine::scope::ofFields(r.leaf, {last}));
    }
    same->spelled = same->spelled || r.links.size() == 1;
  }
  return out;
}

class fieldsTest final : public placeTest {
 public:
  explicit fieldsTest(std::vector<fieldRoute> routes) : placeTest(reachOf(routes), true), routes_(std::move(routes)) {}
  bool accepts(const place& p) const override {
    return std::any_of(routes_.begin(), routes_.end(),
                       [&](const fieldRoute& r) { return r.leaf == p.type && routeEnds(p.path, r); });
  }

 private:
  std::vector<fieldRoute> routes_;
};

}  // namespace

Option filterFields(std::string_view option, const reflect::Type* t, const std::vector<std::string_view>& names,
                    Option opt) {
  std::vector<fieldRoute> routes;
  for (std::string_view n : names) routes.push_back(resolve(option, t, n));
  return restrictTo(new fieldsTest(std::move(routes)), std::move(opt));
}

}  // namespace velk::internal::options
