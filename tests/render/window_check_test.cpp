// Which renderer is chosen, and which windows may have a session.

#include "render/renderer_fixture.h"
#include "sim/base/faults.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

constexpr sim::Monitor kLeft = {.bounds = {0, 0, 600, 500}, .work_area = {0, 0, 600, 460}, .primary = true};
constexpr sim::Monitor kRight = {.bounds = {600, 0, 1200, 500}};

constexpr RECT kOnLeft = {100, 100, 300, 260};
constexpr RECT kOnRight = {700, 100, 900, 260};

sim::Adapter Makers(std::vector<std::optional<sim::Monitor>> outputs) {
  return {.outputs = std::move(outputs)};
}

sim::Adapter Foreign(sim::Monitor monitor) {
  return {L"Other Graphics", 0x1234, {monitor}};
}

void SetAdapters(const std::vector<sim::Adapter>& adapters) {
  ChangeMachine([&](sim::Machine& machine) { machine.adapters = adapters; });
}

using FactoryTest = SimulatedTest;

TEST_F(FactoryTest, Direct3D11NeedsHardwareProtectionAndDecryption) {
  for (const uint32_t caps : {0u, sim::kHardwareProtection, sim::kDecryptionBlt}) {
    ChangeMachine([&](sim::Machine& machine) { machine.d3d11_protection_caps = caps; });
    EXPECT_FALSE(IsHwDrmSupported());
    EXPECT_EQ(QivGlym::GetQivGlym(0, false, false)->GetD3DVersion(), 9u);
  }
  sim::Reset();
  EXPECT_TRUE(IsHwDrmSupported());

  for (const size_t query : {0, 1}) {
    sim::FailCall("ID3D11VideoDevice::GetContentProtectionCaps", {.skip = query});
    EXPECT_FALSE(IsHwDrmSupported());
  }
}

TEST_F(FactoryTest, ForcingDirect3D9ProbesNothing) {
  const auto renderer = QivGlym::GetQivGlym(7, false, false);
  EXPECT_EQ(renderer->GetD3DVersion(), 9u);
  EXPECT_THAT(TakeEventTitles(), testing::ElementsAre("QivGlym::GetQivGlym Exit"));
}

using WindowCheckTest = BothRenderers;
INSTANTIATE_FOR_BOTH_RENDERERS(WindowCheckTest);

TEST_P(WindowCheckTest, FindsTheMakersDisplayWithoutAWindow) {
  const struct {
    const char* name;
    std::vector<sim::Adapter> adapters;
    QivCaps caps;
  } cases[] = {
      {"primary monitor", {Makers({kLeft, kRight})}, 0x7},
      {"second adapter", {Foreign(kLeft), Makers({std::nullopt, kRight})}, 0x3},
      {"name in capitals", {{L"ARVEX", kMakerVendorId, {kLeft}}}, 0x7},
      {"only the name", {{L"Arvex", 0x1234, {kLeft}}}, 0},
      {"only the vendor", {{L"Other", kMakerVendorId, {kLeft}}}, 0},
      {"no adapter", {}, 0},
      // DXGI's walk passes over an output without a monitor before it looks at the adapter.
      {"no monitor", {Makers({std::nullopt})}, IsD3D11() ? 0u : 0x1},
  };
  for (const auto& test : cases) {
    SetAdapters(test.adapters);
    EXPECT_EQ(renderer->Init(caps, 0, true), QIV_S_SUCCESS) << test.name;
    EXPECT_EQ(caps, test.caps) << test.name;
  }
}

TEST_P(WindowCheckTest, RefusesAWindowThatIsNotWhollyOnTheMakersDisplay) {
  const struct {
    const char* name;
    std::vector<sim::Adapter> adapters;
    RECT window;
    QivResultType status;
  } cases[] = {
      {"no adapter of the maker", {Foreign(kLeft)}, kOnLeft, QIV_E_UNAVAILABLE},
      {"no monitor on it",
       {Makers({std::nullopt}), Foreign(kLeft)},
       kOnLeft,
       IsD3D11() ? QIV_E_UNAVAILABLE : QIV_E_NO_DISPLAY_CONNECTED_TO_NUVG},
      {"on another adapter", {Makers({kLeft}), Foreign(kRight)}, kOnRight, QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY},
      {"on no monitor", {Makers({kLeft})}, kOnRight, QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY},
      {"beyond the work area", {Makers({kLeft})}, {100, 301, 300, 461}, QIV_E_IMAGE_SPANNING_DISPLAYS},
      {"mostly on the second",
       {Makers({kLeft, kRight})},
       {550, 100, 750, 260},
       QIV_E_IMAGE_SPANNING_DISPLAYS},
      {"mostly on another adapter",
       {Makers({kLeft}), Foreign(kRight)},
       {550, 100, 750, 260},
       QIV_E_IMAGE_SPANNING_DISPLAYS},
      {"wider than the display", {Makers({kLeft})}, {0, 0, 601, 100}, QIV_E_CANNOT_DISPLAY_IMAGE},
      {"taller than the display", {Makers({kLeft})}, {0, 0, 100, 501}, QIV_E_CANNOT_DISPLAY_IMAGE},
  };
  for (const auto& test : cases) {
    SetAdapters(test.adapters);
    MoveWindowTo(test.window);
    EXPECT_EQ(Establish(), test.status) << test.name;
    EXPECT_FALSE(sim::PresentingApi()) << test.name;
    EXPECT_EQ(handle, 0u);
  }
}

TEST_P(WindowCheckTest, NotesTheMonitorThatHoldsTheWindow) {
  SetAdapters({Makers({kLeft, kRight})});
  const struct {
    RECT window;
    size_t output;
    LONG work_area_bottom;
    QivCaps caps;
  } cases[] = {
      {{400, 300, 600, 460}, 0, 460, 0xEC7},  // edges count as inside
      {{600, 100, 800, 260}, 1, 500, 0xEC3},  // it touches the first monitor, whose bits are dropped
  };
  for (const auto& test : cases) {
    MoveWindowTo(test.window);
    EXPECT_EQ(renderer->CanQivImageBeDisplayedInWindow(&caps, window.Handle()), S_OK);
    EXPECT_EQ(caps, test.caps);
    EXPECT_EQ(renderer->GetMonitor(), sim::MonitorHandle(0, test.output));
    EXPECT_EQ(renderer->GetMonitorRect().bottom, test.work_area_bottom);
  }
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
}

// Of two adapters of the maker that both have a display, the first is taken. Direct3D 11 looks no further
// even for a window on the second; Direct3D 9, with an ordinal for each output, goes on to the window's
// monitor.
TEST_P(WindowCheckTest, TakesTheFirstOfTwoMakersAdaptersWithADisplay) {
  SetAdapters({{L"Arvex One", kMakerVendorId, {kRight}}, {L"Arvex Two", kMakerVendorId, {kLeft}}});
  TakeDebugOutput();
  ASSERT_EQ(renderer->Init(caps, 0, true), QIV_S_SUCCESS);
  EXPECT_EQ(caps, QIV_CAPS_NUVG_ADAPTER | QIV_CAPS_NUVG_DISPLAY) << "the second's monitor is the primary";
  const std::string walk = TakeDebugOutput();
  EXPECT_THAT(walk, HasSubstr(Named("@::GetQivHardwareId:GFX adapter: arvex one\n")));
  EXPECT_EQ(walk.find("arvex two"), std::string::npos) << "the second adapter was examined";

  MoveWindowTo(kOnLeft);
  if (IsD3D11()) {
    EXPECT_EQ(Establish(), QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY);
    EXPECT_EQ(caps, QIV_CAPS_NUVG_ADAPTER | QIV_CAPS_NUVG_DISPLAY | QIV_CAPS_WINDOW_ON_DISPLAY |
                        QIV_CAPS_WINDOW_FITS);
    EXPECT_EQ(renderer->GetMonitor(), nullptr);
    EXPECT_FALSE(sim::PresentingApi());
  } else {
    EXPECT_EQ(Establish(), QIV_S_SUCCESS);
    EXPECT_EQ(caps, 0xEC7u);
    EXPECT_EQ(renderer->GetMonitor(), sim::MonitorHandle(1, 0));
    EXPECT_EQ(Close(), S_OK);
  }
}

// A window off every monitor: Direct3D 11 asks for the nearest one and measures the window against it,
// Direct3D 9 asks for none and stops at the maker's display.
TEST_P(WindowCheckTest, OnlyDirect3D11FallsBackToTheNearestMonitor) {
  SetAdapters({Makers({kLeft})});
  MoveWindowTo(kOnRight);
  TakeDebugOutput();
  EXPECT_EQ(Establish(), QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY);
  const QivCaps display = QIV_CAPS_NUVG_ADAPTER | QIV_CAPS_NUVG_DISPLAY | QIV_CAPS_PRIMARY_DISPLAY;
  EXPECT_EQ(caps, IsD3D11() ? display | QIV_CAPS_WINDOW_ON_DISPLAY | QIV_CAPS_WINDOW_FITS : display);
  EXPECT_EQ(
      TakeDebugOutput().find(Named("@::GetQivHardwareId: MonitorFromWindow failed")) == std::string::npos,
      IsD3D11());
}

TEST_P(WindowCheckTest, TellsTheDebuggerWhatItFound) {
  SetAdapters({{L"Arvex One", kMakerVendorId, {kLeft}}});
  TakeDebugOutput();
  renderer->CanQivImageBeDisplayedInWindow(&caps, window.Handle());

  const std::string walk =
      "@::GetQivHardwareId:GFX adapter: arvex one\n"
      "@::GetQivHardwareId:Arvex GFX adapter monitor is primary?: Yes\n"
      "@::GetQivHardwareId:Monitor device: \\\\.\\DISPLAY1\n"
      "Monitor(L[0] T[0] R[600] B[460] 600x460) QivWindow(L[100] T[100] R[300] B[260] 200x160)\n"
      "@::CanQIVImageBeDisplayedInWindow:";
  const char* fit = IsD3D11() ? "MonDesktop(L[0] T[0] R[600] B[500] 600x500) "
                                "QivWindow(L[100] T[100] R[300] B[260] 200x160)\n"
                              : "Output device: 600x500, Rotation(1)\n@::CanQIVImageBeDisplayedInWindow:";
  EXPECT_EQ(TakeDebugOutput(), Named(walk + fit + "Caps: 0xEC7\n"));
}

TEST_P(WindowCheckTest, ReportsAFailedWindowsCall) {
  const struct {
    std::string call;
    std::string operation;
    QivResultType status;
  } cases[] = {
      {"MonitorFromWindow", "GetQivHardwareId", QIV_E_WINDOW_NOT_IN_NUVG_DISPLAY},
      {"GetMonitorInfoW", "GetQivHardwareId", QIV_E_WINAPI_FAILURE},
      {"GetWindowRect", "GetQivHardwareId", QIV_E_WINAPI_FAILURE},
      {"GetClientRect", "EstablishSession", QIV_E_WINAPI_FAILURE},
  };
  for (const auto& test : cases) {
    sim::FailCall(test.call);
    EXPECT_EQ(Establish(), test.status) << test.call;
    EXPECT_THAT(TakeDebugOutput(),
                HasSubstr(Named("@::" + test.operation + ": " + test.call + " failed with error(1F): ")));
  }
}

TEST_P(WindowCheckTest, RefusesNullPointers) {
  const QivProps props = window.Props(1);
  EXPECT_EQ(renderer->EstablishSession(&props, handle, nullptr), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(renderer->GetLastHResult(), E_INVALIDARG);

  TakeEvents();
  EXPECT_EQ(renderer->EstablishSession(nullptr, handle, &caps), QIV_E_INVALID_PARAMS);
  EXPECT_EQ(TakeEvents().at(0).fields.at("Error"),
            IsD3D11() ? "Null pointer passed." : "Pointer Passed Is NULL");
}

TEST_F(D3D11RendererTest, SkipsAnOutputThatCannotBeDescribed) {
  SetAdapters({Makers({kLeft, kRight})});
  MoveWindowTo(kOnRight);
  sim::FailCall("IDXGIOutput::GetDesc", {.result = DXGI_ERROR_INVALID_CALL});
  EXPECT_EQ(Establish(), QIV_S_SUCCESS);
  EXPECT_THAT(TakeDebugOutput(),
              HasSubstr("QivGLYM::OutputDXErrorMsg:QivGLYMDX11::GetQivHardwareId:GetDesc:: "
                        "hr(887a0001): DXGI_ERROR_INVALID_CALL: "));
}

TEST_F(D3D11RendererTest, AnEnumerationThatKeepsFailingEndsTheWalk) {
  for (const char* call : {"CreateDXGIFactory", "IDXGIFactory::EnumAdapters", "IDXGIAdapter::EnumOutputs"}) {
    sim::FailCall(call, {.times = sim::kAlways});
    EXPECT_EQ(renderer->Init(caps, 0, true), QIV_E_WINAPI_FAILURE) << call;
    EXPECT_EQ(caps, 0u);
    sim::ClearFaults();
  }
}

// The display mode is taken as reported, turned or not, and the overlay is asked for the monitor's rotation.
TEST_F(D3D9RendererTest, MeasuresATurnedDisplayAsItIsReported) {
  SetAdapters(
      {Makers({sim::Monitor{.bounds = {0, 0, 500, 600}, .primary = true, .rotation = sim::Rotation::By90}})});
  const struct {
    RECT window;
    QivResultType status;
  } cases[] = {
      {{10, 10, 460, 560}, QIV_S_SUCCESS},
      {{0, 0, 501, 100}, QIV_E_CANNOT_DISPLAY_IMAGE},
  };
  for (const auto& test : cases) {
    MoveWindowTo(test.window);
    TakeDebugOutput();
    EXPECT_EQ(Establish(), test.status);
    EXPECT_THAT(TakeDebugOutput(), HasSubstr("QivGLYMDX9::CanQIVImageBeDisplayedInWindow:Output device: "
                                             "500x600, Rotation(2)\n"));
    EXPECT_EQ(Close(), S_OK);
  }
}

TEST_F(D3D9RendererTest, NeedsAnOverlay) {
  ChangeMachine([](sim::Machine& machine) { machine.overlay_suits_window = false; });
  EXPECT_EQ(Establish(), QIV_E_INTERNAL_SERVICE_ERROR);
  EXPECT_EQ(caps & (QIV_CAPS_WINAPI_FAILED | QIV_CAPS_OVERLAY_SUPPORTED), QIV_CAPS_WINAPI_FAILED);

  ChangeMachine([](sim::Machine& machine) { machine.has_overlay = false; });
  EXPECT_EQ(renderer->Init(caps, 0, true), QIV_E_WINAPI_FAILURE);
  EXPECT_EQ(caps, QIV_CAPS_NUVG_DISPLAY | QIV_CAPS_PRIMARY_DISPLAY);

  renderer->Deinit();
  EXPECT_THAT(sim::LiveComObjects(), IsEmpty());
  EXPECT_EQ(renderer->CanQivImageBeDisplayedInWindow(&caps, window.Handle()), E_UNEXPECTED);
}

}  // namespace
}  // namespace qiv::test
