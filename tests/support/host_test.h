// The fixtures of the tests that drive the built DLL on the simulator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sim/firmware/firmware.h"
#include "support/host.h"
#include "support/simulated_test.h"

namespace qiv::test {

// A simulated machine and a 400 x 500 window. The DLL's heap is watched, and so is the stack of every call to
// its exports; the library is unloaded at the end.
class HostTest : public SimulatedTest {
 protected:
  // Where a 300 x 400 image at its own size has its top-left corner.
  static constexpr POINT kCentred = {50, 50};

  explicit HostTest(uint32_t load_mode = QIV_LOAD_DEFAULT);
  ~HostTest() override;

  // Sets a value that the library reads when it loads, until the end of the test.
  static void SetRegistryValue(const wchar_t* name, DWORD value);

  QivResultType Init(uint32_t comms_config = 0);
  QivResultType Establish();
  // Both of those, which must succeed.
  void Open(uint32_t comms_config = 0);

  // Creates the image and, as a host does, repaints it. A null position asks for a scaled one.
  QivResultType Show(QivCreateImageParameters params, const QivImagePosition* position = &kOwnSize);

  QivResultType Press(POINT point, uint32_t id = kImageId);
  QivResultType Release(POINT point, uint32_t id = kImageId);
  // The status of the press if that fails, else that of the release.
  QivResultType Click(POINT point, uint32_t id = kImageId);

  // The middle of a digit's button, for a pad that lies at `origin` and is enlarged `scale` times.
  static POINT PlaceOfDigit(char digit, POINT origin = kCentred, int scale = 1);
  void ClickDigits(std::string_view digits, POINT origin = kCentred, int scale = 1);

  // Submits, and gives the text that the applet made of it.
  std::string Submit(uint32_t id = kImageId);

  // The cancels among the messages that the applet has got since those were last taken.
  static size_t TakeCancelCount();

  struct Placed {
    sim::Picture picture;
    POINT origin;
    int scale = 1;
  };

  // Every pixel of the window, from that row down, is that of one of the pictures, or else the background.
  testing::AssertionResult Shows(const std::vector<Placed>& pictures, int first_row = 0) const;

  // The smallest rectangle outside which the window is as it was.
  RECT ChangedSince(const Screenshot& before) const;

  uint32_t m_loadMode;
  HostWindow m_window{400, 500};
  uint64_t m_instance = 0;
  uint32_t m_session = 0;
};

// For a suite that runs on both renderers; follow its declaration with ON_EACH_RENDERER(Suite).
class RendererTest : public HostTest, public testing::WithParamInterface<uint32_t> {
 public:
  static std::string Name(const testing::TestParamInfo<uint32_t>& info) {
    return info.param == QIV_LOAD_D3D9 ? "D3D9" : "D3D11";
  }

 protected:
  RendererTest() : HostTest(GetParam()) {}

  static bool IsD3D11() { return GetParam() != QIV_LOAD_D3D9; }
};

#define ON_EACH_RENDERER(Suite) \
  INSTANTIATE_TEST_SUITE_P(On, Suite, testing::Values(QIV_LOAD_DEFAULT, QIV_LOAD_D3D9), RendererTest::Name)

}  // namespace qiv::test
