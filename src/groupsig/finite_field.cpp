#include "groupsig/finite_field.h"

#include <utility>

#include "groupsig/status.h"

namespace qiv {
namespace {

// a -= factor·x^shift·(the terms of b below degree `terms`), which must fit into an element.
void SubtractMultiple(Word* a, const Word* factor, int shift, const Word* b, int terms,
                      const FiniteField& field) {
  Calculator base(*field.base);
  Word* const product = base.Take();
  for (int i = 0; i < terms; ++i) {
    Word* const coefficient = field.Coefficient(a, shift + i);
    base.Mul(field.Coefficient(b, i), factor, product);
    base.Sub(coefficient, product, coefficient);
  }
}

// r = a / divisor, for a divisor in the prime field.
bool DivideByConstant(const Word* a, const Word* divisor, Word* r, const FiniteField& field) {
  Calculator base(*field.base);
  Word* const inverse = base.Take();
  const bool invertible = base.Inverse(divisor, inverse);
  PFXMulScalarCore(a, inverse, r, field);
  return invertible;
}

}  // namespace

CryptoStatus FiniteFieldContextSize(Context<const PrimeField> base, int degree, uint32_t* size) {
  *size = ExtensionCore<PrimeField>::ContextSize(*base, degree);
  return CRYPTO_OK;
}

CryptoStatus FiniteFieldInit(Context<FiniteField> field, Context<const PrimeField> base, int degree,
                             const Word* modulus) {
  return ExtensionCore<PrimeField>::Init(*field, *base, degree, modulus);
}

CryptoStatus PFXElementContextSize(Context<const FiniteField> field, uint32_t* size) {
  *size = SizeWithWords<PFXElement>(field->element_length);
  return CRYPTO_OK;
}

CryptoStatus PFXElementAddScalar(Context<const PFXElement> a, Context<const PFElement> scalar,
                                 Context<PFXElement> r, Context<const FiniteField> field) {
  PFXAddScalarCore(a->value, scalar->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFXElementSubScalar(Context<const PFXElement> a, Context<const PFElement> scalar,
                                 Context<PFXElement> r, Context<const FiniteField> field) {
  PFXSubScalarCore(a->value, scalar->value, r->value, *field);
  return CRYPTO_OK;
}

CryptoStatus PFXElementDivMod(Context<const PFXElement> a, Context<const PFXElement> b,
                              Context<PFXElement> quotient, Context<PFXElement> remainder,
                              Context<const FiniteField> field) {
  Calculator f(*field);
  Word* const divisor = f.Take();
  f.Encode(b->value, divisor);
  const bool divided = PFXDivModCore(a->value, divisor, quotient->value, remainder->value, *field);
  return divided ? CRYPTO_OK : CRYPTO_E_DIVIDE_BY_ZERO;
}

int PFXDegreeCore(const Word* a, const FiniteField& field) {
  const int words = WordsSignificantLength(a, field.element_length);
  return words == 0 ? -1 : (words - 1) / field.base->element_length;
}

// Horner's rule over the coefficients of b, reducing at every step.
void PFXMulCore(const Word* a, const Word* b, Word* r, const FiniteField& field) {
  Calculator f(field);
  const int degree = PFXDegreeCore(b, field);
  if (degree < 0) return f.SetZero(r);

  Word* const sum = f.Take();
  Word* const term = f.Take();
  PFXMulScalarCore(a, field.Coefficient(b, degree), sum, field);
  for (int i = degree - 1; i >= 0; --i) {
    ExtensionCore<PrimeField>::MulByX(sum, field);
    PFXMulScalarCore(a, field.Coefficient(b, i), term, field);
    f.Add(sum, term, sum);
  }
  f.Copy(sum, r);
}

// Euclid's algorithm on f and a. Beside each remainder goes the cofactor that, times a, gives it modulo f.
bool PFXInverseCore(const Word* a, Word* r, const FiniteField& field) {
  Calculator f(field);
  Word* previous = f.Take();
  Word* previous_cofactor = f.Take();
  Word* current = f.Take();
  Word* cofactor = f.Take();
  Word* const quotient = f.Take();

  f.Copy(a, previous);
  f.SetOne(previous_cofactor);
  const bool constant = !PFXModulusDivModCore(a, quotient, current, field);
  if (constant) return DivideByConstant(previous_cofactor, previous, r, field);
  f.Neg(quotient, cofactor);

  while (PFXDegreeCore(current, field) >= 1) {
    PFXDivModCore(previous, current, quotient, previous, field);
    f.Mul(cofactor, quotient, quotient);
    f.Sub(previous_cofactor, quotient, previous_cofactor);
    std::swap(previous, current);
    std::swap(previous_cofactor, cofactor);
  }
  return DivideByConstant(cofactor, current, r, field);
}

bool PFXDivModCore(const Word* a, const Word* b, Word* quotient, Word* remainder, const FiniteField& field) {
  const int degree = PFXDegreeCore(b, field);
  if (degree < 0) return false;

  Calculator f(field);
  Calculator base(*field.base);
  Word* const factors = f.Take();
  Word* const rest = f.Take();
  Word* const lead_inverse = base.Take();
  f.SetZero(factors);
  f.Copy(a, rest);
  base.Inverse(field.Coefficient(b, degree), lead_inverse);

  for (int shift = PFXDegreeCore(a, field) - degree; shift >= 0; --shift) {
    Word* const lead = field.Coefficient(rest, shift + degree);
    Word* const factor = field.Coefficient(factors, shift);
    base.Mul(lead, lead_inverse, factor);
    base.SetZero(lead);
    SubtractMultiple(rest, factor, shift, b, degree, field);
  }
  f.Copy(factors, quotient);
  f.Copy(rest, remainder);
  return true;
}

// The first step of the long division cancels x^d; what is left of f fits into an element.
bool PFXModulusDivModCore(const Word* a, Word* quotient, Word* remainder, const FiniteField& field) {
  const int degree = PFXDegreeCore(a, field);
  if (degree < 1) return false;

  Calculator f(field);
  Calculator base(*field.base);
  Word* const rest = f.Take();
  Word* const factor = base.Take();
  const int shift = field.Degree() - degree;
  f.Copy(field.modulus, rest);
  base.Inverse(field.Coefficient(a, degree), factor);
  SubtractMultiple(rest, factor, shift, a, degree, field);

  PFXDivModCore(rest, a, quotient, remainder, field);
  base.Copy(factor, field.Coefficient(quotient, shift));
  return true;
}

}  // namespace qiv
