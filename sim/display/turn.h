// A device serves one thread at a time, and leaves it to its callers to see to that.
#pragma once

namespace sim {

// The calls that draw, decrypt, present or reach the protected path each hold one of these. It is a violation
// when another thread holds one too, unless that thread has been terminated.
class Turn {
 public:
  Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  ~Turn();
};

}  // namespace sim
