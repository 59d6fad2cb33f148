#include "glympath/crypto_wrappers.h"

namespace qiv {
namespace {

constexpr int kCurveBits = 256;
constexpr int kCurveWords = WordsForBits(kCurveBits);

BigNumWrapper UnsetNumber() {
  return {nullptr, kCurveWords, NumberSign::Positive};
}

}  // namespace

BigNumWrapper::BigNumWrapper(const Word* data, int words, NumberSign sign)
    : m_memory(AllocateContext(BigNumContextSize, words)) {
  BigNumInit(words, Get());
  if (data) {
    BigNumSet(sign, words, data, Get());
  } else {
    Get()->sign = sign;
  }
}

void BigNumWrapper::Assign(const BigNumWrapper& source) {
  if (&source == this) return;
  const BigNum* const number = source.Get();
  BigNumSet(number->sign, number->size, number->value, Get());
}

BigNumHolder::BigNumHolder(const BigNumWrapper& source)
    : m_number(std::make_unique<BigNumWrapper>(UnsetNumber())) {
  m_number->Assign(source);
}

EcPointWrapper::EcPointWrapper(EcCurveWrapper* curve, const BigNumWrapper& x, const BigNumWrapper& y) {
  Init(curve);
  EcPointSet(x.Get(), y.Get(), Get(), m_curve->GetCurve());
}

std::unique_ptr<EcPointWrapper> EcPointWrapper::CreateInfinity(EcCurveWrapper* curve) {
  auto point = std::make_unique<EcPointWrapper>(EcPointWrapper());
  point->Init(curve);
  EcPointSetInfinity(point->Get(), curve->GetCurve());
  return point;
}

void EcPointWrapper::Init(EcCurveWrapper* curve) {
  m_curve = curve;
  m_memory = AllocateContext(EcPointContextSize, kCurveBits);
  EcPointInit(kCurveBits, Get());
}

EcCurveWrapper::EcCurveWrapper() : m_memory(AllocateContext(EcCurveContextSize, kCurveBits)) {
  EcCurveInit(kCurveBits, GetCurve());
  EcCurveSetStandard(EC_CURVE_SECP256R1, GetCurve());

  const BigNumWrapper prime = UnsetNumber();
  const BigNumWrapper a = UnsetNumber();
  const BigNumWrapper b = UnsetNumber();
  const BigNumWrapper gx = UnsetNumber();
  const BigNumWrapper gy = UnsetNumber();
  const BigNumWrapper order = UnsetNumber();
  uint32_t cofactor = 0;
  EcCurveGet(prime.Get(), a.Get(), b.Get(), gx.Get(), gy.Get(), order.Get(), &cofactor, GetCurve());

  m_generator = std::make_unique<EcPointWrapper>(this, gx, gy);
  m_order = std::make_unique<BigNumHolder>(order);
}

}  // namespace qiv
