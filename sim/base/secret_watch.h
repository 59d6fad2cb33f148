// Watching that keys and input do not outlive their use in the library's memory: its heap blocks (those of
// the modules under WatchHeap) and the stack of the thread that calls it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace sim {

enum class SecretKind { ChannelKey, ImageKey, StreamKey, Clicks, ButtonIndexes };

// Names bytes that must be wiped before their memory is freed. Beyond that, until the next Reset():
// - A key must be gone from the heap and from the stack whenever an export of the library returns, may be
//   held only where CheckKeyTaken allows when the driver takes a key, and must be gone at the library's next
//   call to the driver or the firmware after that.
// - Input is looked for when the export during which it was named returns, and then no more: the same places
//   may be clicked again.
// - A channel key belongs to the library while its session lasts; only freed blocks are searched for it.
// Only the latest few dozen are remembered.
void WatchSecret(SecretKind kind, std::span<const uint8_t> secret);

// Input that reached the applet: watched as above when it came during a call of an export. Otherwise the host
// gave it to the library's code directly, from memory that is the host's to keep.
void WatchInput(SecretKind kind, std::span<const uint8_t> input);

// A watched key went out at `offset` of `message`: until the driver has taken it, the library may hold it in
// a copy of that message, which is where it received it.
void WatchKeyPlace(std::span<const uint8_t> message, size_t offset);

// Whether the bytes hold a watched secret of any kind, or whether a block of the heap that is still
// allocated does.
bool HoldsSecret(std::span<const uint8_t> bytes);
bool HeapHoldsSecret();

// For the driver, as it takes a key out of `argument`: while an export runs on this thread, the library's
// frames beneath the host's call and its heap may hold watched keys only in that argument and in copies of
// the messages that handed them out; any other copy was left by an earlier step. Runs on the simulator's own
// stack (stack.h).
void CheckKeyTaken(std::span<const uint8_t> argument);

// For the driver and the firmware, as the library calls one of them: the keys that the driver took earlier in
// the same export must be gone from the library's frames and heap, wherever they were. Runs on the
// simulator's own stack.
void CheckTakenKeysGone();

// From now on each call that `host` makes to an export of `library` starts with the dead part of the stack
// beneath it wiped, and ends with a search of what the call left there, and of the heap, for watched keys
// and input.
void WatchExports(HMODULE host, HMODULE library);

}  // namespace sim
