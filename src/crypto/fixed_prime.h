// Arithmetic modulo the six field primes whose special form allows reduction without division.
#pragma once

#include "crypto/big_num.h"

namespace qiv {

// An operand is below the prime and is read as kWords words, whatever its size says, so it must be padded
// with zeros. Results come out that way, and may be written over an operand.
template <int kBits>
struct FixedPrime {
  static constexpr int kWords = WordsForBits(kBits);

  // Leaves the residue of a product, 2 * kWords words long, in its low half.
  static void ModReduce(Word* product);

  static void ModAdd(const BigNum* a, const BigNum* b, BigNum* r);
  static void ModSub(const BigNum* a, const BigNum* b, BigNum* r);
  static void ModSquare(const BigNum* a, BigNum* r);
  static void ModMul(const BigNum* a, const BigNum* b, BigNum* r);
};

using P128 = FixedPrime<128>;  // 2^128 - 2^97 - 1
using P192 = FixedPrime<192>;  // 2^192 - 2^64 - 1
using P224 = FixedPrime<224>;  // 2^224 - 2^96 + 1
using P256 = FixedPrime<256>;  // 2^256 - 2^224 + 2^192 + 2^96 - 1
using P384 = FixedPrime<384>;  // 2^384 - 2^128 - 2^96 + 2^32 - 1
using P521 = FixedPrime<521>;  // 2^521 - 1

}  // namespace qiv
