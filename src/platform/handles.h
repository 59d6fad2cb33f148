// Owners of Windows resources.
#pragma once

#include <malloc.h>
#include <objbase.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace qiv {

template <auto Close>
struct Closer {
  void operator()(auto handle) const { Close(handle); }
};

// Owns a handle of pointer type, and passes it to `Close` at the end.
template <typename Handle, auto Close>
using Unique = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<Close>>;

using UniqueHandle = Unique<HANDLE, CloseHandle>;
using UniqueModule = Unique<HMODULE, FreeLibrary>;
using UniqueRegKey = Unique<HKEY, RegCloseKey>;

template <typename T>
using UniqueLocal = Unique<T*, LocalFree>;

template <typename T>
using UniqueCoTask = Unique<T*, CoTaskMemFree>;

template <typename GdiHandle>
using UniqueGdi = Unique<GdiHandle, DeleteObject>;

// Owns a handle of integer type, of which 0 is none, and passes it to `Close` at the end.
template <typename Handle, auto Close>
class UniqueValue {
 public:
  using pointer = Handle;

  UniqueValue() = default;
  UniqueValue(const UniqueValue&) = delete;
  UniqueValue& operator=(const UniqueValue&) = delete;
  ~UniqueValue() { reset(); }

  Handle get() const { return m_handle; }
  explicit operator bool() const { return m_handle != 0; }

  // Gives the handle up without closing it.
  Handle release() { return std::exchange(m_handle, 0); }

  void reset(Handle handle = 0) {
    if (const Handle old = std::exchange(m_handle, handle)) Close(old);
  }

 private:
  Handle m_handle = 0;
};

// Lets a function with an out parameter fill an owner: `RegOpenKeyExW(..., Out(key))`. The owner takes the
// handle at the end of the full expression, so it must not be used within that expression.
template <typename Owner>
class Out {
 public:
  explicit Out(Owner& owner) : m_owner(owner) {}
  Out(const Out&) = delete;
  Out& operator=(const Out&) = delete;
  ~Out() { m_owner.reset(m_handle); }

  operator typename Owner::pointer *() { return &m_handle; }

 private:
  Owner& m_owner;
  typename Owner::pointer m_handle{};
};

using AlignedBuffer = Unique<uint8_t*, _aligned_free>;

// Uninitialised; null when there is no memory or the alignment is no power of two. An alignment of 0 asks for
// none.
inline AlignedBuffer AllocateAligned(size_t size, size_t alignment) {
  if ((alignment & (alignment - 1)) != 0) return nullptr;
  return AlignedBuffer(static_cast<uint8_t*>(_aligned_malloc(size, alignment != 0 ? alignment : 1)));
}

}  // namespace qiv
