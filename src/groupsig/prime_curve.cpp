#include "groupsig/prime_curve.h"

namespace qiv {

CryptoStatus PFECPointSetRandom(Context<PFECPoint> p, Context<const ECPField> curve, RandomCallback callback,
                                void* param) {
  const Calculator f(*curve->field);
  Word* const x = p->X();
  Word* const y = p->Y();
  do {
    // A uniform value is as uniform when it is read as a Montgomery form.
    PFRandomCore(x, *curve->field, callback, param);
    f.Square(x, y);
    f.Add(y, curve->a, y);
    f.Mul(x, y, y);
    f.Add(y, curve->b, y);
  } while (!PFTonelliShanksCore(y, y, *curve->field));

  f.SetOne(p->Z());
  p->flags = PointForm::Affine;
  return PFECPointMul(p, &curve->cofactor, 1, p, curve);
}

}  // namespace qiv
