// Numbers, field elements and points as octet strings. A number is big-endian and padded on the left; an
// element of an extension field is its prime-field coefficients, lowest degree first; a point is its affine x
// and then y, or all zeros at infinity.
#pragma once

#include <cstdint>
#include <span>

#include "groupsig/pairing.h"
#include "groupsig/sizes.h"
#include "groupsig/status.h"
#include "util/bytes.h"

namespace qiv {

// Writes a word for every four octets begun, and at least one.
CryptoStatus ZovaOctetsToWords(const uint8_t* octets, int length, Word* words);

// Reads as many words. CRYPTO_E_BAD_SIZE when their value does not fit.
CryptoStatus ZovaWordsToOctets(const Word* words, uint8_t* octets, int length);

// 0 for zero.
int ZovaBitLength(const Word* words, int length);

// 0 for a bit outside the first `bits`.
int ZovaTestBit(const Word* words, int index, int bits);

// Fills `words` with one number, of `octets` octets, or with a run of prime-field values.
void ReadNumber(ByteReader& reader, int octets, Word* words);
void ReadValues(ByteReader& reader, std::span<Word> words);

// CRYPTO_E_BAD_SIZE when the value does not fit.
CryptoStatus ZovaFqElementToOctets(Context<const PFElement> e, uint8_t* octets, int length,
                                   Context<const PrimeField> field);

// The value is reduced modulo q. CRYPTO_E_BAD_SIZE for more than kFqOctets.
CryptoStatus ZovaFqElementFromOctets(const uint8_t* octets, int length, Context<PFElement> e,
                                     Context<const PrimeField> field);

// CRYPTO_E_BAD_SIZE for any length but kFq3Octets or kGtOctets.
CryptoStatus ZovaFq3ElementToOctets(Context<const PFXElement> e, uint8_t* octets, int length,
                                    Context<const FiniteField> field);
CryptoStatus ZovaGtElementToOctets(Context<const PFXQElement> e, uint8_t* octets, int length,
                                   Context<const QuadFieldExt> field);

// A coefficient that is not below q gives CRYPTO_E_BAD_ARGUMENT.
CryptoStatus ZovaGtElementFromOctets(const uint8_t* octets, int length, Context<PFXQElement> e,
                                     Context<const QuadFieldExt> field);

// The point coders allocate, and may answer CRYPTO_E_NO_MEMORY. Each coordinate takes half of `length`.

// The point is not checked.
CryptoStatus ZovaFqPointToOctets(Context<const PFECPoint> p, uint8_t* octets, int length,
                                 Context<const ECPField> curve);

// CRYPTO_E_INVALID_POINT for a point outside the group, which `p` then holds.
CryptoStatus ZovaFqPointFromOctets(const uint8_t* octets, int length, Context<PFECPoint> p,
                                   Context<const ECPField> curve);

// CRYPTO_E_FAILED for a point outside the group.
CryptoStatus ZovaFq3PointToOctets(Context<const PFXECPoint> p, uint8_t* octets, int length,
                                  Context<const ECFField> curve);

}  // namespace qiv
