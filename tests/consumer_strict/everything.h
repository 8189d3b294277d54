// Every public header of velk (less the deprecated forwarding ones, whose
// warning is their purpose), and a use of every option, as a user's code
// writes them: the files that include this are built with strict warnings
// as errors, velk's headers included as the user's own (-I).
#ifndef CONSUMER_STRICT_EVERYTHING_H_
#define CONSUMER_STRICT_EVERYTHING_H_

#include <boost/describe.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "velk/failure.h"
#include "velk/fmt.h"
#include "velk/format.h"
#include "velk/options.h"
#include "velk/opts.h"
#include "velk/opts/chrono.h"
#include "velk/opts/equate.h"
#include "velk/opts/filter.h"
#include "velk/opts/ignore.h"
#include "velk/opts/sort.h"
#include "velk/opts/transform.h"
#include "velk/path.h"
#include "velk/reflect/callable.h"
#include "velk/reflect/complex.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/type_of.h"
#include "velk/reflect/value.h"
#include "velk/reporter.h"
#include "velk/velk.h"

namespace strict {

enum class Level : std::uint8_t { Low, High };
BOOST_DESCRIBE_ENUM(Level, Low, High)

struct Point {
  int X = 0;
  long Y = 0;
  bool Equal(const Point& o) const { return X == o.X && Y == o.Y; }
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

class Account {
 public:
  Account() = default;
  Account(std::string owner, std::int64_t balance) : Owner(std::move(owner)), balance_(balance) {}
  std::string Owner;
  bool operator==(const Account&) const = default;

 private:
  std::int64_t balance_ = 0;
  BOOST_DESCRIBE_CLASS(Account, (), (Owner), (), (balance_))
};

struct Record {
  std::string Name;
  std::vector<int> Values;
  std::map<std::string, double> Scores;
  std::set<std::uint16_t> Tags;
  std::optional<Point> Where;
  std::unique_ptr<Record> Next;
  std::shared_ptr<const Account> Owner;
  std::variant<int, std::string> Either;
  std::function<int(int)> Step;
  std::chrono::system_clock::time_point At;
  std::chrono::milliseconds Took{0};
  std::error_code Error;
  Level Grade = Level::Low;
  char Initial = 'a';
  float Weight = 0.5F;
  unsigned char Byte = 0;
  std::int8_t Small = -1;
};
BOOST_DESCRIBE_STRUCT(Record, (), (Name, Values, Scores, Tags, Where, Next, Owner, Either, Step, At, Took, Error,
                                   Grade, Initial, Weight, Byte, Small))

inline int twice(int n) { return 2 * n; }

// A reporter as a user writes one: it counts the unequal nodes and keeps
// the text of the last step it entered.
class UnequalCounter final : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep step) override { last_ = step.String(); }
  void Report(velk::Result r) override {
    if (!r.Equal()) ++unequal_;
  }
  void PopStep() override {}
  int Unequal() const { return unequal_; }

 private:
  int unequal_ = 0;
  std::string last_;
};
inline UnequalCounter counter;

// Every option of velk/options.h and velk/opts.h, each as a user writes it.
inline std::vector<velk::Option> everyOption() {
  return {
      velk::Transformer("Twice", [](const int& n) { return 2 * n; }),
      velk::Transformer("Trim", &twice),
      velk::Exporter([](const velk::reflect::Type* t) { return t == velk::reflect::TypeOf<Account>(); }),
      velk::AllowUnexported<Account>(),
      velk::Comparer([](const Point& a, const Point& b) { return a.X == b.X; }),
      velk::FilterPath([](const velk::Path&) { return false; }, velk::Ignore()),
      velk::FilterValues([](const double& a, const double& b) { return std::isnan(a) && std::isnan(b); },
                         velk::Ignore()),
      velk::Options{velk::opts::EquateNaNs()},
      velk::opts::EquateApprox(1e-9, 0),
      velk::opts::EquateNaNs(),
      velk::opts::EquateEmpty(),
      velk::opts::EquateErrors(),
      velk::opts::EquateComparable<Account>(),
      velk::opts::EquateApproxTime(std::chrono::milliseconds(5)),
      velk::opts::EquateApproxTime<std::chrono::milliseconds>(std::chrono::milliseconds(5)),
      velk::opts::FilterField<Record>("Values", velk::opts::SortSlices([](const int& a, const int& b) { return a < b; })),
      velk::opts::IgnoreFields<Record>("Name", "Step"),
      velk::opts::IgnoreTypes<std::error_code, float>(),
      velk::opts::IgnoreUnexported<Account>(),
      velk::opts::IgnoreSliceElements([](const int& v) { return v < 0; }),
      velk::opts::IgnoreMapEntries([](const std::string& k, const double& v) { return k.empty() || v < 0; }),
      velk::opts::SortMaps<std::map<std::string, double>>(std::less<std::string>()),
      velk::opts::AcyclicTransformer("Halves", [](const std::uint16_t& v) { return std::vector<int>{v / 2, v % 2}; }),
      velk::opts::CppNotation(),
      velk::Reporter(counter),
  };
}

// A comparison with each of them, their reports (or what aborted one), and
// a value formatted.
inline std::string compareEverything() {
  Record a, b;
  a.Values = {3, 1, 2};
  b.Values = {1, 2, 4};
  b.Grade = Level::High;
  b.Where = Point{1, 2};
  std::string out = velk::Diff(a, b);
  for (const velk::Option& o : everyOption()) {
    try {
      out += velk::Diff(a, b, o);
    } catch (const velk::Failure& f) {
      out += f.what();
    }
  }
  out += velk::Equal(a, b) ? "equal" : "unequal";
  out += std::to_string(counter.Unequal());
  out += velk::Format(b.Values);
  out += fmt::format("{}", *velk::reflect::TypeOf<Record>());
  return out;
}

}  // namespace strict

#endif  // CONSUMER_STRICT_EVERYTHING_H_
