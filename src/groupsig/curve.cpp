/*
 * Point arithmetic in Jacobian coordinates, written once over Calculator and instantiated for two
 * kinds of field. Add deals with infinity, then leaves the sum to AddDistinct, or to Double when
 * the operands are equal; Mul is a chain of both. These steps avoid the costly field inversion,
 * which is left to Normalise, used by ToAffine and Mul. The flags choose the shortcuts, so they
 * must agree with Z at every step. Temporary points come from the curve's pool and temporary
 * elements from the Calculator.
 */
#include "groupsig/curve.h"

#include <utility>

#include "groupsig/finite_field.h"

namespace qiv {
namespace {

// The X and Y of `p`, times Z^2 and Z^3 of `other`. Two points treated so have a common denominator.
template <typename Field>
void CrossMultiply(const CurvePoint<Field>& p, const CurvePoint<Field>& other, Word* x, Word* y,
                   const Calculator<Field>& f) {
  // Z is one, so both factors are one and four multiplications are saved.
  if (other.IsAffine()) {
    f.Copy(p.X(), x);
    f.Copy(p.Y(), y);
    return;
  }
  // `y` first holds Z^2, then Z^3, and only at the end the result. The outputs must therefore not
  // overlap the coordinates of either point.
  f.Square(other.Z(), y);
  f.Mul(p.X(), y, x);
  f.Mul(other.Z(), y, y);
  f.Mul(p.Y(), y, y);
}

// Adds two finite points, unless they are equal: then it writes nothing and answers false.
template <typename Field>
bool AddDistinct(const CurvePoint<Field>& p, const CurvePoint<Field>& q, CurvePoint<Field>& r,
                 const Field& field) {
  Calculator f(field);
  Word* const x_sum = f.Take();
  Word* const y_sum = f.Take();
  Word* const dx = f.Take();
  Word* const dy = f.Take();
  Word* const t = f.Take();
  Word* const u = f.Take();

  // From here x_sum and y_sum hold the first point and t and u the second, all over the common
  // denominator. They become sums only after the differences are taken.
  CrossMultiply(p, q, x_sum, y_sum, f);
  CrossMultiply(q, p, t, u, f);
  f.Sub(x_sum, t, dx);
  f.Sub(y_sum, u, dy);
  // Equal X leaves two cases. With equal Y the points are the same and the formula below would
  // give 0/0, so the caller must double; otherwise they are opposite and their sum is infinity.
  if (f.IsZero(dx)) {
    if (f.IsZero(dy)) return false;
    CurveCore<Field>::SetInfinity(r, r.length);
    return true;
  }
  f.Add(x_sum, t, x_sum);
  f.Add(y_sum, u, y_sum);

  // Z' = Z1·Z2·dx
  f.Copy(dx, t);
  if (!p.IsAffine()) f.Mul(t, p.Z(), t);
  if (!q.IsAffine()) f.Mul(t, q.Z(), t);
  // The first write to r on this path. All that is needed of p and q is by now in scratch
  // elements, which is why r may be either of them.
  f.Copy(t, r.Z());

  // X' = dy^2 - x_sum·dx^2
  f.Square(dx, t);
  f.Mul(x_sum, t, u);
  f.Square(dy, r.X());
  f.Sub(r.X(), u, r.X());

  // Y' = ((x_sum·dx^2 - 2X')·dy - y_sum·dx^3) / 2
  f.Sub(u, r.X(), u);
  f.Sub(u, r.X(), u);
  f.Mul(u, dy, u);
  f.Mul(t, dx, t);
  f.Mul(t, y_sum, t);
  f.Sub(u, t, u);
  // The sums of both X and both Y stand in for single values, which doubles Y'; this takes the
  // factor out again.
  f.Halve(u, r.Y());

  r.flags = PointForm::Jacobian;
  return true;
}

// Word `index` of k and of 3k; k counts as zero beyond its length. Working 3k out afresh for every word costs
// nothing beside 32 doublings, and needs no buffer that could limit the scalar.
std::pair<Word, Word> WordOfScalarAndTriple(const Word* k, int length, int index) {
  Word word = 0;
  DoubleWord triple = 0;
  for (int i = 0; i <= index; ++i) {
    word = i < length ? k[i] : 0;
    triple = (triple >> kWordBits) + DoubleWord{3} * word;
  }
  return {word, static_cast<Word>(triple)};
}

}  // namespace

template <typename Field>
void CurveCore<Field>::Init(Point& p, Word* coordinates, PointForm flags, const Curve<Field>& curve) {
  p = {.id = curve.kPointId,
       .flags = flags,
       .length = curve.field->element_length,
       .coordinates = coordinates};
}

// The words belong to `scratch`, so the point must not outlive it. It starts at infinity, because
// the buffer may still hold an earlier value.
template <typename Field>
CurvePoint<Field> CurveCore<Field>::Take(Scratch& scratch, const Curve<Field>& curve) {
  Point p;
  Init(p, scratch.Take(), PointForm::Infinity, curve);
  SetInfinity(p, p.length);
  return p;
}

template <typename Field>
CurvePoint<Field> CurveCore<Field>::Generator(const Curve<Field>& curve) {
  Point generator;
  Init(generator, curve.generator, PointForm::Affine, curve);
  // The flag is not stored in the curve, so it is worked out from Z at each call.
  if (Calculator(*curve.field).IsZero(generator.Z())) generator.flags = PointForm::Infinity;
  return generator;
}

// `length` is that of one coordinate. The destination keeps its own buffer, which must have room
// for three times as much.
template <typename Field>
void CurveCore<Field>::Copy(const Point& source, Point& destination, int length) {
  WordsCopy(source.coordinates, destination.coordinates, kPointCoordinates * length);
  destination.flags = source.flags;
}

// X and Y keep their old contents, so nobody may read them from a point at infinity.
template <typename Field>
void CurveCore<Field>::SetInfinity(Point& p, int length) {
  std::fill_n(p.Z(), length, 0);
  p.flags = PointForm::Infinity;
}

template <typename Field>
void CurveCore<Field>::SetAffine(const Word* x, const Word* y, Point& p, const Curve<Field>& curve) {
  const Calculator f(*curve.field);
  f.Encode(x, p.X());
  f.Encode(y, p.Y());
  f.SetOne(p.Z());
  p.flags = PointForm::Affine;
}

template <typename Field>
bool CurveCore<Field>::ToAffine(const Point& p, Word* x, Word* y, const Curve<Field>& curve) {
  // Z is zero here and has no inverse.
  if (p.IsInfinity()) return false;

  Scratch scratch(curve.pool);
  Point affine = Take(scratch, curve);
  Normalise(p, affine, curve);
  const Calculator f(*curve.field);
  if (x) f.Decode(affine.X(), x);
  if (y) f.Decode(affine.Y(), y);
  return true;
}

// The point must be finite. Copying first lets r be p and leaves the rest to work in place.
template <typename Field>
void CurveCore<Field>::Normalise(const Point& p, Point& r, const Curve<Field>& curve) {
  Copy(p, r, p.length);
  if (r.IsAffine()) return;

  Calculator f(*curve.field);
  f.Inverse(r.Z(), r.Z());
  Word* const power = f.Take();
  // With Z already inverted, `power` is Z^-2 for X and, multiplied once more, Z^-3 for Y.
  f.Square(r.Z(), power);
  f.Mul(r.X(), power, r.X());
  f.Mul(r.Z(), power, power);
  f.Mul(r.Y(), power, r.Y());
  f.SetOne(r.Z());
  r.flags = PointForm::Affine;
}

// Compares the points and not their representations: (X, Y, Z) and (4X, 8Y, 2Z) are equal, since
// X·(2Z)^2 = 4X·Z^2 and Y·(2Z)^3 = 8Y·Z^3.
template <typename Field>
bool CurveCore<Field>::Equal(const Point& p, const Point& q, const Curve<Field>& curve) {
  if (p.IsInfinity() || q.IsInfinity()) return p.IsInfinity() && q.IsInfinity();

  Calculator f(*curve.field);
  Word* const px = f.Take();
  Word* const py = f.Take();
  Word* const qx = f.Take();
  Word* const qy = f.Take();
  CrossMultiply(p, q, px, py, f);
  CrossMultiply(q, p, qx, qy, f);
  return f.Equal(px, qx) && f.Equal(py, qy);
}

// Y^2 = (X^2 + A·Z^4)·X + B·Z^6
template <typename Field>
bool CurveCore<Field>::IsOnCurve(const Point& p, const Curve<Field>& curve) {
  if (p.IsInfinity()) return true;

  Calculator f(*curve.field);
  Word* const a = f.Take();
  Word* const b = f.Take();
  Word* const t = f.Take();
  // Copies, because both are scaled in place below and the curve must keep its own.
  f.Copy(curve.a, a);
  f.Copy(curve.b, b);
  if (!p.IsAffine()) {
    f.Square(p.Z(), t);
    f.Mul(b, t, b);
    f.Square(t, t);
    f.Mul(a, t, a);
    // b already carries Z^2 and t is now Z^4, which together make Z^6.
    f.Mul(b, t, b);
  }
  f.Square(p.X(), t);
  f.Add(t, a, t);
  f.Mul(t, p.X(), t);
  f.Add(t, b, b);
  f.Square(p.Y(), t);
  return f.Equal(t, b);
}

template <typename Field>
void CurveCore<Field>::Neg(const Point& p, Point& r, const Curve<Field>& curve) {
  Copy(p, r, p.length);
  if (!r.IsInfinity()) Calculator(*curve.field).Neg(r.Y(), r.Y());
}

template <typename Field>
void CurveCore<Field>::Double(const Point& p, Point& r, const Curve<Field>& curve) {
  Calculator f(*curve.field);
  // A point of order 2 must not leave Z = 0 behind a finite flag: every later sum would keep that zero.
  if (p.IsInfinity() || f.IsZero(p.Y())) return SetInfinity(r, p.length);
  Word* const m = f.Take();
  Word* const s = f.Take();
  Word* const t = f.Take();

  // M = 3X^2 + A·Z^4
  f.Square(p.X(), t);
  f.Thrice(t, m);
  if (p.IsAffine()) {
    f.Add(m, curve.a, m);
  } else {
    f.Square(p.Z(), t);
    f.Square(t, t);
    f.Mul(t, curve.a, t);
    f.Add(m, t, m);
  }

  // Z' = 2Y·Z
  f.Twice(p.Y(), t);
  if (p.IsAffine()) {
    f.Copy(t, r.Z());
  } else {
    f.Mul(t, p.Z(), r.Z());
  }

  // X' = M^2 - 2S, where S = 4X·Y^2
  f.Square(t, t);
  // t is (2Y)^2 = 4Y^2, so one multiplication gives S.
  f.Mul(p.X(), t, s);
  // p.X was read for the last time just above, and p.Y and p.Z before r.Z was written, so r may be
  // p.
  f.Square(m, r.X());
  f.Sub(r.X(), s, r.X());
  f.Sub(r.X(), s, r.X());

  // Y' = M·(S - X') - 8Y^4
  f.Square(t, t);
  // t was 4Y^2 and its square is 16Y^4; half of that is the 8Y^4 wanted.
  f.Halve(t, t);
  f.Sub(s, r.X(), s);
  f.Mul(m, s, s);
  f.Sub(s, t, r.Y());

  r.flags = PointForm::Jacobian;
}

template <typename Field>
void CurveCore<Field>::Add(const Point& p, const Point& q, Point& r, const Curve<Field>& curve) {
  if (p.IsInfinity()) return Copy(q, r, q.length);
  if (q.IsInfinity()) return Copy(p, r, p.length);
  // AddDistinct has written nothing when it answers false, so p is still whole for Double even if
  // r is p or q.
  if (&p == &q || !AddDistinct(p, q, r, *curve.field)) Double(p, r, curve);
}

// The bits of 3k less those of k, without the lowest, are k in non-adjacent form: on average only every third
// digit is not zero.
template <typename Field>
void CurveCore<Field>::Mul(const Point& p, const Word* scalar, int length, Point& r,
                           const Curve<Field>& curve) {
  const int top_bit = WordsHighestSetBit(scalar, length);
  if (top_bit < 0 || p.IsInfinity()) return SetInfinity(r, p.length);
  if (top_bit == 0) return Copy(p, r, p.length);

  Scratch scratch(curve.pool);
  Point plus = Take(scratch, curve);
  Point minus = Take(scratch, curve);
  // Z = 1 makes each addition in the loop cheaper, which repays the single inversion.
  Normalise(p, plus, curve);
  Neg(plus, minus, curve);

  // Only now may r be overwritten, since it can be p, whose value has moved to `plus`.
  SetInfinity(r, p.length);
  // 3k is up to two bits longer than k and can reach into the next word, so the loop starts one
  // word above the top bit of k.
  for (int index = top_bit / kWordBits + 1; index >= 0; --index) {
    const auto [single, triple] = WordOfScalarAndTriple(scalar, length, index);
    // 3k - k is 2k; leaving out bit 0 halves it to k.
    const int lowest_bit = index == 0 ? 1 : 0;
    for (int bit = kWordBits - 1; bit >= lowest_bit; --bit) {
      Double(r, r, curve);
      const Word triple_bit = WordsBit(&triple, 1, bit);
      if (triple_bit != WordsBit(&single, 1, bit)) Add(r, triple_bit ? plus : minus, r, curve);
    }
  }
}

// The definitions are in this file alone, so other sources can link against these two fields and
// no others.
template struct CurveCore<PrimeField>;
template struct CurveCore<FiniteField>;

}  // namespace qiv
