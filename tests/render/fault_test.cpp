// A whole session, once for every call to Windows, the driver or the allocator, with that call failing.

#include <new>

#include "render/renderer_fixture.h"
#include "sim/base/faults.h"
#include "sim/base/heap.h"
#include "sim/base/simulator.h"

namespace qiv::test {
namespace {

using testing::IsEmpty;

class FaultTest : public BothRenderers {
 protected:
  // These make no call of their own that could take the fault.
  bool StartSession() {
    renderer = QivGlym::GetQivGlym(IsD3D11() ? 0 : QivGlym::kForceDirect3D9, /*show_caption=*/false, false);
    return renderer && renderer->GetD3DVersion() == (IsD3D11() ? 11 : 9) &&
           renderer->Init(caps, 0, true) == QIV_S_SUCCESS && Establish() == QIV_S_SUCCESS &&
           SUCCEEDED(renderer->SetNewKey(kKey));
  }

  bool UsePicture() {
    bool alive = false;
    return DrawMark(Pad::Place(7)) && EraseMark() && SUCCEEDED(renderer->GetGlymSessionStatus(alive)) &&
           alive;
  }

  // A road that claims success must have shown the picture. After any other, the renderer must bear being
  // used on, and hold nothing once it is closed.
  void Sweep(const auto& show, const Picture& expected) {
    const auto road = [&] {
      try {
        return StartSession() && SUCCEEDED(show()) && UsePicture();
      } catch (const std::bad_alloc&) {
        return false;
      }
    };
    renderer.reset();
    sim::WatchHeap(GetModuleHandleW(nullptr));
    sim::TakeCalls();
    ASSERT_TRUE(road());
    const std::vector<std::string> calls = sim::TakeCalls();
    Discard();

    for (size_t index = 0; index < calls.size() && !HasFailure(); ++index) {
      SCOPED_TRACE(calls[index] + ", call " + std::to_string(index));
      sim::FailCall(sim::kAnyCall, {.skip = index});
      const bool succeeded = road();
      sim::ClearFaults();

      if (succeeded) {
        EXPECT_TRUE(Shows(expected));
      } else if (renderer) {
        UsePicture();
        Repaint();
      }
      Discard();
    }
    EXPECT_TRUE(road());
  }

 private:
  void Discard() {
    if (renderer) {
      EXPECT_EQ(Close(true), S_OK);
      renderer->Deinit();
    }
    EXPECT_THAT(sim::LiveComObjects(), IsEmpty());
    EXPECT_TRUE(NoViolations());
    renderer.reset();
    sim::TakeEvents();
  }
};

INSTANTIATE_FOR_BOTH_RENDERERS(FaultTest);

TEST_P(FaultTest, WithAnImage) {
  const Sealed image({100, 80}, 1);
  Sweep([&] { return Show(image, true); }, image.clear.Enlarged(2));
}

TEST_P(FaultTest, WithAPad) {
  const Pad pad(1);
  Sweep([&] { return Show(pad, true); }, pad.Expected(true));
}

}  // namespace
}  // namespace qiv::test
