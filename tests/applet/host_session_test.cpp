/*
 * Exercises the life of a host session as a KyhIf record keeps it: opened or adopted, counted by
 * references, checked and closed. The sim functions arrange refusals and failures beforehand and
 * tell afterwards what reached the firmware, so the record's own state can be compared with the
 * sessions really open. JexQivSession channels on a record share its session and its count.
 * TakeSessionRequests empties its log, so it matters when it is called.
 */
#include "fixtures.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class HostSession : public LoadedTest {};

TEST_F(HostSession, AsksForASharedSessionUnlessToldOtherwise) {
  // Under a refusal of sharing, 0x0 ends in 0x100D after one request. With 0x9 an unshared request
  // follows the refused one, giving result 0 and warning -8. With 0xC the first request is already
  // unshared, so the refusal never applies.
  const struct {
    uint32_t config;
    bool refused;
    std::vector<bool> asked_shared;
    KyhResult result;
    KyhResult warning;
  } cases[] = {
      {0x0, false, {true}, 0, 0},        {0x8, false, {true}, 0, 0}, {0x0, true, {true}, 0x100D, 0},
      {0x9, true, {true, false}, 0, -8}, {0xC, true, {false}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.config << " " << c.refused);
    sim::ConfigureFirmware({.refuses_shared_sessions = c.refused});
    KyhIf record;
    uint64_t id = 0;
    KyhResult warning = 0;
    EXPECT_EQ(record.CreateSession("applet", &id, c.config, &warning), c.result);
    EXPECT_EQ(record.m_nLastError, c.result);
    EXPECT_EQ(warning, c.warning);

    std::vector<sim::SessionRequest> expected;
    for (const bool shared : c.asked_shared) expected.push_back({"applet", shared});
    EXPECT_EQ(sim::TakeSessionRequests(), expected);

    // A failed creation leaves the record empty, with handle, count and configuration at 0; a
    // successful one starts with a single reference.
    const bool open = c.result == 0;
    EXPECT_EQ(id != 0, open);
    EXPECT_EQ(record.m_hSession, id);
    EXPECT_EQ(record.m_nRefCount, open ? 1u : 0u);
    EXPECT_EQ(record.ui32CommsConfig, open ? c.config : 0u);
  }
}

TEST_F(HostSession, AFailedRetryGivesNoWarningAndOtherFailuresNoRetry) {
  KyhIf record;
  uint64_t id = 0;
  KyhResult warning = 0;
  // Sharing is refused and no session fits at all, so the unshared retry fails too. The caller
  // gets its 0x100C, not the 0x100D of the first attempt.
  sim::ConfigureFirmware({.refuses_shared_sessions = true, .max_sessions = 0});
  EXPECT_EQ(record.CreateSession("applet", &id, QIV_COMMSSESSION_SHARED_FAIL_FIX, &warning), 0x100C);
  EXPECT_EQ(warning, 0);

  // Drops the requests made above, so that the count below covers the next call alone.
  sim::TakeSessionRequests();
  EXPECT_EQ(record.CreateSession(sim::kMissingAppletId, &id, QIV_COMMSSESSION_SHARED_FAIL_FIX, nullptr),
            0x402);
  EXPECT_EQ(sim::TakeSessionRequests().size(), 1u);
}

TEST_F(HostSession, AnAdoptedSessionIsNeitherOpenedNorClosed) {
  // A null applet id with a nonzero session id makes the record adopt a session opened elsewhere.
  // Closing the record then reports 0 but leaves that session open.
  uint64_t id = sim::OpenForeignSession();
  KyhIf record;
  ASSERT_EQ(record.CreateSession(nullptr, &id, QIV_COMMSMODE_DIRECT, nullptr), 0);
  EXPECT_EQ(record.ui32CommsConfig, QIV_COMMSMODE_DIRECT);
  EXPECT_TRUE(record.IsSessionAlive());
  EXPECT_EQ(record.CloseSession(), 0);

  EXPECT_THAT(sim::TakeSessionRequests(), IsEmpty());
  EXPECT_EQ(sim::OpenHostSessions(), 1u);
}

TEST_F(HostSession, RefusesWhatItsStateDoesNotAllow) {
  KyhIf empty;
  uint64_t id = 0;
  EXPECT_EQ(empty.CreateSession(nullptr, &id, 0, nullptr), -9);
  EXPECT_EQ(empty.CreateSession("applet", nullptr, 0, nullptr), -9);
  EXPECT_FALSE(empty.IsSessionAlive());
  EXPECT_EQ(empty.m_nLastError, -7);

  KyhIf record = Open();
  EXPECT_EQ(record.CreateSession("applet", &id, 0, nullptr), -6);
  record.m_nRefCount = 0;
  EXPECT_EQ(record.CloseSession(), -12);
  EXPECT_EQ(sim::OpenHostSessions(), 1u);

  // With the library gone, that is reported ahead of the record's own state: the liveness check
  // that gave -7 above now gives -1.
  KyhIf::UnloadKyhLibrary();
  KyhSessionInfo info;
  EXPECT_EQ(record.CloseSession(), -1);
  EXPECT_EQ(record.GetSessionInfo(record.m_hSession, info), -1);
  EXPECT_EQ(JexQivSession::SendRecv(record, 0, 0, {}, nullptr, nullptr, 1), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(empty.CreateSession("applet", &id, 0, nullptr), -1);
  EXPECT_FALSE(empty.IsSessionAlive());
  EXPECT_EQ(empty.m_nLastError, -1);
}

TEST_F(HostSession, ACloseThatSucceedsEndsItWhateverReferencesRemain) {
  KyhIf record = Open();
  ASSERT_EQ(record.AddReference(), 0);

  // The injected failure strikes one call, and the session and both references survive it. The
  // next close ends the session although a reference is left over, which -11 reports; a third
  // finds nothing to close.
  sim::FailCall("KYH_CloseSession", {.result = 0x77});
  EXPECT_EQ(record.CloseSession(), 0x77);
  EXPECT_EQ(record.m_nRefCount, 2u);

  EXPECT_EQ(record.CloseSession(), -11);
  EXPECT_EQ(sim::OpenHostSessions(), 0u);
  EXPECT_EQ(record.CloseSession(), -7);
}

TEST_F(HostSession, AChannelHoldsOneReferenceAndNeverDropsTheLast) {
  KyhIf record = Open();
  {
    JexQivSession channel;
    ASSERT_EQ(channel.EstablishSession({}, record), QIV_S_SUCCESS);
    EXPECT_EQ(record.m_nRefCount, 2u);
    EXPECT_EQ(channel.CloseSession(), QIV_S_SUCCESS);
  }
  EXPECT_THAT(
      TakeEventTitles(),
      ElementsAre("JexQivSession::JexQivSession Enter", "JexQivSession::JexQivSession Exit",
                  "JexQivSession::EstablishSession Enter", "JexQivSession::EstablishSession Create session",
                  "JexQivSession::EstablishSession Exit", "JexQivSession::CloseSession Enter",
                  "JexQivSession::CloseSession Exit", "JexQivSession::~JexQivSession Enter",
                  "JexQivSession::~JexQivSession Exit"));

  EXPECT_EQ(record.DropReference(), -10);
  EXPECT_EQ(record.m_nRefCount, 1u);
}

TEST_F(HostSession, ADeadSessionCarriesNoChannel) {
  KyhIf record = Open();
  JexQivSession earlier;
  ASSERT_EQ(earlier.EstablishSession({}, record), QIV_S_SUCCESS);
  sim::KillSession(record.m_hSession);
  // The channel was set up while the session lived. Closing it cannot give its reference back to a
  // dead session, hence the count of 2 at the end.
  EXPECT_EQ(earlier.QivCancel(0), QIV_E_APP_SESSION_ABORTED);
  EXPECT_EQ(earlier.CloseSession(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(record.m_nLastError, -12);

  JexQivSession later;
  sim::FailCall("KYH_GetSessionInfo", {.result = 0x77});
  EXPECT_EQ(later.EstablishSession({}, record), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(record.m_nLastError, 0x77);
  EXPECT_EQ(later.EstablishSession({}, record), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(later.QivCancel(0), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(record.m_nLastError, -12);
  EXPECT_EQ(record.m_nRefCount, 2u);
}

TEST(HostResults, MapToStatuses) {
  // The number of QIV_E_INIT_FAILED, which the caller supplies for results without a status of
  // their own. The match is exact: 0x401 falls back although 0x400 and 0x402 are mapped.
  constexpr uint32_t kFallback = 19;
  const std::pair<KyhResult, uint32_t> cases[] = {
      {0, 0},       {-11, 0},        {-12, 32},        {-13, 50},         {-14, 51},
      {0x200, 14},  {0x400, 24},     {0x402, 10},      {0x100C, 8},       {0x100E, 8},
      {0x100D, 26}, {-1, kFallback}, {-15, kFallback}, {0x401, kFallback}};
  for (const auto& [result, status] : cases) {
    EXPECT_EQ(KyhIf::MapKYHErrorToQIVError(result, QIV_E_INIT_FAILED), status) << result;
  }
}

}  // namespace
}  // namespace qiv::test
