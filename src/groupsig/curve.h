// A curve y^2 = x^3 + A·x + B over a field, its points, and the core operations on them. Coefficients and
// coordinates are in Montgomery form. A result may be one of the operands.
#pragma once

#include <concepts>
#include <cstdint>

#include "groupsig/prime_field.h"

namespace qiv {

inline constexpr int kPointCoordinates = 3;

template <typename Field>
struct Curve {
  static constexpr bool kOverPrimeField = std::same_as<Field, PrimeField>;
  static constexpr uint32_t kId = kOverPrimeField ? 0x4B617384 : 0x4B617386;
  static constexpr uint32_t kPointId = kOverPrimeField ? 0x4B617385 : 0x4B617387;

  int OrderLength() const { return WordsForBits(order_bits); }

  uint32_t id;
  const Field* field;
  uint32_t cofactor;
  int order_bits;
  int point_length;
  Word* a;
  Word* b;
  Word* generator;  // X, Y, Z; Z is zero until the generator is set, and then one
  Word* order;
  mutable ScratchPool pool;  // of points
};

// The flags of a point. Bit 1 says that it is finite, bit 0 that Z is known to be one.
enum class PointForm : uint32_t { Infinity = 0, Jacobian = 2, Affine = 3 };

// (X, Y, Z) stands for the point (X/Z^2, Y/Z^3). Z is zero at infinity and nowhere else.
template <typename Field>
struct CurvePoint {
  bool IsInfinity() const { return flags == PointForm::Infinity; }
  bool IsAffine() const { return flags == PointForm::Affine; }

  Word* X() const { return coordinates; }
  Word* Y() const { return coordinates + length; }
  Word* Z() const { return coordinates + 2 * length; }

  uint32_t id;
  PointForm flags;
  int length;  // of one coordinate
  Word* coordinates;
};

template <typename Field>
struct CurveCore {
  using Point = CurvePoint<Field>;

  // Makes `p` a view of three coordinates that lie elsewhere.
  static void Init(Point& p, Word* coordinates, PointForm flags, const Curve<Field>& curve);

  // A point in a buffer of the curve's pool, which `scratch` must be drawing on.
  static Point Take(Scratch& scratch, const Curve<Field>& curve);

  // A view of the curve's own generator.
  static Point Generator(const Curve<Field>& curve);

  static void Copy(const Point& source, Point& destination, int length);
  static void SetInfinity(Point& p, int length);

  // From and to plain coordinates. Either output may be null; at infinity nothing is written and the answer
  // is false.
  static void SetAffine(const Word* x, const Word* y, Point& p, const Curve<Field>& curve);
  static bool ToAffine(const Point& p, Word* x, Word* y, const Curve<Field>& curve);

  // The same finite point with Z = 1.
  static void Normalise(const Point& p, Point& r, const Curve<Field>& curve);

  static bool Equal(const Point& p, const Point& q, const Curve<Field>& curve);
  static bool IsOnCurve(const Point& p, const Curve<Field>& curve);

  // The projective formulas of IEEE 1363-2000, A.10. The scalar may have any length.
  static void Neg(const Point& p, Point& r, const Curve<Field>& curve);
  static void Double(const Point& p, Point& r, const Curve<Field>& curve);
  static void Add(const Point& p, const Point& q, Point& r, const Curve<Field>& curve);
  static void Mul(const Point& p, const Word* scalar, int length, Point& r, const Curve<Field>& curve);
};

}  // namespace qiv
