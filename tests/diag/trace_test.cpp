/*
 * Checks trace events from three sides: the argument types an event function accepts at compile
 * time, the manifest and message table in the DLL, and the events as a consumer decodes them. The
 * last tests write through a trace::Scope, whose function name becomes part of the title, and then
 * take what arrived.
 */
#include "diag/trace.h"

#include "platform/handles.h"
#include "support/simulated_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Pair;
using Trace = SimulatedTest;

// Event 25 has a HexInt32, a UInt16 and a Pointer.
template <typename... Args>
constexpr bool kFits = std::is_invocable_v<decltype(trace::SetStreamKeyEnter), Args...>;
static_assert(kFits<uint32_t, uint16_t, uint8_t*>);
// A tuple spreads over several fields: here the window fills the HexInt32 and the byte widens into
// the UInt16.
static_assert(kFits<std::tuple<HWND, uint8_t>, uint8_t*>);
// One argument too few, then one too many.
static_assert(!kFits<uint32_t, uint16_t> && !kFits<uint32_t, uint16_t, uint8_t*, int>);
// An integer wider than its field is refused: 64 bits for 32, then 32 for 16.
static_assert(!kFits<uint64_t, uint16_t, uint8_t*> && !kFits<uint32_t, uint32_t, uint8_t*>);
// A float does not pass as an integer, nor an integer as a pointer.
static_assert(!kFits<float, uint16_t, uint8_t*> && !kFits<uint32_t, uint16_t, uint64_t>);

TEST_F(Trace, TheManifestDeclaresEveryEventAndMap) {
  const Manifest& manifest = Manifest::OfTheDll();
  EXPECT_EQ(manifest.events.size(), 199u);
  for (const auto& [id, event] : manifest.events) {
    // The conditional applies to the whole chain of comparisons: these four events have level 5,
    // verbose, and the others 4, informational.
    EXPECT_EQ(event.level, id == 11 || id == 12 || id == 66 || id == 67 ? 5 : 4) << id;
  }

  std::map<std::string, size_t> sizes;
  for (const auto& [name, map] : manifest.maps) sizes[name] = map.size();
  EXPECT_THAT(sizes,
              ElementsAre(Pair("CommsMode", 3), Pair("GlymZovaStatusType", 58), Pair("QivFunctionName", 157),
                          Pair("QivImageTypeMap", 4), Pair("QivMessage", 154), Pair("QivResultType", 55)));
}

TEST_F(Trace, WindowsFindsTheTextsInTheMessageTable) {
  // As a data file the DLL is only mapped for its resources, and none of its code runs.
  const UniqueModule dll(LoadLibraryExW(L"jexQiv64.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  const auto text = [&](DWORD id) {
    // The buffer starts zeroed, so an id without a message reads as an empty text and fails the
    // comparison.
    char buffer[128] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE, dll.get(), id, 0, buffer, sizeof buffer, nullptr);
    return std::string(buffer);
  };
  EXPECT_EQ(text(0x50000005), "Verbose\r\n");
  EXPECT_EQ(text(0x90000001), "Microsoft-Windows-ETWProvider\r\n");
  EXPECT_EQ(text(0xD0000001 + 0x9c), "ReadRegString\r\n");
  EXPECT_EQ(text(0xF0000003), "QIV_COMMSSESSION_SHARED_FAIL_FIX\r\n");
}

TEST_F(Trace, FieldsOfEveryKindReachTheConsumer) {
  const trace::Scope scope(Function::QivGLYMDX9_DrawClickEffect);
  // Only the low 32 bits of the window handle reach the event, as 0x55667788. The rectangle
  // becomes four fields.
  scope.Enter(trace::DrawClickEnter(reinterpret_cast<HWND>(0x1122334455667788),
                                    trace::Fields(RECT{1, 2, 3, 4}), COLORREF{0xFF8040}, trace::kNone, 1.5f,
                                    2.0f));
  // A null text has to arrive as an empty one.
  scope.Enter(trace::InitEnter(QIV_COMMSMODE_DIRECT, static_cast<const char*>(nullptr)));
  scope.Exit(trace::FrameBlitResult(E_FAIL));

  const auto events = TakeEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Title(), "QivGLYMDX9::DrawClickEffect Enter");
  EXPECT_THAT(events[0].fields, IsSupersetOf({Pair("hWnd", "0x55667788"), Pair("pRect_left", "1"),
                                              Pair("pRect_top", "2"), Pair("pRect_right", "3"),
                                              Pair("bgColor", "0x0"), Pair("scaleFactorX", "1.500000")}));
  EXPECT_THAT(events[1].fields,
              ElementsAre(Pair("AppletId", ""), Pair("CommsConfig", "QIV_COMMSMODE_DIRECT")));
  // E_FAIL, 0x80004005, is shown as a signed number.
  EXPECT_THAT(events[2].fields, ElementsAre(Pair("HRESULT", "-2147467259")));
}

TEST_F(Trace, AMessageReadsTheSameWhetherStateIsATextOrANumber) {
  const trace::Scope scope(Function::QIVLoad);
  scope.Note(Message::KyhLoadSuccess, trace::KyhLoaded());
  scope.Note(Message::KyhLoadSuccess, trace::PlainExit());
  EXPECT_THAT(TakeEventTitles(), ElementsAre("QIVLoad KYH Load Success", "QIVLoad KYH Load Success"));
}

}  // namespace
}  // namespace qiv::test
