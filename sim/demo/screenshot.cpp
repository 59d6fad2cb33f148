/*
 * Copies a window's client area from the screen into a bitmap and encodes that as a PNG through
 * WIC. SaveScreenshot captures first and starts COM only for the encoding; a failure at any stage
 * comes back as false.
 */
#include "sim/demo/screenshot.h"

#include <wincodec.h>
#include <wrl/client.h>

#include "platform/handles.h"

namespace sim::demo {
namespace {

using Microsoft::WRL::ComPtr;

qiv::UniqueGdi<HBITMAP> CaptureClientArea(HWND window) {
  RECT client{};
  GetClientRect(window, &client);

  // Without DCX_CLIPCHILDREN, so that the child windows are in the picture.
  const HDC source = GetDCEx(window, nullptr, DCX_CACHE);
  // The bitmap takes its format from the window's DC, because a fresh memory DC holds a monochrome
  // bitmap and would yield one too.
  qiv::UniqueGdi<HBITMAP> bitmap(CreateCompatibleBitmap(source, client.right, client.bottom));
  // Declared after the bitmap, so that it is destroyed first: the bitmap is then no longer
  // selected into a DC when it is deleted or handed to WIC.
  const qiv::Unique<HDC, DeleteDC> target(CreateCompatibleDC(source));
  SelectObject(target.get(), bitmap.get());
  const bool copied = BitBlt(target.get(), 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
  ReleaseDC(window, source);
  return copied ? std::move(bitmap) : nullptr;
}

bool WritePng(HBITMAP bitmap, const std::filesystem::path& file) {
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmap> picture;
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  // The chain stops at the first failure, so no interface is used before it was made. The frame
  // must be committed before the encoder.
  return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_PPV_ARGS(&factory))) &&
         SUCCEEDED(factory->CreateBitmapFromHBITMAP(bitmap, nullptr, WICBitmapIgnoreAlpha, &picture)) &&
         SUCCEEDED(factory->CreateStream(&stream)) &&
         SUCCEEDED(stream->InitializeFromFilename(file.c_str(), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) && SUCCEEDED(frame->Initialize(nullptr)) &&
         SUCCEEDED(frame->SetPixelFormat(&format)) && SUCCEEDED(frame->WriteSource(picture.Get(), nullptr)) &&
         SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

}  // namespace

bool SaveScreenshot(HWND window, const std::filesystem::path& file) {
  const auto bitmap = CaptureClientArea(window);
  if (!bitmap || FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return false;
  // WritePng is a function of its own so that its COM pointers are released before CoUninitialize.
  const bool written = WritePng(bitmap.get(), file);
  CoUninitialize();
  return written;
}

}  // namespace sim::demo
