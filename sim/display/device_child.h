// What a device creates, and how it checks the arguments that it is handed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/base/com_object.h"

namespace sim {

// Reports a call that a real driver would not accept, and gives the result to fail it with.
HRESULT Refuse(std::string_view what, HRESULT result);

// Whether so many bytes can be read there. The end of a block is known only while its heap is watched.
bool CanRead(const void* memory, size_t size);

// An alignment of 0 asks for nothing.
bool IsMultiple(size_t size, size_t alignment);
bool IsAligned(const void* memory, size_t alignment);

// An object that belongs to a device and keeps it alive.
class DeviceChild {
 public:
  ComObject& device() const { return *m_device; }

 protected:
  explicit DeviceChild(ComObject& device) : m_device(&device) {}

 private:
  Ref<ComObject> m_device;
};

// The object behind an argument. Null, after a violation, unless it is alive, of this class and of this
// device.
template <typename Class>
Class* ChildOf(const ComObject& device, const void* interface_pointer, std::string_view role) {
  Class* child = ObjectOf<Class>(interface_pointer);
  if (child && &child->device() == &device) return child;
  ReportViolation(std::string(role) +
                  (child ? " belongs to another device" : " is null, released or of the wrong kind"));
  return nullptr;
}

// Makes an object and hands its one reference to the caller.
template <typename Class, typename Interface, typename... Args>
HRESULT Create(Interface** out, Args&&... args) {
  *out = (new Class(std::forward<Args>(args)...))->template As<Interface>();
  return S_OK;
}

}  // namespace sim
