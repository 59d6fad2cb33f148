// The field GF(2^8) in which AES computes, and the cipher's coefficients, for building tables at compile
// time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qiv {

// The first column of the MixColumns matrix and of its inverse, row 0 first.
inline constexpr std::array<uint8_t, 4> kAesMixColumn = {2, 1, 1, 3};
inline constexpr std::array<uint8_t, 4> kAesInvMixColumn = {14, 9, 13, 11};

// The product modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t AesFieldMul(uint8_t a, uint8_t b) {
  constexpr unsigned kPolynomial = 0x11B;
  unsigned product = 0;
  for (unsigned shifted = a; b != 0; b >>= 1) {
    if (b & 1) product ^= shifted;
    shifted = shifted << 1 ^ (shifted >> 7) * kPolynomial;
  }
  return static_cast<uint8_t>(product);
}

// The table of a function over the first N byte values.
template <size_t N, typename Function>
constexpr auto Tabulate(Function function) {
  std::array<decltype(function(uint8_t{})), N> table{};
  for (size_t i = 0; i < N; ++i) table[i] = function(static_cast<uint8_t>(i));
  return table;
}

}  // namespace qiv
