/*
 * Compares the combined exponentiations with results built up one power at a time, for points and
 * for elements of the target field. Both comparisons use the same kinds of exponent sets and let
 * the result overwrite one of the inputs. The last test covers the limits on the number of powers.
 */
#include "groupsig/multi_exp.h"

#include "helpers.h"

namespace qiv::test {
namespace {

class GroupsigMultiExp : public SchemeTest {
 protected:
  // Sets of four.
  std::vector<std::vector<Words>> Exponents() {
    // The sets cover exponents that are all zero, a single 1, the value 2^32, whose low word is
    // zero, and random exponents of unequal length, up to 19 words.
    return {
        {{0}, {0}, {0}, {0}},
        {{1}, {0}, {0}, {0}},
        {{0}, {0}, {0}, {0, 1}},
        {RandomWords(8), RandomWords(19), RandomWords(1), RandomWords(8)},
    };
  }
};

TEST_F(GroupsigMultiExp, AgreesWithSingleMultiplesOfPoints) {
  const Owned<ECPField>& curve = params.g1_curve;
  for (const std::vector<Words>& e : Exponents()) {
    const Owned<PFECPoint> p[] = {RandomPoint(curve), RandomPoint(curve), RandomPoint(curve),
                                  RandomPoint(curve)};
    // The sum relies on a new point being the neutral element.
    const Owned<PFECPoint> sum = ZovaFqPointCreate(curve);
    const Owned<PFECPoint> term = ZovaFqPointCreate(curve);
    for (int j = 0; j < 4; ++j) {
      PFECPointMul(p[j], e[j].data(), Length(e[j]), term, curve);
      PFECPointAdd(sum, term, sum, curve);
    }
    // The result goes into p[1], which is also an input, so the expected sum has to be finished
    // before this call.
    EXPECT_EQ(ZovaMultiExpG1(curve, {{p[0], e[0]}, {p[1], e[1]}, {p[2], e[2]}, {p[3], e[3]}}, p[1]), ZOVA_OK);
    EXPECT_EQ(Text(p[1], curve), Text(sum, curve));
  }
}

TEST_F(GroupsigMultiExp, AgreesWithSinglePowersInGt) {
  const Owned<QuadFieldExt>& field = params.gt_field;
  for (const std::vector<Words>& e : Exponents()) {
    const Owned<PFXQElement> a[] = {NewGtElement(), NewGtElement(), NewGtElement(), NewGtElement()};
    const Owned<PFXQElement> product = NewGtElement();
    const Owned<PFXQElement> factor = NewGtElement();
    // t^0 is 1. A new element is zero, which would keep the whole product at zero.
    PFXQElementSetPower(0, product, field);
    for (int j = 0; j < 4; ++j) {
      PFXQElementSetRandom(a[j], field, DrawFromEngine, &engine);
      PFXQElementExp(a[j], e[j].data(), Length(e[j]), factor, field);
      PFXQElementMul(product, factor, product, field);
    }
    EXPECT_EQ(ZovaMultiExpGt(field, {{a[0], e[0]}, {a[1], e[1]}, {a[2], e[2]}, {a[3], e[3]}}, a[1]), ZOVA_OK);
    EXPECT_EQ(Text(a[1]), Text(product));
  }
}

TEST_F(GroupsigMultiExp, TakesTwoToFourWholePowers) {
  const ZovaPower<PFECPoint> power = {params.g1, params.p12};
  const Owned<PFECPoint> r = ZovaFqPointCreate(params.g1_curve);
  // A single power is reported as a null argument, just like a missing base, while five are a bad
  // parameter.
  EXPECT_EQ(ZovaMultiExpG1(params.g1_curve, {power}, r), ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(ZovaMultiExpG1(params.g1_curve, {power, {nullptr, params.p12}}, r), ZOVA_E_NULL_ARGUMENT);
  EXPECT_EQ(ZovaMultiExpG1(params.g1_curve, {power, power, power, power, power}, r), ZOVA_E_BAD_PARAMETER);
}

}  // namespace
}  // namespace qiv::test
