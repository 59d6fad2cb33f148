/*
 * Checks the two exports that only give information, the library's version and the texts of its
 * statuses. Neither test opens an applet instance first, so both must answer without one.
 */
#include "support/host_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;

using Info = HostTest;

TEST_F(Info, TheVersionIsReportedAndTraced) {
  QivVersion version = {9, 9, 9, 9};
  EXPECT_EQ(QIVGetVersion(&version), QIV_S_SUCCESS);
  EXPECT_THAT((std::array{version.Major, version.Minor, version.Build, version.Subminor}),
              ElementsAre(2, 0, 0, 0));
  EXPECT_THAT(TakeEventTitles(),
              ElementsAre("QIVGetVersion Enter", "QIVGetVersion Version Info", "QIVGetVersion Exit"));

  // A null pointer still gives three events; the middle one then reports the failure.
  EXPECT_EQ(QIVGetVersion(nullptr), QIV_E_INVALID_PARAMS);
  const auto events = TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].state, "QIVGetVersion failed");
  EXPECT_EQ(events[2].fields.at("Error"), "Pointer Passed Is NULL");
}

TEST_F(Info, StatusTextsAreCutToTheBuffer) {
  // The room counts the terminator: 6 holds "Succe" and the null, 1 just the null, and 0 leaves
  // the buffer alone and returns 33. A status beyond the known ones returns 55.
  const struct {
    uint32_t status, room, result;
    const wchar_t* text;
  } cases[] = {
      {0, 64, 0, L"Success"},
      {29, 64, 29, L"Qiv image does not fit in window"},
      {51, 64, 51, L"An internal service API is unavailble"},
      {54, 64, 54, L"Unsupported feature"},
      {55, 64, 55, L"Invalid status"},
      {0xFFFFFFFF, 64, 55, L"Invalid status"},
      {0, 6, 0, L"Succe"},
      {0, 1, 0, L""},
      {0, 0, 33, L"untouched"},
  };
  for (const auto& [status, room, result, text] : cases) {
    wchar_t buffer[64] = L"untouched";
    EXPECT_EQ(QIVStatusToString(buffer, room, status), result);
    EXPECT_STREQ(buffer, text);
  }
  EXPECT_EQ(QIVStatusToString(nullptr, 64, 0), 33u);
}

}  // namespace
}  // namespace qiv::test
