// An elliptic curve y^2 = x^3 + ax + b over a prime field, with a generator of prime order. The context also
// holds the work space of its points and two key pairs (ecdsa.h), so a curve serves one thread at a time.
#pragma once

#include <cstdint>

#include "crypto/ec_methods.h"
#include "crypto/montgomery.h"

namespace qiv {

// The curves of SEC 2, version 1.0.
enum EcStandardCurveId : uint32_t {
  EC_CURVE_ARBITRARY = 0,
  EC_CURVE_SECP112R1 = 0x10000,
  EC_CURVE_SECP112R2,
  EC_CURVE_SECP128R1,
  EC_CURVE_SECP128R2,
  EC_CURVE_SECP160R1,
  EC_CURVE_SECP160R2,
  EC_CURVE_SECP192R1,
  EC_CURVE_SECP224R1,
  EC_CURVE_SECP256R1,
  EC_CURVE_SECP384R1,
  EC_CURVE_SECP521R1,
};

// A pair that is not set has the private key 0 and the public key at infinity.
struct EcKeySlot {
  BigNum* private_key;
  EcPoint* public_key;
};

struct EcCurve {
  static constexpr uint32_t kId = 0x20454350;

  uint32_t id;
  BigNum* prime;
  BigNum* a;
  BigNum* b;
  BigNum* gx;
  BigNum* gy;
  BigNum* order;
  EcStandardCurveId standard_id;
  EcPointMethods* methods;  // the curve's own copy
  int32_t prime_bits;
  int32_t order_bits;
  uint32_t a_is_minus_3;
  BigNum* a_montgomery;
  BigNum* b_montgomery;
  MontgomeryContext* prime_mont;
  EcPoint* generator;
  BigNum* cofactor;  // in Montgomery form modulo the order
  MontgomeryContext* order_mont;
  EcKeySlot regular;
  EcKeySlot ephemeral;
  PrimeContext* prime_context;  // reserved, never initialised
  BigNumScratchList* scratch;
};

// The context can then be set to any curve whose prime has at most `bits` bits.
CryptoStatus EcCurveContextSize(int bits, uint32_t* size);
CryptoStatus EcCurveInit(int bits, Context<EcCurve> curve);

// Setting a curve unsets both key pairs. An unknown id gives CRYPTO_E_UNKNOWN_CURVE and changes nothing.
CryptoStatus EcCurveSetStandard(EcStandardCurveId id, Context<EcCurve> curve);

// The parameters are not tested, nor are their signs read; with an even prime or order the curve is useless.
CryptoStatus EcCurveSet(Context<const BigNum> prime, Context<const BigNum> a, Context<const BigNum> b,
                        Context<const BigNum> gx, Context<const BigNum> gy, Context<const BigNum> order,
                        uint32_t cofactor, Context<EcCurve> curve);

CryptoStatus EcCurveGet(Context<BigNum> prime, Context<BigNum> a, Context<BigNum> b, Context<BigNum> gx,
                        Context<BigNum> gy, Context<BigNum> order, uint32_t* cofactor,
                        Context<EcCurve> curve);
CryptoStatus EcCurveOrderBits(int* bits, Context<const EcCurve> curve);

void EcKeySlotUnset(EcKeySlot& slot);

}  // namespace qiv
