// An applet's reply, on its way from the receive area to a parsed window.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "applet/framing.h"
#include "applet/window_reply.h"

namespace {

using namespace qiv;

void Expect(bool condition) {
  if (!condition) std::abort();
}

// The buffer is exactly as large as it is said to be, so that the sanitizer sees any overrun.
void DeliverAndParse(ByteView data, uint32_t room) {
  std::vector<uint8_t> buffer(room);
  uint32_t size = room;
  ReplyDestination{buffer.data(), &size}.Take(data);
  Expect(size == data.size());
  Expect(size > room || std::ranges::equal(data, ByteView(buffer).first(size)));

  const WindowReply window = ParseWindowReply(buffer);
  Expect(window.key.empty() || window.key.size() == kImageKeySize);
  std::ranges::fill(window.key, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  ByteReader input({bytes, size});
  const uint32_t room = 1 + input.U16() % (2 * kPinpadReplySize);
  const uint16_t expected_type = input.U8();
  const ByteView received = input.Rest();

  DeliverAndParse(received, room);  // direct mode

  std::vector<uint8_t> reply(received.begin(), received.end());
  const CheckedReply checked = CheckAndFlipTrailer(expected_type, reply);
  if (checked.verdict != ReplyVerdict::Ok) {
    Expect(checked.data.empty());
    return 0;
  }
  Expect(checked.ufz_status == 0 && expected_type == UFZ_MSG_RESPONSE);
  Expect(checked.data.size() + sizeof(UFZResponseTrailer) <= reply.size());
  Expect(std::ranges::equal(checked.data, received.first(checked.data.size())));
  DeliverAndParse(checked.data, room);
  return 0;
}
