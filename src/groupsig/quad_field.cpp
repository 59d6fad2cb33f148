/*
 * Supplies what is special to the quadratic extension: the fixed degree 2, and a product and an
 * inverse written out for two coefficients. The remaining operations come from the general
 * extension code. An element a0 + a1·t is stored as two base-field halves, and both cores work on
 * these with temporaries from a Calculator over the base field. They write the result only when
 * the inputs it would overwrite are no longer needed, so it may share storage with an input.
 */
#include "groupsig/quad_field.h"

#include <utility>

namespace qiv {
namespace {

constexpr int kDegree = 2;
constexpr size_t kElementSizeMultiple = 16;

// The coefficients of 1 and of t.
template <typename W>
std::pair<W*, W*> Halves(W* a, const QuadFieldExt& field) {
  return {a, field.Coefficient(a, 1)};
}

}  // namespace

CryptoStatus QuadFieldExtContextSize(Context<const FiniteField> base, uint32_t* size) {
  *size = ExtensionCore<FiniteField>::ContextSize(*base, kDegree);
  return CRYPTO_OK;
}

CryptoStatus QuadFieldExtInit(Context<QuadFieldExt> field, Context<const FiniteField> base,
                              const Word* modulus) {
  return ExtensionCore<FiniteField>::Init(*field, *base, kDegree, modulus);
}

// The size is rounded up to a multiple of 16, so 196 bytes would become 208.
CryptoStatus PFXQElementContextSize(Context<const QuadFieldExt> field, uint32_t* size) {
  *size = RoundUp(SizeWithWords<PFXQElement>(field->element_length), kElementSizeMultiple);
  return CRYPTO_OK;
}

CryptoStatus PFXQElementInverse(Context<const PFXQElement> a, Context<PFXQElement> r,
                                Context<const QuadFieldExt> field) {
  ExtensionOps<FiniteField>::Inverse(a, r, field);
  return CRYPTO_OK;
}

// Karatsuba's three products, then t^2 = -m1·t - m0. For the pairing's modulus, with m1 zero and m0 a
// constant, the last step costs next to nothing.
void PFXQMulCore(const Word* a, const Word* b, Word* r, const QuadFieldExt& field) {
  const auto [a0, a1] = Halves(a, field);
  const auto [b0, b1] = Halves(b, field);
  const auto [r0, r1] = Halves(r, field);
  const auto [m0, m1] = Halves(field.modulus, field);
  Calculator base(*field.base);
  Word* const low = base.Take();
  Word* const middle = base.Take();
  Word* const high = base.Take();

  // The two sums borrow low and high until their product is taken, which is why this product comes
  // first. For (1 + 2t)(3 + 4t) it is 3·7 = 21, and 21 - 3 - 8 leaves 10 = 1·4 + 2·3.
  base.Add(a0, a1, low);
  base.Add(b0, b1, high);
  base.Mul(low, high, middle);
  base.Mul(a0, b0, low);
  base.Mul(a1, b1, high);
  base.Sub(middle, low, middle);
  base.Sub(middle, high, middle);  // a0·b1 + a1·b0

  // The high product is folded back into both halves. With m1 = 0 and m0 = 1, the example's 3 +
  // 10t + 8t^2 becomes -5 + 10t.
  base.Mul(high, m1, r1);
  base.Sub(middle, r1, r1);
  base.Mul(high, m0, r0);
  base.Sub(low, r0, r0);
}

// The conjugate (a0 - a1·m1) - a1·t, divided by the norm a0·(a0 - a1·m1) + a1^2·m0.
bool PFXQInverseCore(const Word* a, Word* r, const QuadFieldExt& field) {
  const auto [a0, a1] = Halves(a, field);
  const auto [r0, r1] = Halves(r, field);
  const auto [m0, m1] = Halves(field.modulus, field);
  Calculator base(*field.base);
  Word* const conjugate0 = base.Take();
  Word* const norm = base.Take();
  Word* const term = base.Take();

  // With m1 = 0 and m0 = 1, 1 + 2t has the conjugate 1 - 2t and the norm 1·1 + 4·1 = 5.
  base.Mul(a1, m1, conjugate0);
  base.Sub(a0, conjugate0, conjugate0);
  base.Mul(a0, conjugate0, norm);
  base.Square(a1, term);
  base.Mul(term, m0, term);
  base.Add(norm, term, norm);

  // There is no early return on failure: the inverse is then zero, and the products below turn
  // both halves of the result to zero.
  const bool invertible = base.Inverse(norm, norm);
  base.Mul(conjugate0, norm, r0);
  base.Mul(a1, norm, r1);
  base.Neg(r1, r1);
  return invertible;
}

}  // namespace qiv
