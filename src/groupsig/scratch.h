// The stacks of word buffers from which the arithmetic takes its temporaries, so that it never allocates.
// Every field and curve has one, which is why it and all that is built on it serve one thread at a time.
#pragma once

#include <cassert>

#include "crypto/words.h"

namespace qiv {

class ScratchPool {
 public:
  ScratchPool(Word* storage, int buffers, int buffer_length)
      : m_top(storage), m_freeBuffers(buffers), m_bufferLength(buffer_length) {}

  // The buffers lie one behind the other, and hold whatever their last user left.
  Word* Take(int count) {
    assert(count <= m_freeBuffers);
    Word* const buffers = m_top;
    m_top += count * m_bufferLength;
    m_freeBuffers -= count;
    return buffers;
  }

  void Release(int count) {
    m_top -= count * m_bufferLength;
    m_freeBuffers += count;
  }

 private:
  Word* m_top;
  int m_freeBuffers;
  int m_bufferLength;
};

// Takes buffers from a pool, and gives them all back at the end of its scope.
class Scratch {
 public:
  explicit Scratch(ScratchPool& pool) : m_pool(pool) {}
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() { m_pool.Release(m_taken); }

  Word* Take(int count = 1) {
    m_taken += count;
    return m_pool.Take(count);
  }

 private:
  ScratchPool& m_pool;
  int m_taken = 0;
};

}  // namespace qiv
