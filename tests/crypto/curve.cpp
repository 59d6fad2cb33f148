/*
 * Builds curves and points for the tests and turns the library's answers into strings and verdicts
 * that fit into one expectation. A context is first made for a number of bits, then filled from
 * the table of standard curves or from the parameters of another curve. Points take their size
 * from the same number of bits. Setting, multiplying, reading and comparing points is expected to
 * succeed, so a failing call is reported here even if the test looks only at the result.
 */
#include "crypto/curve.h"

#include <gtest/gtest.h>

namespace qiv::test {

Curve::Curve(int bits) : ContextBuffer(EcCurveContextSize, bits), m_bits(bits) {
  EcCurveInit(bits, *this);
}

// The delegated constructor makes and initialises the context for exactly the bits in the table,
// which must be done before a curve can be set in it.
Curve::Curve(EcStandardCurveId id) : Curve(kStandardCurves[id - EC_CURVE_SECP112R1].bits) {
  EXPECT_EQ(EcCurveSetStandard(id, *this), CRYPTO_OK);
}

Curve Curve::Generic() const {
  const int words = WordsForBits(m_bits);
  const Number prime(words), a(words), b(words), gx(words), gy(words), order = NewScalar();
  uint32_t cofactor = 0;
  EcCurveGet(prime, a, b, gx, gy, order, &cofactor, *this);

  Curve generic(m_bits);
  EXPECT_EQ(EcCurveSet(prime, a, b, gx, gy, order, cofactor, generic), CRYPTO_OK);
  return generic;
}

Point Curve::NewPoint() const {
  Point point(EcPointContextSize, m_bits);
  EcPointInit(m_bits, point);
  return point;
}

Point Curve::NewPoint(const std::string& x, const std::string& y) const {
  Point point = NewPoint();
  EXPECT_EQ(EcPointSet(Number(x), Number(y), point, *this), CRYPTO_OK);
  return point;
}

Point Curve::Multiple(const std::string& k) const {
  Point point = NewPoint();
  EXPECT_EQ(EcPointMulScalar(Get()->generator, Number(k), point, *this), CRYPTO_OK);
  return point;
}

std::string Curve::Hex(Context<const EcPoint> point) const {
  const Number x(WordsForBits(m_bits)), y(WordsForBits(m_bits));
  EXPECT_EQ(EcPointGet(x, y, point, *this), CRYPTO_OK);
  return x.Hex() + "," + y.Hex();
}

EcResult Curve::Check(Context<const EcPoint> point) const {
  EcResult result{};
  EXPECT_EQ(EcPointCheck(point, &result, *this), CRYPTO_OK);
  return result;
}

EcResult Curve::Compare(Context<const EcPoint> p, Context<const EcPoint> q) const {
  EcResult result{};
  EXPECT_EQ(EcPointCompare(p, q, &result, *this), CRYPTO_OK);
  return result;
}

void ForEachStandardCurve(const std::function<void(const Curve&)>& check) {
  for (const StandardCurve& standard : kStandardCurves) {
    SCOPED_TRACE(standard.name);
    // The curve is a new temporary for each entry, so keys set by one check do not reach the next,
    // and a check must not keep a reference to it.
    check(Curve(standard.id));
  }
}

}  // namespace qiv::test
