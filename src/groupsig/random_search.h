// Random values that are not below a bound. After ZOVA_E_TRIES_EXHAUSTED the result is the last value drawn.
#pragma once

#include "crypto/big_num.h"
#include "groupsig/prime_element.h"
#include "groupsig/status.h"

namespace qiv {

// The bound is taken modulo q. The callback's status is not looked at.
ZovaStatus ZovaRandomFqElement(Context<PFElement> r, const Word* bound, int bound_length,
                               Context<const PrimeField> field, RandomCallback callback, void* param);

// Draws 256 bits, for which `r` must have room, and reduces them. A failing callback gives ZOVA_E_FAILED.
ZovaStatus ZovaRandomBigNum(Context<BigNum> r, Context<const BigNum> modulus, Context<const BigNum> bound,
                            RandomCallback callback, void* param);

}  // namespace qiv
