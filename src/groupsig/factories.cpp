#include "groupsig/factories.h"

#include "groupsig/sizes.h"

namespace qiv {
namespace {

template <typename T>
Owned<T> Place(uint32_t size, MutableBytes buffer) {
  if (!buffer.data()) return AllocateZeroed<T>(size);
  if (buffer.size() < size) return nullptr;
  return Owned<T>(AlignUp<T>(buffer.data()), ReleaseBlock{.on_heap = false});
}

// `ask_size(&size)` and `initialise(object)` both answer with a CryptoStatus.
template <typename T, typename AskSize, typename Initialise>
Owned<T> Create(MutableBytes buffer, AskSize ask_size, Initialise initialise) {
  uint32_t size = 0;
  if (ask_size(&size) != CRYPTO_OK) return nullptr;
  Owned<T> object = Place<T>(size, buffer);
  if (!object || initialise(object.get()) != CRYPTO_OK) return nullptr;
  return object;
}

template <typename Field>
Owned<CurvePoint<Field>> CreatePoint(Context<const Curve<Field>> curve, const FieldElement<Field>* x,
                                     const FieldElement<Field>* y, MutableBytes buffer) {
  return Create<CurvePoint<Field>>(
      buffer, [&](uint32_t* size) { return CurveOps<Field>::PointContextSize(curve, size); },
      [&](CurvePoint<Field>* point) { return CurveOps<Field>::PointInit(point, x, y, curve); });
}

// What a curve is made from. An element that could not be made is null.
template <typename Field>
struct CurveParts {
  Owned<FieldElement<Field>> a, b, x, y;
  const Word* order;
  int order_length;
  uint32_t cofactor;
};

// Stores the generator only when the curve could be made too.
template <typename Field>
Owned<Curve<Field>> CreateCurve(const Field* field, const CurveParts<Field>& parts,
                                Owned<CurvePoint<Field>>* generator, MutableBytes point_buffer,
                                MutableBytes curve_buffer) {
  if (!parts.a || !parts.b || !parts.x || !parts.y) return nullptr;
  Owned<Curve<Field>> curve = Create<Curve<Field>>(
      curve_buffer, [&](uint32_t* size) { return CurveOps<Field>::ContextSize(field, size); },
      [&](Curve<Field>* object) {
        return CurveOps<Field>::Init(object, parts.a, parts.b, parts.x, parts.y, parts.order,
                                     parts.order_length, parts.cofactor, field);
      });
  if (!curve) return nullptr;
  *generator = CreatePoint<Field>(curve, parts.x.get(), parts.y.get(), point_buffer);
  if (!*generator) return nullptr;
  return curve;
}

}  // namespace

Owned<PrimeField> ZovaFqFieldCreate(const Word* q, int bits, MutableBytes buffer) {
  return Create<PrimeField>(
      buffer, [&](uint32_t* size) { return PrimeFieldContextSize(bits, size); },
      [&](PrimeField* field) { return PrimeFieldInit(field, q, bits); });
}

Owned<FiniteField> ZovaFq3FieldCreate(Context<const PrimeField> base, int degree, const Word* modulus,
                                      MutableBytes buffer) {
  return Create<FiniteField>(
      buffer, [&](uint32_t* size) { return FiniteFieldContextSize(base, degree, size); },
      [&](FiniteField* field) { return FiniteFieldInit(field, base, degree, modulus); });
}

Owned<QuadFieldExt> ZovaGtFieldCreate(Context<const FiniteField> base, const Word* qnr, int length,
                                      MutableBytes buffer) {
  const int coefficient_length = base->element_length;
  const int leading_word = 2 * coefficient_length;  // behind m0 and m1
  const Owned<Word> modulus = AllocateZeroed<Word>((leading_word + 1) * sizeof(Word));
  const Owned<PFXElement> m0 = ZovaFq3ElementCreate(base, qnr, length);
  if (!modulus || !m0) return nullptr;
  PFXElementNeg(m0, m0, base);
  PFXElementGet(m0, modulus.get(), coefficient_length, base);
  modulus.get()[leading_word] = 1;

  return Create<QuadFieldExt>(
      buffer, [&](uint32_t* size) { return QuadFieldExtContextSize(base, size); },
      [&](QuadFieldExt* field) { return QuadFieldExtInit(field, base, modulus.get()); });
}

Owned<PFElement> ZovaFqElementCreate(const Word* words, int length, Context<const PrimeField> field,
                                     MutableBytes buffer) {
  return Create<PFElement>(
      buffer, [&](uint32_t* size) { return PFElementContextSize(field, size); },
      [&](PFElement* e) { return PFElementInit(e, words, length, field); });
}

Owned<PFXElement> ZovaFq3ElementCreate(Context<const FiniteField> field, const Word* words, int length,
                                       MutableBytes buffer) {
  return Create<PFXElement>(
      buffer, [&](uint32_t* size) { return PFXElementContextSize(field, size); },
      [&](PFXElement* e) { return PFXElementInit(e, words, length, field); });
}

Owned<PFXQElement> ZovaGtElementCreate(const Word* words, int length, Context<const QuadFieldExt> field,
                                       MutableBytes buffer) {
  return Create<PFXQElement>(
      buffer, [&](uint32_t* size) { return PFXQElementContextSize(field, size); },
      [&](PFXQElement* e) { return PFXQElementInit(e, words, length, field); });
}

Owned<PFECPoint> ZovaFqPointCreate(Context<const ECPField> curve, MutableBytes buffer) {
  return CreatePoint<PrimeField>(curve, nullptr, nullptr, buffer);
}

Owned<PFXECPoint> ZovaFq3PointCreate(Context<const ECFField> curve, MutableBytes buffer) {
  return CreatePoint<FiniteField>(curve, nullptr, nullptr, buffer);
}

Owned<ECPField> ZovaFqCurveCreate(int bits, const Word* a, const Word* b, const Word* x, const Word* y,
                                  const Word* q, const Word* order, uint32_t cofactor,
                                  Owned<PrimeField>* field, Owned<PFECPoint>* generator,
                                  MutableBytes point_buffer, MutableBytes curve_buffer) {
  if (!field || !generator) return nullptr;
  generator->reset();
  *field = ZovaFqFieldCreate(q, bits);
  if (!*field) return nullptr;

  const int w = WordsForBits(bits);
  const auto element = [&](const Word* words) { return ZovaFqElementCreate(words, w, *field); };
  const CurveParts<PrimeField> parts = {element(a), element(b), element(x), element(y), order, w, cofactor};
  Owned<ECPField> curve = CreateCurve(field->get(), parts, generator, point_buffer, curve_buffer);
  if (!curve) field->reset();
  return curve;
}

Owned<ECFField> ZovaFq3CurveCreate(int bits, const Word* a, const Word* b, const Word* x, const Word* y,
                                   const Word* modulus, int degree, const Word* order, int order_length,
                                   Context<const PrimeField> base, Owned<FiniteField>* field,
                                   Owned<PFXECPoint>* generator, MutableBytes point_buffer,
                                   MutableBytes curve_buffer) {
  if (!base || !field || !generator) return nullptr;
  generator->reset();
  *field = ZovaFq3FieldCreate(base, degree, modulus);
  if (!*field) return nullptr;

  const auto element = [&](const Word* words, int coefficients) {
    return ZovaFq3ElementCreate(*field, words, coefficients * WordsForBits(bits));
  };
  const CurveParts<FiniteField> parts = {
      .a = element(a, 1),
      .b = element(b, 1),
      .x = element(x, kFq3Degree),
      .y = element(y, kFq3Degree),
      .order = order,
      .order_length = order_length,
      .cofactor = 1,
  };
  Owned<ECFField> curve = CreateCurve(field->get(), parts, generator, point_buffer, curve_buffer);
  if (!curve) field->reset();
  return curve;
}

Owned<PairingContext> ZovaPairingCreate(Context<const ECPField> g1_curve, Context<const ECFField> g2_curve,
                                        Context<const QuadFieldExt> gt_field, MutableBytes buffer) {
  return Create<PairingContext>(
      buffer, [&](uint32_t* size) { return PairingContextSize(g1_curve, g2_curve, size); },
      [&](PairingContext* pairing) { return PairingInit(pairing, g1_curve, g2_curve, gt_field); });
}

Owned<BigNum> ZovaBigNumCreate(const void* data, int size, bool octets, MutableBytes buffer) {
  if (data && !octets && size % kWordBytes != 0) return nullptr;
  const int words = (size + kWordBytes - 1) / kWordBytes;
  return Create<BigNum>(
      buffer, [&](uint32_t* bytes) { return BigNumContextSize(words, bytes); },
      [&](BigNum* number) {
        const CryptoStatus status = BigNumInit(words, number);
        if (status != CRYPTO_OK || !data) return status;
        if (octets) return BigNumFromOctets(static_cast<const uint8_t*>(data), size, number);
        return BigNumSet(NumberSign::Positive, words, static_cast<const Word*>(data), number);
      });
}

}  // namespace qiv
