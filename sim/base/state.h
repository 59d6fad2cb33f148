// How a part of the simulator keeps its state.
#pragma once

#include <functional>
#include <mutex>

namespace sim {

// The one object of a type. It is never destroyed: at process exit the library's DllMain still calls in.
template <typename T>
T& Immortal() {
  static T& object = *new T;
  return object;
}

// The one object of a type, locked for as long as this lives. Never sleep or call out while holding it: the
// library may terminate a thread that keeps it waiting.
template <typename T>
class Locked {
 public:
  T* operator->() const { return &m_guarded.object; }
  T& operator*() const { return m_guarded.object; }

 private:
  struct Guarded {
    std::mutex mutex;
    T object;
  };

  Guarded& m_guarded = Immortal<Guarded>();
  std::lock_guard<std::mutex> m_lock{m_guarded.mutex};
};

// A global of this type names what Reset() must do for its part: `const OnReset kReset([] { ... });`.
struct OnReset {
  explicit OnReset(std::function<void()> reset);
};

}  // namespace sim
