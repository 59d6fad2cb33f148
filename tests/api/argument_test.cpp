// The checks that the exported functions make before they do anything.

#include <functional>

#include "support/host_test.h"

namespace qiv::test {
namespace {

class Arguments : public HostTest {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { EXPECT_THAT(sim::TakeAppletMessages(), testing::IsEmpty()); }

  // Blocks that pass the checks stop here, in the session object, and so are not sent either.
  void ShrinkWindow() { m_window.Place(0, 0, 10, 10); }
  static constexpr QivResultType kAccepted = QIV_E_IMAGE_WINDOW_BOUNDS;
};

TEST_F(Arguments, EveryFunctionRefusesAnUnknownHandle) {
  const uint32_t unknown = m_session + 1;
  uint32_t number = 0;
  for (const QivResultType status : {
           QIVCloseSession(unknown),
           QIVWindowMove(unknown),
           QIVRegisterEvents(unknown, nullptr, nullptr, 0),
           QIVCreateStdImage(unknown, nullptr, nullptr, 0, 0, 0),
           QIVSetStreamKey(unknown, 0, nullptr),
           QIVSubmitFrame(unknown, 1, nullptr, 0, nullptr),
           QIVRepaintImage(unknown, 1),
           QIVReleaseImage(unknown, 1),
           QIVReleaseImageEx(unknown, 1, 0),
           QIVMouseDown(unknown, 1, nullptr),
           QIVMouseUp(unknown, 1, nullptr),
           QIVMouseUpEx(unknown, 1, nullptr),
           QIVClearInput(unknown, 1),
           QIVSubmitInput(unknown, 1, 0, nullptr),
           QIVSubmitInputAndGetResponse(unknown, 1, &number, nullptr),
           QIVGetImageElementIDs(unknown, 1, nullptr, &number, 0),
       }) {
    EXPECT_EQ(status, QIV_E_INVALID_SESSION_HANDLE);
  }
  EXPECT_EQ(QIVCreateStdImageEx(unknown, 1, 0, nullptr, 0), QIV_E_INVALID_APP_INPUT);
}

TEST_F(Arguments, EveryFunctionRefusesAnUnknownImage) {
  const QivPoint point{1, 1};
  uint32_t number = 0;
  for (const QivResultType status : {
           QIVRepaintImage(m_session, 1),
           QIVReleaseImage(m_session, 1),
           QIVMouseDown(m_session, 1, &point),
           QIVMouseUpEx(m_session, 1, &point),
           QIVClearInput(m_session, 1),
           QIVSubmitInput(m_session, 1, 0, nullptr),
           QIVSubmitInputAndGetResponse(m_session, 1, &number, nullptr),
           QIVGetImageElementIDs(m_session, 1, nullptr, &number, 0),
       }) {
    EXPECT_EQ(status, QIV_E_INVALID_IMAGE_ID);
  }
}

TEST_F(Arguments, MissingPointersAndSizesAreRefused) {
  const QivProps props = m_window.Props(m_instance);
  const QivProps no_window{0, 0, m_instance};
  const QivProps no_instance = m_window.Props(0);
  const uint32_t unknown = m_session + 1;
  uint8_t bytes[16] = {};
  uint32_t zero = 0;
  uint32_t size = sizeof bytes;
  int row = 0;
  for (const QivResultType status : {
           QIVEstablishSession(nullptr, &zero),
           QIVEstablishSession(&props, nullptr),
           QIVEstablishSession(&no_window, &zero),
           QIVEstablishSession(&no_instance, &zero),
           QIVRegisterEvents(m_session, nullptr, nullptr, 0),
           QIVCreateStdImage(m_session, &kOwnSize, nullptr, 50, 0, 0),
           QIVCreateStdImageEx(m_session, 1, 0, nullptr, 88),
           QIVSetStreamKey(m_session, 16, nullptr),
           QIVSetStreamKey(m_session, 15, bytes),
           QIVSubmitFrame(m_session, 1, nullptr, 16, nullptr),
           QIVSubmitFrame(m_session, 1, nullptr, 0, bytes),
           QIVMouseDown(m_session, 1, nullptr),
           QIVMouseUp(m_session, 1, nullptr),
           QIVMouseUpEx(m_session, 1, nullptr),
           QIVSubmitInputAndGetResponse(unknown, 1, nullptr, bytes),
           QIVSubmitInputAndGetResponse(unknown, 1, &size, nullptr),
           QIVGetImageElementIDs(unknown, 1, &zero, nullptr, 0),
           QIVSendRecv(0, 0, 0, 1, bytes, &size, bytes, 1),
           QIVSendRecv(m_instance, 0, 0, 0, bytes, &size, bytes, 1),
           QIVSendRecv(m_instance, 0, 0, 1, nullptr, &size, bytes, 1),
           QIVSendRecv(m_instance, 0, 0, 1, bytes, nullptr, bytes, 1),
           QIVSendRecv(m_instance, 0, 0, 1, bytes, &zero, bytes, 1),
       }) {
    EXPECT_EQ(status, QIV_E_INVALID_PARAMS) << "row " << row;
    ++row;
  }

  const QivProps dead_window{0xDEAD0, 0, m_instance + 1};
  const QivProps unknown_instance = m_window.Props(m_instance + 1);
  EXPECT_EQ(QIVEstablishSession(&dead_window, &zero), QIV_E_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(QIVEstablishSession(&unknown_instance, &zero), QIV_E_INVALID_APP_INSTANCE_ID);
  EXPECT_EQ(QIVSendRecv(m_instance + 1, 0, 0, 0, nullptr, &size, bytes, 1), QIV_E_INVALID_APP_INSTANCE_ID);
}

TEST_F(Arguments, AShortBlockIsNotReadBeyondItsLength) {
  constexpr size_t kPage = 4096;
  auto* pages = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_TRUE(VirtualAlloc(pages, kPage, MEM_COMMIT, PAGE_READWRITE));

  auto* standard = reinterpret_cast<QivCreateImageParameters*>(pages + kPage - 49);
  EXPECT_EQ(QIVCreateStdImage(m_session, &kOwnSize, standard, 49, 0, 0), QIV_E_INVALID_PARAMS);
  auto* extended = reinterpret_cast<QivCreateImageParametersEx*>(pages + kPage - 87);
  EXPECT_EQ(QIVCreateStdImageEx(m_session, 1, 0, extended, 87), QIV_E_INVALID_PARAMS);
  VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(Arguments, AStandardBlockMustAddUp) {
  using Block = QivCreateImageParameters;
  const auto logo = [](uint16_t width, uint16_t height, uint8_t type = QIV_IMAGE_CAPTCHA) {
    return [=](Block& b) { b.LogoWidth = width, b.LogoHeight = height, b.QivImageType = type; };
  };
  const struct {
    const char* what;
    std::function<void(Block&)> change;
    uint32_t length;
    QivResultType status;
  } cases[] = {
      {"tightest fit", [](Block& b) { b.ImageWidth = 290, b.ImageHeight = 380; }, 50, kAccepted},
      {"too narrow", [](Block& b) { b.ImageWidth = 289; }, 50, QIV_E_INVALID_INPUT},
      {"too low", [](Block& b) { b.ImageHeight = 379; }, 50, QIV_E_INVALID_INPUT},
      {"logo beside the pad", logo(11, 1, QIV_IMAGE_PINPAD), 83, QIV_E_INVALID_INPUT},
      {"logo beside OK", logo(190, 1, QIV_IMAGE_OK), 620, kAccepted},
      {"logo too wide for OK", logo(191, 1, QIV_IMAGE_OK), 623, QIV_E_INVALID_INPUT},
      {"logo too high for a captcha", logo(1, 381), 1193, QIV_E_INVALID_INPUT},
      {"largest logo", logo(150, 144), 64850, kAccepted},
      {"logo too large", logo(150, 145), 65300, QIV_E_LOGO_IMAGE_SIZE_MAX},
      {"logo whose size wraps to 32768", logo(0x8000, 0xAAAB), 50 + 32768, QIV_E_INVALID_PARAMS},
      {"length", [](Block&) {}, 51, QIV_E_INVALID_PARAMS},
      {"lowest id", [](Block& b) { b.AppParam = 0x80000000; }, 50, QIV_E_INVALID_IMAGE_ID},
      {"highest id", [](Block& b) { b.AppParam = 0xFFFFFFFF; }, 50, QIV_E_INVALID_IMAGE_ID},
      {"type", [](Block& b) { b.QivImageType = QIV_IMAGE_CUSTOM; }, 50, QIV_E_INVALID_QIVSTDIMAGE_TYPE},
  };
  ShrinkWindow();
  for (const auto& [what, change, length, status] : cases) {
    Block block = StandardImage(QIV_IMAGE_PINPAD);
    change(block);
    EXPECT_EQ(QIVCreateStdImage(m_session, nullptr, &block, length, 0, 0), status) << what;
  }
}

TEST_F(Arguments, AnExtendedBlockMustAddUp) {
  static constexpr uint32_t kColors[10] = {};
  static constexpr QivPoint kPositions[10] = {};
  static constexpr QivDataBlock kBlocks[2] = {};
  using Block = QivCreateImageParametersEx;
  const auto buttons_from = [](uint32_t id, const QivDataBlock* strip) {
    return [=](Block& b) { b.AppParam = id, b.ButtonPositions = kPositions, b.ExtraBlock1 = strip; };
  };
  const struct {
    const char* what;
    std::function<void(Block&)> change;
    uint32_t length;
    QivResultType status;
    uint32_t type = QIV_IMAGE_CUSTOM;
  } cases[] = {
      {"tightest fit", [](Block& b) { b.ImageWidth = 224, b.ImageHeight = 276; }, 88, kAccepted},
      {"too narrow", [](Block& b) { b.ImageWidth = 223; }, 88, QIV_E_INVALID_INPUT},
      {"too low", [](Block& b) { b.ImageHeight = 275; }, 88, QIV_E_INVALID_INPUT},
      {"frame that wraps", [](Block& b) { b.FrameBorderWidth = 0x80000000; }, 88, QIV_E_INVALID_INPUT},
      {"border that wraps", [](Block& b) { b.ButtonBorderWidth = 0x80000000; }, 88, QIV_E_INVALID_INPUT},
      {"two parts", [](Block& b) { b.DistinctButtonColors = kColors, b.ExtraBlock3 = kBlocks; }, 140,
       kAccepted},
      {"a pair", [](Block& b) { b.ExtraBlockPair = kBlocks; }, 112, kAccepted},
      {"a part not counted", [](Block& b) { b.ExtraBlock1 = kBlocks; }, 88, QIV_E_INVALID_PARAMS},
      {"id", [](Block& b) { b.AppParam = 1; }, 88, QIV_E_INVALID_IMAGE_ID},
      {"type", [](Block&) {}, 88, QIV_E_INVALID_QIVSTDIMAGE_TYPE, QIV_IMAGE_OK},
      {"odd width", [](Block& b) { b.ButtonWidth = 62, b.ButtonPositions = kPositions; }, 128,
       QIV_E_INVALID_INPUT},
      {"last ids of ten", buttons_from(0xFFFFFFF5, nullptr), 128, kAccepted},
      {"ten ids too high", buttons_from(0xFFFFFFF6, nullptr), 128, QIV_E_INVALID_IMAGE_ID},
      {"eleven ids too high", buttons_from(0xFFFFFFF5, kBlocks), 140, QIV_E_INVALID_IMAGE_ID},
  };
  ShrinkWindow();
  for (const auto& [what, change, length, status, type] : cases) {
    Block block = ExtendedImage().params;
    change(block);
    EXPECT_EQ(QIVCreateStdImageEx(m_session, type, 0, &block, length), status) << what;
  }
}

}  // namespace
}  // namespace qiv::test
