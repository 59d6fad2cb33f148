// What the parts of the driver share in taking a request.
#pragma once

#include <objbase.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "sim/driver/driver.h"

namespace sim::driver {

using Input = std::span<const uint8_t>;
using Output = std::span<uint8_t>;

DriverSettings Settings();

// Records a request, stalls it if it is to be stalled, and tells how else to treat it.
Misbehaviour Receive(DriverRecord record);

// Reports a breach of the protocol and gives the result for it.
HRESULT Reject(const std::string& what);

// A value that no other object of the driver has had.
HANDLE NewHandle();

inline std::vector<uint8_t> CopyOf(Input bytes) {
  return {bytes.begin(), bytes.end()};
}

inline Input InputAt(const void* data, size_t size) {
  return {static_cast<const uint8_t*>(data), data ? size : 0};
}
inline Output OutputAt(void* data, size_t size) {
  return {static_cast<uint8_t*>(data), data ? size : 0};
}

// A field of a record whose size has been checked.
template <typename T>
T Load(Input record, size_t offset) {
  T value;
  std::memcpy(&value, record.data() + offset, sizeof value);
  return value;
}

template <typename T>
void Store(Output record, size_t offset, const T& value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

// Answers with a list that the caller frees with CoTaskMemFree.
template <typename T>
HRESULT HandOut(const std::vector<T>& list, UINT* count, T** items) {
  *count = static_cast<UINT>(list.size());
  *items = static_cast<T*>(CoTaskMemAlloc(list.size() * sizeof(T)));
  std::ranges::copy(list, *items);
  return S_OK;
}

}  // namespace sim::driver
