#include "groupsig/pairing.h"

#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

using GtCore = FieldCore<QuadFieldExt>;

int FinalExponentRoom(const ECPField& g1_curve) {
  return 2 * g1_curve.field->element_length;
}

int FrobeniusTableLength(const ECFField& g2_curve) {
  return g2_curve.field->Degree() * g2_curve.field->element_length;
}

// Divides q^2 - q + 1 by n; false when that does not come out even.
bool ComputeFinalExponent(PairingContext& pairing) {
  const ECPField& curve = *pairing.g1_curve;
  if (WordsSignificantLength(curve.order, curve.OrderLength()) == 0) return false;

  const int w = curve.field->element_length;
  Scratch scratch(curve.field->pool);
  Word* const q_minus_one = scratch.Take();
  Word* const dividend = scratch.Take(2);
  WordsCopy(curve.field->modulus, q_minus_one, w);
  q_minus_one[0] &= ~Word{1};
  WordsMulSchoolbook(curve.field->modulus, w, q_minus_one, w, dividend);
  dividend[0] |= 1;  // q·(q - 1) is even

  int quotient_length = 0;
  int remainder_length = 0;
  WordsDivide(dividend, 2 * w, curve.order, curve.OrderLength(), pairing.final_exponent, &quotient_length,
              &remainder_length);
  if (WordsSignificantLength(dividend, remainder_length) != 0) return false;
  pairing.final_exponent_length = quotient_length;
  return true;
}

// Entry i is x^iq.
void ComputeFrobeniusTable(Word* table, const FiniteField& field) {
  Calculator f(field);
  Word* const x_to_q = f.Take();
  f.SetOne(x_to_q);
  FieldCore<FiniteField>::MulByX(x_to_q, field);
  PFXExpCore(x_to_q, field.base->modulus, field.base->modulus_length, x_to_q, field);

  f.SetOne(table);
  for (int i = 1; i < field.Degree(); ++i) {
    Word* const entry = table + i * field.element_length;
    f.Mul(entry - field.element_length, x_to_q, entry);
  }
}

// Miller's algorithm: walks T from P to (n - 1)·P by doubling and adding, and multiplies up the lines of
// those steps, evaluated at Q. The final exponentiation maps all of GF(q^3)* to 1, so the vertical lines are
// left out, the last addition among them, and a line may carry any factor from GF(q) that saves a division.
class MillerLoop {
 public:
  MillerLoop(const PFECPoint& p, const PFXECPoint& q, const PairingContext& pairing)
      : m_curve(*pairing.g1_curve),
        m_gtField(*pairing.gt_field),
        m_points(m_curve.pool),
        m_gt(m_gtField),
        m_p(CurveCore<PrimeField>::Take(m_points, m_curve)),
        m_t(CurveCore<PrimeField>::Take(m_points, m_curve)),
        m_qx(m_gt.Take()),
        m_qy(m_gt.Take()),
        m_line(m_gt.Take()) {
    CurveCore<PrimeField>::Normalise(p, m_p, m_curve);
    Untwist(q, *pairing.g2_curve);
  }

  void Run(Word* product) {
    PFECCopyCore(m_p, m_t, m_p.length);
    m_gt.SetOne(product);
    for (int bit = m_curve.order_bits - 2; bit >= 0; --bit) {
      EvaluateTangent();
      PFECDoubleCore(m_t, m_t, m_curve);
      m_gt.Square(product, product);
      m_gt.Mul(product, m_line, product);

      if (bit == 0 || !WordsBit(m_curve.order, m_curve.OrderLength(), bit)) continue;
      EvaluateChord();
      PFECAddCore(m_t, m_p, m_t, m_curve);
      m_gt.Mul(product, m_line, product);
    }
  }

 private:
  // The image (x/c, y·t/c^2) of Q on the curve of G1, over GF(q^6).
  void Untwist(const PFXECPoint& q, const ECFField& twist) {
    Scratch points(twist.pool);
    PFXECPoint affine = CurveCore<FiniteField>::Take(points, twist);
    CurveCore<FiniteField>::Normalise(q, affine, twist);

    Calculator f(*m_curve.field);
    Word* const factor = f.Take();
    f.Neg(m_gtField.modulus, factor);
    f.Inverse(factor, factor);
    m_gt.SetZero(m_qx);
    PFXMulScalarCore(affine.X(), factor, m_qx, *twist.field);
    f.Square(factor, factor);
    m_gt.SetZero(m_qy);
    PFXMulScalarCore(affine.Y(), factor, m_gtField.Coefficient(m_qy, 1), *twist.field);
  }

  // The tangent at T = (X, Y, Z): 2Y·Z^3·y - M·Z^2·x + (M·X - 2Y^2), where M = 3X^2 + A·Z^4.
  void EvaluateTangent() {
    Calculator f(*m_curve.field);
    Word* const run = f.Take();
    Word* const rise = f.Take();
    Word* const constant = f.Take();
    Word* const z2 = f.Take();
    Word* const m = f.Take();
    Word* const t = f.Take();

    f.Square(m_t.Z(), z2);
    f.Square(m_t.X(), t);
    f.Thrice(t, m);
    f.Square(z2, t);
    f.Mul(t, m_curve.a, t);
    f.Add(m, t, m);
    f.Mul(m, z2, rise);

    f.Twice(m_t.Y(), t);
    f.Mul(t, m_t.Z(), run);
    f.Mul(run, z2, run);

    f.Mul(t, m_t.Y(), t);
    f.Mul(m, m_t.X(), constant);
    f.Sub(constant, t, constant);
    EvaluateLine(run, rise, constant);
  }

  // The line through T and P: run·(y - yP) - rise·(x - xP), where run = (xP·Z^2 - X)·Z and rise = yP·Z^3 - Y.
  void EvaluateChord() {
    Calculator f(*m_curve.field);
    Word* const run = f.Take();
    Word* const rise = f.Take();
    Word* const constant = f.Take();
    Word* const t = f.Take();

    f.Square(m_t.Z(), t);
    f.Mul(m_p.X(), t, run);
    f.Sub(run, m_t.X(), run);
    f.Mul(run, m_t.Z(), run);

    f.Mul(t, m_t.Z(), t);
    f.Mul(m_p.Y(), t, rise);
    f.Sub(rise, m_t.Y(), rise);

    f.Mul(rise, m_p.X(), constant);
    f.Mul(run, m_p.Y(), t);
    f.Sub(constant, t, constant);
    EvaluateLine(run, rise, constant);
  }

  // run·y - rise·x + constant, at Q.
  void EvaluateLine(const Word* run, const Word* rise, const Word* constant) {
    Scratch scratch(m_gtField.pool);
    Word* const term = scratch.Take();
    PFXQMulBaseCore(m_qy, run, m_line, m_gtField);
    PFXQMulBaseCore(m_qx, rise, term, m_gtField);
    m_gt.Sub(m_line, term, m_line);
    GtCore::AddScalar(m_line, constant, m_line, m_gtField);
  }

  const ECPField& m_curve;
  const QuadFieldExt& m_gtField;
  Scratch m_points;
  Calculator<QuadFieldExt> m_gt;
  PFECPoint m_p;
  PFECPoint m_t;
  Word* m_qx;
  Word* m_qy;
  Word* m_line;
};

// a0 + a1·t becomes a0 - a1·t, its power q^3.
void Conjugate(Word* a, const QuadFieldExt& field) {
  Word* const a1 = field.Coefficient(a, 1);
  PFXNegCore(a1, a1, *field.base);
}

// Raises f to the power (q^6 - 1) / n = (q^3 - 1)·(q + 1)·(q^2 - q + 1) / n. Only the last factor takes an
// exponentiation.
void FinalExponentiation(Word* f, const PairingContext& pairing) {
  const QuadFieldExt& field = *pairing.gt_field;
  Calculator gt(field);
  Word* const h = gt.Take();

  // t^q = -t, so mapping the two coefficients gives the conjugate of f^q.
  for (int i = 0; i < field.Degree(); ++i) {
    PairingFrobeniusCore(field.Coefficient(f, i), pairing.frobenius_table, field.Coefficient(h, i),
                         *field.base);
  }
  Conjugate(h, field);
  gt.Mul(f, h, f);  // the power q + 1

  gt.Inverse(f, h);
  Conjugate(f, field);
  gt.Mul(f, h, f);  // the power q^3 - 1

  PFXQExpCore(f, pairing.final_exponent, pairing.final_exponent_length, f, field);
}

}  // namespace

CryptoStatus PairingContextSize(Context<const ECPField> g1_curve, Context<const ECFField> g2_curve,
                                uint32_t* size) {
  *size = SizeWithWords<PairingContext>(FinalExponentRoom(*g1_curve) + FrobeniusTableLength(*g2_curve));
  return CRYPTO_OK;
}

CryptoStatus PairingInit(Context<PairingContext> pairing, Context<const ECPField> g1_curve,
                         Context<const ECFField> g2_curve, Context<const QuadFieldExt> gt_field) {
  const int exponent_room = FinalExponentRoom(*g1_curve);
  const int table_length = FrobeniusTableLength(*g2_curve);
  ContextLayout layout(pairing.Get());
  *pairing = {
      .id = PairingContext::kId,
      .g1_curve = g1_curve,
      .g2_curve = g2_curve,
      .gt_field = gt_field,
      .final_exponent_length = 0,
      .final_exponent = TakeWords(layout, exponent_room),
      .frobenius_table = TakeWords(layout, table_length),
  };
  std::fill_n(pairing->final_exponent, exponent_room, 0);
  std::fill_n(pairing->frobenius_table, table_length, 0);

  if (!ComputeFinalExponent(*pairing)) return CRYPTO_E_BAD_ARGUMENT;
  ComputeFrobeniusTable(pairing->frobenius_table, *g2_curve->field);
  return CRYPTO_OK;
}

CryptoStatus PairingGet(Context<const PairingContext> pairing, const ECPField** g1_curve,
                        const ECFField** g2_curve, const QuadFieldExt** gt_field) {
  StoreIfWanted(g1_curve, pairing->g1_curve);
  StoreIfWanted(g2_curve, pairing->g2_curve);
  StoreIfWanted(gt_field, pairing->gt_field);
  return CRYPTO_OK;
}

CryptoStatus PairingCompute(Context<const PFECPoint> p, Context<const PFXECPoint> q,
                            Context<PFXQElement> result, Context<const PairingContext> pairing) {
  if (p->IsInfinity() || q->IsInfinity()) return PFXQElementSetPower(0, result, pairing->gt_field);

  MillerLoop(*p, *q, *pairing).Run(result->value);
  FinalExponentiation(result->value, *pairing);
  PFXQDecodeCore(result->value, result->value, *pairing->gt_field);
  return CRYPTO_OK;
}

void PairingFrobeniusCore(const Word* a, const Word* table, Word* r, const FiniteField& field) {
  Calculator f(field);
  Word* const sum = f.Take();
  Word* const term = f.Take();
  f.SetZero(sum);
  for (int i = 0; i < field.Degree(); ++i) {
    PFXMulScalarCore(table + i * field.element_length, field.Coefficient(a, i), term, field);
    f.Add(sum, term, sum);
  }
  f.Copy(sum, r);
}

}  // namespace qiv
