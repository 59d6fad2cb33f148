// The renderers' tests pass as long as the simulated driver stays silent. These show that it does speak up.

#include <future>

#include "glympath/glym_device.h"
#include "platform/handles.h"
#include "sim/base/heap.h"
#include "sim/base/simulator.h"
#include "sim/display/machine.h"
#include "sim/driver/driver.h"
#include "support/direct3d.h"
#include "support/simulated_test.h"

namespace qiv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr UINT kSide = 4;
constexpr UINT kRowSize = kSide * 4;
constexpr UINT kPitch = 64;

void ExpectViolation(const char* text) {
  EXPECT_THAT(sim::TakeViolations(), ElementsAre(HasSubstr(text)));
}

class GraphicsDriverTest : public SimulatedTest {
 protected:
  ~GraphicsDriverTest() override { path.UninitializeDevice(); }

  void SendKey() {
    const uint8_t key[16] = {1};
    uint32_t handle = 0;
    ASSERT_EQ(path.CreateGlym(16, 1, nullptr, nullptr, nullptr), 0u);
    ASSERT_EQ(path.GetGlymHandle(&handle), 0u);
    ASSERT_EQ(path.SetNewKey(4, key), 0u);
  }

  CGlymDevice path;
  uint8_t iv[16] = {};
  D3D11_ENCRYPTED_BLOCK_INFO blocks{kRowSize, kPitch - kRowSize, 0};
};

class Direct3D11DriverTest : public GraphicsDriverTest {
 protected:
  static constexpr UINT kProtected = D3D11_RESOURCE_MISC_HW_PROTECTED;

  Direct3D11DriverTest() {
    path.InitializeDeviceDX11(d3d.device.Get(), d3d.context.Get(), d3d.video_context.Get(),
                              d3d.crypto_session.Get(), 1);
    SendKey();
  }

  static ComPtr<ID3D11Texture2D> Texture(const Direct3D11& owner, D3D11_USAGE usage, UINT cpu_access,
                                         UINT misc) {
    const UINT bind = usage == D3D11_USAGE_DEFAULT ? D3D11_BIND_RENDER_TARGET : 0;
    const D3D11_TEXTURE2D_DESC desc{kSide,  kSide, 1,    1,          DXGI_FORMAT_B8G8R8X8_UNORM,
                                    {1, 0}, usage, bind, cpu_access, misc};
    ComPtr<ID3D11Texture2D> texture;
    owner.device->CreateTexture2D(&desc, nullptr, &texture);
    return texture;
  }

  ComPtr<ID3D11Texture2D> Target(UINT misc) const { return Texture(d3d, D3D11_USAGE_DEFAULT, 0, misc); }

  void DecryptInto(const ComPtr<ID3D11Texture2D>& target) {
    const auto source = Texture(d3d, D3D11_USAGE_STAGING, D3D11_CPU_ACCESS_WRITE, 0);
    d3d.video_context->DecryptionBlt(d3d.crypto_session.Get(), source.Get(), target.Get(), &blocks, 0,
                                     nullptr, sizeof iv, iv);
  }

  void Blit(const ComPtr<ID3D11Texture2D>& from, const ComPtr<ID3D11Texture2D>& to) const {
    D3D11_VIDEO_PROCESSOR_CONTENT_DESC content{};
    content.InputWidth = content.InputHeight = content.OutputWidth = content.OutputHeight = kSide;
    const D3D11_VIDEO_PROCESSOR_INPUT_VIEW_DESC input_desc{0, D3D11_VPIV_DIMENSION_TEXTURE2D, {}};
    const D3D11_VIDEO_PROCESSOR_OUTPUT_VIEW_DESC output_desc{D3D11_VPOV_DIMENSION_TEXTURE2D, {}};

    ComPtr<ID3D11VideoProcessorEnumerator> enumerator;
    ComPtr<ID3D11VideoProcessor> processor;
    ComPtr<ID3D11VideoProcessorInputView> input;
    ComPtr<ID3D11VideoProcessorOutputView> output;
    d3d.video_device->CreateVideoProcessorEnumerator(&content, &enumerator);
    d3d.video_device->CreateVideoProcessor(enumerator.Get(), 0, &processor);
    d3d.video_device->CreateVideoProcessorInputView(from.Get(), enumerator.Get(), &input_desc, &input);
    d3d.video_device->CreateVideoProcessorOutputView(to.Get(), enumerator.Get(), &output_desc, &output);

    D3D11_VIDEO_PROCESSOR_STREAM stream{};
    stream.Enable = TRUE;
    stream.pInputSurface = input.Get();
    EXPECT_EQ(d3d.video_context->VideoProcessorBlt(processor.Get(), output.Get(), 0, 1, &stream), S_OK);
  }

  const Direct3D11 d3d;
};

TEST_F(Direct3D11DriverTest, FollowsDecryptedPixelsThroughEveryBlit) {
  const auto first = Target(kProtected);
  const auto second = Target(kProtected);
  DecryptInto(first);
  Blit(first, second);
  EXPECT_TRUE(NoViolations());

  Blit(second, Target(0));
  ExpectViolation("without protection");
  DecryptInto(Target(0));
  ExpectViolation("without protection");
  EXPECT_FALSE(Texture(d3d, D3D11_USAGE_DEFAULT, D3D11_CPU_ACCESS_READ, kProtected));
  ExpectViolation("CPU access");
}

TEST_F(Direct3D11DriverTest, RefusesForeignTexturesAndWrongBlockInfo) {
  DecryptInto(Texture(Direct3D11(), D3D11_USAGE_DEFAULT, 0, kProtected));
  ExpectViolation("another device");
  blocks.NumBytesInSkipPattern = 0;
  DecryptInto(Target(kProtected));
  ExpectViolation("block info");
}

TEST_F(Direct3D11DriverTest, NoticesASecondThread) {
  const uint8_t key[16] = {2};
  sim::TakeDriverRecords();
  sim::MisbehaveOn(sim::DriverRequest::SetStreamKey, {.stall = std::chrono::seconds(1)});
  const auto stalled = std::async(std::launch::async, [&] { path.SetNewKey(4, key); });
  while (sim::TakeDriverRecords().empty()) Sleep(1);

  DecryptInto(Target(kProtected));
  ExpectViolation("two threads");
}

class Direct3D9DriverTest : public GraphicsDriverTest {
 protected:
  static constexpr UINT kSize = kRowSize * kSide;

  Direct3D9DriverTest() {
    path.InitializeDevice(d3d.device.Get(), d3d.crypto_session.Get(), 1);
    SendKey();
  }

  ComPtr<IDirect3DSurface9> Surface(D3DPOOL pool, HANDLE* memory, DWORD usage) const {
    ComPtr<IDirect3DSurface9> surface;
    d3d.device->CreateOffscreenPlainSurfaceEx(kSide, kSide, D3DFMT_X8R8G8B8, pool, &surface, memory, usage);
    return surface;
  }

  ComPtr<IDirect3DSurface9> Target(DWORD usage = D3DUSAGE_RESTRICTED_CONTENT) const {
    return Surface(D3DPOOL_DEFAULT, nullptr, usage);
  }

  HRESULT DecryptInto(const ComPtr<IDirect3DSurface9>& target, void* memory, UINT size) {
    const auto source = Surface(D3DPOOL_SYSTEMMEM, &memory, 0);
    return d3d.crypto_session->DecryptionBlt(source.Get(), target.Get(), size, nullptr, nullptr, iv);
  }

  static AlignedBuffer Buffer(size_t size) {
    return AllocateAligned(size, sim::CurrentMachine().buffer_alignment);
  }

  static void Lock(const ComPtr<IDirect3DSurface9>& surface) {
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(surface->LockRect(&locked, nullptr, 0), S_OK);
    EXPECT_EQ(surface->UnlockRect(), S_OK);
  }

  const Direct3D9 d3d;
};

TEST_F(Direct3D9DriverTest, LetsTheCpuSeeARestrictedSurfaceOnlyUntilItIsDecryptedInto) {
  const auto target = Target();
  Lock(target);
  EXPECT_EQ(DecryptInto(target, Buffer(kSize).get(), kSize), S_OK);
  EXPECT_TRUE(NoViolations());

  Lock(target);
  ExpectViolation("mapped by the CPU");
  DecryptInto(Target(0), Buffer(kSize).get(), kSize);
  ExpectViolation("without protection");
}

TEST_F(Direct3D9DriverTest, RefusesMemoryThatIsMisalignedOrTooShort) {
  sim::WatchHeap(GetModuleHandleW(nullptr));
  const struct {
    size_t allocated;
    size_t offset;
    UINT size;
    const char* violation;
  } cases[] = {
      {2 * kSize, 16, kSize, "not aligned"},
      {2 * kSize, 0, kSize + 4, "whole blocks"},
      {kSize, 0, 2 * kSize, "overruns its buffer"},
      {kSize, 0, 0, "smaller than the destination"},
  };
  for (const auto& [allocated, offset, size, violation] : cases) {
    EXPECT_TRUE(FAILED(DecryptInto(Target(), Buffer(allocated).get() + offset, size)));
    ExpectViolation(violation);
  }
}

TEST_F(GraphicsDriverTest, ShowsItsTwoBuffersInTurnAcrossTheWholeWindow) {
  const Unique<HWND, DestroyWindow> window(CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_POPUP, 0, 0, 30,
                                                           20, nullptr, nullptr, nullptr, nullptr));
  ShowWindow(window.get(), SW_SHOWNOACTIVATE);
  const Direct3D9 d3d(window.get());
  ComPtr<IDirect3DSurface9> back_buffer;
  ASSERT_EQ(d3d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back_buffer), S_OK);
  const auto present = [&] {
    d3d.device->PresentEx(nullptr, nullptr, nullptr, nullptr, D3DPRESENT_UPDATECOLORKEY);
    const HDC dc = GetDC(window.get());
    const COLORREF corner = GetPixel(dc, 29, 19);
    ReleaseDC(window.get(), dc);
    return corner;
  };

  d3d.device->ColorFill(back_buffer.Get(), nullptr, D3DCOLOR_XRGB(10, 20, 30));
  EXPECT_EQ(present(), RGB(10, 20, 30));
  EXPECT_EQ(present(), RGB(0, 0, 0));
  EXPECT_EQ(present(), RGB(10, 20, 30));
}

}  // namespace
}  // namespace qiv::test
