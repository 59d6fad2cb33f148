// Arithmetic modulo m on word arrays that all have the modulus's length n, leading zeros included. Operands
// are below m, and the result may be an operand. No branch depends on their values. Moduli of up to 544 bits
// have an unrolled kernel each.
#pragma once

#include "crypto/words.h"

namespace qiv {

void WordsModAdd(const Word* a, const Word* b, Word* r, const Word* m, int n);
void WordsModSub(const Word* a, const Word* b, Word* r, const Word* m, int n);

// r = a * b / R mod m, where R = 2^(32n), m is odd and `m_inverse` is -1/m mod 2^32. One operand may be as
// large as R - 1. `work` holds 2n words.
void WordsMontgomeryMul(const Word* a, const Word* b, Word* r, const Word* m, int n, Word m_inverse,
                        Word* work);

// The same for operands of any lengths with na + nb <= 2nm. Writes all nm words of `r` and its trimmed
// length.
void MontgomeryMulCore(const Word* a, int na, const Word* b, int nb, const Word* m, int nm, Word* r,
                       int* r_length, const Word* m_inverse, Word* work, Word* reserved = nullptr);

// r = t / R mod m for the 2n words `t`, which are below m * R and are destroyed.
void MontgomeryReduce(Word* r, Word* t, const Word* m, int n, Word m_inverse);

// r = `if_set` when `flag` is 1, `if_clear` when it is 0.
void WordsSelect(Word flag, const Word* if_set, const Word* if_clear, Word* r, int n);

}  // namespace qiv
