// The curve context and the special cases of the group law; curve_reference_test.cpp covers the ordinary
// ones.

#include "crypto/curve.h"

#include <gtest/gtest.h>

namespace qiv::test {
namespace {

// How a point at infinity prints on a curve that does not contain (0, 0), which is so for the
// standard ones.
constexpr char kInfinity[] = "0,0";

TEST(EcCurve, EachStandardCurveGetsItsMethodsAndAnArbitraryOneTheGenericOnes) {
  for (const StandardCurve& standard : kStandardCurves) {
    SCOPED_TRACE(standard.name);
    const Curve curve(standard.id), generic = curve.Generic();
    EXPECT_EQ(curve->standard_id, standard.id);
    EXPECT_EQ(curve->prime_bits, standard.bits);
    // The addition function stands for the whole set of methods.
    EXPECT_EQ(curve->methods->Add, standard.methods()->Add);
    // In the table only these two curves have an a other than -3. The flag must also be found for
    // an arbitrary curve, from the value of a alone, as the last expectation checks.
    EXPECT_EQ(curve->a_is_minus_3 != 0,
              standard.id != EC_CURVE_SECP112R2 && standard.id != EC_CURVE_SECP128R2);
    EXPECT_EQ(generic->standard_id, EC_CURVE_ARBITRARY);
    EXPECT_EQ(generic->methods->Add, EcGenericMethods()->Add);
    EXPECT_EQ(generic->a_is_minus_3, curve->a_is_minus_3);
  }
}

TEST(EcCurve, OneContextServesCurveAfterCurve) {
  const Curve curve(521);
  int bits = 0;
  EcCurveOrderBits(&bits, curve);
  // Before a curve is set, the context reports the most that an order can need, which by Hasse's
  // bound is one bit more than the field.
  EXPECT_EQ(bits, 522);
  // Going from the longest curve to the shortest means that words left over from the one before
  // would lie above the new values and spoil them.
  for (auto standard = std::rbegin(kStandardCurves); standard != std::rend(kStandardCurves); ++standard) {
    EcCurveSetStandard(standard->id, curve);
    // A context of exactly the right size serves as the comparison, since the large one must
    // behave no differently.
    const Curve exact(standard->id);
    EXPECT_EQ(curve.Hex(curve.Multiple("abcdef")), exact.Hex(exact.Multiple("abcdef"))) << standard->name;
  }
}

TEST(EcCurve, AnUnknownIdChangesNothing) {
  const Curve curve(EC_CURVE_SECP256R1);
  // Kept as text, because the refused calls below must leave the generator as well as the id
  // alone.
  const std::string generator = curve.Hex(curve->generator);
  for (const uint32_t id : {0u, 0xFFFFu, 0x1000Bu}) {
    EXPECT_EQ(EcCurveSetStandard(EcStandardCurveId{id}, curve), CRYPTO_E_UNKNOWN_CURVE);
    EXPECT_EQ(curve->standard_id, EC_CURVE_SECP256R1);
    EXPECT_EQ(curve.Hex(curve->generator), generator);
  }
}

// y^2 = x^3 + x + b modulo 23, with (0, 0) given as its generator.
Curve SmallCurve(const char* b) {
  // 23 is 17 in hexadecimal and has five bits. The order of 3 plays no part, as nothing is
  // multiplied on this curve.
  Curve curve(5);
  EcCurveSet(Number("17"), Number("1"), Number(b), Number("0"), Number("0"), Number("3"), 1, curve);
  return curve;
}

TEST(EcPoint, InfinityIsWrittenAsAPairThatIsNotOnTheCurve) {
  // With b = 1 the pair (0, 0) would need 0 = 1, so it is no point and is free to mean infinity.
  // The pair (0, 1) satisfies 1 = 1 and is an ordinary point.
  const Curve usual = SmallCurve("1");
  EXPECT_EQ(usual.Check(usual->generator), EC_POINT_AT_INFINITY);
  EXPECT_EQ(usual.Hex(usual->generator), kInfinity);
  EXPECT_EQ(usual.Check(usual.NewPoint("0", "1")), EC_VALID);

  // With b = 0 the pair (0, 0) satisfies the equation and is a real point, so infinity needs
  // another pair. It is written as (0, 1), where 1 differs from 0.
  const Curve through_origin = SmallCurve("0");
  EXPECT_EQ(through_origin.Check(through_origin->generator), EC_VALID);
  // 25 is 2 modulo 23 and not 0, so this pair is off the curve. It is accepted as infinity
  // although it is written back as (0, 1).
  const Point infinity = through_origin.NewPoint("0", "5");
  EXPECT_EQ(through_origin.Check(infinity), EC_POINT_AT_INFINITY);
  EXPECT_EQ(through_origin.Hex(infinity), "0,1");
  // Either coordinate may be left out, even at infinity.
  EXPECT_EQ(EcPointGet(nullptr, nullptr, infinity, through_origin), CRYPTO_OK);
}

std::string Multiple(const Curve& curve, const std::string& k) {
  return curve.Hex(curve.Multiple(k));
}

std::string Sum(const Curve& curve, const Point& p, const Point& q) {
  const Point sum = curve.NewPoint();
  EcPointAdd(p, q, sum, curve);
  return curve.Hex(sum);
}

// k * G + l * q.
std::string Combination(const Curve& curve, const char* k, const char* l, const Point& q) {
  const Point sum = curve.NewPoint();
  // The method is called directly, with the generator as its first point and the scratch space of
  // the curve's own context.
  curve->methods->MulTwoScalars(curve->generator, Number(k).Get(), q.Get(), Number(l).Get(), sum.Get(),
                                curve.Get(), curve->scratch);
  return curve.Hex(sum);
}

TEST(EcPoint, AdditionOfEqualOppositeAndInfinitePoints) {
  ForEachStandardCurve([](const Curve& curve) {
    const Point infinity = curve.NewPoint("0", "0"), three = curve.Multiple("3");
    // For equal or opposite points the difference of the x coordinates is zero, so the usual
    // formula cannot be used. Equal points are tried both as one object and as two, because
    // comparing addresses would find only the first case.
    EXPECT_EQ(Sum(curve, three, three), Multiple(curve, "6"));
    EXPECT_EQ(Sum(curve, three, curve.Multiple("3")), Multiple(curve, "6"));
    EXPECT_EQ(Sum(curve, three, curve.Multiple("-3")), kInfinity);
    EXPECT_EQ(Sum(curve, three, infinity), curve.Hex(three));
    EXPECT_EQ(Sum(curve, infinity, three), curve.Hex(three));
    EXPECT_EQ(Sum(curve, infinity, infinity), kInfinity);

    // Infinity that was set from a pair and infinity that was computed must count as the same
    // point.
    EXPECT_EQ(curve.Compare(infinity, curve.Multiple("0")), EC_POINTS_EQUAL);
    EXPECT_EQ(curve.Compare(infinity, three), EC_POINTS_DIFFERENT);
    EXPECT_EQ(curve.Compare(three, infinity), EC_POINTS_DIFFERENT);
  });
}

TEST(EcPoint, ScalarsThatVanishOrCancel) {
  ForEachStandardCurve([](const Curve& curve) {
    const Point same = curve.Multiple("1"), opposite = curve.Multiple("-1"), infinity = curve.Multiple("0");
    EXPECT_EQ(curve.Hex(same), curve.Hex(curve->generator));
    EXPECT_EQ(curve.Hex(infinity), kInfinity);
    // The order times the generator is infinity, a scalar that vanishes without being zero.
    EXPECT_EQ(Multiple(curve, HexOf(curve->order)), kInfinity);

    EXPECT_EQ(Combination(curve, "0", "5", opposite), Multiple(curve, "-5"));
    EXPECT_EQ(Combination(curve, "5", "0", opposite), Multiple(curve, "5"));
    // 7 G - 7 G must end at infinity. With q equal or opposite to the generator, even the sums G +
    // q and G - q are special cases of the addition.
    EXPECT_EQ(Combination(curve, "7", "7", opposite), kInfinity);
    EXPECT_EQ(Combination(curve, "7", "-3", same), Multiple(curve, "4"));
    // 7 + 3 is ten, which is written a in hexadecimal.
    EXPECT_EQ(Combination(curve, "7", "3", same), Multiple(curve, "a"));
    EXPECT_EQ(Combination(curve, "-7", "-3", infinity), Multiple(curve, "-7"));
    EXPECT_EQ(Combination(curve, "0", "3", infinity), kInfinity);
  });
}

TEST(EcPoint, APointWithYZeroIsItsOwnNegative) {
  ForEachStandardCurve([](const Curve& curve) {
    // Setting a point does not test the equation of the curve, so (5, 0) can be made on each of
    // them.
    const Point point = curve.NewPoint("5", "0"), negative = curve.NewPoint();
    EcPointNegate(point, negative, curve);
    EXPECT_EQ(curve.Compare(point, negative), EC_POINTS_EQUAL);
    // The negative of y = 0 must be 0 again. A plain p - y would give p, which is not reduced and
    // would compare as different.
    EXPECT_EQ(curve.Hex(negative), "5,0");
    // The tangent at such a point is vertical, so doubling gives infinity.
    EXPECT_EQ(Sum(curve, point, point), kInfinity);
  });
}

}  // namespace
}  // namespace qiv::test
