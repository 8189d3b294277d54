// velk/internal/core/option.h: the handle of an option.
// internal; do not include directly: include velk/options.h
//
// A velk::Option is a counted handle to an option of the engine's
// (engine::optionBox); every layer that takes or makes options holds them by
// this handle, so it lives at the bottom of the library.
#ifndef VELK_INTERNAL_CORE_OPTION_H_
#define VELK_INTERNAL_CORE_OPTION_H_

#include <initializer_list>
#include <utility>
#include <vector>

namespace velk {

namespace internal::engine {
struct optionBox;
struct optionAccess;
}  // namespace internal::engine

// Option is anything that can be passed to Diff: a shared handle to one
// option, cheap to copy.
class Option {
 public:
  Option() noexcept = default;
  Option(const Option& o) noexcept;
  Option(Option&& o) noexcept : box_(o.box_) { o.box_ = nullptr; }
  Option& operator=(Option o) noexcept {
    std::swap(box_, o.box_);
    return *this;
  }
  ~Option();

 private:
  friend struct internal::engine::optionAccess;
  explicit Option(internal::engine::optionBox* box) noexcept : box_(box) {}
  internal::engine::optionBox* box_ = nullptr;
};

// Options is a list of options, itself an option.
class Options {
 public:
  Options(std::initializer_list<Option> opts) : opts_(opts) {}
  explicit Options(std::vector<Option> opts) : opts_(std::move(opts)) {}
  operator Option() const;  // NOLINT: a list is an option
  const std::vector<Option>& Items() const { return opts_; }
  [[deprecated("use Options::Items()")]] const std::vector<Option>& items() const { return opts_; }

 private:
  std::vector<Option> opts_;
};

}  // namespace velk

#endif  // VELK_INTERNAL_CORE_OPTION_H_
