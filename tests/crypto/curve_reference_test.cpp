// Field and point arithmetic against OpenSSL, on every standard curve with its own methods and with the
// generic ones.

#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/objects.h>

#include "crypto/curve.h"
#include "crypto/fixed_prime.h"
#include "crypto/reference.h"

namespace qiv::test {
namespace {

// The same curve in OpenSSL. Tests describe their points as multiples of the generator, so the
// expected result of any group operation is found by computing with the multipliers and
// multiplying once.
class ReferenceCurve {
 public:
  explicit ReferenceCurve(const char* name)
      : m_group(EC_GROUP_new_by_curve_name(OBJ_sn2nid(name)), EC_GROUP_free) {
    EC_GROUP_get_curve(m_group.get(), prime.Get(), a.Get(), b.Get(), ReferenceContext());
    EC_GROUP_get_order(m_group.get(), order.Get(), ReferenceContext());
    EC_GROUP_get_cofactor(m_group.get(), cofactor.Get(), ReferenceContext());
  }

  // (0, 0) at infinity.
  std::pair<Integer, Integer> Multiple(const Integer& k) const {
    const std::unique_ptr<EC_POINT, decltype(&EC_POINT_free)> point(EC_POINT_new(m_group.get()),
                                                                    EC_POINT_free);
    // Reducing first turns negative and overlong multipliers into ordinary ones: -1 becomes order
    // - 1. The two null arguments leave out a second point, so this is k times the generator
    // alone.
    EC_POINT_mul(m_group.get(), point.get(), k.Mod(order).Get(), nullptr, nullptr, ReferenceContext());
    Integer x, y;
    // OpenSSL has no affine coordinates to give for infinity, so x and y then keep the zeros they
    // start with.
    EC_POINT_get_affine_coordinates(m_group.get(), point.get(), x.Get(), y.Get(), ReferenceContext());
    return {x, y};
  }

  std::string Hex(const Integer& k) const {
    const auto [x, y] = Multiple(k);
    return x.Hex() + "," + y.Hex();
  }

  Integer prime, a, b, order, cofactor;

 private:
  // Shared, so copies of this class use one group, and the last of them frees it.
  std::shared_ptr<EC_GROUP> m_group;
};

// A number made from text may be shorter than the field, while the fixed-prime functions work on a
// set count of words. The value is therefore copied into a number with that much room, which it
// must fit.
Number Padded(const Integer& value, int words) {
  Number padded(words);
  BigNumCopy(Number(value.Hex()).Get(), padded.Get());
  return padded;
}

template <int kBits>
void CheckFixedPrime(const char* curve_name) {
  using Prime = FixedPrime<kBits>;
  constexpr int n = Prime::kWords;
  const Integer p = ReferenceCurve(curve_name).prime;
  OperandSource source;
  // The condition looks at the whole test, so after a failure with one prime the loops for the
  // later primes do not run either.
  for (int i = 0; i < 3000 && !testing::Test::HasFailure(); ++i) {
    // The first two rounds are the edges: (p - 1) + (p - 1) is the largest sum, and (p - 1) + 1 is
    // exactly p and must become 0. Later, a short negative number modulo p lands close below p,
    // where full-length random values hardly ever fall.
    const Integer a = i < 2 ? p - "1" : source.NextSigned(source.Between(1, n)).Mod(p);
    const Integer b = i < 2 ? (i == 0 ? a : "1") : source.NextSigned(n).Mod(p);
    SCOPED_TRACE(std::string(curve_name) + ": " + a.Hex() + ", " + b.Hex());
    const auto in_place = [&](auto operation) {
      // The result is also the second operand, so an operation that stores a word before it has
      // finished reading b would show here.
      const Number r = Padded(b, n);
      operation(Padded(a, n).Get(), r.Get(), r.Get());
      // The n raw words must give the same value as the number itself, so a stale upper word or a
      // wrong size does not go unnoticed.
      EXPECT_EQ(HexOf(Words(r->value, r->value + n)), r.Hex());
      return r.Hex();
    };
    EXPECT_EQ(in_place(Prime::ModAdd), (a + b).Mod(p).Hex());
    EXPECT_EQ(in_place(Prime::ModSub), (a - b).Mod(p).Hex());
    EXPECT_EQ(in_place(Prime::ModMul), (a * b).Mod(p).Hex());

    // Products seldom have the extreme words that need several corrections.
    const Integer wide = (i == 0 ? "-1" : source.Next(2 * n)).Mod(Integer::PowerOfTwo(2 * kBits));
    // In the first round, -1 modulo 2^(2 kBits) has all its bits set: 2^256 - 1 for the prime of
    // 128 bits.
    Words words = Number(wide.Hex()).Magnitude();
    // The reduction works in place on 2n words, so a shorter magnitude is filled up with zeros.
    // The residue is left in the lower n words.
    words.resize(2 * n);
    Prime::ModReduce(words.data());
    words.resize(n);
    EXPECT_EQ(HexOf(words), wide.Mod(p).Hex()) << wide.Hex();
  }
}

TEST(FixedPrimeReference, EveryPrime) {
  CheckFixedPrime<128>("secp128r1");
  CheckFixedPrime<192>("prime192v1");
  CheckFixedPrime<224>("secp224r1");
  CheckFixedPrime<256>("prime256v1");
  CheckFixedPrime<384>("secp384r1");
  CheckFixedPrime<521>("secp521r1");
}

class CurveReference : public testing::TestWithParam<StandardCurve> {
 protected:
  // The check draws new operands each time it is called, so the standard methods and the generic
  // ones see different values. A failure ends the repetition, which keeps the trace to the first
  // bad case.
  template <typename Check>
  void Repeat(int times, Check check) {
    const Curve standard(GetParam().id), generic = standard.Generic();
    for (int i = 0; i < times && !HasFailure(); ++i) {
      check(standard);
      check(generic);
    }
  }

  // Of either sign and any length that is allowed.
  Integer NextScalar() {
    // The longest scalars have at least one word more than the field: five instead of four for 112
    // bits. They can thus be far above the order, and the multiplication must cope with that.
    return m_source.NextSigned(m_source.Between(1, WordsForBits(GetParam().bits + 33)));
  }

  // k * G for a finite multiple, with z = 1 or with any other z; `y_error` moves it off the curve.
  Point MakePoint(const Curve& curve, const Integer& k, const Integer& y_error = "0") {
    const Integer& p = m_reference.prime;
    Integer z = m_source.Next(p.WordCount()).Mod(p);
    // About half of the points have z = 1, which the methods may treat apart. A random z of zero
    // is replaced too, because it would mean infinity.
    if (m_source.Between(0, 1) || z.Hex() == "0") z = "1";
    const auto [x, y] = m_reference.Multiple(k);
    // In Jacobian coordinates (x z^2, y z^3, z) stands for the affine point (x, y). The error is
    // added before the scaling, so it moves the affine y by the same amount whatever z is.
    const Number coordinates[] = {Number((x * z * z).Mod(p).Hex()),
                                  Number(((y + y_error) * z * z * z).Mod(p).Hex()), Number(z.Hex())};

    Point point = curve.NewPoint();
    curve->methods->SetJacobian(coordinates[0].Get(), coordinates[1].Get(), coordinates[2].Get(), point.Get(),
                                curve.Get());
    const Number read[] = {Number(p.WordCount()), Number(p.WordCount()), Number(p.WordCount())};
    // Whatever form the methods keep coordinates in, reading must return the three values that
    // were set, z included.
    curve->methods->GetJacobian(read[0].Get(), read[1].Get(), read[2].Get(), point.Get(), curve.Get());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read[i].Hex(), coordinates[i].Hex());
    return point;
  }

  // The remainder lies in 0 to order - 2, so the result lies in 1 to order - 1 and the multiple is
  // never infinity. An order of 7 would give 1 to 6.
  Integer NextFiniteMultiplier() { return NextScalar().Mod(m_reference.order - "1") + "1"; }

  const ReferenceCurve m_reference{GetParam().name};
  OperandSource m_source;
};

TEST_P(CurveReference, Parameters) {
  Repeat(1, [&](const Curve& curve) {
    const int words = m_reference.prime.WordCount();
    // The order has its own word count because it can be longer than the prime.
    const Number prime(words), a(words), b(words), gx(words), gy(words), order(m_reference.order.WordCount());
    uint32_t cofactor = 0;
    EcCurveGet(prime, a, b, gx, gy, order, &cofactor, curve);
    EXPECT_EQ(prime.Hex(), m_reference.prime.Hex());
    EXPECT_EQ(a.Hex(), m_reference.a.Hex());
    EXPECT_EQ(b.Hex(), m_reference.b.Hex());
    EXPECT_EQ(gx.Hex() + "," + gy.Hex(), m_reference.Hex("1"));
    EXPECT_EQ(order.Hex(), m_reference.order.Hex());
    EXPECT_EQ(HexOf(Words{cofactor}), m_reference.cofactor.Hex());
    EXPECT_EQ(curve->order_bits, BN_num_bits(m_reference.order.Get()));
  });
}

TEST_P(CurveReference, GroupLawInEveryFormOfAPoint) {
  Repeat(20, [&](const Curve& curve) {
    const Integer j = NextFiniteMultiplier(), k = NextFiniteMultiplier();
    SCOPED_TRACE(j.Hex() + ", " + k.Hex());
    // The twin is the same point as p but usually has another z, so comparing and adding must look
    // at what the coordinates stand for.
    const Point p = MakePoint(curve, j), q = MakePoint(curve, k), twin = MakePoint(curve, j),
                r = curve.NewPoint();
    EXPECT_EQ(curve.Check(p), EC_VALID);
    EXPECT_EQ(curve.Check(MakePoint(curve, j, "1")), EC_POINT_NOT_ON_CURVE);
    EXPECT_EQ(curve.Compare(p, twin), EC_POINTS_EQUAL);
    EXPECT_EQ(curve.Compare(p, q), j.Hex() == k.Hex() ? EC_POINTS_EQUAL : EC_POINTS_DIFFERENT);

    EcPointNegate(p, r, curve);
    // The reference reduces -j to order - j.
    EXPECT_EQ(curve.Hex(r), m_reference.Hex(Integer() - j));
    EXPECT_EQ(curve.Compare(r, twin), EC_POINTS_DIFFERENT);
    // The result replaces the second operand here and the first one below, so both kinds of
    // overlap are covered.
    EcPointAdd(p, q, q, curve);
    EXPECT_EQ(curve.Hex(q), m_reference.Hex(j + k));
    // Both operands are the same point in what may be different forms. The addition has to notice
    // this and double, since the formula for distinct points breaks down.
    EcPointAdd(p, twin, p, curve);
    EXPECT_EQ(curve.Hex(p), m_reference.Hex(j + j));
  });
}

TEST_P(CurveReference, ScalarMultiplication) {
  Repeat(8, [&](const Curve& curve) {
    const Integer i = NextFiniteMultiplier(), j = NextFiniteMultiplier(), k = NextScalar(), l = NextScalar();
    SCOPED_TRACE(i.Hex() + ", " + j.Hex() + ", " + k.Hex() + ", " + l.Hex());
    const Point p = MakePoint(curve, i), q = MakePoint(curve, j), r = curve.NewPoint();
    curve->methods->MulTwoScalars(p.Get(), Number(k.Hex()).Get(), q.Get(), Number(l.Hex()).Get(), r.Get(),
                                  curve.Get(), curve->scratch);
    // As p is i * G and q is j * G, the sum k * p + l * q must be (i k + j l) * G.
    EXPECT_EQ(curve.Hex(r), m_reference.Hex(i * k + j * l));
    // The product overwrites its own operand, so this has to come after the combined
    // multiplication, which still needs p.
    EcPointMulScalar(p, Number(k.Hex()), p, curve);
    EXPECT_EQ(curve.Hex(p), m_reference.Hex(i * k));
  });
}

INSTANTIATE_TEST_SUITE_P(Standard, CurveReference, testing::ValuesIn(kStandardCurves),
                         [](const auto& curve) { return curve.param.name; });

}  // namespace
}  // namespace qiv::test
