#pragma once

#include <utility>

namespace qiv {

// Runs an action at the end of a scope, however that is left, unless it was dismissed.
template <typename Action>
class ScopeExit {
 public:
  explicit ScopeExit(Action action) : m_action(std::move(action)) {}
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;
  ~ScopeExit() {
    if (m_armed) m_action();
  }

  void Dismiss() { m_armed = false; }

 private:
  Action m_action;
  bool m_armed = true;
};

}  // namespace qiv
