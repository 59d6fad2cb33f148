// The fast kernels: numbers of a length known at compile time, taken two words (one limb) at a time in fully
// unrolled loops. No branch here depends on the data.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "crypto/words.h"

namespace qiv {

static_assert(std::endian::native == std::endian::little, "two words in memory are one limb");

using Limb = uint64_t;
__extension__ using DoubleLimb = unsigned __int128;
inline constexpr int kLimbBits = 64;

template <size_t N>
using Limbs = std::array<Limb, N>;

// An odd number of words leaves the top half of the last limb zero.
template <size_t kWords>
using LimbsFor = Limbs<(kWords + 1) / 2>;

template <size_t kWords>
[[gnu::always_inline]] inline LimbsFor<kWords> LoadLimbs(const Word* words) {
  LimbsFor<kWords> limbs;
#pragma GCC unroll 32
  for (size_t i = 0; i < kWords / 2; ++i) std::memcpy(&limbs[i], words + 2 * i, sizeof(Limb));
  if constexpr (kWords % 2 != 0) limbs.back() = words[kWords - 1];
  return limbs;
}

template <size_t kWords, size_t N>
[[gnu::always_inline]] inline void StoreLimbs(const Limbs<N>& limbs, Word* words) {
#pragma GCC unroll 32
  for (size_t i = 0; i < kWords / 2; ++i) std::memcpy(words + 2 * i, &limbs[i], sizeof(Limb));
  if constexpr (kWords % 2 != 0) words[kWords - 1] = static_cast<Word>(limbs[kWords / 2]);
}

// a * b + addend + carry; the high limb becomes the carry.
[[gnu::always_inline]] inline Limb LimbMulAdd(Limb a, Limb b, Limb addend, Limb& carry) {
  const DoubleLimb product = DoubleLimb{a} * b;
  Limb low = static_cast<Limb>(product);
  Limb high = static_cast<Limb>(product >> kLimbBits);
  high += __builtin_add_overflow(low, addend, &low);
  high += __builtin_add_overflow(low, carry, &low);
  carry = high;
  return low;
}

// a += b; returns the carry.
template <size_t N>
[[gnu::always_inline]] inline Limb LimbsAdd(Limbs<N>& a, const Limbs<N>& b) {
  Limb carry = 0;
#pragma GCC unroll 32
  for (size_t i = 0; i < N; ++i) {
    Limb sum;
    const Limb overflow = __builtin_add_overflow(a[i], b[i], &sum);
    carry = overflow + __builtin_add_overflow(sum, carry, &sum);
    a[i] = sum;
  }
  return carry;
}

// a -= b; returns the borrow.
template <size_t N>
[[gnu::always_inline]] inline Limb LimbsSub(Limbs<N>& a, const Limbs<N>& b) {
  Limb borrow = 0;
#pragma GCC unroll 32
  for (size_t i = 0; i < N; ++i) {
    Limb difference;
    const Limb underflow = __builtin_sub_overflow(a[i], b[i], &difference);
    borrow = underflow + __builtin_sub_overflow(difference, borrow, &difference);
    a[i] = difference;
  }
  return borrow;
}

// `if_set` when `flag` is 1, `if_clear` when it is 0.
template <size_t N>
[[gnu::always_inline]] inline Limbs<N> LimbsSelect(Limb flag, const Limbs<N>& if_set,
                                                   const Limbs<N>& if_clear) {
  const Limb mask = 0 - flag;
  Limbs<N> chosen;
#pragma GCC unroll 32
  for (size_t i = 0; i < N; ++i) chosen[i] = (if_set[i] & mask) | (if_clear[i] & ~mask);
  return chosen;
}

template <size_t N>
[[gnu::always_inline]] inline Limbs<2 * N> LimbsMul(const Limbs<N>& a, const Limbs<N>& b) {
  Limbs<2 * N> product{};
#pragma GCC unroll 4
  for (size_t i = 0; i < N; ++i) {
    Limb carry = 0;
#pragma GCC unroll 32
    for (size_t j = 0; j < N; ++j) product[i + j] = LimbMulAdd(a[j], b[i], product[i + j], carry);
    product[i + N] = carry;
  }
  return product;
}

// The residue of a value below 2m, of which `top_bit` is the bit above the limbs.
template <size_t N>
[[gnu::always_inline]] inline Limbs<N> LimbsReduceOnce(const Limbs<N>& value, Limb top_bit,
                                                       const Limbs<N>& m) {
  Limbs<N> reduced = value;
  const Limb borrow = LimbsSub(reduced, m);
  return LimbsSelect(borrow & ~top_bit, value, reduced);
}

template <size_t N>
[[gnu::always_inline]] inline Limbs<N> LimbsModAdd(Limbs<N> a, const Limbs<N>& b, const Limbs<N>& m) {
  const Limb carry = LimbsAdd(a, b);
  return LimbsReduceOnce(a, carry, m);
}

template <size_t N>
[[gnu::always_inline]] inline Limbs<N> LimbsModSub(Limbs<N> a, const Limbs<N>& b, const Limbs<N>& m) {
  const Limb borrow = LimbsSub(a, b);
  LimbsAdd(a, LimbsSelect(borrow, m, Limbs<N>{}));
  return a;
}

// a * b / 2^(64N) mod m, for a product below m * 2^(64N); `m_inverse` is -1/m mod 2^64. Each pass adds one
// row of the product and the multiple of m that clears the lowest limb, and drops that limb.
template <size_t N>
[[gnu::always_inline]] inline Limbs<N> LimbsMontgomeryMul(const Limbs<N>& a, const Limbs<N>& b,
                                                          const Limbs<N>& m, Limb m_inverse) {
  Limbs<N> sum{};
  Limb top_bit = 0;
#pragma GCC unroll 4
  for (size_t i = 0; i < N; ++i) {
    Limb row_carry = 0;
    Limb multiple_carry = 0;
    const Limb lowest = LimbMulAdd(a[0], b[i], sum[0], row_carry);
    const Limb multiple = lowest * m_inverse;
    LimbMulAdd(m[0], multiple, lowest, multiple_carry);
#pragma GCC unroll 32
    for (size_t j = 1; j < N; ++j) {
      sum[j - 1] = LimbMulAdd(m[j], multiple, LimbMulAdd(a[j], b[i], sum[j], row_carry), multiple_carry);
    }
    Limb highest;
    const Limb overflow = __builtin_add_overflow(row_carry, top_bit, &highest);
    top_bit = overflow + __builtin_add_overflow(highest, multiple_carry, &highest);
    sum[N - 1] = highest;
  }
  return LimbsReduceOnce(sum, top_bit, m);
}

// The 2n-word product of two n-word arrays, which `r` may overlap.
template <size_t kWords>
void WordsMulFixed(const Word* a, const Word* b, Word* r) {
  StoreLimbs<2 * kWords>(LimbsMul(LoadLimbs<kWords>(a), LoadLimbs<kWords>(b)), r);
}

}  // namespace qiv
