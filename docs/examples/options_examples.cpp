// docs/examples/options_examples.cpp
//
// The examples of docs/options.md: each prints the report the page shows
// under its name, with ordinary spaces in the marker column.
//
//   build/debug/options_examples            # every example
//   build/debug/options_examples SortSlices # one
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "velk/internal/variation/variation.h"
#include "velk/velk.h"
#include "velk/opts.h"
#include "velk/opts/chrono.h"

namespace demo {

struct Reading {
  std::string Sensor;
  double Celsius = 0;
  double Humidity = 0;
};
// Boost.Describe knows only the members listed here, so a field added to the struct must be added
// to this list as well, in the struct's namespace.
BOOST_DESCRIBE_STRUCT(Reading, (), (Sensor, Celsius, Humidity))

struct Event {
  std::string Name;
  std::chrono::system_clock::time_point At;
};
BOOST_DESCRIBE_STRUCT(Event, (), (Name, At))

struct Profile {
  std::string Name;
  std::optional<std::string> Nick;
  // The unique_ptr makes Profile move-only, so the EquateEmpty example builds both values in place
  // and never copies them.
  std::unique_ptr<std::vector<std::string>> Tags;
};
BOOST_DESCRIBE_STRUCT(Profile, (), (Name, Nick, Tags))

class ParseError {
 public:
  ParseError(int line, std::string what) : line_(line), what_(std::move(what)) {}
  // Error leaves out line_, so two errors from different lines can have the same text.
  std::string Error() const { return what_; }

 private:
  int line_;
  std::string what_;
  // The last list names private members, so the macro has to stand inside the class, where it has
  // access to them.
  BOOST_DESCRIBE_CLASS(ParseError, (), (), (), (line_, what_))
};

struct Job {
  std::string Name;
  ParseError Err;
};
BOOST_DESCRIBE_STRUCT(Job, (), (Name, Err))

class Ticket {
 public:
  Ticket(int number, std::string cached) : number_(number), cached_(std::move(cached)) {}
  // Equality looks at number_ alone: {1, "a"} equals {1, "stale"}, although the described members
  // differ.
  bool operator==(const Ticket& o) const { return number_ == o.number_; }

 private:
  int number_;
  std::string cached_;
  BOOST_DESCRIBE_CLASS(Ticket, (), (), (), (number_, cached_))
};

struct Queue {
  std::string Name;
  std::vector<Ticket> Open;
};
BOOST_DESCRIBE_STRUCT(Queue, (), (Name, Open))

struct Meta {
  std::string Author;
  long CreatedAt = 0;
};
BOOST_DESCRIBE_STRUCT(Meta, (), (Author, CreatedAt))

struct Order {
  int Id = 0;
  Meta Info;
  std::vector<std::string> Items;
};
BOOST_DESCRIBE_STRUCT(Order, (), (Id, Info, Items))

struct Cache {
  std::map<std::string, int> Hits;
};
BOOST_DESCRIBE_STRUCT(Cache, (), (Hits))

struct Service {
  std::string Name;
  int Port = 0;
  Cache Warm;
};
BOOST_DESCRIBE_STRUCT(Service, (), (Name, Port, Warm))

class Account {
 public:
  Account(std::string owner, long balance, std::string token)
      : Owner(std::move(owner)), balance_(balance), token_(std::move(token)) {}
  std::string Owner;

 private:
  long balance_;
  std::string token_;
  BOOST_DESCRIBE_CLASS(Account, (), (Owner), (), (balance_, token_))
};

struct User {
  std::string Name;
  int Age = 0;
};
BOOST_DESCRIBE_STRUCT(User, (), (Name, Age))

inline bool byName(const User& a, const User& b) { return a.Name < b.Name; }
// True for equal arguments too, so this is no strict ordering; SortSlicesInvalid passes it for
// that reason.
inline bool atMost(const int& a, const int& b) { return a <= b; }
// Length decides first and the alphabet breaks ties, so that two different keys never count as
// equivalent.
inline bool byLength(const std::string& a, const std::string& b) {
  return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Splits at each line feed and drops it: n line feeds give n + 1 pieces, so an empty text gives
// one empty piece and a final line feed adds one. A text without a line feed comes back as a
// single equal string, so applying this again to its own results would never come to an end.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = s.find('\n', start);
    // When no line feed is left, the count is npos and substr takes the rest of the text. For
    // "alpha\nbeta\ngamma" the starts are 0, 6 and 11.
    out.push_back(s.substr(start, nl == std::string::npos ? nl : nl - start));
    if (nl == std::string::npos) return out;
    start = nl + 1;
  }
}

}  // namespace demo

namespace {

using namespace std::chrono_literals;

// Turns a velk::Failure into printable text, so an example that fails still yields a report and
// the later ones run. Any other exception passes through. The added line feed keeps the next
// heading on a line of its own.
std::string guarded(const std::function<std::string()>& f) {
  try {
    return f();
  } catch (const velk::Failure& e) {
    return std::string("velk::Failure: ") + e.what() + "\n";
  }
}

struct example {
  const char* name;
  // Held as a callable so that inputs are built and compared only when main selects the example.
  std::function<std::string()> report;
};

// Examples print in this order, and each name is also the command-line argument that selects it,
// so names must be unique to pick out one.
const example examples[] = {
    {"EquateApprox",
     [] {
       // Celsius differs by 1e-7 and Humidity by 0.05, far apart on either side of the tolerance.
       demo::Reading want{"north", 21.5, 0.40}, got{"north", 21.5000001, 0.45};
       return velk::Diff(want, got, velk::opts::EquateApprox(1e-6, 0));
     }},
    {"EquateNaNs",
     [] {
       const double nan = std::nan("");
       // NaN is unequal to itself under ==, so without the option index 1 would differ as well as
       // index 2.
       std::vector<double> want{1, nan, 3}, got{1, nan, 4};
       return velk::Diff(want, got, velk::opts::EquateNaNs());
     }},
    {"EquateApproxTime",
     [] {
       const std::chrono::system_clock::time_point t{1700000000s};
       // The start times are 3 ms apart, within the 10 ms allowed; the stop times are 1 s apart,
       // beyond it.
       std::vector<demo::Event> want{{"start", t}, {"stop", t + 60s}}, got{{"start", t + 3ms}, {"stop", t + 61s}};
       return velk::Diff(want, got, velk::opts::EquateApproxTime(10ms));
     }},
    {"EquateEmpty",
     [] {
       // Nick is absent against present but empty, while Tags is null against a vector that holds
       // an element.
       demo::Profile want{"ann", std::nullopt, nullptr};
       demo::Profile got{"ann", "", std::make_unique<std::vector<std::string>>(std::vector<std::string>{"admin"})};
       return velk::Diff(want, got, velk::opts::EquateEmpty());
     }},
    {"EquateErrors",
     [] {
       demo::Job want{"import", {3, "unexpected end of input"}}, got{"import", {7, "unknown field \"id\""}};
       return velk::Diff(want, got, velk::opts::EquateErrors());
     }},
    {"EquateErrorsWithout",
     [] {
       // The messages agree here and only the lines differ, 3 against 7. No option is given, and
       // ParseError has no operator==.
       demo::Job want{"import", {3, "unexpected end of input"}}, got{"import", {7, "unexpected end of input"}};
       return guarded([&] { return velk::Diff(want, got); });
     }},
    {"EquateComparable",
     [] {
       demo::Queue want{"support", {{1, "a"}, {2, "b"}}}, got{"support", {{1, "stale"}, {3, "c"}}};
       return velk::Diff(want, got, velk::opts::EquateComparable<demo::Ticket>());
     }},
    {"IgnoreFields",
     [] {
       // All three members differ. With Id and Info.CreatedAt ignored, Author and the extra "cake"
       // remain.
       demo::Order want{1, {"ann", 1700000000}, {"tea"}}, got{2, {"bob", 1700000100}, {"tea", "cake"}};
       return velk::Diff(want, got, velk::opts::IgnoreFields<demo::Order>("Id", "Info.CreatedAt"));
     }},
    {"IgnoreFieldsUnknown",
     [] { return guarded([] { return velk::Diff(1, 1, velk::opts::IgnoreFields<demo::Order>("Info.Created")); }); }},
    {"IgnoreTypes",
     [] {
       // Port and Warm both differ; ignoring the type Cache leaves only Port, 80 against 8080.
       demo::Service want{"api", 80, {{{"/", 3}}}}, got{"api", 8080, {{{"/", 9}, {"/health", 1}}}};
       return velk::Diff(want, got, velk::opts::IgnoreTypes<demo::Cache>());
     }},
    {"IgnoreUnexported",
     [] {
       demo::Account want("ann", 100, "t1"), got("bob", 250, "t2");
       return velk::Diff(want, got, velk::opts::IgnoreUnexported<demo::Account>());
     }},
    {"IgnoreSliceElements",
     [] {
       // Without the "#" elements, which sit at different indexes, the lists are {id, name} and
       // {id, title}.
       std::vector<std::string> want{"id", "# generated", "name"}, got{"# generated again", "id", "title"};
       return velk::Diff(want, got,
                         velk::opts::IgnoreSliceElements([](const std::string& s) { return s.starts_with("#"); }));
     }},
    {"IgnoreMapEntries",
     [] {
       std::map<std::string, int> want{{"hits", 3}, {"tmp.a", 1}}, got{{"hits", 4}, {"tmp.b", 2}};
       return velk::Diff(want, got, velk::opts::IgnoreMapEntries([](const std::string& k, const int&) {
                           return k.starts_with("tmp.");
                         }));
     }},
    {"SortSlices",
     [] {
       // Ordered by name, both lists run al, bo, cy, which leaves only bo's age, 25 against 26.
       std::vector<demo::User> want{{"cy", 30}, {"al", 20}, {"bo", 25}}, got{{"al", 20}, {"bo", 26}, {"cy", 30}};
       return velk::Diff(want, got, velk::opts::SortSlices(&demo::byName));
     }},
    {"SortSlicesInvalid",
     [] {
       return guarded(
           [] { return velk::Diff(std::vector<int>{2, 1}, std::vector<int>{1, 2}, velk::opts::SortSlices(&demo::atMost)); });
     }},
    {"SortMaps",
     [] {
       // byLength orders the keys a, cc, bbb, where the map's own order is a, bbb, cc.
       std::map<std::string, int> want{{"a", 1}, {"bbb", 3}, {"cc", 2}}, got{{"a", 1}, {"bbb", 4}, {"cc", 2}};
       return velk::Diff(want, got, velk::opts::SortMaps<std::map<std::string, int>>(&demo::byLength));
     }},
    {"AcyclicTransformer",
     [] {
       std::string want = "alpha\nbeta\ngamma", got = "alpha\nBETA\ngamma";
       return velk::Diff(want, got, velk::opts::AcyclicTransformer("Lines", &demo::lines));
     }},
    {"FilterField",
     [] {
       // Both fields differ by about 0.04, below the margin of 0.05, so only the filter on Celsius
       // keeps Humidity in the report.
       demo::Reading want{"north", 21.5, 0.40}, got{"north", 21.54, 0.44};
       return velk::Diff(want, got,
                         velk::opts::FilterField<demo::Reading>("Celsius", velk::opts::EquateApprox(0, 0.05)));
     }},
    {"FilterFieldUnknown",
     [] {
       return guarded([] {
         // "Celcius" matches no field of Reading and must stay misspelt. The compared values are
         // equal, so any failure comes from the option.
         return velk::Diff(1, 1, velk::opts::FilterField<demo::Reading>("Celcius", velk::opts::EquateApprox(0, 0.05)));
       });
     }},
};

}  // namespace

int main(int argc, char** argv) {
  // Has to be constructed before the first report and outlive the loop, since the reports are made
  // inside it.
  velk::internal::variation::ScopedSpacingFlavour ordinary(true);
  for (const example& e : examples) {
    // Only the first argument counts; a name that matches no example prints nothing, and the exit
    // status is still 0.
    if (argc > 1 && std::strcmp(argv[1], e.name) != 0) continue;
    // No line feed follows the report, so each report must end with its own. The temporary string
    // lives until printf returns.
    std::printf("=== %s\n%s", e.name, e.report().c_str());
  }
}
