// cpp_notation_pasted.h: the "+" side of the C++ report of each case of
// cpp_notation_cases.h, as the test CppNotation.PastedSidesAreCurrent writes
// it (VELK_REGENERATE=1); cpp_notation_paste_test compiles it.
#ifndef VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_
#define VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_

#include "velk/internal/report/cpp_notation_cases.h"

namespace pasted {

using namespace std::literals;

inline const auto person =
demo::Person{
.Name  = "Ann",
.Age   = 31,
.Grade = '\'',
.Ratio = 0.25f,
.Badge = 7,
};

// Endpoint a has no .Log because a field left out of a designated initialiser takes its member
// default, here Level::Debug, so the value still equals its case.
inline const auto team =
demo::Team{
.Name = "core",
.Shards = std::vector<std::vector<cfg::Endpoint>>{
{
{.Host = "a", .Port = 1},
{.Host = "c", .Port = 3, .Log = cfg::Level::Info},
},
},
};

inline const auto counts =
std::map<std::string, int>{
{"b", 2},
{"c", 4},
{"d", 5},
};

inline const auto badge =
std::optional<int>(
42
);

inline const auto level =
cfg::Level(
cfg::Level::Warn
);

inline const auto text =
std::string(
"tab\there \"q\" back\\slash\n\001"
);

// The case inserts the key with the NUL first, but the map sorts its keys, so the shorter "k"
// leads here.
inline const auto nulFields =
demo::Entry{
.Key  = "a\000b"s,
.View = "v\000"sv,
.Counts = std::map<std::string, int>{
{"k",      2},
{"k\000"s, 1},
},
};

// The s suffix on the middle piece applies to all the adjacent literals once they are joined, so
// the string keeps its 100 + 1 + 60 = 161 characters instead of ending at the NUL.
inline const auto nulChunks =
std::string(
"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
"\000"s
"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"
);

}  // namespace pasted

#endif  // VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_
