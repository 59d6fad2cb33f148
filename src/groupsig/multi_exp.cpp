/*
 * Raises two to four bases to their powers and multiplies the results, with one run of squarings
 * shared by all the exponents. MultiExp is written once and takes its arithmetic from PointGroup
 * or GtGroup, which offer the same operations. It checks the arguments, has FillTable multiply out
 * every subset of the bases, then reads the exponents from the top bit down and picks one table
 * entry per bit. The bases are not read after the table is filled, which is why the result may be
 * one of them.
 */
#include "groupsig/multi_exp.h"

#include <array>

#include "groupsig/factories.h"
#include "groupsig/octets.h"

namespace qiv {
namespace {

constexpr size_t kMinPowers = 2;
constexpr size_t kMaxPowers = 4;

// The two kinds of group, both written as products.

struct PointGroup {
  using Element = PFECPoint;

  Owned<Element> CreateIdentity() const { return ZovaFqPointCreate(curve); }
  void Import(const Element& a, Element& r) const { Copy(a, r); }
  void Export(Element&) const {}
  void Copy(const Element& a, Element& r) const { PFECPointCopy(&a, &r, curve); }
  void Mul(const Element& a, const Element& b, Element& r) const { PFECPointAdd(&a, &b, &r, curve); }

  const ECPField* curve;
};

// Works in Montgomery form between Import and Export.
struct GtGroup {
  using Element = PFXQElement;

  // Entry 0 of the table never goes through Import, so its one has to be in Montgomery form from
  // the start.
  Owned<Element> CreateIdentity() const {
    Owned<Element> one = ZovaGtElementCreate(nullptr, 0, field);
    if (one) Calculator(*field).SetOne(one->value);
    return one;
  }
  void Import(const Element& a, Element& r) const { PFXQEncodeCore(a.value, r.value, *field); }
  void Export(Element& r) const { PFXQDecodeCore(r.value, r.value, *field); }
  void Copy(const Element& a, Element& r) const { PFXQElementCopy(&a, &r, field); }
  void Mul(const Element& a, const Element& b, Element& r) const {
    PFXQMulCore(a.value, b.value, r.value, *field);
  }

  const QuadFieldExt* field;
};

template <typename Group>
using Powers = std::span<const ZovaPower<typename Group::Element>>;

// Entry k is the product of the bases whose bits are set in k.
template <typename Group>
using Table = std::array<Owned<typename Group::Element>, 1 << kMaxPowers>;

template <typename Group>
bool FillTable(const Group& group, Powers<Group> powers, Table<Group>& table) {
  for (size_t k = 0; k < size_t{1} << powers.size(); ++k) {
    table[k] = group.CreateIdentity();
    if (!table[k]) return false;
  }
  for (size_t j = 0; j < powers.size(); ++j) {
    const size_t single = size_t{1} << j;
    group.Import(*powers[j].base, *table[single]);
    // Entries below `single` are finished by the earlier rounds. With three bases, the last round
    // sets entry 4 to the third base and makes 5, 6 and 7 from it and entries 1, 2 and 3.
    for (size_t k = 1; k < single; ++k) group.Mul(*table[single], *table[k], *table[single + k]);
  }
  return true;
}

template <typename Group>
ZovaStatus MultiExp(const Group& group, Powers<Group> powers, typename Group::Element* result) {
  if (!result || powers.size() < kMinPowers) return ZOVA_E_NULL_ARGUMENT;
  if (powers.size() > kMaxPowers) return ZOVA_E_BAD_PARAMETER;

  // The places past the last power stay empty and read as zero bits, so an index never reaches the
  // table entries that were not created.
  std::array<std::span<const Word>, kMaxPowers> exponents;
  int bits = 0;
  for (size_t j = 0; j < powers.size(); ++j) {
    if (!powers[j].base || !powers[j].exponent.data()) return ZOVA_E_NULL_ARGUMENT;
    exponents[j] = powers[j].exponent;
    bits = std::max(bits, ZovaBitLength(exponents[j].data(), static_cast<int>(exponents[j].size())));
  }

  Table<Group> table;
  if (!FillTable(group, powers, table)) return ZOVA_E_FAILED;

  // The top bit needs no squaring. If all exponents are zero, `bits` is 0, the index for bit -1 is
  // 0, and the result is the identity. For A^5 · B^3 the indices are 1, 2 and 3: A, then A^2 · B,
  // then A^4 · B^2 · A · B.
  group.Copy(*table[ZovaMultiExpTableIndex(exponents, bits - 1)], *result);
  for (int bit = bits - 2; bit >= 0; --bit) {
    group.Mul(*result, *result, *result);
    const int index = ZovaMultiExpTableIndex(exponents, bit);
    if (index != 0) group.Mul(*result, *table[index], *result);
  }
  group.Export(*result);
  return ZOVA_OK;
}

}  // namespace

ZovaStatus ZovaMultiExpG1(Context<const ECPField> curve, std::initializer_list<ZovaPower<PFECPoint>> powers,
                          Context<PFECPoint> result) {
  return curve ? MultiExp(PointGroup{curve}, powers, result) : ZOVA_E_NULL_ARGUMENT;
}

ZovaStatus ZovaMultiExpGt(Context<const QuadFieldExt> field,
                          std::initializer_list<ZovaPower<PFXQElement>> powers, Context<PFXQElement> result) {
  return field ? MultiExp(GtGroup{field}, powers, result) : ZOVA_E_NULL_ARGUMENT;
}

int ZovaMultiExpTableIndex(std::span<const std::span<const Word>> exponents, int bit) {
  int index = 0;
  for (size_t j = 0; j < exponents.size(); ++j) {
    // Each exponent is bounded by its own size, so a shorter one gives zeros at the high bits. For
    // exponents 5 and 6, bit 1 gives index 2 and bit 2 gives index 3.
    index |= ZovaTestBit(exponents[j].data(), bit, static_cast<int>(exponents[j].size()) * kWordBits) << j;
  }
  return index;
}

}  // namespace qiv
