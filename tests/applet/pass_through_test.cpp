/*
 * Sends raw bytes through JexQivSession::SendRecv to an applet that echoes them, in framed and in
 * direct mode. Framed mode wraps the input and reads a status and a data length from the reply's
 * trailer. Direct mode passes the bytes bare and has neither, which is why many expectations
 * differ by mode.
 */
#include "diag/last_results.h"
#include "fixtures.h"

namespace qiv::test {
namespace {

using sim::AppletRequest;

class PassThrough : public ChannelFixture {
 protected:
  QivResultType Send(const Bytes& input, size_t room) {
    // The fill shows which bytes of the output were left untouched.
    m_output.assign(room, 0xEE);
    m_size = static_cast<uint32_t>(room);
    return JexQivSession::SendRecv(m_record, 0x01020304, 0x0506, input, &m_size, m_output.data(), 42);
  }

  Bytes m_output;
  uint32_t m_size = 0;
};

TEST_P(PassThrough, CarriesAMessageBothWays) {
  g_LastUfzStatus = 1;
  ASSERT_EQ(Send(FromHex("a1a2a3"), 5), QIV_S_SUCCESS);
  EXPECT_EQ(ToHex(m_output), "a1a2a3eeee");
  EXPECT_EQ(m_size, IsDirect() ? 5u : 3u);
  EXPECT_EQ(g_LastUfzStatus, 0u);

  const sim::AppletMessage message = TakeOnlyMessage();
  EXPECT_EQ(message.session, m_record.m_hSession);
  EXPECT_EQ(message.command_id, 42u);
  // In the frame, 000e counts the 14 bytes after itself, 0013 is the room of 5 plus a trailer of
  // 14, and 0003 is the input's length.
  EXPECT_EQ(message.bytes,
            FromHex(IsDirect() ? "a1a2a3" : "00010000 0064 000e 01020304 0506 0013 0003 a1a2a3 00"));

  const auto events = TakeEvents();
  EXPECT_EQ(events.at(0).fields.at("ui32InDataBufferSize"), "3");
  EXPECT_EQ(events.at(1).Title(), "JexQivSession::SendRecv Kyh returned");
  EXPECT_EQ(events.back().Title(), "JexQivSession::SendRecv Exit");
}

TEST_P(PassThrough, InputAndOutputAreOptional) {
  EXPECT_EQ(Send({}, 5), QIV_S_SUCCESS);
  EXPECT_EQ(m_size, 5u);
  EXPECT_EQ(JexQivSession::SendRecv(m_record, 0, 0, FromHex("a1"), nullptr, nullptr, 42), QIV_S_SUCCESS);
  // A size without a buffer must not invite the host library to write.
  EXPECT_EQ(JexQivSession::SendRecv(m_record, 0, 0, FromHex("a1"), &m_size, nullptr, 42), QIV_S_SUCCESS);
  EXPECT_EQ(m_size, 5u);
}

TEST_P(PassThrough, NoLengthWrapsAt16Bits) {
  // A frame adds 18 bytes in front and one behind, and 65535 - 19 is 65516. Of the sizes refused
  // below, 0x10001 would pass for 1 if cut to 16 bits.
  const size_t longest = IsDirect() ? 65535 : 65516;
  const Bytes input(longest, 0xA1);
  ASSERT_EQ(Send(input, 0x10001), QIV_S_SUCCESS);
  EXPECT_EQ(std::ranges::count(m_output, 0xA1), std::ssize(input));
  EXPECT_EQ(TakeOnlyMessage().receive_capacity, 65535u);

  for (const size_t size : {longest + 1, size_t{0x10001}}) {
    EXPECT_EQ(Send(Bytes(size), 5), QIV_E_INVALID_PARAMS);
  }
  ExpectNothingSent();
}

TEST_P(PassThrough, ReportsEachFailure) {
  sim::FailCall("KYH_SendAndRecv2", {.result = 0x400});
  EXPECT_EQ(Send({1}, 5), QIV_E_APP_SESSION_ABORTED);
  EXPECT_EQ(m_record.m_nLastError, 0x400);

  // An empty answer is acceptable in direct mode, but in framed mode it is too short to hold the
  // trailer.
  sim::MisbehaveOn(AppletRequest::Echo, {.received_length = 0});
  EXPECT_EQ(Send({1}, 5), IsDirect() ? QIV_S_SUCCESS : QIV_E_INSUFFICIENT_BUFFER_SIZE);

  // The second is the true length in its low 16 bits.
  for (const uint32_t length : {6 + TrailerSize(), 0x10001 + TrailerSize()}) {
    sim::MisbehaveOn(AppletRequest::Echo, {.received_length = length});
    EXPECT_EQ(Send({1}, 5), QIV_E_INTERNAL_SERVICE_ERROR);
    EXPECT_EQ(m_size, 5u);
  }

  // The applet's status travels in the trailer, so only framed mode can pass on the 13.
  sim::MisbehaveOn(AppletRequest::Echo, {.status = 13});
  EXPECT_EQ(Send({1}, 5), IsDirect() ? QIV_E_INTERNAL_SERVICE_ERROR : QIV_E_INVALID_APP_INPUT);
  EXPECT_EQ(g_LastUfzStatus, IsDirect() ? 0u : 13u);
  EXPECT_EQ(TakeEvents().back().fields.at("ufzStatus"), IsDirect() ? "0" : "13");
}

INSTANTIATE_TEST_SUITE_P(Modes, PassThrough, kBothModes, ModeName);

}  // namespace
}  // namespace qiv::test
