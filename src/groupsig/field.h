// What the three fields have in common, so that extensions and curves are written once for any of them.
//
// A field has two faces. Its elements are caller-allocated contexts that hold reduced values in plain form.
// Its core operations work on bare arrays of `element_length` words, mostly in Montgomery form (x·R mod q). A
// product of two such values is in Montgomery form; one with a plain factor is plain. In both faces the
// result follows the operands, and may be one of them unless an operation says otherwise.
#pragma once

#include <algorithm>
#include <cstdint>

#include "crypto/context.h"
#include "crypto/status.h"
#include "crypto/words.h"
#include "groupsig/scratch.h"

namespace qiv {

// Fills the words that hold `bits` bits, and returns 0 on success.
using RandomCallback = int32_t (*)(Word* words, uint32_t bits, void* param);

// The results of comparing elements or points. Only the prime field has an order.
enum class CompareResult : uint32_t { Equal = 0, Different = 1, Greater = 2, Less = 3 };

// An element takes its length from the field that is passed with it.
template <typename Field>
struct FieldElement {
  uint32_t id;
  Word* value;  // right behind this record
};

// The size of a context: its record, and `words` words behind it.
template <typename Record>
constexpr uint32_t SizeWithWords(int words) {
  return static_cast<uint32_t>(kUnalignedSize<Record> + words * sizeof(Word));
}

inline Word* TakeWords(ContextLayout& layout, int words) {
  return layout.Take<Word>(words * sizeof(Word));
}

// Lays an element out, with the value zero.
template <typename Field>
void LayOutElement(FieldElement<Field>& element, const Field& field) {
  ContextLayout layout(&element);
  element = {.id = Field::kElementId, .value = TakeWords(layout, field.element_length)};
  std::fill_n(element.value, field.element_length, 0);
}

// Writes `room` words: as many of the source as fit, then zeros.
inline void CopyToFit(const Word* source, int length, Word* destination, int room) {
  WordsCopyPadded(source, std::min(length, room), destination, room);
}

// For the outputs of a getter, any of which may be null.
template <typename T, typename Value>
void StoreIfWanted(T* output, Value value) {
  if (output) *output = value;
}

// The core operations of a field, under the names by which generic code calls them. Each field specialises
// it.
template <typename Field>
struct FieldCore;

// A field's core operations with its scratch pool, for writing down a formula.
template <typename Field>
class Calculator : public Scratch {
 public:
  explicit Calculator(const Field& field) : Scratch(field.pool), m_field(field) {}

  bool IsZero(const Word* a) const { return WordsSignificantLength(a, Length()) == 0; }
  bool Equal(const Word* a, const Word* b) const { return std::equal(a, a + Length(), b); }

  void SetZero(Word* r) const { std::fill_n(r, Length(), 0); }
  void Copy(const Word* a, Word* r) const { WordsCopy(a, r, Length()); }

  // In Montgomery form.
  void SetOne(Word* r) const {
    const auto& prime_field = m_field.Prime();
    CopyToFit(prime_field.montgomery_one, prime_field.element_length, r, Length());
  }

  void Add(const Word* a, const Word* b, Word* r) const { Core::Add(a, b, r, m_field); }
  void Sub(const Word* a, const Word* b, Word* r) const { Core::Sub(a, b, r, m_field); }
  void Neg(const Word* a, Word* r) const { Core::Neg(a, r, m_field); }
  void Twice(const Word* a, Word* r) const { Add(a, a, r); }
  void Halve(const Word* a, Word* r) const { Core::Halve(a, r, m_field); }
  void Mul(const Word* a, const Word* b, Word* r) const { Core::Mul(a, b, r, m_field); }
  void Square(const Word* a, Word* r) const { Mul(a, a, r); }
  void Encode(const Word* a, Word* r) const { Core::Encode(a, r, m_field); }
  void Decode(const Word* a, Word* r) const { Core::Decode(a, r, m_field); }

  // `r` must not be `a`.
  void Thrice(const Word* a, Word* r) const {
    Twice(a, r);
    Add(r, a, r);
  }

  // False, and zero, when there is no inverse.
  bool Inverse(const Word* a, Word* r) const { return Core::Inverse(a, r, m_field); }

 private:
  using Core = FieldCore<Field>;

  int Length() const { return m_field.element_length; }

  const Field& m_field;
};

}  // namespace qiv
