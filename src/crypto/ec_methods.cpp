/*
 * Binds the point formulas to two representations of a field element and gives out one constant
 * table for each field. The formulas make a field object from the curve on each call; it only
 * holds pointers into the curve, so it is cheap and must not outlive it. A table fits a curve only
 * if its field computes modulo that curve's prime, since the formulas also use the prime directly
 * when they negate and halve.
 */
#include "crypto/ec_methods.h"

#include "crypto/ec_formulas.h"
#include "crypto/fixed_prime.h"

namespace qiv {
namespace {

// Holds an element a as aR modulo the prime. Sums need no correction, because aR + bR = (a + b)R,
// while a Montgomery product divides by R once and so gives abR.
class MontgomeryField {
 public:
  // Modulus and length are read here, so prime_mont must have been set before any formula runs.
  explicit MontgomeryField(const EcCurve* curve)
      : m_curve(curve), m_mont(curve->prime_mont), m_p(m_mont->modulus->value), m_words(m_mont->words) {}

  const BigNum* A() const { return m_curve->a_montgomery; }
  const BigNum* B() const { return m_curve->b_montgomery; }

  void Import(const BigNum* plain, BigNum* r) const { MontgomeryEncode(plain, m_mont, r); }
  void Export(const BigNum* a, BigNum* plain) const { MontgomeryMul(a, BigNumOne(), m_mont, plain); }

  void Add(const BigNum* a, const BigNum* b, BigNum* r) const {
    WordsModAdd(a->value, b->value, r->value, m_p, m_words);
    BigNumFinish(r, m_words);
  }

  void Sub(const BigNum* a, const BigNum* b, BigNum* r) const {
    WordsModSub(a->value, b->value, r->value, m_p, m_words);
    BigNumFinish(r, m_words);
  }

  void Mul(const BigNum* a, const BigNum* b, BigNum* r) const { MontgomeryMul(a, b, m_mont, r); }
  void Square(const BigNum* a, BigNum* r) const { Mul(a, a, r); }

 private:
  const EcCurve* m_curve;
  MontgomeryContext* m_mont;
  const Word* m_p;
  int m_words;
};

// Holds elements as they are, with the reduction fixed by Prime. Neither the coefficients nor
// imported coordinates are reduced, so they must be below the prime already. As A() and B() come
// from the curve, one table serves different curves over the same prime.
template <typename Prime>
class PlainField {
 public:
  explicit PlainField(const EcCurve* curve) : m_curve(curve) {}

  const BigNum* A() const { return m_curve->a; }
  const BigNum* B() const { return m_curve->b; }

  void Import(const BigNum* plain, BigNum* r) const { BigNumCopy(plain, r); }
  void Export(const BigNum* a, BigNum* plain) const { BigNumCopy(a, plain); }

  void Add(const BigNum* a, const BigNum* b, BigNum* r) const { Prime::ModAdd(a, b, r); }
  void Sub(const BigNum* a, const BigNum* b, BigNum* r) const { Prime::ModSub(a, b, r); }
  void Mul(const BigNum* a, const BigNum* b, BigNum* r) const { Prime::ModMul(a, b, r); }
  void Square(const BigNum* a, BigNum* r) const { Prime::ModSquare(a, r); }

 private:
  const EcCurve* m_curve;
};

template <typename Field>
const EcPointMethods* MethodsOver() {
  using Formulas = EcFormulas<Field>;
  // Static storage keeps the returned pointer valid for good; EcCurveSet copies the table into the
  // curve.
  static constexpr EcPointMethods kMethods = {
      .SetJacobian = Formulas::SetJacobian,
      .SetAffine = Formulas::SetAffine,
      .GetJacobian = Formulas::GetJacobian,
      .GetAffine = Formulas::GetAffine,
      .IsOnCurve = Formulas::IsOnCurve,
      .Compare = Formulas::Compare,
      .Negate = Formulas::Negate,
      .Double = Formulas::Double,
      .Add = Formulas::Add,
      .MulScalar = Formulas::MulScalar,
      .MulTwoScalars = Formulas::MulTwoScalars,
  };
  return &kMethods;
}

}  // namespace

const EcPointMethods* EcGenericMethods() {
  return MethodsOver<MontgomeryField>();
}

const EcPointMethods* EcP128Methods() {
  return MethodsOver<PlainField<P128>>();
}

const EcPointMethods* EcP192Methods() {
  return MethodsOver<PlainField<P192>>();
}

const EcPointMethods* EcP224Methods() {
  return MethodsOver<PlainField<P224>>();
}

const EcPointMethods* EcP256Methods() {
  return MethodsOver<PlainField<P256>>();
}

const EcPointMethods* EcP384Methods() {
  return MethodsOver<PlainField<P384>>();
}

const EcPointMethods* EcP521Methods() {
  return MethodsOver<PlainField<P521>>();
}

}  // namespace qiv
