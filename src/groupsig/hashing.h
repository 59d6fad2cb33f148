// The hashes of the scheme, all built on SHA-256: the two challenges, and the hash of a base name to a point.
#pragma once

#include <cstdint>

#include "groupsig/group_key.h"

namespace qiv {

inline constexpr int kZovaNonceSize = 10;

// What a signature's challenge binds, beside the parameters, the group's key and the message.
struct ZovaSignatureTranscript {
  Context<const PFECPoint> b, k;    // in G3
  Context<const PFECPoint> t1, t2;  // in G1
  Context<const PFECPoint> r1, r2;  // in G1
  Context<const PFECPoint> r3;      // in G3
  Context<const PFXQElement> r4;
  const uint8_t* nonce;
};

// The same for a proof that the signer of (B, K) is not that of the list entry (Bi, Ki). All are in G3.
struct ZovaNrProofTranscript {
  Context<const PFECPoint> b, k, bi, ki, t, r1, r2;
};

// For both challenges no pointer may be null (ZOVA_E_NULL_ARGUMENT) and `digest_length` is that of SHA-256
// (ZOVA_E_BAD_PARAMETER). A value that cannot be encoded gives ZOVA_E_FAILED. Only success writes the digest.
ZovaStatus ZovaSignatureChallenge(const ZovaParamsContext* params, const ZovaGroupPubKey* key,
                                  const ZovaSignatureTranscript& transcript, const uint8_t* message,
                                  uint32_t message_length, uint8_t* digest, int digest_length);
ZovaStatus ZovaNrProofChallenge(const ZovaParamsContext* params, const ZovaNrProofTranscript& transcript,
                                const uint8_t* message, uint32_t message_length, uint8_t* digest,
                                int digest_length);

// Hashes the message with a counter until that gives the x of a point, and multiplies it by the cofactor. The
// curve's elements must be kFqWords long (ZOVA_E_BAD_PARAMETER).
ZovaStatus ZovaHashToFqPoint(const uint8_t* message, uint32_t length, Context<PFECPoint> p,
                             Context<const ECPField> curve);

// Splits a hash into its first bit and the 336 bits after it. `word_count` comes in as the room of `words`
// and goes out as the 11 that are used. CRYPTO_E_BAD_SIZE for less room, or a hash of less than 43 bytes.
CryptoStatus ZovaHashToFqElement(const uint8_t* hash, int hash_length, int* sign, Word* words,
                                 int* word_count);

}  // namespace qiv
