// The search for keys and input that the library leaves behind: what it reports, and where it looks.

#include <array>
#include <span>

#include "sim/base/faults.h"
#include "sim/base/secret_watch.h"
#include "sim/base/simulator.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Far below its caller, where nothing that runs later in the same call reaches.
__attribute__((noinline)) void LeaveDeepInTheStack(std::span<const uint8_t> secret) {
  [[maybe_unused]] volatile uint8_t deep[32 * 1024];
  for (size_t i = 0; i < secret.size(); ++i) deep[i] = secret[i];
}

using SecretWatch = HostTest;

TEST_F(SecretWatch, FindsWhatACallLeftOnTheStackBeneathItsCaller) {
  constexpr uint8_t kKey[] = {0x5c, 0x91, 0x0e, 0xd3, 0x7a, 0x28, 0xf4, 0x63,
                              0xb5, 0x19, 0xcc, 0x40, 0x8e, 0x02, 0x6f, 0xa7};
  Open();
  ASSERT_EQ(Show(StandardImage(QIV_IMAGE_OK)), QIV_S_SUCCESS);
  sim::WatchSecret(sim::SecretKind::ImageKey, kKey);
  sim::BeforeCall("GetClientRect", [&] { LeaveDeepInTheStack(kKey); });

  EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(),
              ElementsAre("an image key was left on the stack when QIVRepaintImage returned"));
  EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(), IsEmpty()) << "a call begins with the dead stack wiped";
}

TEST_F(SecretWatch, FindsWhatTheHeapHoldsWhenACallReturnsAndWhenTheDriverTakesAKey) {
  Open();
  // The frame's element, as the library keeps it for as long as the image lasts: its place and size as words
  // in host order.
  constexpr RECT kElement = {13, 7, 42, 30};
  constexpr std::array<uint32_t, 4> kKept = {13, 7, 29, 23};
  sim::WatchSecret(sim::SecretKind::StreamKey,
                   {reinterpret_cast<const uint8_t*>(kKept.data()), sizeof kKept});
  const sim::StreamFrame frame = sim::MakeFrame(64, 64, {kElement});
  const auto size = static_cast<uint32_t>(frame.bytes.size());

  ASSERT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(), IsEmpty()) << "the key is in the host's buffer and the argument";
  ASSERT_EQ(QIVSubmitFrame(m_session, 1, &kOwnSize, size, frame.bytes.data()), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(),
              Contains("a stream key was left in the heap when QIVSubmitFrame returned"));
  ASSERT_EQ(QIVSetStreamKey(m_session, 16, frame.key.data()), QIV_S_SUCCESS);
  EXPECT_THAT(sim::TakeViolations(),
              ElementsAre("a stream key was astray in the heap when the driver took a key",
                          "a stream key was left in the heap when QIVSetStreamKey returned"));

  // The elements go with the image, and with them what this test made of them.
  EXPECT_EQ(QIVReleaseImage(m_session, 1), QIV_S_SUCCESS);
  sim::TakeViolations();
}

}  // namespace
}  // namespace qiv::test
