/*
 * Converts numbers, field elements and points to octets and back, by way of little arrays of
 * words. A point is split into two coordinates, an extension element into prime-field values of
 * kFqOctets each, and each of these is coded as one big-endian number. Failures come back as a
 * status, and an encoder that fails on the second coordinate has already written the first.
 */
#include "groupsig/octets.h"

#include "crypto/byte_strings.h"
#include "groupsig/factories.h"

namespace qiv {
namespace {

// Rounds up: 42 octets need (42 + 3) / 4 = 11 words.
int WordsForOctets(int octets) {
  return (octets + kWordBytes - 1) / kWordBytes;
}

void WriteValues(std::span<const Word> words, uint8_t* octets) {
  // Steps through words and octets together, so the values are packed without gaps: with eight
  // words to a value, the second starts at word 8 and octet 32.
  for (size_t at = 0; at < words.size(); at += kFqWords) {
    ZovaWordsToOctets(&words[at], octets + at * kWordBytes, kFqOctets);
  }
}

// A number of any length, modulo q.
Owned<PFElement> CreateFromOctets(const uint8_t* octets, int length, const PrimeField* field) {
  // At least one word, because ZovaOctetsToWords writes one even for an empty string.
  const int count = std::max(WordsForOctets(length), 1);
  const Owned<Word> words = AllocateZeroed<Word>(count * sizeof(Word));
  if (!words) return nullptr;
  ZovaOctetsToWords(octets, length, words.get());
  return ZovaFqElementCreate(words.get(), count, field);
}

}  // namespace

CryptoStatus ZovaOctetsToWords(const uint8_t* octets, int length, Word* words) {
  WordsReadOctets(words, octets, length);
  return CRYPTO_OK;
}

CryptoStatus ZovaWordsToOctets(const Word* words, uint8_t* octets, int length) {
  return WordsToOctets(words, WordsForOctets(length), octets, length);
}

int ZovaBitLength(const Word* words, int length) {
  // The highest set bit counts from 0, so 5, binary 101, gives 2 + 1 = 3.
  return WordsHighestSetBit(words, length) + 1;
}

int ZovaTestBit(const Word* words, int index, int bits) {
  // The range test comes first, so the words are not touched for an index of -1, which
  // ZovaMultiExpTableIndex passes on when all exponents are zero, nor for an empty exponent.
  return index >= 0 && index < bits && WordsBit(words, WordsForBits(bits), index) != 0;
}

void ReadNumber(ByteReader& reader, int octets, Word* words) {
  const ByteView number = reader.Bytes(octets);
  // Cleared over the full width first, since the next call goes by the size of the view that came
  // back, not by `octets`.
  WordsFill(0, words, WordsForOctets(octets));
  ZovaOctetsToWords(number.data(), static_cast<int>(number.size()), words);
}

void ReadValues(ByteReader& reader, std::span<Word> words) {
  // Each round fills kFqWords words, so the size of `words` must be a multiple of that, or the
  // last round writes past its end.
  for (size_t at = 0; at < words.size(); at += kFqWords) ReadNumber(reader, kFqOctets, &words[at]);
}

CryptoStatus ZovaFqElementToOctets(Context<const PFElement> e, uint8_t* octets, int length,
                                   Context<const PrimeField> field) {
  return WordsToOctets(e->value, field->element_length, octets, length);
}

CryptoStatus ZovaFqElementFromOctets(const uint8_t* octets, int length, Context<PFElement> e,
                                     Context<const PrimeField> field) {
  // Longer input would overrun `words`. Shorter input is fine, as the upper words start at zero.
  if (length > kFqOctets) return CRYPTO_E_BAD_SIZE;
  FqWords words{};
  ZovaOctetsToWords(octets, length, words.data());
  return PFElementSet(words.data(), kFqWords, e, field);
}

CryptoStatus ZovaFq3ElementToOctets(Context<const PFXElement> e, uint8_t* octets, int length,
                                    Context<const FiniteField> field) {
  if (length != kFq3Octets) return CRYPTO_E_BAD_SIZE;
  Fq3Words words;
  PFXElementGet(e, words.data(), kFq3Words, field);
  WriteValues(words, octets);
  return CRYPTO_OK;
}

CryptoStatus ZovaGtElementToOctets(Context<const PFXQElement> e, uint8_t* octets, int length,
                                   Context<const QuadFieldExt> field) {
  if (length != kGtOctets) return CRYPTO_E_BAD_SIZE;
  GtWords words;
  PFXQElementGet(e, words.data(), kGtWords, field);
  WriteValues(words, octets);
  return CRYPTO_OK;
}

CryptoStatus ZovaGtElementFromOctets(const uint8_t* octets, int length, Context<PFXQElement> e,
                                     Context<const QuadFieldExt> field) {
  if (length != kGtOctets) return CRYPTO_E_BAD_SIZE;
  ByteReader reader({octets, kGtOctets});
  GtWords words;
  ReadValues(reader, words);
  // Unlike ZovaFqElementFromOctets, this refuses a coefficient that is too large instead of
  // reducing it.
  return PFXQElementSet(words.data(), kGtWords, e, field);
}

CryptoStatus ZovaFqPointToOctets(Context<const PFECPoint> p, uint8_t* octets, int length,
                                 Context<const ECPField> curve) {
  const Owned<PFElement> x = ZovaFqElementCreate(nullptr, 0, curve->field);
  const Owned<PFElement> y = ZovaFqElementCreate(nullptr, 0, curve->field);
  if (!x || !y) return CRYPTO_E_NO_MEMORY;
  PFECPointGet(p, x, y, curve);

  const int half = length / 2;
  // Relies on CRYPTO_OK being zero: any other status is returned at once.
  if (const CryptoStatus status = ZovaFqElementToOctets(x, octets, half, curve->field)) return status;
  return ZovaFqElementToOctets(y, octets + half, half, curve->field);
}

CryptoStatus ZovaFqPointFromOctets(const uint8_t* octets, int length, Context<PFECPoint> p,
                                   Context<const ECPField> curve) {
  // All zeros stand for infinity, which has no affine coordinates, so they must be caught before
  // being read as x = 0 and y = 0.
  if (BytesAllEqual(0, octets, length)) return PFECPointSetInfinity(p, curve);

  const int half = length / 2;
  const Owned<PFElement> x = CreateFromOctets(octets, half, curve->field);
  const Owned<PFElement> y = CreateFromOctets(octets + half, half, curve->field);
  if (!x || !y) return CRYPTO_E_NO_MEMORY;

  EcResult verdict{};
  // The check works on a point, not on coordinates, so `p` is overwritten before the verdict is
  // known, and a caller must not use it after a failure.
  PFECPointSet(x, y, p, curve);
  PFECPointCheck(p, &verdict, curve);
  return verdict == EC_VALID ? CRYPTO_OK : CRYPTO_E_INVALID_POINT;
}

CryptoStatus ZovaFq3PointToOctets(Context<const PFXECPoint> p, uint8_t* octets, int length,
                                  Context<const ECFField> curve) {
  const Owned<PFXElement> x = ZovaFq3ElementCreate(curve->field, nullptr, 0);
  const Owned<PFXElement> y = ZovaFq3ElementCreate(curve->field, nullptr, 0);
  if (!x || !y) return CRYPTO_E_NO_MEMORY;

  EcResult verdict{};
  PFXECPointCheck(p, &verdict, curve);
  // Infinity gets a verdict of its own and has an encoding, so it passes along with the valid
  // points.
  if (verdict != EC_VALID && verdict != EC_POINT_AT_INFINITY) return CRYPTO_E_FAILED;
  PFXECPointGet(p, x, y, curve);

  const int half = length / 2;
  // Accepts a half of exactly kFq3Octets, so any `length` whose half differs ends in
  // CRYPTO_E_BAD_SIZE.
  if (const CryptoStatus status = ZovaFq3ElementToOctets(x, octets, half, curve->field)) return status;
  return ZovaFq3ElementToOctets(y, octets + half, half, curve->field);
}

}  // namespace qiv
