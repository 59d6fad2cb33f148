/*
 * Checks the debug lines by capturing what is printed, and looks up the texts of status codes.
 * TakeDebugOutput also empties the capture, so each expectation sees only what was printed since
 * the one before.
 */
#include "diag/debug_lines.h"

#include "diag/glym_status.h"
#include "support/simulated_test.h"

namespace qiv::test {
namespace {

using DebugLines = SimulatedTest;

TEST_F(DebugLines, TextsOfEitherWidthHaveTheirWindowsMeaning) {
  // %s takes text of the format's own width and %S text of the other one, so its meaning flips
  // between the two functions.
  DebugPrint("%s %S;", "narrow", L"wide");
  DebugPrintW(L"%s %S", L"wide", "narrow");
  EXPECT_EQ(TakeDebugOutput(), "narrow wide;wide narrow");
}

TEST_F(DebugLines, LongLinesAreCutAtTheirBuffer) {
  const std::string text(5000, 'x');
  DebugPrint("%s", text.c_str());
  // One place of the buffer goes to the terminating zero.
  EXPECT_EQ(TakeDebugOutput(), text.substr(0, 2047));
  DebugPrintW(L"%S", text.c_str());
  EXPECT_EQ(TakeDebugOutput(), text.substr(0, 4095));
  DebugLog(true, "QIV", "%s", text.c_str());
  // The limit covers the whole line, so the thread and tag in front take their share of it.
  EXPECT_EQ(TakeDebugOutput().size(), 2047u);
}

TEST_F(DebugLines, TheLogIsGatedAndNamesTheThread) {
  DebugLog(false, "QIV", "off");
  DebugLog(true, "QIV", "%d\n", 33);
  EXPECT_EQ(TakeDebugOutput(), "[" + std::to_string(GetCurrentThreadId()) + "] [QIV] 33\n");
}

TEST_F(DebugLines, AFailedCallComesWithTheSystemsTextIfThereIsOne) {
  SetLastError(ERROR_ACCESS_DENIED);
  PrintFailedCall("Caller", "Call");
  EXPECT_THAT(TakeDebugOutput(), testing::StartsWith("Caller: Call failed with error(5): Access"));

  // Windows has no text for this code, and the missing text is printed as (null).
  SetLastError(0x2ABCDEF0);
  PrintFailedCall("Caller", "Call");
  EXPECT_EQ(TakeDebugOutput(), "Caller: Call failed with error(2ABCDEF0): (null)");
}

TEST(GlymStatus, HasItsOwnTextOrTheGeneralOne) {
  EXPECT_STREQ(GlymStatusText(0), "Success");
  EXPECT_STREQ(GlymStatusText(0x701E), "GLYM get handle failed");
  EXPECT_STREQ(GlymStatusText(0x7013), "Unknown Error");
  EXPECT_STREQ(GlymStatusText(0x2000), "Unknown Error");
}

}  // namespace
}  // namespace qiv::test
