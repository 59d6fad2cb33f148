#include "applet/window_reply.h"

namespace qiv {
namespace {

constexpr size_t kKeyOffset = 6;
constexpr size_t kButtonIdsOffset = 218;
static_assert(kButtonIdsOffset + QIV_BUTTON_COUNT <= kPlainReplySize);

}  // namespace

WindowReply ParseWindowReply(MutableBytes reply) {
  WindowReply parsed;
  ByteReader reader(reply);
  parsed.sub_command = reader.U8();
  parsed.window_type = reader.U8();
  parsed.handle = reader.U32();
  reader.Skip(kImageKeySize);
  if (reader.Ok()) parsed.key = reply.subspan(kKeyOffset, kImageKeySize);
  reader.CopyTo(parsed.iv);
  parsed.image_size = reader.U32();
  for (ButtonRect& button : parsed.buttons) button = {reader.U16(), reader.U16(), reader.U16(), reader.U16()};

  ByteReader ids(reply);
  ids.Skip(kButtonIdsOffset);
  ids.CopyTo(parsed.button_ids);
  return parsed;
}

}  // namespace qiv
