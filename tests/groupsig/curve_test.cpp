#include <optional>
#include <set>
#include <utility>

#include "helpers.h"
#include "support/context_buffer.h"

namespace qiv::test {
namespace {

// y^2 = x^3 + x + 1 over GF(23) has 28 points, one of them of order 2. (5, 4) generates the subgroup of
// order 7.
constexpr Word kQ = 23;
constexpr Word kOrder = 7;
constexpr Word kCofactor = 4;

// Nothing stands for the point at infinity.
using Affine = std::optional<std::pair<Word, Word>>;

std::vector<Affine> AllPoints() {
  std::vector<Affine> points = {std::nullopt};
  for (Word x = 0; x < kQ; ++x) {
    for (Word y = 0; y < kQ; ++y) {
      if (y * y % kQ == (x * x * x + x + 1) % kQ) points.push_back({{x, y}});
    }
  }
  return points;
}

// By chord and tangent, with the slope found by trying them all.
Affine Sum(Affine p, Affine q) {
  if (!p || !q) return p ? p : q;
  const auto [x1, y1] = *p;
  const auto [x2, y2] = *q;
  if (x1 == x2 && (y1 + y2) % kQ == 0) return std::nullopt;
  const Word rise = p == q ? 3 * x1 * x1 + 1 : kQ + y2 - y1;
  const Word run = p == q ? 2 * y1 : kQ + x2 - x1;
  Word slope = 0;
  while (slope * run % kQ != rise % kQ) ++slope;
  const Word x = (slope * slope + 2 * kQ - x1 - x2) % kQ;
  return {{x, (slope * (kQ + x1 - x) + kQ - y1) % kQ}};
}

Affine Multiple(Affine p, Word k) {
  Affine sum;
  while (k-- > 0) sum = Sum(sum, p);
  return sum;
}

class GroupsigCurve : public testing::Test {
 protected:
  using Point = ContextBuffer<PFECPoint>;

  GroupsigCurve() {
    ECPFieldInit(curve, Element(1), Element(1), Element(5), Element(4), &kOrder, 1, kCofactor, field);
  }

  Owned<PFElement> Element(Word value) const { return ZovaFqElementCreate(&value, 1, field); }

  // With a Z other than 1 the point is not marked affine.
  Point Make(Affine affine, Word z = 1) const {
    Point p(PFECPointContextSize, curve.Get());
    PFECPointInit(p, nullptr, nullptr, curve);
    if (!affine) return p;
    PFECPointSet(Element(affine->first * z * z), Element(affine->second * z * z * z), p, curve);
    if (z != 1) {
      PFEncodeCore(&z, p->Z(), *field);
      p->flags = PointForm::Jacobian;
    }
    return p;
  }

  Affine Value(const Point& p) const {
    constexpr Word kUntouched = 8;  // no point has this x
    const Owned<PFElement> x = Element(kUntouched);
    const Owned<PFElement> y = Element(0);
    PFECPointGet(p, x, y, curve);
    return *x->value == kUntouched ? Affine() : Affine({*x->value, *y->value});
  }

  EcResult Check(const Point& p) const {
    EcResult result = EC_BAD_ORDER;
    PFECPointCheck(p, &result, curve);
    return result;
  }

  EcResult Validate() const {
    EcResult result = EC_INVALID_SIGNATURE;
    ECPFieldValidate(curve, &result);
    return result;
  }

  const Owned<PrimeField> field = ZovaFqFieldCreate(&kQ, 5);
  const ContextBuffer<ECPField> curve{ECPFieldContextSize, field.get()};
};

TEST_F(GroupsigCurve, AddsAndComparesEveryPairOfPointsInEveryForm) {
  for (const Affine& p : AllPoints()) {
    for (const Affine& q : AllPoints()) {
      for (const auto& [pz, qz] : {std::pair(1, 1), {1, 5}, {3, 1}, {3, 5}}) {
        const Point left = Make(p, pz);
        const Point right = Make(q, qz);
        CompareResult comparison{};
        PFECPointCompare(left, right, &comparison, curve);
        ASSERT_EQ(comparison, p == q ? CompareResult::Equal : CompareResult::Different);

        PFECPointAdd(left, Make(q, qz), left, curve);
        PFECPointAdd(Make(p, pz), right, right, curve);
        ASSERT_EQ(Value(left), Sum(p, q));
        ASSERT_EQ(Value(right), Sum(p, q));
      }
    }
  }
}

TEST_F(GroupsigCurve, MultipliesAndNegatesEveryPoint) {
  for (const Affine& p : AllPoints()) {
    for (Word k = 0; k < 60; ++k) {
      const Point r = Make(p, 1 + k % 2);
      PFECPointMul(r, &k, 1, r, curve);
      ASSERT_EQ(Value(r), Multiple(p, k));
    }
    const Point r = Make(p, 2);
    PFECPointNeg(r, r, curve);
    ASSERT_EQ(Value(r), Multiple(p, 27));
  }
}

TEST_F(GroupsigCurve, TakesScalarsOfAnyLength) {
  // Three times these patterns carries through every word.
  for (const Word pattern : {0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu}) {
    Words k(50, pattern);
    ++k.front();
    k.push_back(0);
    uint64_t reduced = 0;
    for (auto word = k.rbegin(); word != k.rend(); ++word) reduced = (reduced << kWordBits | *word) % 28;

    const Point r = Make({{3, 10}});
    PFECPointMul(r, k.data(), Length(k), r, curve);
    EXPECT_EQ(Value(r), Multiple({{3, 10}}, static_cast<Word>(reduced)));
  }
}

// The point of order 2 is the hard one: its double has Z = 0, as the multiples of a valid point end up
// having.
TEST_F(GroupsigCurve, AcceptsExactlyThePointsOfTheSubgroup) {
  for (const Affine& p : AllPoints()) {
    if (!p) continue;
    const EcResult expected = Multiple(p, kOrder) ? EC_POINT_OUT_OF_GROUP : EC_VALID;
    EXPECT_EQ(Check(Make(p)), expected) << p->first;
    EXPECT_EQ(Check(Make(p, 9)), expected) << p->first;
  }
  EXPECT_EQ(Check(Make(std::nullopt)), EC_POINT_AT_INFINITY);
  EXPECT_EQ(Check(Make({{5, 5}})), EC_POINT_NOT_ON_CURVE);
  EXPECT_EQ(Check(Make({{5, 5}}, 9)), EC_POINT_NOT_ON_CURVE);
}

TEST_F(GroupsigCurve, DrawsRandomPointsFromTheSubgroup) {
  std::mt19937 engine;
  std::set<Affine> drawn;
  for (int round = 0; round < 100; ++round) {
    const Point p = Make(std::nullopt);
    PFECPointSetRandom(p, curve, DrawFromEngine, &engine);
    EXPECT_EQ(Multiple(Value(p), kOrder), std::nullopt);
    drawn.insert(Value(p));
  }
  EXPECT_GT(drawn.size(), 3u);
}

TEST_F(GroupsigCurve, ValidationNamesTheFirstFault) {
  EXPECT_EQ(Validate(), EC_VALID);
  ECPFieldSet(nullptr, nullptr, nullptr, nullptr, Words{5, 0}.data(), 2, 0, curve);
  EXPECT_EQ(Validate(), EC_BAD_ORDER);
  ECPFieldSet(nullptr, nullptr, Element(5), Element(5), nullptr, 0, 0, curve);
  EXPECT_EQ(Validate(), EC_POINT_NOT_ON_CURVE);
  ECPFieldInit(curve, Element(1), Element(1), Element(5), nullptr, &kOrder, 1, 0, field);
  EXPECT_EQ(Validate(), EC_POINT_AT_INFINITY);
  ECPFieldSet(Element(kQ - 3), Element(2), nullptr, nullptr, nullptr, 0, 0, curve);
  EXPECT_EQ(Validate(), EC_ZERO_DISCRIMINANT);
}

TEST_F(GroupsigCurve, SetReplacesOnlyWhatIsGivenAndNothingForAnOverlongOrder) {
  EXPECT_EQ(ECPFieldSet(nullptr, Element(9), Element(2), nullptr, nullptr, 0, 0, curve), CRYPTO_OK);
  EXPECT_EQ(ECPFieldSet(Element(2), nullptr, nullptr, nullptr, Words{1, 1}.data(), 2, 3, curve),
            CRYPTO_E_BAD_ARGUMENT);

  const Owned<PFElement> a = Element(0), b = Element(0), x = Element(0), y = Element(0);
  const Word* order = nullptr;
  int order_length = 0;
  uint32_t cofactor = 0;
  ECPFieldGet(curve, nullptr, nullptr, a, b, x, y, &order, &order_length, &cofactor);
  EXPECT_EQ((Words{*a->value, *b->value, *x->value, *y->value, cofactor}), (Words{1, 9, 5, 4, kCofactor}));
  EXPECT_EQ(Words(order, order + order_length), Words{kOrder});
}

// Eight points of X, Y and Z, one behind the other.
TEST_F(GroupsigCurve, ItsPoolIsAStackOfEightPoints) {
  ExpectStackOfBuffers(8, 3, ECPFieldPoolTake, ECPFieldPoolRelease, *curve.Get());
}

using GroupsigTwist = SchemeTest;

TEST_F(GroupsigTwist, ObeysTheGroupLaw) {
  const Owned<ECFField>& curve = params.g2_curve;
  const Owned<PFXECPoint> p = RandomTwistPoint();
  const Owned<PFXECPoint> sum = ZovaFq3PointCreate(curve);
  const Owned<PFXECPoint> product = ZovaFq3PointCreate(curve);
  CompareResult comparison{};
  for (Word k = 1; k <= 4; ++k) {
    PFXECPointAdd(sum, p, sum, curve);
    PFXECPointCompare(sum, product, &comparison, curve);
    EXPECT_EQ(comparison, CompareResult::Different);
    PFXECPointMul(p, &k, 1, product, curve);
    PFXECPointCompare(sum, product, &comparison, curve);
    EXPECT_EQ(comparison, CompareResult::Equal);
    EXPECT_EQ(Text(sum), Text(product));
  }

  // A Jacobian point, an affine one and infinity.
  const Owned<PFXECPoint> infinity = ZovaFq3PointCreate(curve);
  const Owned<PFXECPoint> copy = ZovaFq3PointCreate(curve);
  for (const PFXECPoint* point : {sum.get(), params.g2.get(), infinity.get()}) {
    PFXECPointCopy(point, copy, curve);
    EXPECT_EQ(copy->flags, point->flags);
    PFXECPointCompare(copy, point, &comparison, curve);
    EXPECT_EQ(comparison, CompareResult::Equal);
  }

  ExpectStackOfBuffers(8, 3 * kFq3Words, ECFFieldPoolTake, ECFFieldPoolRelease, *curve);

  EcResult result{};
  PFXECPointNeg(sum, sum, curve);
  PFXECPointAdd(sum, product, sum, curve);
  PFXECPointCheck(sum, &result, curve);
  EXPECT_EQ(result, EC_POINT_AT_INFINITY);
}

// The same curve, laid out in junk without an order, and then given one.
TEST_F(GroupsigTwist, StartsWithoutAnOrderOfItsOwn) {
  const FiniteField* const field = params.q12_cubed_field.get();
  const Owned<PFXElement> a = ZovaFq3ElementCreate(field, nullptr, 0);
  const Owned<PFXElement> b = ZovaFq3ElementCreate(field, nullptr, 0);
  const Owned<PFXElement> x = ZovaFq3ElementCreate(field, nullptr, 0);
  const Owned<PFXElement> y = ZovaFq3ElementCreate(field, nullptr, 0);
  ECFFieldGet(params.g2_curve, nullptr, nullptr, a, b, x, y, nullptr, nullptr, nullptr);

  const ContextBuffer<ECFField> curve(ECFFieldContextSize, field);
  EXPECT_EQ(ECFFieldInit(curve, a, b, x, y, nullptr, 0, 0, field), CRYPTO_OK);
  const FiniteField* got_field = nullptr;
  int length = 0;
  const Word* order = nullptr;
  int order_length = 0;
  uint32_t cofactor = 1;
  ECFFieldGet(curve, &got_field, &length, nullptr, nullptr, nullptr, nullptr, &order, &order_length,
              &cofactor);
  EXPECT_EQ(got_field, field);
  EXPECT_EQ(length, kFq3Words);
  EXPECT_EQ(Words(order, order + order_length), Words(kFq3Words));
  EXPECT_EQ(cofactor, 0u);

  EcResult result = EC_BAD_ORDER;
  EXPECT_EQ(ECFFieldSet(nullptr, nullptr, nullptr, nullptr, params.order_g2.data(), kFq3Words, 1, curve),
            CRYPTO_OK);
  ECFFieldValidate(curve, &result);
  EXPECT_EQ(result, EC_VALID);
}

}  // namespace
}  // namespace qiv::test
