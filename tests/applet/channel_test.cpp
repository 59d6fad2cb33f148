// The limits and failures of a channel's requests.

#include "fixtures.h"
#include "samples.h"
#include "sim/base/secret_watch.h"

namespace qiv::test {
namespace {

using sim::AppletRequest;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

class Channel : public ChannelFixture {
 protected:
  QivResultType Show(uint8_t image_type = QIV_IMAGE_PINPAD) {
    StandardImage image;
    image.params.QivImageType = image_type;
    const QivResultType status = m_channel.SendQivStdWindowRequest(&image.params, m_reply);
    sim::TakeAppletMessages();
    return status;
  }

  QivResultType ShowExtended(const QivCreateImageParametersEx* params, uint32_t length) {
    return m_channel.SendQivStdWindowRequestEx(QIV_IMAGE_PINPAD, 0, params, length, m_reply, 1, 0);
  }

  QivResultType SubmitNothing(uint32_t response_size, Bytes& response) {
    return m_channel.SubmitClickInput(1, std::span<const uint32_t>(), std::nullopt, 4, &response_size,
                                      response.data());
  }

  Bytes m_reply = Bytes(kPinpadReplySize);

  void TearDown() override { std::ranges::fill(m_reply, 0); }
};

TEST_P(Channel, SendsACancelUnderTheLibrarysCommand) {
  EXPECT_EQ(m_channel.QivCancel(0x80000001), QIV_S_SUCCESS);
  const sim::AppletMessage message = TakeOnlyMessage();
  EXPECT_EQ(message.command_id, 0xFFFF0001);
  EXPECT_EQ(message.bytes, FromHex(IsDirect() ? "05" : "00010000 0064 000c 00000000 00c9 000e 0001 05 00"));
  EXPECT_EQ(message.receive_capacity, TrailerSize());
}

TEST_P(Channel, RefusesAWindowRequestThatLacksSomething) {
  EXPECT_EQ(m_channel.SendQivStdWindowRequest(nullptr, m_reply), QIV_E_INVALID_PARAMS);
  EXPECT_EQ(TakeEvents().at(0).fields.at("Error"), "Null pointer passed.");
  EXPECT_EQ(ShowExtended(nullptr, 88), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(TakeEvents().at(0).fields.at("Error"), "Pointer Passed Is NULL");
  EXPECT_EQ(m_channel.SendQivStdWindowRequestEx(1, 0, &kExtendedImage, 88, {}, 1, 0),
            QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(TakeEvents().back().fields.at("Error"), "Null pointer passed.");

  const QivDataBlock pair[] = {{0, nullptr}, {1, nullptr}};
  QivCreateImageParametersEx params = kExtendedImage;
  params.ExtraBlockPair = pair;
  EXPECT_EQ(ShowExtended(&params, 112), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(ShowExtended(&kExtendedImage, 50), QIV_E_INVALID_PARAMS);
  ExpectNothingSent();
}

TEST_P(Channel, RefusesDataBlocksThatOutgrowTheWire) {
  const Bytes data(0x10000, 0xA1);
  QivDataBlock pair[] = {{1, data.data()}, {1, data.data()}};
  QivCreateImageParametersEx params = kExtendedImage;
  params.ExtraBlockPair = pair;

  const uint32_t longest = (IsDirect() ? 65535 : 65516) - (4 + 112 + 1);
  pair[1].Length = longest;
  EXPECT_EQ(ShowExtended(&params, 112), QIV_S_SUCCESS);
  EXPECT_EQ(TakeOnlyMessage().bytes.size(), 65535u);

  for (const uint32_t length : {longest + 1, 0x10000u, 0xFFFFFFFFu}) {
    pair[1].Length = length;
    EXPECT_EQ(ShowExtended(&params, 112), QIV_E_INVALID_PARAMS) << length;
  }
  ExpectNothingSent();
}

TEST_P(Channel, ReadsNothingFromAReplyLongerThanItsRoom) {
  sim::MisbehaveOn(AppletRequest::Window, {.received_length = 309 + TrailerSize()});
  EXPECT_EQ(Show(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(m_reply, Bytes(308));

  Bytes response(4, 0xEE);
  sim::MisbehaveOn(AppletRequest::Input, {.received_length = 0x10004 + TrailerSize()});
  EXPECT_EQ(SubmitNothing(4, response), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(response, Bytes(4));
}

TEST_P(Channel, AFailedOrShortChunkEndsTheFetch) {
  const sim::AppletMisbehaviour cases[] = {{.skip = 1, .status = 12},
                                           {.skip = 1, .missing_bytes = 1},
                                           {.skip = 1, .missing_bytes = 8704},
                                           {.skip = 1, .received_length = 0},
                                           {.skip = 1, .received_length = 8705 + TrailerSize()}};
  for (const sim::AppletMisbehaviour& misbehaviour : cases) {
    ASSERT_EQ(Show(), QIV_S_SUCCESS);
    const WindowReply window = ParseWindowReply(m_reply);
    Bytes image(m_channel.ImageBufferSize(window.image_size));
    sim::MisbehaveOn(AppletRequest::Chunk, misbehaviour);
    TakeEvents();

    EXPECT_EQ(m_channel.GetImageFromFw(window.handle, window.image_size, image), QIV_E_FAILURE);
    EXPECT_EQ(sim::TakeAppletMessages().size(), 2u);
    EXPECT_THAT(TakeEventTitles(),
                Contains("JexQivSession::GetImageFromFw JexQiv session kyh send receive failed"));
  }
}

TEST_P(Channel, CutsAnImageIntoChunks) {
  const std::pair<uint32_t, std::vector<uint32_t>> cases[] = {
      {0, {}}, {1, {1}}, {8704, {8704}}, {8705, {8704, 1}}, {17408, {8704, 8704}}};
  for (const auto& [size, expected] : cases) {
    sim::MisbehaveOn(AppletRequest::Window, {.image_size = size});
    ASSERT_EQ(Show(), QIV_S_SUCCESS);
    Bytes image(size + TrailerSize());
    ASSERT_EQ(m_channel.ImageBufferSize(size), image.size());
    EXPECT_EQ(m_channel.GetImageFromFw(ParseWindowReply(m_reply).handle, size, image), QIV_S_SUCCESS);

    std::vector<uint32_t> chunks;
    for (const auto& message : sim::TakeAppletMessages()) {
      chunks.push_back(message.receive_capacity - TrailerSize());
    }
    EXPECT_EQ(chunks, expected);
  }

  Bytes too_small(9 + TrailerSize());
  for (const uint32_t size : {10u, 0xFFFFFFFFu}) {
    EXPECT_EQ(m_channel.GetImageFromFw(1, size, too_small), QIV_E_INVALID_PARAMS) << size;
  }
}

TEST_P(Channel, TheCountOfASubmissionNeverWraps) {
  ASSERT_EQ(Show(), QIV_S_SUCCESS);
  EXPECT_EQ(m_channel.SubmitClickInput(1, std::vector<uint32_t>(255), std::nullopt, 7), QIV_S_SUCCESS);
  EXPECT_THAT(ToHex(TakeOnlyMessage().payload), testing::StartsWith("07ff"));

  EXPECT_EQ(m_channel.SubmitClickInput(1, std::vector<uint32_t>(256), std::nullopt, 4),
            QIV_E_CLICK_INPUT_COUNT_MAX);
  EXPECT_EQ(m_channel.SubmitClickInput(1, std::vector<uint32_t>(1), Bytes(256), 4),
            QIV_E_CLICK_INPUT_COUNT_MAX);
  EXPECT_EQ(m_channel.SubmitClickInput(1, std::nullopt, std::nullopt, 4), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(m_channel.SubmitCaptchaString(256, std::wstring(256, L'a').c_str()),
            QIV_E_CAPTCHA_INPUT_LENGTH_MAX);
  EXPECT_EQ(m_channel.SubmitCaptchaString(1, nullptr), QIV_E_INVALID_PARAMS);
  ExpectNothingSent();
}

TEST_P(Channel, AResponseIsTheRawReceiveArea) {
  ASSERT_EQ(Show(), QIV_S_SUCCESS);
  Bytes response(70000, 0xEE);
  ASSERT_EQ(SubmitNothing(70000, response), QIV_S_SUCCESS);
  EXPECT_EQ(TakeOnlyMessage().receive_capacity, 65535u);

  Bytes expected =
      FromHex(IsDirect() ? "7265667573656400" : "7265667573656400 00000100 6500 0e00 00000000 0800");
  expected.resize(65535, 0);
  expected.resize(70000, 0xEE);
  EXPECT_TRUE(response == expected);

  sim::FailCall("KYH_SendAndRecv2", {.result = 0x200});
  EXPECT_EQ(SubmitNothing(2, response), QIV_E_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(ToHex(std::span(response).first(3)), "000066");
}

TEST_P(Channel, ACaptchaGoesAsOneBytePerCharacter) {
  ASSERT_EQ(Show(QIV_IMAGE_CAPTCHA), QIV_S_SUCCESS);
  const std::tuple<uint32_t, const wchar_t*, const char*> cases[] = {{4, L"ab12 and more", "040461623132"},
                                                                     {4, L"a\0bc", "040461000000"},
                                                                     {3, L"a\u4E2Db", "0403613f62"},
                                                                     {0, nullptr, "0400"}};
  for (const auto& [length, text, payload] : cases) {
    EXPECT_EQ(m_channel.SubmitCaptchaString(length, text), QIV_S_SUCCESS);
    const sim::AppletMessage message = TakeOnlyMessage();
    EXPECT_EQ(ToHex(message.payload), payload);
    EXPECT_EQ(message.receive_capacity, TrailerSize());
  }
}

TEST_P(Channel, LeavesNoInputOnTheHeap) {
  ASSERT_EQ(Show(QIV_IMAGE_CAPTCHA), QIV_S_SUCCESS);
  constexpr uint8_t kSecret[] = {'s', 'e', 'c', 'r', 'e', 't', '4', '2'};
  sim::WatchSecret(sim::SecretKind::ButtonIndexes, kSecret);
  EXPECT_EQ(m_channel.SubmitCaptchaString(8, L"secret42"), QIV_S_SUCCESS);
  EXPECT_EQ(m_channel.SubmitClickInput(1, std::nullopt, kSecret, 4), QIV_S_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Modes, Channel, kBothModes, ModeName);

class FramedChannel : public Channel {};

TEST_P(FramedChannel, TracesAnExchange) {
  ASSERT_EQ(Show(QIV_IMAGE_OK), QIV_S_SUCCESS);
  const auto exit = TakeEvents().back().fields;
  EXPECT_EQ(exit.at("WindowResp_Windowtype"), "2");
  EXPECT_EQ(exit.at("WindowResp_ImageSize"), std::to_string(0x00530700));  // 480000, as it lies on the wire

  ASSERT_EQ(m_channel.QivCancel(5), QIV_S_SUCCESS);
  EXPECT_THAT(TakeEventTitles(),
              ElementsAre("JexQivSession::QivCancel Enter", "JexQivSession::KyhSendRecv Enter",
                          "JexQivSession::KyhSendRecv KYH SendAndReceiveData returned",
                          "JexQivSession::KyhSendRecv Calling UFZ process resp",
                          "QivUFZ::ValidateRespAndFlipToHBO QIVUFZ_RESP_OK",
                          "JexQivSession::KyhSendRecv Exit", "JexQivSession::QivCancel Exit"));
}

TEST_P(FramedChannel, TurnsEachRejectedReplyIntoAStatusAndAnEvent) {
  const struct {
    const char* reply;
    uint32_t status;
    int32_t ufz_status;
    const char* event;
  } cases[] = {
      {"", 14, 0, "Returned buffer is invalid"},
      {"00", 11, -2, "QIV_UFZ_SIZE_SMALLER_THAN_MIN_RESP"},
      {"00010000 0065 0006 0000012d 0000", 11, 0, "HBO QIV_UFZ_PROTO_API_VERSION_ERROR"},
      {"00020000 0065 0006 00000000 0000", 11, -4, "QIVUFZ_UFZ_PROTO_API_VERSION_ERROR"},
      {"00010000 0064 0006 00000000 0000", 11, -3, "QIVUFZ_SAR_RESP_LENGTH_INCORRECT"},
      {"00010000 0065 0006 00000000 0001", 11, 0, "QIVUFZ_SAR_RESP_LENGTH_INCORRECT"},
      {"00010000 0065 0006 0000000c 0000", 12, 12, "QIV_UFZ_RET_E_MEMORY"},
      {"00010000 0065 0006 0000000d 0000", 38, 13, "QIV_UFZ_RET_E_INVALID_INPUT"},
      {"00010000 0065 0006 0000000e 0000", 7, 14, "QIV_UFZ_RET_E_NOT_IMPLEMENTED"},
      {"00010000 0065 0006 00000063 0000", 11, 99, "QIV_MSG_QIVUFZ_UNKNOWN_UFZ_RET_E_XXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    sim::MisbehaveOn(AppletRequest::Cancel, {.reply = FromHex(c.reply)});
    EXPECT_EQ(m_channel.QivCancel(0), c.status);
    EXPECT_EQ(m_channel.UfzStatus(), c.ufz_status);
    EXPECT_THAT(TakeEventTitles(), Contains(EndsWith(c.event)));
  }
}

TEST_P(FramedChannel, ReportsWhichBufferItCouldNotAllocate) {
  const char* const events[] = {"QIV UFZ req msg alloc error!", "QIV UFZ resp msg alloc error!"};
  for (size_t allocated = 0; allocated < std::size(events); ++allocated) {
    sim::FailCall("malloc", {.skip = allocated});
    const QivResultType status = m_channel.QivCancel(0);
    sim::ClearFaults();
    EXPECT_EQ(status, QIV_E_MEMORY);
    EXPECT_THAT(TakeEventTitles(), Contains(EndsWith(events[allocated])));
  }
  ExpectNothingSent();
}

INSTANTIATE_TEST_SUITE_P(Modes, FramedChannel, testing::Values(0u), ModeName);

}  // namespace
}  // namespace qiv::test
