#include "glympath/x509/context.h"

#include <algorithm>

namespace qiv {

void X509Context::Fail(X509Status error) const {
  if (Ok()) *m_status = error;
}

bool X509Context::Require(bool condition, X509Status error) const {
  if (!condition) Fail(error);
  return Ok();
}

ByteView X509Context::Take(size_t count) {
  if (!Require(count <= m_rest.size(), X509Status::Truncated)) return {};
  const ByteView taken = m_rest.first(count);
  m_rest = m_rest.subspan(count);
  return taken;
}

void* X509Context::AllocateBytes(size_t size, uint32_t alignment) const {
  if (!Ok()) return nullptr;
  void* const memory = X509ArenaAlloc(size, alignment, m_arena);
  Require(memory != nullptr, X509Status::OutOfMemory);
  return memory;
}

ByteView X509Context::CopyBytes(ByteView bytes) const {
  const MutableBytes copy = Allocate<uint8_t>(bytes.size());
  if (Ok()) std::ranges::copy(bytes, copy.begin());
  return copy;
}

std::string_view X509Context::CopyText(std::string_view text) const {
  const std::span<char> copy = Allocate<char>(text.size() + 1);
  if (!Ok()) return {};
  std::ranges::copy(text, copy.begin());
  return {copy.data(), text.size()};
}

}  // namespace qiv
