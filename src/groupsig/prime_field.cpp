#include "groupsig/prime_field.h"

#include "crypto/modular.h"
#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

constexpr int kConstants = 5;  // from the modulus to the non-residue
constexpr int kPoolBuffers = 10;
constexpr int kSurplusRandomBits = 80;

// There are 172 primes below this, and a modulus has all of them as residues with a chance of 2^-172.
constexpr int kMaxNonResidue = 1024;

// A number over the words of an operand, for the operations that only read it.
BigNum ReadOnlyNumber(const Word* words, int length) {
  return {.id = BigNum::kId,
          .sign = NumberSign::Positive,
          .size = WordsTrimLength(words, length),
          .room = length,
          .value = const_cast<Word*>(words),
          .buffer = nullptr};
}

// By Euler's criterion x^((q - 1)/2) is 1 for a residue and -1 for a non-residue; anything else shows that q
// is not prime.
bool FindNonResidue(PrimeField& field) {
  Calculator f(field);
  Word* const x = field.non_residue;
  Word* const symbol = f.Take();
  f.SetOne(x);
  for (int candidate = 2; candidate <= kMaxNonResidue; ++candidate) {
    f.Add(x, field.montgomery_one, x);
    PFMontExpCore(x, field.half_modulus, field.modulus_length, symbol, field);
    if (f.Equal(symbol, field.montgomery_one)) continue;
    f.Neg(symbol, symbol);
    return f.Equal(symbol, field.montgomery_one);
  }
  return false;
}

// The least i for which x^(2^i) is 1, or `limit` if there is none below that.
int OrderExponent(const Word* x, int limit, const PrimeField& field) {
  Calculator f(field);
  Word* const power = f.Take();
  f.Copy(x, power);
  int i = 0;
  for (; i < limit && !f.Equal(power, field.montgomery_one); ++i) f.Square(power, power);
  return i;
}

}  // namespace

CryptoStatus PrimeFieldContextSize(int bits, uint32_t* size) {
  const int w = WordsForBits(bits);
  *size = SizeWithWords<PrimeField>(kConstants * w + kPoolBuffers * (w + 1)) + MontgomeryBytes(w);
  return CRYPTO_OK;
}

CryptoStatus PrimeFieldInit(Context<PrimeField> field, const Word* q, int bits) {
  const int w = WordsForBits(bits);
  ContextLayout layout(field.Get());
  *field = {
      .id = PrimeField::kId,
      .element_length = w,
      .modulus_length = w,
      .modulus = TakeWords(layout, w),
      .half_modulus = TakeWords(layout, w),
      .one = TakeWords(layout, w),
      .montgomery_one = TakeWords(layout, w),
      .non_residue = TakeWords(layout, w),
      .montgomery = MontgomeryPlace(w, layout),
      .pool = {TakeWords(layout, kPoolBuffers * (w + 1)), kPoolBuffers, w + 1},
  };
  WordsFill(0, field->modulus, kConstants * w);
  WordsCopy(q, field->modulus, w);
  if (PrimeFieldBits(*field) < 2) return CRYPTO_E_BAD_MODULUS;
  if (const CryptoStatus status = MontgomerySetModulus(q, w, field->montgomery)) return status;

  WordsShiftRight(q, field->half_modulus, w, 1);
  field->one[0] = 1;
  PFEncodeCore(field->one, field->montgomery_one, *field);
  return FindNonResidue(*field) ? CRYPTO_OK : CRYPTO_E_BAD_MODULUS;
}

CryptoStatus PrimeFieldGet(Context<const PrimeField> field, const Word** q, int* element_length) {
  StoreIfWanted(q, field->modulus);
  StoreIfWanted(element_length, field->element_length);
  return CRYPTO_OK;
}

int PrimeFieldBits(const PrimeField& field) {
  return WordsHighestSetBit(field.modulus, field.modulus_length) + 1;
}

void PFAddCore(const Word* a, const Word* b, Word* r, const PrimeField& field) {
  WordsModAdd(a, b, r, field.modulus, field.modulus_length);
}

void PFSubCore(const Word* a, const Word* b, Word* r, const PrimeField& field) {
  WordsModSub(a, b, r, field.modulus, field.modulus_length);
}

void PFNegCore(const Word* a, Word* r, const PrimeField& field) {
  if (Calculator(field).IsZero(a)) return Calculator(field).SetZero(r);
  Word borrow = 0;
  WordsSub(field.modulus, a, r, field.modulus_length, &borrow);
}

// For an odd a, (a + q)/2 = (a - 1)/2 + (q - 1)/2 + 1, of which no partial sum outgrows the words.
void PFHalveCore(const Word* a, Word* r, const PrimeField& field) {
  const bool odd = (a[0] & 1) != 0;
  WordsShiftRight(a, r, field.element_length, 1);
  if (!odd) return;
  PFAddCore(r, field.half_modulus, r, field);
  PFAddCore(r, field.one, r, field);
}

void PFEncodeCore(const Word* a, Word* r, const PrimeField& field) {
  PFMontMulCore(a, field.montgomery->r_squared->value, r, field);
}

void PFDecodeCore(const Word* a, Word* r, const PrimeField& field) {
  PFMontMulCore(a, field.one, r, field);
}

// The Montgomery context works on the words that q really has, which may be fewer than an element's.
void PFMontMulCore(const Word* a, const Word* b, Word* r, const PrimeField& field) {
  const MontgomeryContext& mont = *field.montgomery;
  WordsMontgomeryMul(a, b, r, field.modulus, mont.words, mont.m_inverse, mont.product->value);
  std::fill(r + mont.words, r + field.element_length, 0);
}

void PFMontExpCore(const Word* a, const Word* exponent, int length, Word* r, const PrimeField& field) {
  if (WordsSignificantLength(exponent, length) == 0) return Calculator(field).SetOne(r);

  Scratch scratch(field.pool);
  const BigNum base = ReadOnlyNumber(a, field.element_length);
  const BigNum e = ReadOnlyNumber(exponent, length);
  BigNum power = {.id = BigNum::kId,
                  .sign = NumberSign::Positive,
                  .size = 0,
                  .room = field.element_length,
                  .value = scratch.Take(),
                  .buffer = scratch.Take()};
  MontgomeryExpCore(&power, &base, &e, field.montgomery);
  WordsCopyPadded(power.value, power.size, r, field.element_length);
}

void PFMontSquareNCore(const Word* a, int times, Word* r, const PrimeField& field) {
  WordsCopy(a, r, field.element_length);
  for (int i = 0; i < times; ++i) PFMontMulCore(r, r, r, field);
}

// The plain inverse of x·R is 1/(x·R), and its Montgomery product with R^3 is R/x.
bool PFMontInverseCore(const Word* a, Word* r, const PrimeField& field) {
  const bool invertible = PFInverseCore(a, r, field);
  PFMontMulCore(r, field.montgomery->r_cubed->value, r, field);
  return invertible;
}

// With q - 1 = Q·2^m, the loop keeps r^2 = a·x, while c has the order 2^m and x a lower one, until x is 1.
bool PFTonelliShanksCore(const Word* a, Word* r, const PrimeField& field) {
  Calculator f(field);
  if (f.IsZero(a)) {
    f.SetZero(r);
    return true;
  }
  const int w = field.element_length;
  Word* const t = f.Take();
  Word* const c = f.Take();
  Word* const x = f.Take();

  f.Copy(field.half_modulus, t);
  int m = PFStripTwosCore(t, w) + 1;
  PFMontExpCore(field.non_residue, t, w, c, field);
  WordsShiftRight(t, t, w, 1);
  PFMontExpCore(a, t, w, x, field);
  f.Mul(a, x, r);  // a^((Q + 1)/2)
  f.Mul(r, x, x);  // a^Q

  for (;;) {
    const int i = OrderExponent(x, m, field);
    if (i == 0) return true;
    if (i == m) return false;
    PFMontSquareNCore(c, m - i - 1, t, field);
    f.Square(t, c);
    f.Mul(r, t, r);
    f.Mul(x, c, x);
    m = i;
  }
}

void PFMulCore(const Word* a, const Word* b, Word* r, const PrimeField& field) {
  Calculator f(field);
  Word* const encoded = f.Take();
  f.Encode(a, encoded);
  f.Mul(encoded, b, r);
}

void PFExpCore(const Word* a, const Word* exponent, int length, Word* r, const PrimeField& field) {
  PFEncodeCore(a, r, field);
  PFMontExpCore(r, exponent, length, r, field);
  PFDecodeCore(r, r, field);
}

void PFSquareNCore(const Word* a, int times, Word* r, const PrimeField& field) {
  PFEncodeCore(a, r, field);
  PFMontSquareNCore(r, times, r, field);
  PFDecodeCore(r, r, field);
}

bool PFInverseCore(const Word* a, Word* r, const PrimeField& field) {
  const int w = field.element_length;
  Scratch scratch(field.pool);
  Word* const modulus = WordsCopyTo(scratch.Take(), field.modulus, w);
  Word* const inverse = scratch.Take();
  int length = 0;
  const bool invertible = WordsModInverse(a, w, modulus, w, inverse, &length, scratch.Take(), scratch.Take(),
                                          scratch.Take()) == CRYPTO_OK;
  WordsCopyPadded(inverse, invertible ? length : 0, r, w);
  return invertible;
}

bool PFSqrtCore(const Word* a, Word* r, const PrimeField& field) {
  PFEncodeCore(a, r, field);
  if (!PFTonelliShanksCore(r, r, field)) return false;
  PFDecodeCore(r, r, field);
  return true;
}

// From the top, an element's length at a time: each piece goes below the remainder so far, and the two are
// divided.
void PFReduceCore(const Word* words, int length, Word* r, const PrimeField& field) {
  const int w = field.element_length;
  Scratch scratch(field.pool);
  Word* const dividend = scratch.Take(2);
  Word* const remainder = WordsFillTo(scratch.Take(), 0, w);
  for (int end = length; end > 0; end -= w) {
    const int piece = std::min(end, w);
    WordsCopy(words + end - piece, dividend, piece);
    WordsCopy(remainder, dividend + piece, w);
    int remainder_length = 0;
    WordsDivide(dividend, piece + w, field.modulus, w, nullptr, nullptr, &remainder_length);
    WordsCopyPadded(dividend, remainder_length, remainder, w);
  }
  WordsCopy(remainder, r, w);
}

void PFRandomCore(Word* r, const PrimeField& field, RandomCallback callback, void* param) {
  const int bits = PrimeFieldBits(field) + kSurplusRandomBits;
  Scratch scratch(field.pool);
  Word* const drawn = scratch.Take(2);  // at least three words more than an element
  callback(drawn, bits, param);
  PFReduceCore(drawn, WordsForBits(bits), r, field);
}

int PFStripTwosCore(Word* x, int length) {
  const int zeros = WordsLowestSetBit(x, length);
  const int whole_words = zeros / kWordBits;
  WordsCopyPadded(x + whole_words, length - whole_words, x, length);
  WordsShiftRight(x, x, length, zeros % kWordBits);
  return zeros;
}

}  // namespace qiv
