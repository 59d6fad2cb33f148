/*
 * Sizes, lays out and loads a curve context. EcCurveContextSize counts the bytes of the pieces
 * that EcCurveInit then cuts from the buffer behind the record, so the two must change together.
 * Setting a curve fills the pieces in order: the plain parameters first, then the Montgomery
 * contexts, then the values derived through them. The method table has to be in place before that,
 * because loading the generator already calls it. Temporaries come from the one scratch list in
 * the context.
 */
#include "crypto/ec_curve.h"

#include "crypto/ec_domain.h"

namespace qiv {
namespace {

// The deepest user, a signature verification, holds 24 temporaries at once.
constexpr int kScratchCount = 32;

// The order may be one bit longer than the prime; a temporary has a word more than that.
constexpr int OrderBits(int bits) {
  return bits + 1;
}

// The extra word holds the carry when the point formulas halve an element, and the top word of
// three times a scalar.
constexpr int ScratchBits(int bits) {
  return OrderBits(bits) + kWordBits;
}

std::span<const Word> Magnitude(const BigNum& number) {
  return {number.value, static_cast<size_t>(number.size)};
}

// Pads the number with zeros, as the field operations expect, and returns its length in bits.
int SetParameter(std::span<const Word> words, BigNum* number) {
  // Leading zero words are dropped before the bits are counted, so the result is exact: a number
  // whose only non-zero word is 5 has its highest set bit at 2 and gives 3.
  const int size = WordsTrimLength(words.data(), static_cast<int>(words.size()));
  WordsCopyPadded(words.data(), size, number->value, number->room);
  BigNumFinish(number, size);
  return WordsHighestSetBit(number->value, size) + 1;
}

void GetParameter(const BigNum* parameter, BigNum* out) {
  BigNumSet(parameter->sign, parameter->size, parameter->value, out);
}

// a + 3 is a multiple of the prime exactly when a is -3 modulo it: with prime 23 and a = 20 the
// sum is 23, which reduces to 0. The temporary is taken through a local copy of the list pointer,
// so curve.scratch itself does not move.
bool AIsMinus3(const EcCurve& curve) {
  BigNumScratchList* scratch = curve.scratch;
  BigNum* const sum = BigNumSetWord(BigNumScratchListTake(&scratch), 3);
  BigNumAdd(sum, curve.a, sum);
  BigNumMod(sum, curve.prime, sum);
  return BigNumIsZero(sum);
}

// Field elements must be below the prime, so a coefficient that is not gets reduced before it is
// encoded.
void EncodeCoefficient(const BigNum* plain, BigNum* encoded, const EcCurve& curve) {
  BigNumMod(plain, curve.prime, encoded);
  MontgomeryEncode(encoded, curve.prime_mont, encoded);
}

bool SetModulus(const BigNum* modulus, MontgomeryContext* mont) {
  return MontgomerySetModulus(modulus->value, modulus->size, mont) == CRYPTO_OK;
}

}  // namespace

// The seven field-length numbers are the prime, a, b, gx, gy and the two Montgomery coefficients;
// the four of order length are the order, the cofactor and the two private keys. The three points
// are the generator and the two public keys.
CryptoStatus EcCurveContextSize(int bits, uint32_t* size) {
  const int field_words = WordsForBits(bits);
  const int order_words = WordsForBits(OrderBits(bits));
  *size = kUnalignedSize<EcCurve> + uint32_t{sizeof(EcPointMethods)} + 7 * BigNumBytes(field_words) +
          4 * BigNumBytes(order_words) + 3 * EcPointBytes(bits) + MontgomeryBytes(field_words) +
          MontgomeryBytes(order_words) + PrimeContextBytes(OrderBits(bits)) +
          BigNumScratchListSize(ScratchBits(bits), kScratchCount);
  return CRYPTO_OK;
}

CryptoStatus EcCurveInit(int bits, Context<EcCurve> curve) {
  const int field_words = WordsForBits(bits);
  const int order_words = WordsForBits(OrderBits(bits));
  curve->id = EcCurve::kId;
  curve->standard_id = EC_CURVE_ARBITRARY;
  // Until a curve is set, both lengths are only the upper bounds asked for, and the method table
  // is still unfilled.
  curve->prime_bits = bits;
  curve->order_bits = OrderBits(bits);

  // Each piece taken here needs its term in EcCurveContextSize, or the last ones run past the end
  // of the buffer.
  ContextLayout layout(curve.Get());
  curve->methods = layout.Take<EcPointMethods>(sizeof(EcPointMethods));
  curve->prime = BigNumPlace(field_words, layout);
  curve->a = BigNumPlace(field_words, layout);
  curve->b = BigNumPlace(field_words, layout);
  curve->gx = BigNumPlace(field_words, layout);
  curve->gy = BigNumPlace(field_words, layout);
  curve->order = BigNumPlace(order_words, layout);
  curve->a_montgomery = BigNumPlace(field_words, layout);
  curve->b_montgomery = BigNumPlace(field_words, layout);
  curve->prime_mont = MontgomeryPlace(field_words, layout);
  curve->generator = EcPointPlace(bits, layout);
  curve->cofactor = BigNumPlace(order_words, layout);
  curve->order_mont = MontgomeryPlace(order_words, layout);
  curve->regular = {BigNumPlace(order_words, layout), EcPointPlace(bits, layout)};
  curve->ephemeral = {BigNumPlace(order_words, layout), EcPointPlace(bits, layout)};
  curve->prime_context = layout.Take<PrimeContext>(PrimeContextBytes(OrderBits(bits)));

  auto* const scratch =
      layout.Take<BigNumScratchList>(BigNumScratchListSize(ScratchBits(bits), kScratchCount));
  curve->scratch = BigNumScratchListInit(ScratchBits(bits), kScratchCount, scratch);
  return CRYPTO_OK;
}

void EcCurveSetDomain(EcStandardCurveId id, const EcDomain& domain, EcCurve* curve) {
  curve->standard_id = id;
  // The prime comes first because the test for a = -3 and the Montgomery set-up both read it.
  curve->prime_bits = SetParameter(domain.prime, curve->prime);
  curve->order_bits = SetParameter(domain.order, curve->order);
  SetParameter(domain.a, curve->a);
  SetParameter(domain.b, curve->b);
  SetParameter(domain.gx, curve->gx);
  SetParameter(domain.gy, curve->gy);
  BigNumSetWord(curve->cofactor, domain.cofactor);
  curve->a_is_minus_3 = AIsMinus3(*curve);

  if (SetModulus(curve->prime, curve->prime_mont)) {
    EncodeCoefficient(curve->a, curve->a_montgomery, *curve);
    EncodeCoefficient(curve->b, curve->b_montgomery, *curve);
    // This must follow both coefficients: EcPointSet looks at b_montgomery to decide which pair
    // means infinity, and the generic methods then encode the coordinates with prime_mont.
    EcPointSet(curve->gx, curve->gy, curve->generator, curve);
  }
  if (SetModulus(curve->order, curve->order_mont)) {
    // The cofactor was stored plain above and is encoded in place, now that the order's context
    // exists.
    MontgomeryEncode(curve->cofactor, curve->order_mont, curve->cofactor);
  }

  EcKeySlotUnset(curve->regular);
  EcKeySlotUnset(curve->ephemeral);
}

CryptoStatus EcCurveSet(Context<const BigNum> prime, Context<const BigNum> a, Context<const BigNum> b,
                        Context<const BigNum> gx, Context<const BigNum> gy, Context<const BigNum> order,
                        uint32_t cofactor, Context<EcCurve> curve) {
  // The spans borrow the words of the caller's numbers, which is enough because EcCurveSetDomain
  // copies them.
  const EcDomain domain = {Magnitude(*prime), Magnitude(*a),     Magnitude(*b), Magnitude(*gx),
                           Magnitude(*gy),    Magnitude(*order), cofactor};
  *curve->methods = *EcGenericMethods();
  EcCurveSetDomain(EC_CURVE_ARBITRARY, domain, curve);
  return CRYPTO_OK;
}

CryptoStatus EcCurveGet(Context<BigNum> prime, Context<BigNum> a, Context<BigNum> b, Context<BigNum> gx,
                        Context<BigNum> gy, Context<BigNum> order, uint32_t* cofactor,
                        Context<EcCurve> curve) {
  BigNumScratchList* scratch = curve->scratch;
  BigNum* const plain_cofactor = BigNumScratchListTake(&scratch);
  // A Montgomery product with 1 removes the factor R: a cofactor of 4 is held as 4R modulo the
  // order, and 4R * 1 / R gives 4 back.
  MontgomeryMul(curve->cofactor, BigNumOne(), curve->order_mont, plain_cofactor);
  *cofactor = plain_cofactor->value[0];

  GetParameter(curve->prime, prime);
  GetParameter(curve->a, a);
  GetParameter(curve->b, b);
  GetParameter(curve->gx, gx);
  GetParameter(curve->gy, gy);
  GetParameter(curve->order, order);
  return CRYPTO_OK;
}

CryptoStatus EcCurveOrderBits(int* bits, Context<const EcCurve> curve) {
  *bits = curve->order_bits;
  return CRYPTO_OK;
}

void EcKeySlotUnset(EcKeySlot& slot) {
  BigNumSetZero(slot.private_key);
  EcPointMakeInfinity(slot.public_key);
}

}  // namespace qiv
