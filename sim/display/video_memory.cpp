/*
 * Recycles picture blocks through a shared, locked queue. The destructor gives its block back, and
 * the constructor takes one of exactly the same word count if any is waiting.
 */
#include "sim/display/video_memory.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "sim/base/state.h"

namespace sim {
namespace {

using Block = std::vector<uint32_t>;

constexpr size_t kSparesKept = 32;

// The oldest first.
struct Spares : std::deque<Block> {};

// Empty when there is none of that length.
Block TakeSpare(size_t words) {
  const Locked<Spares> spares;
  const auto spare = std::ranges::find(*spares, words, &Block::size);
  if (spare == spares->end()) return {};
  Block block = std::move(*spare);
  spares->erase(spare);
  return block;
}

}  // namespace

VideoMemory::VideoMemory(size_t size) : m_words(TakeSpare(size / sizeof(uint32_t))) {
  // Clears a recycled block in place, or allocates when TakeSpare returned an empty one.
  m_words.assign(size / sizeof(uint32_t), 0);
}

VideoMemory::~VideoMemory() {
  // A moved-from object has no block to give back.
  if (m_words.empty()) return;
  const Locked<Spares> spares;
  spares->push_back(std::move(m_words));
  if (spares->size() > kSparesKept) spares->pop_front();
}

}  // namespace sim
