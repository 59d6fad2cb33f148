// The point methods (ec_methods.h), written once for every way of holding a field element.
#pragma once

#include <algorithm>

#include "crypto/ec_curve.h"
#include "crypto/word_arithmetic.h"

namespace qiv {

// A Field is made from the curve. It has the coefficients A() and B(), Import and Export from and to plain
// numbers, and Add, Sub, Mul and Square, each with its result last. Its elements are below the prime and
// padded with zeros to the prime's length, and its form is linear, so negating and halving are the same in
// all of them.
template <typename Field>
class EcFormulas {
  using Scratch = BigNumScratchList*;

 public:
  static void SetJacobian(const BigNum* x, const BigNum* y, const BigNum* z, EcPoint* point, EcCurve* curve) {
    const Field field(curve);
    point->z_is_one = BigNumIsOne(z);
    field.Import(x, point->x);
    field.Import(y, point->y);
    field.Import(z, point->z);
  }

  static void SetAffine(const BigNum* x, const BigNum* y, EcPoint* point, EcCurve* curve) {
    SetJacobian(x, y, BigNumOne(), point, curve);
  }

  static void GetJacobian(BigNum* x, BigNum* y, BigNum* z, const EcPoint* point, EcCurve* curve) {
    const Field field(curve);
    field.Export(point->x, x);
    field.Export(point->y, y);
    field.Export(point->z, z);
  }

  static void GetAffine(BigNum* x, BigNum* y, const EcPoint* point, EcCurve* curve, Scratch scratch) {
    const Field field(curve);
    const BigNum* affine_x = point->x;
    const BigNum* affine_y = point->y;
    if (!point->z_is_one) {
      const auto [scaled_x, scaled_y, z_inverse] = BigNumScratchListTakeMany<3>(&scratch);
      Invert(point->z, z_inverse, curve, scratch);
      Scale(field, point, z_inverse, scaled_x, scaled_y);
      affine_x = scaled_x;
      affine_y = scaled_y;
    }
    if (x) field.Export(affine_x, x);
    if (y) field.Export(affine_y, y);
  }

  // y^2 = x^3 + a * x * z^4 + b * z^6.
  static bool IsOnCurve(const EcPoint* point, EcCurve* curve, Scratch scratch) {
    if (EcPointIsInfinity(point)) return true;

    const Field field(curve);
    const auto [a_term, b_term, t] = BigNumScratchListTakeMany<3>(&scratch);
    BigNumCopy(field.A(), a_term);
    BigNumCopy(field.B(), b_term);
    if (!point->z_is_one) {
      field.Square(point->z, t);
      field.Mul(b_term, t, b_term);
      field.Square(t, t);
      field.Mul(a_term, t, a_term);
      field.Mul(b_term, t, b_term);
    }

    field.Square(point->x, t);
    field.Add(t, a_term, t);
    field.Mul(t, point->x, t);
    field.Add(t, b_term, b_term);
    field.Square(point->y, t);
    return Equal(t, b_term);
  }

  static int Compare(const EcPoint* p, const EcPoint* q, EcCurve* curve, Scratch scratch) {
    if (EcPointIsInfinity(p) || EcPointIsInfinity(q)) return EcPointIsInfinity(p) != EcPointIsInfinity(q);

    const Field field(curve);
    const auto [px, py, qx, qy] = BigNumScratchListTakeMany<4>(&scratch);
    ToCommonDenominator(field, p, q, px, py);
    ToCommonDenominator(field, q, p, qx, qy);
    return !(Equal(px, qx) && Equal(py, qy));
  }

  static void Negate(const EcPoint* p, EcPoint* r, EcCurve* curve) {
    if (EcPointIsInfinity(p)) return EcPointMakeInfinity(r);

    EcPointCopy(p, r);
    if (!BigNumIsZero(r->y)) BigNumSub(curve->prime, r->y, r->y);
  }

  // IEEE 1363, annex A.10.4. A point with y = 0 comes out with z = 0.
  static void Double(const EcPoint* p, EcPoint* r, EcCurve* curve, Scratch scratch) {
    if (EcPointIsInfinity(p)) return EcPointMakeInfinity(r);

    const Field field(curve);
    const auto [m, s, t, u] = BigNumScratchListTakeMany<4>(&scratch);
    TangentSlope(field, p, curve->a_is_minus_3, m, t);

    // z' = 2yz
    field.Add(p->y, p->y, t);
    MulByZ(field, t, p, r->z);
    r->z_is_one = 0;

    // x' = m^2 - 2s, where s = 4xy^2
    field.Square(t, u);
    field.Mul(u, p->x, s);
    field.Square(m, r->x);
    field.Sub(r->x, s, r->x);
    field.Sub(r->x, s, r->x);

    // y' = m(s - x') - 8y^4
    field.Mul(t, p->y, t);
    field.Mul(u, t, u);
    field.Sub(s, r->x, s);
    field.Mul(s, m, s);
    field.Sub(s, u, r->y);
  }

  // IEEE 1363, annex A.10.5.
  static void Add(const EcPoint* p, const EcPoint* q, EcPoint* r, EcCurve* curve, Scratch scratch) {
    if (p == q) return Double(p, r, curve, scratch);
    if (EcPointIsInfinity(p)) return EcPointCopy(q, r);
    if (EcPointIsInfinity(q)) return EcPointCopy(p, r);

    const Field field(curve);
    const auto [sum_x, sum_y, t, u, dx, dy] = BigNumScratchListTakeMany<6>(&scratch);
    ToCommonDenominator(field, p, q, sum_x, sum_y);
    ToCommonDenominator(field, q, p, t, u);
    field.Sub(sum_x, t, dx);
    field.Sub(sum_y, u, dy);
    if (BigNumIsZero(dx)) return BigNumIsZero(dy) ? Double(p, r, curve, scratch) : EcPointMakeInfinity(r);
    field.Add(sum_x, t, sum_x);
    field.Add(sum_y, u, sum_y);

    // z' = dx * z_p * z_q
    MulByZ(field, dx, p, t);
    MulByZ(field, t, q, r->z);
    r->z_is_one = 0;

    // x' = dy^2 - t, where t = sum_x * dx^2
    field.Square(dx, u);
    field.Mul(sum_x, u, t);
    field.Square(dy, r->x);
    field.Sub(r->x, t, r->x);

    // 2y' = (t - 2x') * dy - sum_y * dx^3
    field.Sub(t, r->x, t);
    field.Sub(t, r->x, t);
    field.Mul(t, dy, t);
    field.Mul(u, dx, u);
    field.Mul(u, sum_y, u);
    field.Sub(t, u, r->y);
    Halve(r->y, curve->prime);
  }

  // The signed binary method of ANSI X9.62: the digits are the bits of 3k less those of k, and on average
  // two in three of them are zero.
  static void MulScalar(const EcPoint* p, const BigNum* k, EcPoint* r, EcCurve* curve, Scratch scratch) {
    if (BigNumIsZero(k) || EcPointIsInfinity(p)) return EcPointMakeInfinity(r);

    Word* const triple = BigNumScratchListTake(&scratch)->value;
    const int triple_size = k->size + 1;
    WordsMulDigit(k->value, triple, k->size, 3, &triple[k->size]);

    EcPoint plus = TakeWithSignOf(p, k, curve, &scratch);
    EcPoint minus = EcPointTake(&scratch);
    Normalise(&plus, curve, scratch);
    Negate(&plus, &minus, curve);

    EcPointCopy(&plus, r);
    for (int i = WordsHighestSetBit(triple, triple_size) - 1; i > 0; --i) {
      Double(r, r, curve, scratch);
      const Word triple_bit = WordsBit(triple, triple_size, i);
      if (triple_bit != WordsBit(k->value, k->size, i)) {
        Add(r, triple_bit ? &plus : &minus, r, curve, scratch);
      }
    }
  }

  // Shamir's method: one run of doublings serves both scalars.
  static void MulTwoScalars(const EcPoint* p, const BigNum* k, const EcPoint* q, const BigNum* l, EcPoint* r,
                            EcCurve* curve, Scratch scratch) {
    if (BigNumIsZero(k)) return MulScalar(q, l, r, curve, scratch);
    if (BigNumIsZero(l)) return MulScalar(p, k, r, curve, scratch);

    const EcPoint first = TakeWithSignOf(p, k, curve, &scratch);
    const EcPoint second = TakeWithSignOf(q, l, curve, &scratch);
    EcPoint both = EcPointTake(&scratch);
    Add(&first, &second, &both, curve, scratch);
    Normalise(&both, curve, scratch);

    // A sum at infinity adds nothing, and its x and y are whatever the temporaries held before.
    const EcPoint* const addends[] = {nullptr, &first, &second, EcPointIsInfinity(&both) ? nullptr : &both};

    EcPointMakeInfinity(r);
    for (int i = std::max(k->size, l->size) * kWordBits - 1; i >= 0; --i) {
      if (!EcPointIsInfinity(r)) Double(r, r, curve, scratch);
      const EcPoint* const addend =
          addends[WordsBit(k->value, k->size, i) + 2 * WordsBit(l->value, l->size, i)];
      if (addend) Add(r, addend, r, curve, scratch);
    }
  }

 private:
  static bool Equal(const BigNum* a, const BigNum* b) { return BigNumCompareSigned(a, b) == 0; }

  static void Halve(BigNum* a, const BigNum* prime) {
    const int n = prime->size;
    a->value[n] = 0;
    if (BigNumIsOdd(a)) WordsAdd(a->value, prime->value, a->value, n, &a->value[n]);
    WordsShiftRight(a->value, a->value, n + 1, 1);
    BigNumFinish(a, n);
  }

  // An element without an inverse, which only a modulus that is not prime allows, gives 0.
  static void Invert(const BigNum* a, BigNum* r, EcCurve* curve, Scratch scratch) {
    const Field field(curve);
    BigNum* const plain = BigNumScratchListTake(&scratch);
    field.Export(a, plain);
    if (BigNumModInverse(plain, curve->prime, r) != CRYPTO_OK) BigNumSetZero(r);
    field.Import(r, r);
  }

  // r = a * z.
  static void MulByZ(const Field& field, const BigNum* a, const EcPoint* point, BigNum* r) {
    if (point->z_is_one) return BigNumCopy(a, r);
    field.Mul(a, point->z, r);
  }

  // The point's x times factor^2 and its y times factor^3.
  static void Scale(const Field& field, const EcPoint* point, const BigNum* factor, BigNum* x, BigNum* y) {
    field.Square(factor, x);
    field.Mul(x, factor, y);
    field.Mul(x, point->x, x);
    field.Mul(y, point->y, y);
  }

  // The x and y that `point` has when its z is the product of both points' z.
  static void ToCommonDenominator(const Field& field, const EcPoint* point, const EcPoint* other, BigNum* x,
                                  BigNum* y) {
    if (!other->z_is_one) return Scale(field, point, other->z, x, y);
    BigNumCopy(point->x, x);
    BigNumCopy(point->y, y);
  }

  static void Triple(const Field& field, const BigNum* a, BigNum* r) {
    field.Add(a, a, r);
    field.Add(r, a, r);
  }

  // m = 3x^2 + a * z^4, which for a = -3 is 3(x + z^2)(x - z^2); `t` is work space.
  static void TangentSlope(const Field& field, const EcPoint* p, bool a_is_minus_3, BigNum* m, BigNum* t) {
    if (a_is_minus_3 && !p->z_is_one) {
      field.Square(p->z, t);
      field.Add(p->x, t, m);
      field.Sub(p->x, t, t);
      field.Mul(m, t, t);
      return Triple(field, t, m);
    }

    field.Square(p->x, t);
    Triple(field, t, m);
    if (p->z_is_one) return field.Add(m, field.A(), m);
    field.Square(p->z, t);
    field.Square(t, t);
    field.Mul(t, field.A(), t);
    field.Add(m, t, m);
  }

  // Brings a finite point to z = 1, which makes every later addition of it cheaper.
  static void Normalise(EcPoint* point, EcCurve* curve, Scratch scratch) {
    if (EcPointIsInfinity(point)) return;
    GetAffine(point->x, point->y, point, curve, scratch);
    SetAffine(point->x, point->y, point, curve);
  }

  // A temporary that holds the point, negated if the scalar is negative.
  static EcPoint TakeWithSignOf(const EcPoint* point, const BigNum* scalar, EcCurve* curve,
                                Scratch* scratch) {
    EcPoint copy = EcPointTake(scratch);
    EcPointCopy(point, &copy);
    if (scalar->sign == NumberSign::Negative) Negate(&copy, &copy, curve);
    return copy;
  }
};

}  // namespace qiv
