/*
 * The outer layer of the curves: it lays out curve and point contexts in memory that it is given,
 * turns plain field elements into Montgomery form and back, and leaves the arithmetic to
 * CurveCore. The size functions must count the same words that Init and PointInit take. A curve is
 * set up first, and its points then take their lengths from it. Init clears the parameters and
 * ends in Set, which can also replace single ones later. Verdicts on a curve or point go to an
 * EcResult, while the status stays CRYPTO_OK.
 */
#include "groupsig/curve_ops.h"

#include "groupsig/finite_field.h"

namespace qiv {
namespace {

// Classify holds one point while Mul takes two more, so at least three must be there at once.
constexpr int kPoolPoints = 8;

// By Hasse's theorem a curve has at most one bit more of points than its field has of elements.
int OrderRoomBits(const PrimeField& field) {
  return PrimeFieldBits(field) + 1;
}

// Counts whole words, so that an order may fill as many words as an element does.
int OrderRoomBits(const FiniteField& field) {
  return field.element_length * kWordBits;
}

// The words of A, B, the generator and the order.
template <typename Field>
int ParameterWords(const Field& field) {
  // For a 256-bit prime and 32-bit words this is 5 * 8 words, and 9 more for an order of up to 257
  // bits: 49.
  return (2 + kPointCoordinates) * field.element_length + WordsForBits(OrderRoomBits(field));
}

// Whether 4A^3 + 27B^2 is zero.
template <typename Field>
bool IsSingular(const Curve<Field>& curve) {
  // Computes 3·(3B)^2 + (2A)^2·A. Zero is zero in Montgomery form too, so nothing needs decoding.
  Calculator f(*curve.field);
  Word* const sum = f.Take();
  Word* const t = f.Take();
  f.Thrice(curve.b, t);
  f.Square(t, t);
  f.Thrice(t, sum);
  f.Twice(curve.a, t);
  f.Square(t, t);
  f.Mul(t, curve.a, t);
  f.Add(sum, t, sum);
  return f.IsZero(sum);
}

template <typename Field>
EcResult Classify(const CurvePoint<Field>& p, const Curve<Field>& curve) {
  // Looks at Z itself and not at the flag. A generator that was not yet set ends here.
  if (Calculator(*curve.field).IsZero(p.Z())) return EC_POINT_AT_INFINITY;
  // Must come before the multiplication: the formulas of CurveCore use A but not B, so they would
  // work just as smoothly on a point of another curve.
  if (!CurveCore<Field>::IsOnCurve(p, curve)) return EC_POINT_NOT_ON_CURVE;

  Scratch scratch(curve.pool);
  CurvePoint<Field> multiple = CurveCore<Field>::Take(scratch, curve);
  // The order times a point of the group is infinity; any other result means that the point lies
  // outside it.
  CurveCore<Field>::Mul(p, curve.order, curve.OrderLength(), multiple, curve);
  return multiple.IsInfinity() ? EC_VALID : EC_POINT_OUT_OF_GROUP;
}

}  // namespace

template <typename Field>
CryptoStatus CurveOps<Field>::ContextSize(Context<const Field> field, uint32_t* size) {
  // With elements of 8 words the pool takes 8 * 3 * 8 = 192 words, on top of the parameters.
  const int pool_words = kPoolPoints * kPointCoordinates * field->element_length;
  *size = SizeWithWords<Curve<Field>>(ParameterWords(*field) + pool_words);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::Init(CurveOut curve, ElementIn a, ElementIn b, ElementIn x, ElementIn y,
                                   const Word* order, int order_length, uint32_t cofactor,
                                   Context<const Field> field) {
  const int point_length = kPointCoordinates * field->element_length;
  // Until an order is set, the full room counts as its length.
  const int order_bits = OrderRoomBits(*field);
  // The words are handed out in the order of the calls, which must stay as it is for the clearing
  // below.
  ContextLayout layout(curve.Get());
  *curve = {
      .id = Curve<Field>::kId,
      .field = field,
      .cofactor = 0,
      .order_bits = order_bits,
      .point_length = point_length,
      .a = TakeWords(layout, field->element_length),
      .b = TakeWords(layout, field->element_length),
      .generator = TakeWords(layout, point_length),
      .order = TakeWords(layout, WordsForBits(order_bits)),
      .pool = {TakeWords(layout, kPoolPoints * point_length), kPoolPoints, point_length},
  };
  // Clears A, B, the generator and the order in one run, which relies on their lying next to each
  // other from `a` on. A generator with Z = 0 counts as not set. The pool is left as it is.
  std::fill_n(curve->a, ParameterWords(*field), 0);
  return Set(a, b, x, y, order, order_length, cofactor, curve);
}

// A null pointer or a zero length or cofactor leaves the old value in place, so one parameter can
// be changed alone. The order is tested first, so a refusal changes nothing.
template <typename Field>
CryptoStatus CurveOps<Field>::Set(ElementIn a, ElementIn b, ElementIn x, ElementIn y, const Word* order,
                                  int order_length, uint32_t cofactor, CurveOut curve) {
  if (order && order_length != 0) {
    // Leading zero words do not count: nine words of which the top one is zero may still give 256
    // bits, and OrderLength is then 8.
    const int bits = WordsHighestSetBit(order, order_length) + 1;
    // Taken from the field and not from the present order, so a short order can later give way to
    // a longer one.
    const int room = WordsForBits(OrderRoomBits(*curve->field));
    if (WordsForBits(bits) > room) return CRYPTO_E_BAD_ARGUMENT;
    CopyToFit(order, order_length, curve->order, room);
    curve->order_bits = bits;
  }
  if (cofactor != 0) curve->cofactor = cofactor;

  const Calculator f(*curve->field);
  if (a) f.Encode(a->value, curve->a);
  if (b) f.Encode(b->value, curve->b);
  // One coordinate alone is ignored.
  if (x && y) {
    // A view of the curve's own words, so SetAffine writes straight into the curve. The flag it
    // sets is lost with the view; the Z of one is what stays.
    CurvePoint<Field> generator = CurveCore<Field>::Generator(*curve);
    CurveCore<Field>::SetAffine(x->value, y->value, generator, *curve);
  }
  return CRYPTO_OK;
}

// The field and the order are returned as pointers into the curve's data and not as copies, while
// the coordinates are decoded into the caller's elements.
template <typename Field>
CryptoStatus CurveOps<Field>::Get(CurveIn curve, const Field** field, int* element_length, ElementOut a,
                                  ElementOut b, ElementOut x, ElementOut y, const Word** order,
                                  int* order_length, uint32_t* cofactor) {
  const Calculator f(*curve->field);
  const CurvePoint<Field> generator = CurveCore<Field>::Generator(*curve);
  if (a) f.Decode(curve->a, a->value);
  if (b) f.Decode(curve->b, b->value);
  // No division by Z is needed, because a generator that is set has Z = 1. One that is not set
  // reads as zero.
  if (x) f.Decode(generator.X(), x->value);
  if (y) f.Decode(generator.Y(), y->value);
  StoreIfWanted(field, curve->field);
  StoreIfWanted(element_length, curve->field->element_length);
  StoreIfWanted(order, curve->order);
  StoreIfWanted(order_length, curve->OrderLength());
  StoreIfWanted(cofactor, curve->cofactor);
  return CRYPTO_OK;
}

// The discriminant is tested first, since the group law needs a curve without singular points.
template <typename Field>
CryptoStatus CurveOps<Field>::Validate(CurveIn curve, EcResult* result) {
  if (IsSingular(*curve)) {
    *result = EC_ZERO_DISCRIMINANT;
    return CRYPTO_OK;
  }
  // A generator on the curve that the order does not take to infinity speaks against the order, so
  // the verdict is renamed. The others pass unchanged, such as EC_POINT_AT_INFINITY for a
  // generator that was not set.
  const EcResult generator = Classify(CurveCore<Field>::Generator(*curve), *curve);
  *result = generator == EC_POINT_OUT_OF_GROUP ? EC_BAD_ORDER : generator;
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointContextSize(CurveIn curve, uint32_t* size) {
  *size = SizeWithWords<CurvePoint<Field>>(curve->point_length);
  return CRYPTO_OK;
}

// The buffer is attached before any value is written. Unless both coordinates are given, the point
// starts at infinity.
template <typename Field>
CryptoStatus CurveOps<Field>::PointInit(PointOut p, ElementIn x, ElementIn y, CurveIn curve) {
  ContextLayout layout(p.Get());
  CurveCore<Field>::Init(*p, TakeWords(layout, curve->point_length), PointForm::Infinity, *curve);
  return x && y ? PointSet(x, y, p, curve) : PointSetInfinity(p, curve);
}

// Stores the coordinates without testing them against the curve; PointCheck gives that answer.
template <typename Field>
CryptoStatus CurveOps<Field>::PointSet(ElementIn x, ElementIn y, PointOut p, CurveIn curve) {
  CurveCore<Field>::SetAffine(x->value, y->value, *p, *curve);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointSetInfinity(PointOut p, CurveIn curve) {
  CurveCore<Field>::SetInfinity(*p, curve->field->element_length);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointCopy(PointIn source, PointOut destination, CurveIn curve) {
  CurveCore<Field>::Copy(*source, *destination, curve->field->element_length);
  return CRYPTO_OK;
}

// At infinity there are no coordinates: x and y then keep what they held, and the status is still
// CRYPTO_OK.
template <typename Field>
CryptoStatus CurveOps<Field>::PointGet(PointIn p, ElementOut x, ElementOut y, CurveIn curve) {
  CurveCore<Field>::ToAffine(*p, x ? x->value : nullptr, y ? y->value : nullptr, *curve);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointCompare(PointIn p, PointIn q, CompareResult* result, CurveIn curve) {
  *result = CurveCore<Field>::Equal(*p, *q, *curve) ? CompareResult::Equal : CompareResult::Different;
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointCheck(PointIn p, EcResult* result, CurveIn curve) {
  *result = Classify(*p, *curve);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointNeg(PointIn p, PointOut r, CurveIn curve) {
  CurveCore<Field>::Neg(*p, *r, *curve);
  return CRYPTO_OK;
}

template <typename Field>
CryptoStatus CurveOps<Field>::PointAdd(PointIn p, PointIn q, PointOut r, CurveIn curve) {
  CurveCore<Field>::Add(*p, *q, *r, *curve);
  return CRYPTO_OK;
}

// The scalar is used as it stands, without reduction by the order. Zero gives infinity.
template <typename Field>
CryptoStatus CurveOps<Field>::PointMul(PointIn p, const Word* scalar, int length, PointOut r, CurveIn curve) {
  CurveCore<Field>::Mul(*p, scalar, length, *r, *curve);
  return CRYPTO_OK;
}

template struct CurveOps<PrimeField>;
template struct CurveOps<FiniteField>;

}  // namespace qiv
