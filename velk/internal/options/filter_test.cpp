// The options aimed at named fields (velk::opts::FilterField), through the
// public API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

// Checks that an option aimed at named fields acts there and nowhere else. demo::Reading holds a
// demo::Place, so the same field can be named from the outer struct as "At.Lat" or from its own as
// "Lat". The first two tests compare pairs that differ in chosen fields and read the effect of the
// option from Equal or Diff; the last one makes wrong options and checks the text they abort with.
struct Place {
  std::string Station;
  double Lat = 0;
};
BOOST_DESCRIBE_STRUCT(Place, (), (Station, Lat))

struct Reading {
  std::string Station;
  double Celsius = 0;
  double Humidity = 0;
  Place At;
};
BOOST_DESCRIBE_STRUCT(Reading, (), (Station, Celsius, Humidity, At))

}  // namespace demo

namespace {

using velk::internal::fixtures::ExpectInBothFlavours;
using velk::internal::fixtures::FailureOf;

// The fraction is 0, so only the absolute margin counts: 20 and 20.04 differ by 0.04 and pass.
const velk::Option nearly = velk::opts::EquateApprox(0, 0.05);

TEST(FilterField, AppliesToTheNamedFieldOnly) {
  const std::vector<demo::Reading> x{{"north", 20.0, 0.50, {"north", 1.0}}, {"south", 25.0, 0.70, {"south", 2.0}}};
  std::vector<demo::Reading> y = x;
  y[0].Celsius = 20.04;  // within the margin, at the named field
  y[1].At.Lat = 2.04;    // within it too, but a field of another type
  // Celsius passes, but At.Lat, 2 against 2.04, is still compared exactly.
  EXPECT_FALSE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Celsius", nearly)));
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Celsius", nearly),
                          velk::opts::FilterField<demo::Reading>("At.Lat", nearly)));
  // Naming Lat from demo::Place works too, since the route then starts at that struct wherever it
  // lies.
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Celsius", nearly),
                          velk::opts::FilterField<demo::Place>("Lat", nearly)));
  y[0].Humidity = 0.52;  // a field of the same type, not named
  // 0.50 and 0.52 are within the margin, so this would be true if the option leaked to Humidity.
  EXPECT_FALSE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Celsius", nearly),
                           velk::opts::FilterField<demo::Place>("Lat", nearly)));
  ExpectInBothFlavours([&] { return velk::Diff(x[0], y[0], velk::opts::FilterField<demo::Reading>("Celsius", nearly)); },
                       "  demo.Reading{\n"
                       "  \tStation:  \"north\",\n"
                       "  \tCelsius:  20,\n"
                       "- \tHumidity: 0.5,\n"
                       "+ \tHumidity: 0.52,\n"
                       "  \tAt:       {Station: \"north\", Lat: 1},\n"
                       "  }\n");
}

TEST(FilterField, RestrictsAnyOptionThatDecidesPairs) {
  const demo::Reading x{"North", 20, 0.5, {"a", 1}}, y{"north", 20, 0.5, {"A", 1}};
  // The transformer gives a string for a string. The filter keeps it off its own result, because
  // that node's last step is a Transform and routeEnds wants a StructField.
  const auto lower = velk::Transformer("Lower", [](const std::string& s) {
    std::string out = s;
    // The cast matters because std::tolower is undefined for negative values other than EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  });
  // Stations now match, but At.Station, "a" against "A", does not.
  EXPECT_FALSE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Station", lower)));
  EXPECT_TRUE(velk::Equal(x, y, velk::opts::FilterField<demo::Reading>("Station", lower),
                          velk::opts::FilterField<demo::Reading>("At.Station", velk::Ignore())));
}

class silent final : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep) override {}
  void PopStep() override {}
  void Report(velk::Result) override {}
};

TEST(FilterField, MisuseAbortsSayingWhatIsWrong) {
  silent r;
  // "Station" resolves, so the failure comes from the restriction, which takes only options that
  // decide pairs.
  EXPECT_EQ(FailureOf([&] { velk::opts::FilterField<demo::Reading>("Station", velk::Reporter(r)); }),
            "invalid option type: engine.reporter");
  // The message lists every field, so a field added to demo::Reading changes this text.
  EXPECT_EQ(FailureOf([] { velk::opts::FilterField<demo::Reading>("Celcius", nearly); }),
            "velkopts.FilterField(demo.Reading): \"Celcius\": demo.Reading has no field \"Celcius\"; its fields: "
            "Station, Celsius, Humidity, At");
  // The prefix keeps the type the option was made for, while the rest names the struct where the
  // lookup stopped.
  EXPECT_EQ(FailureOf([] { velk::opts::FilterField<demo::Reading>("At.Lon", nearly); }),
            "velkopts.FilterField(demo.Reading): \"At.Lon\": demo.Place has no field \"Lon\"; its fields: Station, Lat");
}

}  // namespace
