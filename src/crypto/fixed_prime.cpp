/*
 * Multiplies, adds and subtracts modulo six primes that are short sums of powers of two. ModMul
 * forms the double-length product, and ModReduce hands it to the prime's Fold, which replaces the
 * high words by small multiples of lower powers and returns a signed value one word longer than
 * the prime. A few additions or subtractions of the prime then give the residue. The prime values
 * are computed at compile time by the same carry routine that Fold uses.
 */
#include "crypto/fixed_prime.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "crypto/limbs.h"
#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

// A value with one word above the prime's, in two's complement.
template <int kWords>
using Extended = std::array<Word, kWords + 1>;

// Turns one signed sum for each word into a number.
template <size_t kWords>
constexpr Extended<kWords> PropagateCarries(const std::array<int64_t, kWords>& sums) {
  // The carry is signed, and its right shift keeps the sign, so a negative total borrows from the
  // words above and ends with a negative top word. Sums of -1 and 0 give FFFFFFFF in both words
  // and in the top one.
  Extended<kWords> value{};
  int64_t carry = 0;
#pragma GCC unroll 32
  for (size_t i = 0; i < kWords; ++i) {
    carry += sums[i];
    value[i] = static_cast<Word>(carry);
    carry >>= kWordBits;
  }
  value[kWords] = static_cast<Word>(carry);
  return value;
}

// The sum of some powers of two less the sum of others.
template <int kWords>
constexpr Extended<kWords> PowersOfTwo(std::initializer_list<int> added,
                                       std::initializer_list<int> subtracted) {
  std::array<int64_t, kWords> sums{};
  const auto add = [&](int exponent, int64_t sign) {
    // A power just past the last word is held in that word's 64-bit sum, and the carry pass moves
    // it up. For 2^128 in four words, word 3 receives 2^32.
    const int word = std::min(exponent / kWordBits, kWords - 1);
    sums[word] += sign << (exponent - word * kWordBits);
  };
  for (const int exponent : added) add(exponent, 1);
  for (const int exponent : subtracted) add(exponent, -1);
  return PropagateCarries(sums);
}

// The words of a product, widened so that sums of them cannot overflow.
struct ProductWords {
  const Word* words;

  // Signed 64-bit, because subtracting unsigned words would wrap around instead of going below
  // zero.
  int64_t operator[](int i) const { return words[i]; }
  int64_t Pair(int i, int j) const { return (*this)[i] + (*this)[j]; }
};

// Each prime, and how it folds a product into a congruent value that is a few primes from the residue at
// most. Those of the NIST primes are the formulas of FIPS 186-4, appendix D.2, gathered word by word.
template <int kBits>
struct Prime;

template <>
struct Prime<128> {
  static constexpr Extended<4> kValue = PowersOfTwo<4>({128}, {97, 0});

  // Entry i is (i + 1) * p, the multiple whose top word is i.
  static constexpr auto kMultiples = [] {
    // 32 entries are enough: the coefficients of Fold's last sum add up to 32, so its top word is
    // at most 31.
    std::array<Extended<4>, 32> multiples{};
    for (int64_t i = 1; auto& multiple : multiples) {
      multiple = PropagateCarries<4>({i * kValue[0], i * kValue[1], i * kValue[2], i * kValue[3]});
      ++i;
    }
    return multiples;
  }();

  // 2^128 is congruent to 2^97 + 1, so c[4] is added once to word 0 and twice to word 3. Higher
  // words pass through this more than once, which is how c[7] comes to count 17 times.
  static Extended<4> Fold(ProductWords c) {
    Extended<4> value = PropagateCarries<4>({
        c[0] + c[4] + 2 * c[5] + 4 * c[6] + 8 * c[7],
        c[1] + c[5] + 2 * c[6] + 4 * c[7],
        c[2] + c[6] + 2 * c[7],
        c[3] + 2 * c[4] + 4 * c[5] + 8 * c[6] + 17 * c[7],
    });
    // Subtracting the multiple with the same top word leaves a value between -p and p, so
    // ModReduce adds the prime at most once. Without overflow the value is below 2^128, and one
    // subtraction is enough.
    if (const Word overflow = value.back(); overflow != 0) {
      Word borrow = 0;
      WordsSub(value.data(), kMultiples[overflow].data(), value.data(), P128::kWords + 1, &borrow);
    }
    return value;
  }
};

template <>
struct Prime<192> {
  static constexpr Extended<6> kValue = PowersOfTwo<6>({192}, {64, 0});

  // 2^192 is congruent to 2^64 + 1, so c[6] is added to words 0 and 2.
  static Extended<6> Fold(ProductWords c) {
    return PropagateCarries<6>({
        c[0] + c[6] + c[10],
        c[1] + c[7] + c[11],
        c[2] + c[6] + c[8] + c[10],
        c[3] + c[7] + c[9] + c[11],
        c[4] + c[8] + c[10],
        c[5] + c[9] + c[11],
    });
  }
};

template <>
struct Prime<224> {
  static constexpr Extended<7> kValue = PowersOfTwo<7>({224, 0}, {96});

  // 2^224 is congruent to 2^96 - 1, so c[7] leaves word 0 and joins word 3. The result can be
  // negative.
  static Extended<7> Fold(ProductWords c) {
    return PropagateCarries<7>({
        c[0] - c[7] - c[11],
        c[1] - c[8] - c[12],
        c[2] - c[9] - c[13],
        c[3] + c[7] + c[11] - c[10],
        c[4] + c[8] + c[12] - c[11],
        c[5] + c[9] + c[13] - c[12],
        c[6] + c[10] - c[13],
    });
  }
};

template <>
struct Prime<256> {
  static constexpr Extended<8> kValue = PowersOfTwo<8>({256, 192, 96}, {224, 0});

  // 2^256 is congruent to 2^224 - 2^192 - 2^96 + 1, so c[8] is added to words 7 and 0 and taken
  // from words 6 and 3.
  static Extended<8> Fold(ProductWords c) {
    return PropagateCarries<8>({
        c[0] + c.Pair(8, 9) - c.Pair(11, 12) - c.Pair(13, 14),
        c[1] + c.Pair(9, 10) - c.Pair(12, 13) - c.Pair(14, 15),
        c[2] + c.Pair(10, 11) - c.Pair(13, 14) - c[15],
        c[3] + 2 * c.Pair(11, 12) + c.Pair(13, 14) - c.Pair(14, 15) - c.Pair(8, 9),
        c[4] + 2 * c.Pair(12, 13) + c[14] - c.Pair(9, 10),
        c[5] + 2 * c.Pair(13, 14) + c[15] - c.Pair(10, 11),
        c[6] + 2 * c.Pair(14, 15) + c.Pair(13, 14) - c.Pair(8, 9),
        c[7] + c[8] + 3 * c[15] - c.Pair(10, 11) - c.Pair(12, 13),
    });
  }
};

template <>
struct Prime<384> {
  static constexpr Extended<12> kValue = PowersOfTwo<12>({384, 32}, {128, 96, 0});

  // 2^384 is congruent to 2^128 + 2^96 - 2^32 + 1, so c[12] is added to words 4, 3 and 0 and taken
  // from word 1.
  static Extended<12> Fold(ProductWords c) {
    return PropagateCarries<12>({
        c[0] + c.Pair(12, 21) + c[20] - c[23],
        c[1] + c.Pair(13, 22) + c[23] - c[12] - c[20],
        c[2] + c.Pair(14, 23) - c[13] - c[21],
        c[3] + c.Pair(12, 21) + c[15] + c[20] - c.Pair(14, 23) - c[22],
        c[4] + c[21] + c.Pair(12, 21) + c.Pair(13, 22) + c[16] + c[20] - c[15] - 2 * c[23],
        c[5] + c[22] + c.Pair(13, 22) + c.Pair(14, 23) + c[17] + c[21] - c[16],
        c[6] + c[23] + c.Pair(14, 23) + c[15] + c[18] + c[22] - c[17],
        c[7] + c[15] + c[16] + c[19] + c[23] - c[18],
        c[8] + c[16] + c[17] + c[20] - c[19],
        c[9] + c[17] + c[18] + c[21] - c[20],
        c[10] + c[18] + c[19] + c[22] - c[21],
        c[11] + c[19] + c[20] + c[23] - c[22],
    });
  }
};

template <>
struct Prime<521> {
  static constexpr Extended<17> kValue = PowersOfTwo<17>({521}, {0});

  // 2^521 is 1, so the high 521 bits are added to the low ones.
  static Extended<17> Fold(ProductWords c) {
    constexpr int kBits = 521;
    constexpr int kTop = P521::kWords - 1;
    Extended<17> value{};
    Extended<17> high{};
    WordsCopy(c.words, value.data(), P521::kWords);
    // Bit 521 is bit 9 of word 16, hence the start at that word and the shift by 9.
    WordsShiftRight(c.words + kTop, high.data(), P521::kWords, kBits % kWordBits);
    value[kTop] &= TopWordMask(kBits);
    high[kTop] &= TopWordMask(kBits);
    WordsAdd(value.data(), high.data(), value.data(), P521::kWords, &value.back());
    return value;
  }
};

template <int kWords>
void Store(const LimbsFor<kWords>& limbs, BigNum* r) {
  StoreLimbs<kWords>(limbs, r->value);
  BigNumFinish(r, kWords);
}

}  // namespace

template <int kBits>
void FixedPrime<kBits>::ModReduce(Word* product) {
  constexpr int kLength = kWords + 1;
  const Word* const p = Prime<kBits>::kValue.data();
  Extended<kWords> value = Prime<kBits>::Fold({product});

  // Negative values are lifted first, because the comparison below is unsigned and would take them
  // for huge ones.
  Word carry = 0;
  while (static_cast<int32_t>(value.back()) < 0) WordsAdd(value.data(), p, value.data(), kLength, &carry);
  // Equality counts too, so that the prime itself becomes 0.
  while (WordsCompare(value.data(), p, kLength) >= 0) {
    WordsSub(value.data(), p, value.data(), kLength, &carry);
  }
  std::copy_n(value.begin(), kWords, product);
}

template <int kBits>
void FixedPrime<kBits>::ModAdd(const BigNum* a, const BigNum* b, BigNum* r) {
  // The limbs leave out the extended top word, which is 0 for the prime itself.
  const auto p = LoadLimbs<kWords>(Prime<kBits>::kValue.data());
  Store<kWords>(LimbsModAdd(LoadLimbs<kWords>(a->value), LoadLimbs<kWords>(b->value), p), r);
}

template <int kBits>
void FixedPrime<kBits>::ModSub(const BigNum* a, const BigNum* b, BigNum* r) {
  const auto p = LoadLimbs<kWords>(Prime<kBits>::kValue.data());
  Store<kWords>(LimbsModSub(LoadLimbs<kWords>(a->value), LoadLimbs<kWords>(b->value), p), r);
}

template <int kBits>
void FixedPrime<kBits>::ModSquare(const BigNum* a, BigNum* r) {
  ModMul(a, a, r);
}

template <int kBits>
void FixedPrime<kBits>::ModMul(const BigNum* a, const BigNum* b, BigNum* r) {
  // A separate buffer, so r may be a or b.
  Word product[2 * kWords];
  WordsMulFixed<kWords>(a->value, b->value, product);
  ModReduce(product);
  Store<kWords>(LoadLimbs<kWords>(product), r);
}

// The bodies are defined here, so other sources can link only to the sizes listed.
template struct FixedPrime<128>;
template struct FixedPrime<192>;
template struct FixedPrime<224>;
template struct FixedPrime<256>;
template struct FixedPrime<384>;
template struct FixedPrime<521>;

}  // namespace qiv
