// The messaging context of a channel: it checks the applet's replies and remembers the last one's status.
#pragma once

#include <cstdint>

#include "applet/framing.h"
#include "jexQiv.h"
#include "util/bytes.h"

namespace qiv {

struct UfzReply {
  QivResultType status;
  ByteView data = {};  // within the receive area; empty after a failure
};

struct QivUFZ {
  static QivResultType MapUFZErrorToQIVError(uint32_t applet_status);

  // Checks a framed reply, and leaves its trailer in host byte order.
  UfzReply ValidateRespAndFlipToHBO(uint16_t expected_type, MutableBytes reply);

  // Hands on the data of a reply, framed or direct. A framed one without data leaves the destination alone.
  UfzReply ProcessResp(MutableBytes reply, ReplyDestination destination);

  Framing framing;
  int32_t ufzStatus = 0;  // the applet's status or a UFZ_E_ value
};

}  // namespace qiv
