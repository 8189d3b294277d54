// bench/data.h
//
// The inputs of the benchmarks. Every builder returns a fresh container, so
// two calls give distinct objects with the same contents (no shared buffers
// that would let a comparison stop at an address check).
//
//   auto a = bench::Int64s(kN), b = bench::Int64s(kN);
#ifndef VELK_BENCH_DATA_H_
#define VELK_BENCH_DATA_H_

#include <boost/describe.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace benchdata {

// Row is a small described struct whose name fits the short-string buffer.
struct Row {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(Row, (), (X, Y, Name))

// The hand-written baseline: what a user would write for Row.
inline bool operator==(const Row& a, const Row& b) { return a.X == b.X && a.Y == b.Y && a.Name == b.Name; }

// PlainRow is Row with no description: a plain aggregate, whose fields
// velk reads by itself.
struct PlainRow {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  std::string Name;
};

}  // namespace benchdata

namespace bench {

// A scrambled sequence, so that no element is predictable from its index.
inline std::int64_t Scramble(std::size_t i) {
  return static_cast<std::int64_t>((i + 1) * 0x9E3779B97F4A7C15ull >> 7);
}

// label gives a short name; appended rather than "p" + to_string(i), which
// GCC 12 misreads as an overlapping copy (-Wrestrict).
inline std::string label(const char* prefix, std::size_t i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

inline std::vector<std::int64_t> Int64s(std::size_t n) {
  std::vector<std::int64_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = Scramble(i);
  return v;
}

inline std::vector<benchdata::Row> Rows(std::size_t n) {
  std::vector<benchdata::Row> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = {Scramble(i), static_cast<std::int64_t>(i), label("row", i)};
  }
  return v;
}

inline std::vector<benchdata::PlainRow> PlainRows(std::size_t n) {
  std::vector<benchdata::PlainRow> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = {Scramble(i), static_cast<std::int64_t>(i), label("row", i)};
  }
  return v;
}

inline std::map<int, std::string> IntMap(std::size_t n) {
  std::map<int, std::string> m;
  for (std::size_t i = 0; i < n; ++i) m.emplace(static_cast<int>(i * 7), label("v", i));
  return m;
}

}  // namespace bench

#endif  // VELK_BENCH_DATA_H_
