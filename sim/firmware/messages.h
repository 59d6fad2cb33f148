// The road of a message through the firmware: out of its envelope, to the applet, and back.
#pragma once

#include <cstdint>
#include <string_view>

#include "sim/firmware/host_service.h"

namespace sim::firmware {

// Gives the result of the host call.
host::Result Deliver(uint64_t session, uint32_t command_id, host::Transfer& transfer, std::string_view pin);

}  // namespace sim::firmware
