// Globals that hold something of the VM.
#pragma once

namespace qiv::jni {

// A value whose destructor never runs. Static destructors run under the loader lock, perhaps after the VM has
// shut down: too late to delete a reference or to free one of the VM's libraries.
template <typename T>
union Undestroyed {
  Undestroyed() : value() {}
  ~Undestroyed() {}

  T value;
};

}  // namespace qiv::jni
