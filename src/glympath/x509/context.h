// Where a certificate parse stands: the unread part of one element, the arena and the outcome so far.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "glympath/x509/arena.h"
#include "glympath/x509/status.h"
#include "util/bytes.h"

namespace qiv {

// All contexts of a parse share one status, which keeps the first error. From then on every context is at its
// end and every reader gives an empty value, so a parser states its rules in order and is asked once.
class X509Context {
 public:
  X509Context(ByteView bytes, X509Arena& arena, X509Status& status)
      : m_rest(bytes), m_arena(&arena), m_status(&status) {}

  // A context of the same parse over other bytes, as a rule the content of an element.
  X509Context Inside(ByteView content) const { return {content, *m_arena, *m_status}; }

  bool Ok() const { return *m_status == X509Status::Ok; }
  void Fail(X509Status error) const;
  // Fails unless the condition holds. True while the parse is sound.
  bool Require(bool condition, X509Status error) const;
  void RequireEnd() const { Require(AtEnd(), X509Status::BadStructure); }

  ByteView Rest() const { return Ok() ? m_rest : ByteView{}; }
  bool AtEnd() const { return Rest().empty(); }
  bool NextIs(uint8_t tag) const { return !AtEnd() && m_rest.front() == tag; }
  ByteView Take(size_t count);

  // `count` empty records in the arena; none once the parse has failed.
  template <typename T>
  std::span<T> Allocate(size_t count) const {
    static_assert(std::is_trivially_destructible_v<T>, "the arena runs no destructor");
    T* const records = static_cast<T*>(AllocateBytes(count * sizeof(T), alignof(T)));
    if (!records) return {};
    std::uninitialized_value_construct_n(records, count);
    return {records, count};
  }
  void* AllocateBytes(size_t size, uint32_t alignment) const;

  // Copies in the arena. A NUL follows the text.
  ByteView CopyBytes(ByteView bytes) const;
  std::string_view CopyText(std::string_view text) const;

 private:
  ByteView m_rest;
  X509Arena* m_arena;
  X509Status* m_status;
};

inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace qiv
