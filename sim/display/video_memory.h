// Memory for pictures. Blocks are used again, since touching fresh pages costs ten times as much as drawing
// in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sim {

class VideoMemory {
 public:
  // Zeroed; `size` is in bytes, and a multiple of 4.
  explicit VideoMemory(size_t size);
  VideoMemory(VideoMemory&&) = default;
  VideoMemory& operator=(VideoMemory&&) = default;
  ~VideoMemory();

  uint32_t* words() { return m_words.data(); }
  const uint32_t* words() const { return m_words.data(); }
  std::span<uint8_t> bytes() { return {reinterpret_cast<uint8_t*>(words()), size()}; }
  std::span<const uint8_t> bytes() const { return {reinterpret_cast<const uint8_t*>(words()), size()}; }

 private:
  size_t size() const { return m_words.size() * sizeof(uint32_t); }

  std::vector<uint32_t> m_words;
};

}  // namespace sim
