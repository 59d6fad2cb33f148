// Curves and points in tests. A point is written "x,y" in hexadecimal.
#pragma once

#include <functional>
#include <string>

#include "crypto/ec_curve.h"
#include "crypto/number.h"

namespace qiv::test {

struct StandardCurve {
  EcStandardCurveId id;
  int bits;
  // This is OpenSSL's short name, by which the reference tests look the curve up, so P-256 is
  // prime256v1 here. It also ends the names of parameterised tests, which allow only letters,
  // digits and underscores.
  const char* name;
  const EcPointMethods* (*methods)();
};

// The entries must follow the ids without a gap, because a curve is found at the index id -
// EC_CURVE_SECP112R1.
inline constexpr StandardCurve kStandardCurves[] = {
    {EC_CURVE_SECP112R1, 112, "secp112r1", EcGenericMethods},
    {EC_CURVE_SECP112R2, 112, "secp112r2", EcGenericMethods},
    {EC_CURVE_SECP128R1, 128, "secp128r1", EcP128Methods},
    {EC_CURVE_SECP128R2, 128, "secp128r2", EcP128Methods},
    {EC_CURVE_SECP160R1, 160, "secp160r1", EcGenericMethods},
    {EC_CURVE_SECP160R2, 160, "secp160r2", EcGenericMethods},
    {EC_CURVE_SECP192R1, 192, "prime192v1", EcP192Methods},
    {EC_CURVE_SECP224R1, 224, "secp224r1", EcP224Methods},
    {EC_CURVE_SECP256R1, 256, "prime256v1", EcP256Methods},
    {EC_CURVE_SECP384R1, 384, "secp384r1", EcP384Methods},
    {EC_CURVE_SECP521R1, 521, "secp521r1", EcP521Methods},
};

using Point = ContextBuffer<EcPoint>;

// Being const protects the handle and not the context behind it: tests set keys, and even another
// curve, through a const Curve.
class Curve : public ContextBuffer<EcCurve> {
 public:
  explicit Curve(int bits);  // not set yet
  explicit Curve(EcStandardCurveId id);

  // The same curve as an arbitrary one, so with the generic methods.
  Curve Generic() const;

  // An order can be one bit longer than the field. That of secp160r1 has 161 bits and needs six
  // words where a coordinate needs five.
  Number NewScalar() const { return Number(WordsForBits(m_bits + 1)); }
  Point NewPoint() const;
  Point NewPoint(const std::string& x, const std::string& y) const;
  // The multiplier is hexadecimal and may be zero or negative.
  Point Multiple(const std::string& k) const;  // of the generator

  std::string Hex(Context<const EcPoint> point) const;
  EcResult Check(Context<const EcPoint> point) const;
  EcResult Compare(Context<const EcPoint> p, Context<const EcPoint> q) const;

 private:
  // The size that the context was made for, which stays the same when a shorter curve is set in it
  // later.
  int m_bits;
};

void ForEachStandardCurve(const std::function<void(const Curve&)>& check);

}  // namespace qiv::test
