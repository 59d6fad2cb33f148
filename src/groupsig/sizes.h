// The sizes of the scheme's values. Whatever the primes are, a value of a prime field is kept and sent in 256
// bits.
#pragma once

#include <array>

#include "crypto/words.h"

namespace qiv {

inline constexpr int kFqBits = 256;
inline constexpr int kFq3Degree = 3;

inline constexpr int kFqWords = WordsForBits(kFqBits);
inline constexpr int kFq3Words = kFq3Degree * kFqWords;
inline constexpr int kGtWords = 2 * kFq3Words;

inline constexpr int kFqOctets = kFqWords * kWordBytes;
inline constexpr int kFq3Octets = kFq3Words * kWordBytes;
inline constexpr int kGtOctets = kGtWords * kWordBytes;
inline constexpr int kFqPointOctets = 2 * kFqOctets;
inline constexpr int kFq3PointOctets = 2 * kFq3Octets;

using FqWords = std::array<Word, kFqWords>;
using Fq3Words = std::array<Word, kFq3Words>;
using GtWords = std::array<Word, kGtWords>;

}  // namespace qiv
