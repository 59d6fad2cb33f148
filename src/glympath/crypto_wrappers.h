// Owners of the buffers in which the cryptographic primitives keep a number, a curve or a point. They are
// sized for P-256, and throw std::bad_alloc when memory runs out.
#pragma once

#include <cstdint>
#include <memory>

#include "crypto/ec_curve.h"

namespace qiv {

using ContextMemory = std::unique_ptr<uint8_t[]>;

// A buffer of the size that `size_function(arguments..., &size)` asks for.
template <typename SizeFunction, typename... Arguments>
ContextMemory AllocateContext(SizeFunction size_function, Arguments... arguments) {
  uint32_t size = 0;
  size_function(arguments..., &size);
  return std::make_unique<uint8_t[]>(size);
}

class BigNumWrapper {
 public:
  // With room for `words` words. Without `data` the number has a sign but no value yet.
  BigNumWrapper(const Word* data, int words, NumberSign sign);

  Context<BigNum> Get() const { return m_memory.get(); }

  // The source's value must fit this number's room.
  void Assign(const BigNumWrapper& source);

 private:
  ContextMemory m_memory;
};

// A copy of a number of up to 256 bits.
class BigNumHolder {
 public:
  explicit BigNumHolder(const BigNumWrapper& source);

  const BigNumWrapper& Get() const { return *m_number; }

 private:
  std::unique_ptr<BigNumWrapper> m_number;
};

class EcCurveWrapper;

// The curve outlives its points.
class EcPointWrapper {
 public:
  EcPointWrapper(EcCurveWrapper* curve, const BigNumWrapper& x, const BigNumWrapper& y);
  static std::unique_ptr<EcPointWrapper> CreateInfinity(EcCurveWrapper* curve);

  Context<EcPoint> Get() const { return m_memory.get(); }

 private:
  EcPointWrapper() = default;
  void Init(EcCurveWrapper* curve);

  EcCurveWrapper* m_curve = nullptr;
  ContextMemory m_memory;
};

// P-256. Its generator points back to it, so it does not move.
class EcCurveWrapper {
 public:
  EcCurveWrapper();
  EcCurveWrapper(const EcCurveWrapper&) = delete;
  EcCurveWrapper& operator=(const EcCurveWrapper&) = delete;

  Context<EcCurve> GetCurve() const { return m_memory.get(); }
  const EcPointWrapper& Generator() const { return *m_generator; }
  const BigNumWrapper& Order() const { return m_order->Get(); }

 private:
  std::unique_ptr<EcPointWrapper> m_generator;
  std::unique_ptr<BigNumHolder> m_order;
  ContextMemory m_memory;
};

}  // namespace qiv
