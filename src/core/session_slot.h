// The machine allows one established session, over all processes that have loaded the library.
#pragma once

#include <memory>

namespace qiv {

struct SessionCountLowerer {
  void operator()(volatile long* count) const;
};

// The right to that one session, given back when this is reset or destroyed.
using SessionSlot = std::unique_ptr<volatile long, SessionCountLowerer>;

// Empty when the slot is taken.
SessionSlot ClaimSessionSlot();

}  // namespace qiv
