#include "crypto/modular.h"

#include <array>
#include <utility>

#include "crypto/limbs.h"
#include "crypto/word_arithmetic.h"

namespace qiv {
namespace {

constexpr int kMaxKernelWords = 17;

template <size_t kWords>
void AddKernel(const Word* a, const Word* b, Word* r, const Word* m) {
  StoreLimbs<kWords>(LimbsModAdd(LoadLimbs<kWords>(a), LoadLimbs<kWords>(b), LoadLimbs<kWords>(m)), r);
}

template <size_t kWords>
void SubKernel(const Word* a, const Word* b, Word* r, const Word* m) {
  StoreLimbs<kWords>(LimbsModSub(LoadLimbs<kWords>(a), LoadLimbs<kWords>(b), LoadLimbs<kWords>(m)), r);
}

template <size_t N>
void ShiftUpOneWord(Limbs<N>& limbs) {
  for (size_t i = N - 1; i > 0; --i) limbs[i] = limbs[i] << kWordBits | limbs[i - 1] >> kWordBits;
  limbs[0] <<= kWordBits;
}

template <size_t kWords>
void MulKernel(const Word* a, const Word* b, Word* r, const Word* m, Word m_inverse) {
  const LimbsFor<kWords> modulus = LoadLimbs<kWords>(m);
  // One step of Newton's iteration doubles the bits of the inverse.
  const Limb limb_inverse = m_inverse * (2 + modulus[0] * m_inverse);

  // With an odd number of words, whole limbs divide by one word too many.
  LimbsFor<kWords> multiplier = LoadLimbs<kWords>(b);
  if constexpr (kWords % 2 != 0) ShiftUpOneWord(multiplier);
  StoreLimbs<kWords>(LimbsMontgomeryMul(LoadLimbs<kWords>(a), multiplier, modulus, limb_inverse), r);
}

struct Kernels {
  decltype(&AddKernel<1>) add;
  decltype(&SubKernel<1>) sub;
  decltype(&MulKernel<1>) mul;
};

// Entry n - 1 serves n words.
constexpr auto kKernels = []<size_t... kIndex>(std::index_sequence<kIndex...>) {
  return std::array{Kernels{AddKernel<kIndex + 1>, SubKernel<kIndex + 1>, MulKernel<kIndex + 1>}...};
}
(std::make_index_sequence<kMaxKernelWords>());

// r += m when `flag` is 1.
void AddModulusIf(Word flag, const Word* m, Word* r, int n) {
  Word carry = 0;
  WordsMulAddDigit(m, r, n, flag, &carry);
}

// r = the residue of a value below 2m, of which `top_bit` is the bit above the words.
void ReduceOnce(const Word* value, Word top_bit, Word* r, const Word* m, int n) {
  Word borrow = 0;
  WordsSub(value, m, r, n, &borrow);
  AddModulusIf(borrow & ~top_bit, m, r, n);
}

void MulThenReduce(const Word* a, int na, const Word* b, int nb, Word* r, const Word* m, int n,
                   Word m_inverse, Word* work) {
  WordsMulSchoolbook(a, na, b, nb, work);
  WordsFill(0, work + na + nb, 2 * n - na - nb);
  MontgomeryReduce(r, work, m, n, m_inverse);
}

}  // namespace

void WordsModAdd(const Word* a, const Word* b, Word* r, const Word* m, int n) {
  if (n <= kMaxKernelWords) return kKernels[n - 1].add(a, b, r, m);
  Word carry = 0;
  WordsAdd(a, b, r, n, &carry);
  ReduceOnce(r, carry, r, m, n);
}

void WordsModSub(const Word* a, const Word* b, Word* r, const Word* m, int n) {
  if (n <= kMaxKernelWords) return kKernels[n - 1].sub(a, b, r, m);
  Word borrow = 0;
  WordsSub(a, b, r, n, &borrow);
  AddModulusIf(borrow, m, r, n);
}

void WordsMontgomeryMul(const Word* a, const Word* b, Word* r, const Word* m, int n, Word m_inverse,
                        Word* work) {
  if (n <= kMaxKernelWords) return kKernels[n - 1].mul(a, b, r, m, m_inverse);
  MulThenReduce(a, n, b, n, r, m, n, m_inverse, work);
}

void MontgomeryMulCore(const Word* a, int na, const Word* b, int nb, const Word* m, int nm, Word* r,
                       int* r_length, const Word* m_inverse, Word* work, Word*) {
  if (na == nm && nb == nm) {
    WordsMontgomeryMul(a, b, r, m, nm, *m_inverse, work);
  } else {
    MulThenReduce(a, na, b, nb, r, m, nm, *m_inverse, work);
  }
  *r_length = WordsTrimLength(r, nm);
}

void MontgomeryReduce(Word* r, Word* t, const Word* m, int n, Word m_inverse) {
  Word top_bit = 0;
  for (int i = 0; i < n; ++i) {
    Word carry = 0;
    WordsMulAddDigit(m, t + i, n, t[i] * m_inverse, &carry);
    const DoubleWord sum = DoubleWord{t[n + i]} + carry + top_bit;
    t[n + i] = static_cast<Word>(sum);
    top_bit = static_cast<Word>(sum >> kWordBits);
  }
  ReduceOnce(t + n, top_bit, r, m, n);
}

void WordsSelect(Word flag, const Word* if_set, const Word* if_clear, Word* r, int n) {
  const Word mask = 0 - flag;
  for (int i = 0; i < n; ++i) r[i] = (if_set[i] & mask) | (if_clear[i] & ~mask);
}

}  // namespace qiv
