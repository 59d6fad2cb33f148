// Key pairs and ECDSA (FIPS 186) on a curve. A digest is a number of no more words than the order; cutting a
// longer hash down to the order's bits is the caller's task. Keys and signature values have the room of the
// order. Nothing here runs in constant time, and values that give a private key away stay behind in the
// curve's work space: whoever signs wipes the curve's buffer before freeing it.
#pragma once

#include <cstdint>

#include "crypto/ec_curve.h"

namespace qiv {

// Fills ceil(bits / 32) words with random bits. Its status is not read.
using EcRandomSource = CryptoStatus (*)(Word* words, int bits, void* context);

// Draws until the private key lies in [1, order - 1]. The curve's own pairs stay as they are.
CryptoStatus EcKeyPairGenerate(Context<BigNum> private_key, Context<EcPoint> public_key,
                               Context<EcCurve> curve, EcRandomSource random, void* random_context);

// Stores the keys that are not null, untested, in the curve's regular or ephemeral pair.
CryptoStatus EcKeyPairSet(Context<const BigNum> private_key, Context<const EcPoint> public_key, bool regular,
                          Context<EcCurve> curve);

// Uses up the curve's ephemeral pair, since two signatures with one would give the private key away. On
// CRYPTO_E_ZERO_SIGNATURE, which an unset pair also gives, set a new one and sign again.
CryptoStatus EcdsaSign(Context<const BigNum> digest, Context<const BigNum> private_key, Context<BigNum> r,
                       Context<BigNum> s, Context<EcCurve> curve);

// EC_VALID or EC_INVALID_SIGNATURE, under the curve's regular public key. While that is unset nothing is
// valid.
CryptoStatus EcdsaVerify(Context<const BigNum> digest, Context<const BigNum> r, Context<const BigNum> s,
                         EcResult* result, Context<EcCurve> curve);

}  // namespace qiv
