// The event monitor through the built DLL.

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "sim/driver/driver.h"
#include "support/host_test.h"

namespace qiv::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr auto kTwoQueries = 1600ms;

bool Eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

size_t TakeQueryCount() {
  return std::ranges::count(sim::TakeDriverRecords(), sim::DriverRequest::QuerySessionStatus,
                            &sim::DriverRecord::request);
}

class Monitor : public RendererTest {
 protected:
  void SetUp() override { Open(); }
  void TearDown() override { QIVDeInit(0); }

  QivResultType Register() {
    const auto callback = [](const QivEventRecord* record) {
      auto* test = reinterpret_cast<Monitor*>(record->Context);
      test->m_record = *record;
      ++test->m_calls;
      if (test->m_inCallback) test->m_inCallback();
      ++test->m_returns;
    };
    return QIVRegisterEvents(m_session, &m_mask, callback, reinterpret_cast<uint64_t>(this));
  }

  QivResultType Unregister() { return QIVRegisterEvents(m_session, &m_mask, nullptr, 0); }
  void ShowPad() { ASSERT_EQ(Show(StandardImage(QIV_IMAGE_PINPAD)), QIV_S_SUCCESS); }
  bool CallbackReturns(int times = 1) {
    return Eventually([&] { return m_returns == times; });
  }

  auto Report() const {
    return std::tuple(uint32_t{m_record.EventFlags}, uint32_t{m_record.Status},
                      uint64_t{m_record.AppletInstanceId}, uint32_t{m_record.SessionHandle});
  }

  const uint32_t m_mask = 0;
  std::function<void()> m_inCallback;
  QivEventRecord m_record{};
  std::atomic<int> m_calls = 0;
  std::atomic<int> m_returns = 0;
};
ON_EACH_RENDERER(Monitor);

TEST_P(Monitor, OneCallbackIsRegisteredAtATimeAndOnlyForItsSession) {
  EXPECT_EQ(Unregister(), QIV_E_NO_EVENTS_REGISTERED);
  sim::FailCall("CreateThread");
  EXPECT_EQ(Register(), QIV_E_REGISTER_EVENT_FAIL);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("JexQiv::RegisterEvents: CreateThread failed with error("));

  EXPECT_EQ(Register(), QIV_S_SUCCESS);
  EXPECT_EQ(Register(), QIV_E_UNREGISTER_CALLBACK_FIRST);
  EXPECT_EQ(Unregister(), QIV_S_SUCCESS);
  EXPECT_EQ(Unregister(), QIV_E_NO_EVENTS_REGISTERED);

  EXPECT_EQ(Register(), QIV_S_SUCCESS);
  EXPECT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
  ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  EXPECT_EQ(Register(), QIV_S_SUCCESS);
}

TEST_P(Monitor, ALostSessionIsReportedOnceWhileOtherThreadsCallTheLibrary) {
  ShowPad();
  QIVCloseSession(m_session);
  ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  std::this_thread::sleep_for(900ms);
  EXPECT_EQ(TakeQueryCount(), 0u) << "before the first image of this session";
  ShowPad();

  const auto keep_repainting = [this](std::stop_token stop) {
    while (!stop.stop_requested()) {
      QIVRepaintImage(m_session, kImageId);
      std::this_thread::sleep_for(1ms);
    }
  };
  const std::jthread first(keep_repainting);
  const std::jthread second(keep_repainting);

  ASSERT_TRUE(Eventually([] { return TakeQueryCount() > 0; }));
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(m_calls, 0);
  sim::LoseProtectedSession();
  ASSERT_TRUE(CallbackReturns());
  EXPECT_EQ(Report(), std::tuple(0x2u, 0u, m_instance, m_session));

  std::this_thread::sleep_for(kTwoQueries);
  EXPECT_EQ(m_calls, 1);
  EXPECT_EQ(Register(), QIV_E_UNREGISTER_CALLBACK_FIRST);
}

TEST_P(Monitor, AFailedOrForgedAnswerIsReportedAsAFailedQuery) {
  ShowPad();
  int reports = 0;
  for (const sim::Misbehaviour& driver : {sim::Misbehaviour{.result = E_FAIL}, {.altered_byte = 49}}) {
    sim::MisbehaveOn(sim::DriverRequest::QuerySessionStatus, driver);
    ASSERT_EQ(Register(), QIV_S_SUCCESS);
    ASSERT_TRUE(CallbackReturns(++reports));
    EXPECT_EQ(Report(), std::tuple(0x1u, 36u, m_instance, m_session));
    EXPECT_EQ(Unregister(), QIV_S_SUCCESS);
  }
}

// Signed answers that are not the one asked for: an earlier one telling that the session is alive, the
// channel's device handle, and the true answer for another channel or under the next number.
TEST_P(Monitor, ALossIsReportedAtTheQueryThatGetsAnAnswerToAnotherQuery) {
  using enum sim::ForgedAnswer;
  int reports = 0;
  for (const sim::ForgedAnswer forged : {Replayed, OtherKind, OtherChannel, Renumbered}) {
    SCOPED_TRACE(testing::Message() << "forged answer " << static_cast<int>(forged));
    ShowPad();
    ASSERT_EQ(Register(), QIV_S_SUCCESS);
    ASSERT_TRUE(Eventually([] { return TakeQueryCount() > 0; }));
    std::this_thread::sleep_for(200ms);  // the first has been answered, the next is far off

    sim::MisbehaveOn(sim::DriverRequest::QuerySessionStatus, {.forged = forged});
    sim::LoseProtectedSession();
    ASSERT_TRUE(CallbackReturns(++reports));
    EXPECT_EQ(Report(), std::tuple(0x1u, 36u, m_instance, m_session));
    EXPECT_EQ(TakeQueryCount(), 1u);

    EXPECT_EQ(Unregister(), QIV_S_SUCCESS);
    sim::MisbehaveOn(sim::DriverRequest::QuerySessionStatus, {});
    EXPECT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
    ASSERT_EQ(Establish(), QIV_S_SUCCESS);
  }
}

TEST_P(Monitor, AThreadStuckInAQueryDoesNotKeepTheSessionOpen) {
  ShowPad();
  sim::MisbehaveOn(sim::DriverRequest::QuerySessionStatus, {.stall = 1h});
  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  ASSERT_TRUE(Eventually([] { return TakeQueryCount() > 0; }));
  EXPECT_EQ(Unregister(), QIV_S_SUCCESS);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("JexQiv::RegisterEvents: WaitForSingleObject failed with error("));
  EXPECT_EQ(QIVRepaintImage(m_session, kImageId), QIV_S_SUCCESS);

  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  ASSERT_TRUE(Eventually([] { return TakeQueryCount() > 0; }));
  EXPECT_EQ(QIVCloseSession(m_session), QIV_S_SUCCESS);
  EXPECT_THAT(TakeDebugOutput(), HasSubstr("JexQiv::CloseSession: WaitForSingleObject failed with error("));
  EXPECT_EQ(m_calls, 0);
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

TEST_P(Monitor, ACallbackMayUnregisterItselfOrCloseItsSession) {
  ShowPad();
  sim::LoseProtectedSession();
  QivResultType status = QIV_E_FAILURE;

  m_inCallback = [&] { status = Unregister(); };
  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  ASSERT_TRUE(CallbackReturns(1));
  EXPECT_EQ(std::exchange(status, QIV_E_FAILURE), QIV_S_SUCCESS);

  m_inCallback = [&] { status = QIVCloseSession(m_session); };
  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  ASSERT_TRUE(CallbackReturns(2));
  EXPECT_EQ(status, QIV_S_SUCCESS);
  EXPECT_THAT(TakeDebugOutput(), testing::Not(HasSubstr("WaitForSingleObject")));
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

TEST_P(Monitor, TheLibrarySurvivesACallbackThatWaitsForTheThreadThatClosesIt) {
  ShowPad();
  sim::LoseProtectedSession();
  m_inCallback = [this] {
    // Long enough for the test's thread to be inside QIVCloseSession.
    std::this_thread::sleep_for(500ms);
    QIVCloseSession(m_session);
  };
  ASSERT_EQ(Register(), QIV_S_SUCCESS);
  ASSERT_TRUE(Eventually([&] { return m_calls == 1; }));
  QIVCloseSession(m_session);
  EXPECT_EQ(std::async(std::launch::async, [this] { return Establish(); }).get(), QIV_S_SUCCESS);
}

}  // namespace
}  // namespace qiv::test
