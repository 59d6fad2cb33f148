// What the tests of the group-signature library share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "groupsig/factories.h"
#include "groupsig/params.h"
#include "known_answers.h"

namespace qiv::test {

using Words = std::vector<Word>;

inline int Length(const auto& container) {
  return static_cast<int>(container.size());
}

template <typename Field>
Words ValueOf(const Owned<FieldElement<Field>>& e, const Owned<Field>& field) {
  return {e->value, e->value + field->element_length};
}

// A scratch pool of `depth` buffers, each `stride` words behind the one before, which are taken and given
// back like a stack. In a build with assertions, taking one more than it holds stops the program.
template <typename Owner>
void ExpectStackOfBuffers(int depth, int stride, Word* (*take)(int, const Owner&),
                          void (*release)(int, const Owner&), const Owner& owner) {
  Word* const first = take(depth - 1, owner);
  EXPECT_EQ(take(1, owner), first + (depth - 1) * stride);
#ifndef NDEBUG
  EXPECT_DEATH(take(1, owner), "m_freeBuffers");
#endif
  release(depth, owner);
  EXPECT_EQ(take(1, owner), first);
  release(1, owner);
}

// Overwrites part of a blob.
void Patch(Bytes& blob, size_t offset, ByteView bytes);

// A RandomCallback whose parameter is a std::mt19937.
int32_t DrawFromEngine(Word* words, uint32_t bits, void* engine);

// A test with the parameters of a file of known answers.
class SchemeTest : public testing::Test {
 protected:
  explicit SchemeTest(const std::string& file = kSmallCurveAnswers);

  Words RandomWords(int length);
  Owned<PFECPoint> RandomPoint(const Owned<ECPField>& curve);
  Owned<PFXECPoint> RandomTwistPoint();
  Owned<PFXQElement> NewGtElement() const;
  Owned<PFXQElement> Pair(Context<const PFECPoint> p, Context<const PFXECPoint> q) const;

  // The encodings, in hex.
  std::string Text(Context<const PFECPoint> p, const Owned<ECPField>& curve) const;
  std::string Text(Context<const PFXECPoint> p) const;
  std::string Text(Context<const PFXQElement> e) const;

  const KnownAnswers answers;
  ZovaParamsContext params{};
  std::mt19937 engine;
};

}  // namespace qiv::test
