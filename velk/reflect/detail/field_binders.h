// velk/reflect/detail/field_binders.h: the structured bindings of up to
// 64 fields. Written by scripts/gen-field-binders; do not edit.
// internal; do not include directly: include velk/reflect/type_of.h
//
// fieldsOf<N>::apply(t, f) calls f with a reference to each of the N
// fields of the aggregate t. takesBraces<T, N>: T{{}, ... N times} is
// valid (a pack cannot expand to {}s, so they are written out for each N).
#ifndef VELK_REFLECT_DETAIL_FIELD_BINDERS_H_
#define VELK_REFLECT_DETAIL_FIELD_BINDERS_H_

#include <cstddef>
#include <utility>

namespace velk::reflect::detail {

inline constexpr std::size_t maxAggregateFields = 64;

// anyField converts to a reference of any type: it initialises one member
// of any type but an array in aggregate initialisation. Never called.
struct anyField {
  template <class U>
  operator U&() const noexcept;
};

template <std::size_t N>
struct fieldsOf;
template <>
struct fieldsOf<0> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T&, F&& f) { return f(); }
};
template <>
struct fieldsOf<1> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0] = t;
    return f(m0);
  }
};
template <>
struct fieldsOf<2> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1] = t;
    return f(m0,m1);
  }
};
template <>
struct fieldsOf<3> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2] = t;
    return f(m0,m1,m2);
  }
};
template <>
struct fieldsOf<4> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3] = t;
    return f(m0,m1,m2,m3);
  }
};
template <>
struct fieldsOf<5> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4] = t;
    return f(m0,m1,m2,m3,m4);
  }
};
template <>
struct fieldsOf<6> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5] = t;
    return f(m0,m1,m2,m3,m4,m5);
  }
};
template <>
struct fieldsOf<7> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6] = t;
    return f(m0,m1,m2,m3,m4,m5,m6);
  }
};
template <>
struct fieldsOf<8> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7);
  }
};
template <>
struct fieldsOf<9> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8);
  }
};
template <>
struct fieldsOf<10> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9);
  }
};
template <>
struct fieldsOf<11> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10);
  }
};
template <>
struct fieldsOf<12> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11);
  }
};
template <>
struct fieldsOf<13> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12);
  }
};
template <>
struct fieldsOf<14> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13);
  }
};
template <>
struct fieldsOf<15> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14);
  }
};
template <>
struct fieldsOf<16> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15);
  }
};
template <>
struct fieldsOf<17> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16);
  }
};
template <>
struct fieldsOf<18> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17);
  }
};
template <>
struct fieldsOf<19> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18);
  }
};
template <>
struct fieldsOf<20> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19);
  }
};
template <>
struct fieldsOf<21> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20);
  }
};
template <>
struct fieldsOf<22> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21);
  }
};
template <>
struct fieldsOf<23> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22);
  }
};
template <>
struct fieldsOf<24> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23);
  }
};
template <>
struct fieldsOf<25> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24);
  }
};
template <>
struct fieldsOf<26> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25);
  }
};
template <>
struct fieldsOf<27> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26);
  }
};
template <>
struct fieldsOf<28> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27);
  }
};
template <>
struct fieldsOf<29> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28);
  }
};
template <>
struct fieldsOf<30> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29);
  }
};
template <>
struct fieldsOf<31> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30);
  }
};
template <>
struct fieldsOf<32> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31);
  }
};
template <>
struct fieldsOf<33> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32);
  }
};
template <>
struct fieldsOf<34> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33);
  }
};
template <>
struct fieldsOf<35> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34);
  }
};
template <>
struct fieldsOf<36> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35);
  }
};
template <>
struct fieldsOf<37> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36);
  }
};
template <>
struct fieldsOf<38> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37);
  }
};
template <>
struct fieldsOf<39> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38);
  }
};
template <>
struct fieldsOf<40> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39);
  }
};
template <>
struct fieldsOf<41> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40);
  }
};
template <>
struct fieldsOf<42> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41);
  }
};
template <>
struct fieldsOf<43> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42);
  }
};
template <>
struct fieldsOf<44> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43);
  }
};
template <>
struct fieldsOf<45> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44);
  }
};
template <>
struct fieldsOf<46> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45);
  }
};
template <>
struct fieldsOf<47> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46);
  }
};
template <>
struct fieldsOf<48> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47);
  }
};
template <>
struct fieldsOf<49> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48);
  }
};
template <>
struct fieldsOf<50> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49);
  }
};
template <>
struct fieldsOf<51> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50);
  }
};
template <>
struct fieldsOf<52> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51);
  }
};
template <>
struct fieldsOf<53> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52);
  }
};
template <>
struct fieldsOf<54> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53);
  }
};
template <>
struct fieldsOf<55> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54);
  }
};
template <>
struct fieldsOf<56> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55);
  }
};
template <>
struct fieldsOf<57> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56);
  }
};
template <>
struct fieldsOf<58> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57);
  }
};
template <>
struct fieldsOf<59> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58);
  }
};
template <>
struct fieldsOf<60> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59);
  }
};
template <>
struct fieldsOf<61> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60);
  }
};
template <>
struct fieldsOf<62> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61);
  }
};
template <>
struct fieldsOf<63> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61,m62] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61,m62);
  }
};
template <>
struct fieldsOf<64> {
  template <class T, class F>
  static constexpr decltype(auto) apply(T& t, F&& f) {
    auto& [m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61,m62,m63] = t;
    return f(m0,m1,m2,m3,m4,m5,m6,m7,m8,m9,m10,m11,m12,m13,m14,m15,m16,m17,m18,m19,m20,m21,m22,m23,m24,m25,m26,m27,m28,m29,m30,m31,m32,m33,m34,m35,m36,m37,m38,m39,m40,m41,m42,m43,m44,m45,m46,m47,m48,m49,m50,m51,m52,m53,m54,m55,m56,m57,m58,m59,m60,m61,m62,m63);
  }
};

template <class T, std::size_t N>
inline constexpr bool takesBraces = false;
template <class T>
inline constexpr bool takesBraces<T, 0> = requires { T{}; };
template <class T>
inline constexpr bool takesBraces<T, 1> = requires { T{{}}; };
template <class T>
inline constexpr bool takesBraces<T, 2> = requires { T{{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 3> = requires { T{{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 4> = requires { T{{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 5> = requires { T{{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 6> = requires { T{{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 7> = requires { T{{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 8> = requires { T{{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 9> = requires { T{{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 10> = requires { T{{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 11> = requires { T{{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 12> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 13> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 14> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 15> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 16> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 17> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 18> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 19> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 20> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 21> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 22> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 23> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 24> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 25> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 26> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 27> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 28> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 29> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 30> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 31> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 32> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 33> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 34> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 35> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 36> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 37> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 38> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 39> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 40> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 41> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 42> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 43> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 44> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 45> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 46> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 47> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 48> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 49> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 50> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 51> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 52> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 53> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 54> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 55> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 56> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 57> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 58> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 59> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 60> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 61> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 62> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 63> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 64> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };
template <class T>
inline constexpr bool takesBraces<T, 65> = requires { T{{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{}}; };

}  // namespace velk::reflect::detail

#endif  // VELK_REFLECT_DETAIL_FIELD_BINDERS_H_
