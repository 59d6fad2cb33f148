// A renderer and a window on the simulated driver, and pictures encrypted as the applet would encrypt them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "render/picture.h"
#include "render/qiv_glym.h"
#include "sim/display/machine.h"
#include "support/simulated_test.h"

namespace qiv::test {

inline constexpr SIZE kClientSize = {200, 160};
inline constexpr RECT kClient = {0, 0, kClientSize.cx, kClientSize.cy};
inline constexpr std::array<uint8_t, kImageKeySize> kKey = {9, 8, 7,  6,  5,  4,  3,  2,
                                                            1, 0, 15, 14, 13, 12, 11, 10};

// A pattern, encrypted under kKey with a vector of its own.
struct Sealed {
  Sealed(SIZE size, int seed);

  EncryptedImage Image() const { return {bytes, iv.data()}; }

  Picture clear;
  RECT rect;
  std::array<uint8_t, 16> iv;
  std::vector<uint8_t> bytes;
};

// Ten buttons in two rows, and a strip above them.
struct Pad {
  static constexpr QivImgButton kButton = {32, 30, 0};
  static constexpr QivImgButton kStrip = {180, 62, 0};

  explicit Pad(int seed);

  static RECT Place(int button);
  Picture Expected(bool with_strip) const;

  std::vector<Sealed> buttons;
  Sealed strip;
};

class RendererFixture : public SimulatedTest {
 protected:
  explicit RendererFixture(sim::Api api);

  bool IsD3D11() const { return m_api == sim::Api::D3D11; }

  // The text with the renderer's class in place of each "@".
  std::string Named(std::string text) const;

  // Replaces the renderer, and initialises the new one.
  void CreateRenderer(bool show_caption = false);
  void MoveWindowTo(const RECT& place);
  QivResultType Establish();
  // Establishes a session and sets kKey.
  void Start();
  // Releases the image, as a caller must, and closes the session.
  HRESULT Close(bool refresh_background = false);

  // These stop at the first failure. On either renderer they end with the picture on screen.
  HRESULT Show(const Sealed& image, bool scaled = false);
  HRESULT Show(const Pad& pad, bool with_strip);

  HRESULT DecryptPart(const Sealed& part, int index);
  HRESULT Repaint();
  // True when they succeed.
  bool EraseMark() { return !renderer->EraseClickEffect(shown); }
  bool DrawMark(const RECT& rect, COLORREF color = 0, float scale = 1);

  static Picture Background() { return Picture(kClientSize, kBackground); }
  testing::AssertionResult Shows(const Picture& expected, int tolerance = 0) const;

  HostWindow window{kClientSize.cx, kClientSize.cy};
  std::shared_ptr<QivGLYM> renderer;
  RenderedImage shown;
  QivImgButton button = {20, 10, RGB(200, 100, 0)};
  QivCaps caps = 0;
  uint32_t handle = 0;

 private:
  sim::Api m_api;
};

class BothRenderers : public RendererFixture, public testing::WithParamInterface<sim::Api> {
 protected:
  BothRenderers() : RendererFixture(GetParam()) {}
};

#define INSTANTIATE_FOR_BOTH_RENDERERS(suite)                                                                \
  INSTANTIATE_TEST_SUITE_P(, suite, testing::Values(sim::Api::D3D11, sim::Api::D3D9), [](const auto& test) { \
    return test.param == sim::Api::D3D11 ? "D3D11" : "D3D9";                                                 \
  })

struct D3D11RendererTest : RendererFixture {
  D3D11RendererTest() : RendererFixture(sim::Api::D3D11) {}
};

struct D3D9RendererTest : RendererFixture {
  D3D9RendererTest() : RendererFixture(sim::Api::D3D9) {}
};

// Changes the simulated machine.
void ChangeMachine(const auto& change) {
  sim::Machine machine = sim::CurrentMachine();
  change(machine);
  sim::SetMachine(machine);
}

}  // namespace qiv::test
